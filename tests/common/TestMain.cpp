#include "common/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// The Linux message loop's own single-step dispatcher; the public loop runners are compiled out
// without modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace dravolin::test
{

void pumpMessages (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}

void drainMessages()
{
    // Bounded, since a component that repaints or a timer may keep posting.
    for (int i = 0; i < 100000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMilliseconds);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

} // namespace dravolin::test

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    dravolin::test::ignoreXErrors();
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
