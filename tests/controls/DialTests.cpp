/*
 * Tests the dials and the dial label: which picture each dial takes, how far a value turns the
 * picture, how the base is scaled, how values snap and bind to parameters, and how clicks, double
 * clicks and triple clicks reach the value and the label's callback. The picture tests replace the
 * embedded artwork with made-up images through SmallKnobPictures before any processor or dial is
 * built, then read the result with renderAlone. The click tests show the control on the desktop
 * and drive it with a Pointer, whose own clock decides which clicks count as quick. Parameter
 * values are read straight from the processor's state.
 */
#include "controls/ControlTestSupport.h"

#include "Pictures.h"
#include "common/TestSupport.h"
#include "engine/Processor.h"
#include "ui/Dials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using dravolin::DialLabel;
using dravolin::FreqRangeDial;
using dravolin::KnobImageLookAndFeel;
using dravolin::TurboDial;
using namespace dravolin::test;

namespace
{

/** A knob picture that is transparent but for a red mark at 12 o'clock. */
juce::Image markedKnob (int width, int height)
{
    auto picture = clearPicture (width, height);
    // For 196 pixels, the mark is 24 square at (86, 19), so its centre (98, 31) lies straight
    // above the image centre. For 47 pixels, the mark is 5 square at (21, 4).
    const auto markSize = std::max (3, width / 8);
    picture.clear ({ width / 2 - markSize / 2, height / 10, markSize, markSize }, juce::Colours::red);
    return picture;
}

/** A base picture with an opaque red frame four pixels wide and a transparent middle. */
juce::Image framedBase (int width, int height)
{
    auto picture = filledPicture (width, height, juce::Colours::red);
    // Clearing without a colour makes the middle transparent, leaving only the four-pixel border
    // opaque.
    picture.clear ({ 4, 4, width - 8, height - 8 });
    return picture;
}

/** Every small-knob picture replaced, so tests see which one a dial took and where it went. */
struct SmallKnobPictures
{
    // Each knob is made with its own colour, so filled pictures tell a test which knob a dial
    // took.
    explicit SmallKnobPictures (std::function<juce::Image (int, int, juce::Colour)> makeKnob,
                                std::function<juce::Image (int, int)> makeBase)
        : white { Pictures::small_knob_00_png, makeKnob (47, 47, juce::Colours::white) },
          green { Pictures::small_knob_01_png, makeKnob (48, 47, juce::Colours::green) },
          red { Pictures::small_knob_02_png, makeKnob (47, 47, juce::Colours::red) },
          yellow { Pictures::small_knob_03_png, makeKnob (47, 47, juce::Colours::yellow) },
          rangeBase { Pictures::small_knob_base_01_png, makeBase (66, 64) },
          turboBase { Pictures::small_knob_base_02_png, makeBase (66, 64) }
    {
    }

    // Every override must hold. Otherwise some dial could still be drawing the real artwork, and
    // the measurements would mean nothing.
    bool inEffect() const
    {
        return white.isInEffect() && green.isInEffect() && red.isInEffect() && yellow.isInEffect()
               && rangeBase.isInEffect() && turboBase.isInEffect();
    }

    PictureOverride white, green, red, yellow, rangeBase, turboBase;
};

float parameterValue (dravolin::Processor& processor, const char* id)
{
    // The raw value is in the parameter's own units, such as dB or drive steps, not normalised.
    return processor.parameterState.getRawParameterValue (id)->load();
}

void setParameterAsHost (dravolin::Processor& processor, const char* id, float value)
{
    auto* parameter = processor.parameterState.getParameter (id);
    // This goes through the host path, so the dial learns of the change only as a parameter
    // listener would.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

} // namespace

//==============================================================================
struct RotationCase
{
    // "turbo" or "range"; any other text builds the main dial.
    const char* dial;
    double value;
    double expectedDegrees;
};

// Gives each case a readable name in gtest's output.
inline void PrintTo (const RotationCase& c, std::ostream* os)
{
    *os << c.dial << " dial at " << c.value;
}

class KnobRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P (KnobRotation, TurnsThePictureFromTwelveOClock)
{
    const auto c = GetParam();
    // Every knob gets the same marked picture whatever its colour, and the bases are transparent,
    // so the centroid comes from the mark alone.
    SmallKnobPictures pictures ([] (int w, int h, juce::Colour) { return markedKnob (w, h); }, clearPicture);
    PictureOverride largeKnob { Pictures::large_knob_png, markedKnob (196, 196) };
    ASSERT_TRUE (pictures.inEffect() && largeKnob.isInEffect());

    dravolin::Processor processor;
    std::unique_ptr<juce::Slider> dial;
    std::unique_ptr<KnobImageLookAndFeel> mainKnob;
    const juce::String kind (c.dial);

