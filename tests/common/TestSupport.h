#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace dravolin::test
{

/** Runs the message loop on the calling (message) thread for about the given time. */
void pumpMessages (int milliseconds);

/** Delivers every message already posted, and those they post in turn, without waiting for a
    timer. With a parameter state's write-back forced first (copyState), this is "the message loop
    has run" without a race against the clock. */
void drainMessages();

/** Runs the message loop until the condition holds or the time is up; returns the condition. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000);

/** Lets the test program live through the harmless X errors of a shared virtual display. */
void ignoreXErrors();

} // namespace dravolin::test
