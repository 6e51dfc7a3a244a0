#include "frontside/FrontsideTestSupport.h"

#include "Pictures.h"

#include <cmath>

using namespace dravolin;
using namespace dravolin::test;

namespace
{

const char* const rangeIds[] = { "lows", "mids", "highs" };

juce::String dialTooltipFor (const juce::String& word)
{
    return "Main EQ control: Adjust the gain for the " + word
           + " frequency range. Double-click to reset to default value. Shift+click to enable MIDI learn. "
             "Arrow keys: up/down to adjust value.";
}

//==============================================================================
struct SelectorCase
{
    int selector;
    const char* boundId; // nullptr: bound to nothing
    const char* word;
};

inline void PrintTo (const SelectorCase& c, std::ostream* os)
{
    *os << "selector " << c.selector;
}

class MainDialSelector : public FrontsideTest, public ::testing::WithParamInterface<SelectorCase> {};

} // namespace

TEST_P (MainDialSelector, BindsTheDialAndNamesTheRangeInItsTooltip)
{
    const auto c = GetParam();
    const float gains[] = { -2.5f, 1.25f, 4.0f };

    for (int range = 0; range < 3; ++range)
        setValue (rangeIds[range], gains[range]);

    // The selector written into the state's tree, as the editor's keys write it, then the step
    // that follows every replacement of the state. Until the parameter state next writes the
    // parameter's own value back, the tree may hold a selector that the parameter (limited to
    // 0-2) never takes, and the re-binding reads the tree.
    juce::Component::SafePointer<Frontside::Dial> previous (front().dial.get());
    setValue ("the-dial-selector", c.selector);
    processor->notifyStateReplaced();

    EXPECT_EQ (previous.getComponent(), nullptr) << "a new dial after the replacement";
    auto& d = dial();
    EXPECT_EQ (front().getChildComponent (front().getNumChildComponents() - 1), &d) << "on top";
    EXPECT_EQ (d.getTooltip(), dialTooltipFor (c.word));
    EXPECT_EQ (d.getMinimum(), -6.0);
    EXPECT_EQ (d.getMaximum(), 6.0);
    EXPECT_EQ (d.getInterval(), 0.01);
    EXPECT_EQ (d.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (d.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (&d.getLookAndFeel(), d.knobLookAndFeel.get());

    for (int range = 0; range < 3; ++range)
    {
        if (c.boundId != nullptr && juce::String (c.boundId) == rangeIds[range])
        {
            EXPECT_DOUBLE_EQ (d.getValue(), gains[range]) << "shows its range's gain";
        }
    }

    // Turning it edits exactly the bound range, or nothing at all.
    d.setValue (-3.5);
    EXPECT_DOUBLE_EQ (d.getValue(), -3.5) << "the dial turns in any case";

    for (int range = 0; range < 3; ++range)
    {
        const bool bound = c.boundId != nullptr && juce::String (c.boundId) == rangeIds[range];
        EXPECT_FLOAT_EQ (value (rangeIds[range]), bound ? -3.5f : gains[range]) << rangeIds[range];
    }
}

INSTANTIATE_TEST_SUITE_P (Selectors, MainDialSelector,
                          ::testing::Values (SelectorCase { 0, "lows", "Lows" },
                                             SelectorCase { 1, "mids", "Mids" },
                                             SelectorCase { 2, "highs", "Highs" },
                                             SelectorCase { 7, nullptr, "" }));

TEST_F (FrontsideTest, TheDialFollowsEverySelectorChangeFromTheMessageLoop)
{
    for (int range : { 2, 0, 1, 2 })
    {
        juce::Component::SafePointer<Frontside::Dial> previous (front().dial.get());
        setAsHost ("the-dial-selector", static_cast<float> (range));
        EXPECT_NE (previous.getComponent(), nullptr) << "nothing is rebuilt inside the change itself";

        ASSERT_TRUE (pumpUntil ([&] { return dialWord() == rangeName (range); }, 3000)) << range;
        EXPECT_EQ (previous.getComponent(), nullptr);

        dial().setValue (1.5 + range);
        EXPECT_FLOAT_EQ (value (rangeIds[range]), 1.5f + static_cast<float> (range));
    }
}

//==============================================================================
namespace
{

struct ClickCase
{
    const char* description;
    int range;           // the selected range
    int quickClicks;     // presses in quick succession; the last one drags 25 pixels up
    bool shift;          // Shift held on every press
    float expectedGain;  // the range's gain afterwards, from 1 dB
    int expectedToggles; // how often the learn flag flipped
};

inline void PrintTo (const ClickCase& c, std::ostream* os)
{
    *os << c.description;
}

class MainDialClicks : public FrontsideTest, public ::testing::WithParamInterface<ClickCase> {};

} // namespace

TEST_P (MainDialClicks, ResetOnADoubleClickAndLearnOnShift)
{
    const auto c = GetParam();
    selectRange (c.range);
    setAsHost (rangeIds[c.range], 1.0f);
    ASSERT_TRUE (dialShows (1.0));

    ShownOnDesktop shown (editor());
    Pointer pointer (editor());
    const auto learningBefore = processor->midiLearn.learning.load();
    processor->midiLearn.learnParameterId = "lows";

    auto& d = dial();
    const auto centre = Pointer::centreOf (d);
    const auto mods = c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();

    pointer.wait (1000);

    for (int i = 1; i < c.quickClicks; ++i)
    {
        pointer.press (d, centre, mods);
        pointer.release (d, centre);
        pointer.wait (50);
    }

    // The slider takes 250 pixels of drag for its whole range: 25 pixels up is 1.2 dB.
    pointer.press (d, centre, mods);
    pointer.drag (d, centre.translated (0.0f, -10.0f));
    pointer.drag (d, centre.translated (0.0f, -25.0f));
    pointer.release (d, centre.translated (0.0f, -25.0f));

    EXPECT_NEAR (value (rangeIds[c.range]), c.expectedGain, 0.011f);
    EXPECT_NEAR (d.getValue(), c.expectedGain, 0.011f);

    for (int other = 0; other < 3; ++other)
    {
        if (other != c.range)
        {
            EXPECT_FLOAT_EQ (value (rangeIds[other]), 0.0f) << rangeIds[other];
        }
    }

    const auto flipped = processor->midiLearn.learning.load() != learningBefore;
    EXPECT_EQ (flipped, c.expectedToggles % 2 == 1);
    EXPECT_EQ (processor->midiLearn.learnParameterId, c.expectedToggles > 0 ? "turbo-drive" : "lows")
        << "the target is the drive, whichever range the dial edits";

    processor->copyState();
    drainMessages();
    EXPECT_NEAR (value (rangeIds[c.range]), c.expectedGain, 0.011f) << "nothing changes afterwards";
}

INSTANTIATE_TEST_SUITE_P (Clicks, MainDialClicks,
                          ::testing::Values (ClickCase { "a single click drags", 1, 1, false, 2.2f, 0 },
                                             ClickCase { "a double click resets to 0 dB and holds", 0, 2, false, 0.0f, 0 },
                                             ClickCase { "a double click on highs resets highs", 2, 2, false, 0.0f, 0 },
                                             ClickCase { "the third click of a triple click drags from 0 dB", 1, 3, false, 1.2f, 0 },
                                             ClickCase { "shift+click only flips the learn flag", 1, 1, true, 1.0f, 1 },
                                             ClickCase { "shift+double click only flips it twice", 0, 2, true, 1.0f, 2 },
                                             ClickCase { "shift+triple click flips it three times", 2, 3, true, 1.0f, 3 }));

TEST_F (FrontsideTest, APopupClickOnTheMainDialStaysWithTheDial)
{
    ShownOnDesktop shown (editor());
    Pointer pointer (editor());
    const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    struct PopupCase
    {
        const char* where;
        juce::Component* target;
        juce::Point<float> position;
        bool opensMenu;
    };

    const PopupCase cases[] = {
        { "main dial", front().dial.get(), Pointer::centreOf (dial()), false },
        { "view background", &front(), { 20.0f, 600.0f }, true },
    };

    for (const auto& c : cases)
    {
        pointer.wait (1000);
        pointer.press (*c.target, c.position, rightButton);
        pointer.release (*c.target, c.position);

        if (c.opensMenu)
            EXPECT_TRUE (pumpUntil ([] { return ! findMenuWindows().isEmpty(); }, 3000)) << c.where;
        else
            EXPECT_FALSE (pumpUntil ([] { return ! findMenuWindows().isEmpty(); }, 300)) << c.where;

        dismissMenus();
    }
}

TEST_F (FrontsideTest, OverlappingControlsLeaveTheClickToTheOneOnTop)
{
    ShownOnDesktop shown (editor());
    Pointer pointer (editor());

    struct OverlapCase
    {
        const char* where;
        juce::Point<float> inView;
        bool loadsAProgram; // the click reached a style button
        bool flipsTurbo;    // the click reached the turbo switch
    };

    // The dial's box covers the bottom 8 rows (473-480) of Chop, Blend and Beat and the three
    // leftmost columns of Mix; the turbo label covers the top 8 rows (591-598) of the switch.
    const OverlapCase cases[] = {
        { "Chop above the dial", { 314.0f, 470.0f }, true, false },
        { "Chop under the dial", { 314.0f, 477.0f }, false, false },
        { "Mix under the dial", { 490.0f, 478.0f }, false, false },
        { "Mix beside the dial", { 495.0f, 478.0f }, true, false },
        { "switch under the label", { 540.0f, 595.0f }, false, false },
        { "switch below the label", { 540.0f, 610.0f }, false, true },
    };

    // Each click picks the same program.
    front().clickClock = [] { return 12345u; };

    for (const auto& c : cases)
    {
        // A program outside every group that the probed buttons choose from.
        processor->setCurrentProgram (628);
        const auto turboBefore = value ("turbo-enabled") > 0.5f;
        const auto gainBefore = value ("mids");

        pointer.wait (1000);
        pointer.press (front(), c.inView);
        pointer.release (front(), c.inView);

        EXPECT_EQ (processor->getCurrentProgram() != 628, c.loadsAProgram) << c.where;
        EXPECT_EQ ((value ("turbo-enabled") > 0.5f) != turboBefore, c.flipsTurbo) << c.where;
        EXPECT_FLOAT_EQ (value ("mids"), gainBefore) << c.where << ": a click without a drag turns nothing";
    }
}

//==============================================================================
namespace
{

/** A knob picture that is transparent but for a red mark at 12 o'clock. */
juce::Image markedKnob (int width, int height)
{
    auto picture = clearPicture (width, height);
    const auto markSize = std::max (3, width / 8);
    picture.clear ({ width / 2 - markSize / 2, height / 10, markSize, markSize }, juce::Colours::red);
    return picture;
}

struct RotationCase
{
    double gain;
    double expectedDegrees;
};

inline void PrintTo (const RotationCase& c, std::ostream* os)
{
    *os << c.gain << " dB";
}

class MainDialRotation : public FrontsideTest, public ::testing::WithParamInterface<RotationCase>
{
protected:
    // In place before the editor builds its dial, which takes the large knob from the cache.
    PictureOverride largeKnob { Pictures::large_knob_png, markedKnob (196, 196) };
};

} // namespace

TEST_P (MainDialRotation, TurnsTheLargeKnobFromTwelveOClock)
{
    const auto c = GetParam();
    ASSERT_TRUE (largeKnob.isInEffect());
    ASSERT_TRUE (dial().knobLookAndFeel->knobImage == largeKnob.image) << "the large knob, as drawn";

    setAsHost ("mids", static_cast<float> (c.gain));
    ASSERT_TRUE (dialShows (c.gain));

    const auto angle = markAngle (dial());
    ASSERT_TRUE (angle.has_value()) << "the knob is drawn";
    EXPECT_LT (angleBetween (*angle, c.expectedDegrees), 2.0) << "shows " << *angle;
}

// 1.2 pi (216 degrees) at the minimum, upright at 0 dB, a turn and 144 degrees at the maximum.
INSTANTIATE_TEST_SUITE_P (Gains, MainDialRotation,
                          ::testing::Values (RotationCase { -6.0, 216.0 }, RotationCase { 0.0, 0.0 },
                                             RotationCase { 6.0, 144.0 }));