    if (kind == "turbo")
    {
        dial = std::make_unique<TurboDial> (processor.parameterState);
    }
    else if (kind == "range")
    {
        dial = std::make_unique<FreqRangeDial> (0, processor.parameterState);
    }
    else
    {
        // As the front view builds its main dial: a 180 x 180 rotary slider with the large knob.
        mainKnob = std::make_unique<KnobImageLookAndFeel>();
        dial = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        dial->setRange (-6.0, 6.0, 0.01);
        dial->setLookAndFeel (mainKnob.get());
        dial->setSize (180, 180);
    }

    // No listeners are told of the change, so only the drawing changes.
    dial->setValue (c.value, juce::dontSendNotification);
    const auto angle = markAngle (*dial);
    dial->setLookAndFeel (nullptr);

    ASSERT_TRUE (angle.has_value());
    // Allows up to 2 degrees, to cover the rounding of the mark's rotated pixels.
    EXPECT_LT (angleBetween (*angle, c.expectedDegrees), 2.0) << c.dial << " at " << c.value << " shows " << *angle;
}

// 1.2 pi (216 degrees) at the minimum, 2 pi (upright) in the middle, 2.8 pi (a turn and 144
// degrees) at the maximum.
INSTANTIATE_TEST_SUITE_P (Dials, KnobRotation,
                          ::testing::Values (RotationCase { "turbo", 0.0, 216.0 },
                                             RotationCase { "turbo", 11.0, 144.0 },
                                             RotationCase { "range", -6.0, 216.0 },
                                             RotationCase { "range", 0.0, 0.0 },
                                             RotationCase { "range", 6.0, 144.0 },
                                             RotationCase { "main", -6.0, 216.0 },
                                             RotationCase { "main", 0.0, 0.0 },
                                             RotationCase { "main", 6.0, 144.0 }));

TEST (KnobImageLookAndFeel, WithoutAPictureDrawsTheFrameworkKnob)
{
    // An empty image gives the look and feel no picture to draw.
    KnobImageLookAndFeel lookAndFeel { juce::Image() };
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setSize (60, 60);
    slider.setLookAndFeel (&lookAndFeel);
    // More than 50 of the 3600 pixels must be visible, which a blank slider would not reach.
    EXPECT_GT (countVisible (renderAlone (slider)), 50);
    slider.setLookAndFeel (nullptr);
}

//==============================================================================
struct RangePictureCase
{
    int rangeIndex;
    // ARGB values of juce::Colours green, red and yellow, matching the knobs made by
    // SmallKnobPictures.
    juce::uint32 knobColour;
    const char* boundId; // nullptr: bound to nothing
};

inline void PrintTo (const RangePictureCase& c, std::ostream* os)
{
    *os << "range index " << c.rangeIndex;
}

class RangeDialPicture : public ::testing::TestWithParam<RangePictureCase> {};

TEST_P (RangeDialPicture, ChoosesItsKnobAndParameterByIndex)
{
    const auto c = GetParam();
    SmallKnobPictures pictures ([] (int w, int h, juce::Colour colour) { return filledPicture (w, h, colour); },
                                [] (int w, int h) { return filledPicture (w, h, juce::Colours::blue); });
    ASSERT_TRUE (pictures.inEffect());

    dravolin::Processor processor;
    FreqRangeDial dial (c.rangeIndex, processor.parameterState);

    EXPECT_EQ (dial.getBounds(), juce::Rectangle<int> (0, 0, 47, 47));
    EXPECT_EQ (&dial.getLookAndFeel(), &dial.knobLookAndFeel);
    EXPECT_EQ (dial.knobLookAndFeel.knobImage.getBounds(), juce::Rectangle<int> (0, 0, 34, 34));
    // The knob pictures are filled with one colour, so the centre pixel shows the colour whatever
    // scaling was applied.
    EXPECT_EQ (dial.knobLookAndFeel.knobImage.getPixelAt (17, 17), juce::Colour (c.knobColour));
    // Image equality compares the shared pixel data, so a scaled or copied base would fail here.
    EXPECT_TRUE (dial.baseImage == pictures.rangeBase.image) << "the range base as embedded, not a copy";

    // Set with notification, so that a bound parameter follows. For index 1, only "mids" should
    // read 2.5 and the others stay at 0.
    dial.setValue (2.5);

    for (const char* id : { "lows", "mids", "highs" })
    {
        const bool bound = c.boundId != nullptr && juce::String (id) == c.boundId;
        EXPECT_FLOAT_EQ (parameterValue (processor, id), bound ? 2.5f : 0.0f) << id;
    }

    // Index 7 binds to nothing but still takes the yellow knob.
    EXPECT_DOUBLE_EQ (dial.getValue(), 2.5) << "an unbound dial still turns";
}

INSTANTIATE_TEST_SUITE_P (Indices, RangeDialPicture,
                          ::testing::Values (RangePictureCase { 0, 0xff008000, "lows" },
                                             RangePictureCase { 1, 0xffff0000, "mids" },
                                             RangePictureCase { 2, 0xffffff00, "highs" },
                                             RangePictureCase { 7, 0xffffff00, nullptr }));

TEST (TurboDial, TakesTheWhiteKnobAndItsBaseAtItsSize)
{
    SmallKnobPictures pictures ([] (int w, int h, juce::Colour colour) { return filledPicture (w, h, colour); },
                                [] (int w, int h) { return filledPicture (w, h, juce::Colours::blue); });
    ASSERT_TRUE (pictures.inEffect());

    dravolin::Processor processor;
    TurboDial dial (processor.parameterState);

    EXPECT_EQ (dial.getBounds(), juce::Rectangle<int> (0, 0, 52, 52));
    EXPECT_EQ (&dial.getLookAndFeel(), &dial.knobLookAndFeel);
    EXPECT_EQ (dial.knobLookAndFeel.knobImage.getBounds(), juce::Rectangle<int> (0, 0, 34, 34));
    EXPECT_EQ (dial.knobLookAndFeel.knobImage.getPixelAt (17, 17), juce::Colours::white);
    // The turbo base is resized to the dial's full 52 x 52.
    EXPECT_EQ (dial.baseImage.getBounds(), juce::Rectangle<int> (0, 0, 52, 52));
}

TEST (SmallDials, BasesCoverTheDial)
{
    // A base with a frame: where the frame lands shows how the base was scaled and placed.
    SmallKnobPictures pictures ([] (int w, int h, juce::Colour) { return clearPicture (w, h); }, framedBase);
    ASSERT_TRUE (pictures.inEffect());
    dravolin::Processor processor;

    TurboDial turbo (processor.parameterState);
    FreqRangeDial range (1, processor.parameterState);

    // The casts give the initialiser list a single element type.
    for (juce::Component* dial : { static_cast<juce::Component*> (&turbo), static_cast<juce::Component*> (&range) })
    {
        const auto image = renderAlone (*dial);
        const auto w = dial->getWidth();
        const auto h = dial->getHeight();

        struct Probe { int x, y; bool frame; };

        // If the base fills the dial, the 4-pixel frame of a 66-pixel picture shrinks to about 3
        // pixels at 52 wide, so row 8 and the centre lie in the transparent middle.
        for (auto probe : { Probe { w / 2, 0, true }, Probe { w / 2, h - 1, true }, Probe { 0, h / 2, true },
                            Probe { w - 1, h / 2, true }, Probe { w / 2, h / 2, false }, Probe { w / 2, 8, false } })
        {
            const auto alpha = image.getPixelAt (probe.x, probe.y).getAlpha();

            if (probe.frame)
                EXPECT_GT (alpha, 200) << dial->getWidth() << " dial at " << probe.x << ", " << probe.y;
            else
                EXPECT_EQ (alpha, 0) << dial->getWidth() << " dial at " << probe.x << ", " << probe.y;
        }
    }
}

//==============================================================================
TEST (TurboDial, MovesInWholeStepsFromZeroToEleven)
{
    dravolin::Processor processor;
    TurboDial dial (processor.parameterState);

    struct StepCase { double set, shown; };

    // -1 clamps to 0, 3.4 rounds down to 3, 3.6 rounds up to 4, and 12 clamps to 11.
    for (auto [set, shown] : { StepCase { -1.0, 0.0 }, StepCase { 0.0, 0.0 }, StepCase { 3.4, 3.0 },
                               StepCase { 3.6, 4.0 }, StepCase { 11.0, 11.0 }, StepCase { 12.0, 11.0 } })
    {
        dial.setValue (set);
        EXPECT_DOUBLE_EQ (dial.getValue(), shown) << "set " << set;
        EXPECT_FLOAT_EQ (parameterValue (processor, "turbo-drive"), static_cast<float> (shown)) << "set " << set;
    }

    setParameterAsHost (processor, "turbo-drive", 7.0f);
    // The dial follows a host change only after messages have run, so this waits for it.
    EXPECT_TRUE (pumpUntil ([&] { return juce::approximatelyEqual (dial.getValue(), 7.0); }, 2000))
        << "follows the parameter set elsewhere";
}

//==============================================================================
namespace
{

class RangeDialClicks : public ::testing::Test
{
protected:
    float lows() { return parameterValue (processor, "lows"); }

