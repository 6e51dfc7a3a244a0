/*
 * Drives the front view through clicks, host changes, key presses and state loads, and checks what
 * follows. FrontRangeClick clicks one range button and checks the selector, the button toggles,
 * host notifications and the main dial's binding. The turbo test applies changes one after another
 * and pumps messages until the visualiser's enabled flag and amount (drive divided by 11) match.
 * The onStateLoaded tests put the editor into a situation, then call the callback by every path
 * and check that only an existing front view rebuilds its dial.
 */
#include "frontside/FrontsideTestSupport.h"

#include "ui/Backside.h"

#include <array>

using namespace dravolin;
using namespace dravolin::test;

namespace
{

// Both fields are range indices 0-2, used for rangeButtons(), rangeIds and the selector's value
// alike.
struct RangeClickCase
{
    int selectedBefore;
    int clicked;
};

inline void PrintTo (const RangeClickCase& c, std::ostream* os)
{
    *os << "range " << c.selectedBefore << " selected, range " << c.clicked << " clicked";
}

class FrontRangeClick : public FrontsideTest, public ::testing::WithParamInterface<RangeClickCase>
{
protected:
    // Ordered lows, mids, highs so that index k matches rangeIds[k] and selector value k.
    std::array<FreqRangeButton*, 3> rangeButtons()
    {
        return { front().lowsButton.get(), front().midsButton.get(), front().highsButton.get() };
    }

    // Read in the same order as rangeButtons(), so that comparing with only() proves exactly one
    // button is on.
    std::array<bool, 3> toggles()
    {
        const auto buttons = rangeButtons();
        return { buttons[0]->getToggleState(), buttons[1]->getToggleState(), buttons[2]->getToggleState() };
    }

    // only (1) gives { false, true, false }.
    static std::array<bool, 3> only (int range) { return { range == 0, range == 1, range == 2 }; }
};

const char* const rangeIds[] = { "lows", "mids", "highs" };

} // namespace

TEST_P (FrontRangeClick, SetsTheSelectorTurnsOnOneButtonAndRebindsTheDial)
{
    const auto [before, clicked] = GetParam();
    selectRange (before);
    ASSERT_EQ (toggles(), only (before));

    ShownOnDesktop shown (editor());
    Pointer pointer (editor());
    // Counts notifications for the selector's parameter index alone, so changes to other
    // parameters do not add to it.
    HostNotificationCounter hostNotifications (*processor, processor->parameterState.getParameter ("the-dial-selector")->getParameterIndex());

    pointer.click (*rangeButtons()[static_cast<size_t> (clicked)]);

    // The selector is stored as a float, so it is rounded before being compared with the index.
    EXPECT_EQ (juce::roundToInt (value ("the-dial-selector")), clicked);
    EXPECT_EQ (toggles(), only (clicked)) << "at once";
    // Re-clicking the already selected range, as in { 1, 1 } and { 2, 2 }, must notify the host
    // not at all; any other click notifies it once.
    EXPECT_EQ (hostNotifications.count(), before == clicked ? 0 : 1);

    // The main dial follows from the message loop, bound to the clicked range.
    ASSERT_TRUE (pumpUntil ([&] { return dialWord() == rangeName (clicked); }, 3000));
    EXPECT_EQ (toggles(), only (clicked));

    dial().setValue (-4.25);

    // Only the clicked range takes the dial's -4.25 dB; the other two stay at 0 dB.
    for (int range = 0; range < 3; ++range)
        EXPECT_FLOAT_EQ (value (rangeIds[range]), range == clicked ? -4.25f : 0.0f) << rangeIds[range];
}

// Each range is clicked once from a different range, and two cases re-click the selected one.
INSTANTIATE_TEST_SUITE_P (Clicks, FrontRangeClick,
                          ::testing::Values (RangeClickCase { 1, 0 }, RangeClickCase { 0, 2 },
                                             RangeClickCase { 2, 1 }, RangeClickCase { 1, 1 },
                                             RangeClickCase { 2, 2 }));

