// Every test here runs under ThreadSanitizer in CI as well.

#include "frontside/FrontsideTestSupport.h"

#include <atomic>
#include <thread>

using namespace dravolin;
using namespace dravolin::test;

namespace
{

juce::AudioParameterInt& selectorOf (Processor& processor)
{
    auto* selector = dynamic_cast<juce::AudioParameterInt*> (processor.parameterState.getParameter ("the-dial-selector"));
    jassert (selector != nullptr);
    return *selector;
}

/** Moves the selector round its three ranges as fast as it can, as host automation on the audio
    thread would, until stopped. */
class SelectorAutomation
{
public:
    explicit SelectorAutomation (juce::AudioParameterInt& selectorToMove)
        : selector (selectorToMove),
          thread ([this]
                  {
                      for (int range = 0; ! stop.load(); range = (range + 1) % 3)
                      {
                          selector.setValueNotifyingHost (selector.convertTo0to1 (static_cast<float> (range)));
                          changes.fetch_add (1);
                      }
                  })
    {
    }

    ~SelectorAutomation() { finish(); }

    void finish()
    {
        stop = true;

        if (thread.joinable())
            thread.join();
    }

    /** True when the thread made that many more changes within the time while the calling
        (message) thread ran no messages: no change ever waits for the message thread. */
    bool keepsGoing (int moreChanges, int timeoutMilliseconds) const
    {
        const auto target = changes.load() + moreChanges;
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMilliseconds);

        while (changes.load() < target)
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            std::this_thread::yield();
        }

        return true;
    }

private:
    juce::AudioParameterInt& selector;
    std::atomic<bool> stop { false };
    std::atomic<int> changes { 0 };
    std::thread thread;
};

enum class Before
{
    nothing,
    messagesRun,
    toggledToBack,
    toggledTwice,
};

} // namespace

TEST (FrontsideRace, ClosingTheEditorWhileTheSelectorChangesOnAnotherThread)
{
    Processor processor;
    SelectorAutomation automation (selectorOf (processor));

    for (int round = 0; round < 48; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> holder (processor.createEditorIfNeeded());
        auto* editor = dynamic_cast<Editor*> (holder.get());
        ASSERT_NE (editor, nullptr);

        // Sometimes with deferred toggle updates and dial rebuilds still pending, sometimes with
        // them run, sometimes with the front view already replaced or built anew.
        switch (static_cast<Before> (round % 4))
        {
            case Before::nothing: break;
            case Before::messagesRun: pumpMessages (5); break;
            case Before::toggledToBack: editor->toggleView(); break;
            case Before::toggledTwice: editor->toggleView(); pumpMessages (1); editor->toggleView(); break;
        }

        ASSERT_TRUE (automation.keepsGoing (50, 5000)) << "round " << round;

        // Closed as a format client closes it.
        const auto closing = juce::Time::getMillisecondCounter();
        processor.editorBeingDeleted (holder.get());
        holder.reset();
        EXPECT_LT (juce::Time::getMillisecondCounter() - closing, 2000u) << "round " << round;

        ASSERT_TRUE (automation.keepsGoing (50, 5000)) << "round " << round;

        // What the closed editor left pending must come to nothing; a state load then reaches no
        // view.
        pumpMessages (round % 3);
        if (processor.onStateLoaded != nullptr)
            processor.onStateLoaded();
    }

    automation.finish();
    pumpMessages (50);
}

TEST (FrontsideRace, TheFrontViewEndsUpShowingTheSelector)
{
    Processor processor;
    auto& selector = selectorOf (processor);
    std::unique_ptr<juce::AudioProcessorEditor> holder (processor.createEditorIfNeeded());
    auto* front = dynamic_cast<Frontside*> (dynamic_cast<Editor&> (*holder).getView());
    ASSERT_NE (front, nullptr);

    {
        SelectorAutomation automation (selector);

        for (int i = 0; i < 40; ++i)
            pumpMessages (2);
    }

    const int expected = selector.get();
    EXPECT_TRUE (pumpUntil ([&]
                            {
                                return front->lowsButton->getToggleState() == (expected == 0)
                                       && front->midsButton->getToggleState() == (expected == 1)
                                       && front->highsButton->getToggleState() == (expected == 2)
                                       && front->dial->getTooltip().contains (" " + Frontside::rangeWord (expected) + " ");
                            },
                            3000))
        << "selector " << expected;

    processor.editorBeingDeleted (holder.get());
    holder.reset();
    pumpMessages (20);
}
