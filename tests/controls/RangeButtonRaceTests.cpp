// Every test here runs under ThreadSanitizer in CI as well.

#include "controls/ControlTestSupport.h"

#include "common/TestSupport.h"
#include "engine/Processor.h"
#include "ui/Buttons.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

using dravolin::FreqRangeButton;
using namespace dravolin::test;

namespace
{

/** A parent that owns its three range buttons, as the front view does. */
struct ButtonGroup : public juce::Component
{
    explicit ButtonGroup (juce::AudioParameterInt& selector)
    {
        for (int range = 0; range < 3; ++range)
        {
            // Every button shares the one selector parameter and is told its own range.
            buttons[static_cast<size_t> (range)] = std::make_unique<FreqRangeButton> (range, selector);
            addAndMakeVisible (*buttons[static_cast<size_t> (range)]);
        }
    }

    // Held by unique_ptr, so a test can destroy the buttons apart from their parent and in any
    // order.
    std::array<std::unique_ptr<FreqRangeButton>, 3> buttons;
};

// The round number picks the order, round % 4.
enum class Teardown { buttonsFirst, buttonsInReverse, parentFirst, parentOwningButtons };

} // namespace

TEST (RangeButtonRace, DestroyingButtonsWhileTheSelectorChangesOnAnotherThread)
{
    dravolin::Processor processor;
    auto& selector = selectorOf (processor.parameterState);
    SelectorAutomation automation (selector);

    // 3 and 4 share no factor, so across 240 rounds each of the 12 pairings of pump count and
    // teardown runs 20 times.
    for (int round = 0; round < 240; ++round)
    {
        auto group = std::make_unique<ButtonGroup> (selector);

        // Sometimes let deferred updates run, sometimes destroy with them still pending.
        pumpMessages (round % 3);
        // Fails if the automation thread stalls, which would mean a change waited for the message
        // thread.
        ASSERT_TRUE (automation.keepsGoing (50, 5000)) << "round " << round;

        switch (static_cast<Teardown> (round % 4))
        {
            case Teardown::buttonsFirst:
                for (auto& button : group->buttons)
                    button.reset();
                group.reset();
                break;

            case Teardown::buttonsInReverse:
                for (auto it = group->buttons.rbegin(); it != group->buttons.rend(); ++it)
                    it->reset();
                group.reset();
                break;

            case Teardown::parentFirst:
            {
                // Moving the buttons out leaves the group's slots empty, so destroying the group
                // leaves the buttons alive without a parent.
                auto buttons = std::move (group->buttons);
                group.reset();
                ASSERT_TRUE (automation.keepsGoing (50, 5000)) << "round " << round;
                pumpMessages (1);
                // Assigning an empty array destroys all three buttons at once.
                buttons = {};
                break;
            }

            case Teardown::parentOwningButtons:
                group.reset();
                break;
        }

        ASSERT_TRUE (automation.keepsGoing (50, 5000)) << "round " << round;
    }

    // The thread is stopped first, so no new updates are queued while the last ones run.
    automation.finish();
    // Updates that were pending when their buttons went must come to nothing.
    pumpMessages (50);
}

TEST (RangeButtonRace, TogglesEndUpMatchingTheSelector)
{
    dravolin::Processor processor;
    auto& selector = selectorOf (processor.parameterState);
    ButtonGroup group (selector);

    {
        // The automation object's destructor joins the thread at the end of this block, so the
        // selector is settled before it is read below.
        SelectorAutomation automation (selector);

        for (int i = 0; i < 50; ++i)
            pumpMessages (2);
    }

    // The final range index; exactly one button, the one at this index, should be toggled on.
    const auto expected = selector.get();
    EXPECT_TRUE (pumpUntil ([&]
                            {
                                for (int range = 0; range < 3; ++range)
                                    if (group.buttons[static_cast<size_t> (range)]->getToggleState() != (range == expected))
                                        return false;
                                return true;
                            },
                            2000));
}