//==============================================================================
TEST_F (FrontsideTest, TheVisualisersTurboFieldsFollowEveryTurboChange)
{
    auto& visualiser = *editor().visualiser;

    // apply makes one change; enabled and amount are what the visualiser must show afterwards,
    // with amount the drive over 11, e.g. drive 4 gives 4/11, about 0.364.
    struct TurboChange
    {
        const char* what;
        std::function<void()> apply;
        bool enabled;
        float amount;
    };

    // The changes build on each other: drive 11 while off gives amount 1.0, and the T key turns
    // turbo off again while the amount stays 4/11.
    const TurboChange changes[] = {
        { "drive 11 from the host", [this] { setAsHost ("turbo-drive", 11.0f); }, false, 1.0f },
        { "switch on from the host", [this] { setAsHost ("turbo-enabled", 1.0f); }, true, 1.0f },
        { "drive 4 through the state", [this] { setValue ("turbo-drive", 4.0); }, true, 4.0f / 11.0f },
        { "T key", [this] { editor().keyPressed (juce::KeyPress ('t')); }, false, 4.0f / 11.0f },
        { "switch clicked on", [this] { front().turboButton->triggerClick(); }, true, 4.0f / 11.0f },
        { "drive turned to 0", [this] { front().turboDial->setValue (0.0); }, true, 0.0f },
    };

    for (const auto& change : changes)
    {
        // The visualiser follows from the message loop, so each expectation pumps messages for up
        // to 3000 ms.
        change.apply();
        EXPECT_TRUE (pumpUntil ([&]
                                {
                                    return visualiser.turboEnabled == change.enabled
                                           && juce::approximatelyEqual (visualiser.turboAmount, change.amount);
                                },
                                3000))
            << change.what << ": " << visualiser.turboEnabled << ", " << visualiser.turboAmount;
    }

    // Switching turbo on reads the drive afresh as well.
    setValue ("turbo-drive", 5.0);
    ASSERT_TRUE (pumpUntil ([&] { return juce::approximatelyEqual (visualiser.turboAmount, 5.0f / 11.0f); }, 3000));
    // 0.75 is not 5/11, so getting 5/11 back shows the drive was read again.
    visualiser.turboAmount = 0.75f;
    // Flips the switch whichever way it stands.
    setValue ("turbo-enabled", ! visualiser.turboEnabled);
    EXPECT_TRUE (pumpUntil ([&] { return juce::approximatelyEqual (visualiser.turboAmount, 5.0f / 11.0f); }, 3000));
}

//==============================================================================
namespace
{

enum class Situation
{
    frontShown,
    toggledToBack,
    toggledBackToFront,
    editorClosed,
    editorReopened,
};

struct StateLoadedCase
{
    const char* description;
    Situation situation;
    // Whether the situation leaves onStateLoaded installed; it is expected only where a front view
    // exists.
    bool callbackInstalled;
};

inline void PrintTo (const StateLoadedCase& c, std::ostream* os)
{
    *os << c.description;
}

class OnStateLoaded : public FrontsideTest, public ::testing::WithParamInterface<StateLoadedCase> {};

} // namespace

