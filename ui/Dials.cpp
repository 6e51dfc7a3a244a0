#include "ui/Dials.h"

#include "Pictures.h"
#include "engine/Parameters.h"

namespace dravolin
{

namespace
{

// Which embedded picture is which: small_knob_00 has the white dot (turbo dial), 01 the green one
// (lows, and every range dial's first picture), 02 the red one (mids), 03 the yellow one (highs);
// small_knob_base_01 lies under the range dials, small_knob_base_02 under the turbo dial.

constexpr int smallKnobSize = 34;
constexpr int turboDialSize = 52;
constexpr int rangeDialSize = 47;

juce::Image picture (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

/** Rescaled once when a dial is built; painting then only places the pictures. */
juce::Image smallKnob (const char* data, int size)
{
    return picture (data, size).rescaled (smallKnobSize, smallKnobSize);
}

/** Lows has the green dot, mids the red one, everything else the yellow one. */
juce::Image rangeKnobPicture (int rangeIndex)
{
    switch (rangeIndex)
    {
        case 0: return smallKnob (Pictures::small_knob_01_png, Pictures::small_knob_01_pngSize);
        case 1: return smallKnob (Pictures::small_knob_02_png, Pictures::small_knob_02_pngSize);
        default: return smallKnob (Pictures::small_knob_03_png, Pictures::small_knob_03_pngSize);
    }
}

/** Covers the area, centred, and never enlarges: a knob smaller than its dial keeps its size. */
const juce::RectanglePlacement knobPlacement { juce::RectanglePlacement::centred
                                               | juce::RectanglePlacement::fillDestination
                                               | juce::RectanglePlacement::onlyReduceInSize };

/** The turbo dial's base is rescaled to the dial when it is built, so it is placed as it is. */
const juce::RectanglePlacement turboBasePlacement { juce::RectanglePlacement::centred
                                                    | juce::RectanglePlacement::doNotResize };

/** The range dials' base stays at its embedded size and is scaled down until it covers the dial. */
const juce::RectanglePlacement rangeBasePlacement { juce::RectanglePlacement::centred
                                                    | juce::RectanglePlacement::fillDestination
                                                    | juce::RectanglePlacement::onlyReduceInSize };

void paintBase (juce::Graphics& g, const juce::Component& dial, const juce::Image& base,
                juce::RectanglePlacement placement)
{
    if (base.isValid())
        g.drawImageWithin (base, 0, 0, dial.getWidth(), dial.getHeight(), placement, false);
}

} // namespace

//==============================================================================
KnobImageLookAndFeel::KnobImageLookAndFeel()
    : knobImage (picture (Pictures::large_knob_png, Pictures::large_knob_pngSize))
{
}

KnobImageLookAndFeel::KnobImageLookAndFeel (const juce::Image& image)
    : knobImage (image)
{
}

KnobImageLookAndFeel::~KnobImageLookAndFeel() = default;

void KnobImageLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPosProportional, float rotaryStartAngle,
                                             float rotaryEndAngle, juce::Slider& slider)
{
    if (! knobImage.isValid())
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPosProportional,
                                                rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const auto centreX = static_cast<float> (x) + static_cast<float> (width) * 0.5f;
    const auto centreY = static_cast<float> (y) + static_cast<float> (height) * 0.5f;

    // The knob is the last thing a slider paints, and the component's painting is wrapped in a
    // saved state, so the rotation needs no restoring here.
    g.addTransform (juce::AffineTransform::rotation (angle, centreX, centreY));
    g.drawImageWithin (knobImage, x, y, width, height, knobPlacement, false);
}

//==============================================================================
TurboDial::TurboDial (juce::AudioProcessorValueTreeState& parameterState)
    : knobLookAndFeel (smallKnob (Pictures::small_knob_00_png, Pictures::small_knob_00_pngSize))
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 100, 24);
    setRange (turboDriveSpan.minimum, turboDriveSpan.maximum, turboDriveSpan.step);
    getValueObject().referTo (parameterState.getParameterAsValue (turboDriveId));
    setLookAndFeel (&knobLookAndFeel);
    baseImage = picture (Pictures::small_knob_base_02_png, Pictures::small_knob_base_02_pngSize)
                    .rescaled (turboDialSize, turboDialSize);
    setSize (turboDialSize, turboDialSize);
}

TurboDial::~TurboDial()
{
    // The look-and-feel member dies with the dial, so the slider lets go of it first. With none
    // set, this changes nothing.
    setLookAndFeel (nullptr);
}

void TurboDial::paint (juce::Graphics& g)
{
    paintBase (g, *this, baseImage, turboBasePlacement);
    juce::Slider::paint (g);
}

//==============================================================================
FreqRangeDial::FreqRangeDial (int rangeIndex, juce::AudioProcessorValueTreeState& parameterState)
    : knobLookAndFeel (smallKnob (Pictures::small_knob_01_png, Pictures::small_knob_01_pngSize))
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setRange (rangeDialSpan.minimum, rangeDialSpan.maximum, rangeDialSpan.step);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 10, 10);
    // An unknown index asks for the empty id and gets a value that reaches no parameter.
    getValueObject().referTo (parameterState.getParameterAsValue (rangeParameterId (rangeIndex)));
    baseImage = picture (Pictures::small_knob_base_01_png, Pictures::small_knob_base_01_pngSize);
    setLookAndFeel (&knobLookAndFeel);
    knobLookAndFeel.knobImage = rangeKnobPicture (rangeIndex);
    setSize (rangeDialSize, rangeDialSize);
}

FreqRangeDial::~FreqRangeDial()
{
    // The look-and-feel member dies with the dial, so the slider lets go of it first. With none
    // set, this changes nothing.
    setLookAndFeel (nullptr);
}

void FreqRangeDial::mouseDown (const juce::MouseEvent& e)
{
    // Exactly two: the third click of a fast triple click is an ordinary click again. The value
    // object, and the parameter behind it, change at once; only the slider's own listeners hear
    // about it later.
    if (e.getNumberOfClicks() == 2)
    {
        setValue (0.0, juce::sendNotificationAsync);
        return;
    }

    juce::Slider::mouseDown (e);
}

void FreqRangeDial::paint (juce::Graphics& g)
{
    paintBase (g, *this, baseImage, rangeBasePlacement);
    juce::Slider::paint (g);
}

//==============================================================================
DialLabel::DialLabel (const juce::String& text, std::function<void()> doubleClickCallback)
    : juce::Label ({}, text),
      onDoubleClick (std::move (doubleClickCallback))
{
    setJustificationType (juce::Justification::centred);
    setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), "Regular", 12.0f));
    setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
}

DialLabel::~DialLabel() = default;

void DialLabel::mouseDown (const juce::MouseEvent& e)
{
    // A single click must neither act nor start editing, so the label's own handling is skipped.
    if (e.getNumberOfClicks() == 2 && onDoubleClick != nullptr)
        onDoubleClick();
}

} // namespace dravolin
