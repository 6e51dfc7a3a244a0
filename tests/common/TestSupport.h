#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace dravolin::test
{

/** Runs the message loop on the calling (message) thread for about the given time. */
void pumpMessages (int milliseconds);

/** Runs the message loop until the condition holds or the time is up; returns the condition. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000);

/** Lets the test program live through the harmless X errors of a shared virtual display. */
void ignoreXErrors();

} // namespace dravolin::test
