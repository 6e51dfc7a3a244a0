// Every test here runs under ThreadSanitizer in CI as well.

#include "frontside/FrontsideTestSupport.h"

#include <atomic>
#include <thread>

using namespace dravolin;
using namespace dravolin::test;

namespace
{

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
    SelectorAutomation automation (selectorOf (processor.parameterState));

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
        // A guard against a lock that never comes free, far above any close on a busy machine.
        EXPECT_LT (juce::Time::getMillisecondCounter() - closing, 30000u) << "round " << round;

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
    auto& selector = selectorOf (processor.parameterState);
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
                                       && front->dial->getTooltip().contains (" " + rangeName (expected) + " ");
                            },
                            3000))
        << "selector " << expected;

    processor.editorBeingDeleted (holder.get());
    holder.reset();
    pumpMessages (20);
}