TEST_P (OnStateLoaded, ReachesOnlyAFrontViewThatExists)
{
    const auto c = GetParam();

    // A copy taken while the first front view exists, as a caller may hold one while it runs.
    auto earlyCopy = processor->onStateLoaded;
    // The fixture's front view must have installed the callback before the situation is set up.
    ASSERT_TRUE (earlyCopy != nullptr);

    switch (c.situation)
    {
        case Situation::frontShown: break;
        case Situation::toggledToBack: editor().toggleView(); break;
        case Situation::toggledBackToFront: editor().toggleView(); editor().toggleView(); break;
        case Situation::editorClosed: closeEditor(); break;
        case Situation::editorReopened: closeEditor(); openEditor(); break;
    }

    EXPECT_EQ (processor->onStateLoaded != nullptr, c.callbackInstalled);

    // editorHolder is null once the editor is closed, and the cast fails while the back view is
    // shown.
    const bool frontStillShown = editorHolder != nullptr && dynamic_cast<Frontside*> (editor().getView()) != nullptr;
    // Null when no front view is shown, so only a shown view's dial is checked below.
    juce::Component::SafePointer<Frontside::Dial> shownDial (frontStillShown ? front().dial.get() : nullptr);

    // Every path that calls it: the copy of a view that may be gone, the installed one, and the
    // state replacements of a program and of a host.
    if (earlyCopy != nullptr)
        earlyCopy();

    if (processor->onStateLoaded != nullptr)
        processor->onStateLoaded();

    processor->setCurrentProgram (200);
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    // A host-style round trip: the saved state is read back in, replacing the state a second time.
    processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    // Rebuilds run from the message loop, so messages are pumped before the dial is checked.
    pumpMessages (50);

    if (frontStillShown)
    {
        EXPECT_EQ (shownDial.getComponent(), nullptr) << "the shown front view rebuilt its dial";
        EXPECT_EQ (dialWord(), "Mids");
    }

    // The save and reload keep program 200 as the current program.
    EXPECT_EQ (processor->getCurrentProgram(), 200);
}

INSTANTIATE_TEST_SUITE_P (Situations, OnStateLoaded,
                          ::testing::Values (StateLoadedCase { "front view shown", Situation::frontShown, true },
                                             StateLoadedCase { "toggled to the back view", Situation::toggledToBack, false },
                                             StateLoadedCase { "toggled back to a new front view", Situation::toggledBackToFront, true },
                                             StateLoadedCase { "editor closed", Situation::editorClosed, false },
                                             StateLoadedCase { "editor closed and opened again", Situation::editorReopened, true }));

TEST_F (FrontsideTest, ACallbackInstalledByOthersOutlivesTheView)
{
    int calls = 0;
    // A callback installed from outside any view, counting its calls.
    processor->onStateLoaded = [&calls] { ++calls; };

    editor().toggleView();
    ASSERT_TRUE (processor->onStateLoaded != nullptr) << "the view withdraws only its own callback";
    processor->setCurrentProgram (5);
    // With the back view shown, the program load still reaches the foreign callback once.
    EXPECT_EQ (calls, 1);

    // A new front view installs its own again.
    editor().toggleView();
    processor->setCurrentProgram (6);
    // The new front view replaced the foreign callback, so the count stays 1.
    EXPECT_EQ (calls, 1);
    // The lambda captures a local by reference, so it is not left installed after the test.
    processor->onStateLoaded = nullptr;
}

TEST_F (FrontsideTest, ANewerFrontViewTakesTheCallbackOver)
{
    juce::Component::SafePointer<Frontside::Dial> shownDial (front().dial.get());
    juce::Component::SafePointer<Frontside::Dial> secondDial;

    {
        // A second front view alongside the shown one, as the editor builds while toggling.
        Frontside second (editor());
        // Kept so the dial of the second view can be checked once the callback runs.
        secondDial = second.dial.get();

        // Only the view constructed last holds the callback.
        processor->onStateLoaded();
        EXPECT_EQ (secondDial.getComponent(), nullptr) << "the newer view's dial was rebuilt";
        EXPECT_NE (shownDial.getComponent(), nullptr) << "the older one's was not";
        // Re-read after the rebuild, to check the new dial goes with its view.
        secondDial = second.dial.get();
    }

    EXPECT_EQ (secondDial.getComponent(), nullptr);
    // The second view withdraws its callback on destruction, leaving none installed.
    EXPECT_TRUE (processor->onStateLoaded == nullptr) << "withdrawn with the newer view";
    // A program load still rebuilds the older, shown view's dial even with the callback withdrawn.
    processor->setCurrentProgram (7);
    EXPECT_EQ (shownDial.getComponent(), nullptr) << "the shown view still re-binds";
}