    dravolin::Processor processor;
    // Index 0 binds the dial to "lows".
    FreqRangeDial dial { 0, processor.parameterState };
};

} // namespace

TEST_F (RangeDialClicks, DoubleClickResetsAtOnce)
{
    ShownOnDesktop shown (dial);
    Pointer pointer (dial);
    const auto centre = Pointer::centreOf (dial);

    for (float start : { -6.0f, 3.5f, 6.0f, 0.0f })
    {
        setParameterAsHost (processor, "lows", start);
        // The host change reaches the dial only after messages run, so the clicks below start from
        // a dial that already shows the start value.
        ASSERT_TRUE (pumpUntil ([&] { return juce::approximatelyEqual (dial.getValue(), static_cast<double> (start)); }, 2000));

        // A second of the pointer's clock keeps this press from joining the clicks of the previous
        // pass.
        pointer.wait (1000);
        pointer.press (dial, centre);
        pointer.release (dial, centre);
        EXPECT_FLOAT_EQ (lows(), start) << "a single click changes nothing";

        // 50 ms later is quick enough to make this press the second click of a double click.
        pointer.wait (50);
        pointer.press (dial, centre);
        // Checked with no messages pumped, so the reset must happen within the press itself.
        EXPECT_FLOAT_EQ (lows(), 0.0f) << "from " << start << ", before any message has run";
        EXPECT_DOUBLE_EQ (dial.getValue(), 0.0);

        // The slider took no part in this press, so moving on with the button held does not
        // turn the dial away from 0 again.
        pointer.drag (dial, centre.translated (0.0f, -25.0f));
        pointer.release (dial, centre.translated (0.0f, -25.0f));
        EXPECT_FLOAT_EQ (lows(), 0.0f) << "from " << start << ", after moving on";
    }
}

TEST_F (RangeDialClicks, ASingleClickDragsAndTheThirdClickOfATripleClickToo)
{
    ShownOnDesktop shown (dial);
    Pointer pointer (dial);
    const auto centre = Pointer::centreOf (dial);
    // The slider takes 250 pixels of drag for its whole range: 25 pixels up is 1.2 dB.
    const auto dragged = centre.translated (0.0f, -25.0f);

    struct ClickCase
    {
        int clicksBefore; // quick clicks right before the one that drags
        float expected;
    };

    // With no clicks before it, the dial goes from 1.0 plus 1.2 to 2.2. With two clicks before it,
    // the second one resets the dial to 0, and the drag takes it to 1.2.
    for (auto [clicksBefore, expected] : { ClickCase { 0, 2.2f }, ClickCase { 2, 1.2f } })
    {
        setParameterAsHost (processor, "lows", 1.0f);
        ASSERT_TRUE (pumpUntil ([&] { return juce::approximatelyEqual (dial.getValue(), 1.0); }, 2000));
        pointer.wait (1000);

        for (int i = 0; i < clicksBefore; ++i)
        {
            pointer.press (dial, centre);
            pointer.release (dial, centre);
            pointer.wait (50);
        }

        // Two quick clicks before it reset the dial to 0; the third one drags from there.
        pointer.press (dial, centre);
        // The drag is sent in two steps, 10 then 25 pixels up, as a real drag would arrive.
        pointer.drag (dial, centre.translated (0.0f, -10.0f));
        pointer.drag (dial, dragged);
        pointer.release (dial, dragged);

        EXPECT_NEAR (lows(), expected, 0.011f) << clicksBefore << " clicks before";
    }
}

//==============================================================================
TEST (DialLabel, DoubleClickRunsTheCallbackOnce)
{
    int calls = 0;
    DialLabel label ("Mids", [&calls] { ++calls; });
    label.setSize (52, 20);

    EXPECT_EQ (label.getText(), "Mids");
    // The text is set, but the component name stays empty.
    EXPECT_EQ (label.getName(), "");
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);
    EXPECT_FALSE (label.getFont().isBold());

    ShownOnDesktop shown (label);
    Pointer pointer (label);

    struct ClickCase
    {
        int quickClicks;
        int expectedCalls;
    };

    // One click never calls back, two quick clicks call once, and a third quick click must not
    // call a second time.
    for (auto [quickClicks, expectedCalls] : { ClickCase { 1, 0 }, ClickCase { 2, 1 }, ClickCase { 3, 1 } })
    {
        calls = 0;
        pointer.wait (1000);

        for (int i = 0; i < quickClicks; ++i)
        {
            pointer.click (label);
            pointer.wait (50);
        }

        // Messages are run first, so a callback delivered through a message is counted too.
        pumpMessages (20);
        EXPECT_EQ (calls, expectedCalls) << quickClicks << " quick clicks";
        EXPECT_FALSE (label.isBeingEdited()) << quickClicks << " quick clicks";
    }

    // With the callback cleared, a double click must still not open the label for editing.
    label.onDoubleClick = nullptr;
    pointer.wait (1000);
    pointer.click (label);
    pointer.wait (50);
    pointer.click (label);
    EXPECT_FALSE (label.isBeingEdited());
}

