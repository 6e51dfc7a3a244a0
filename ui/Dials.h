#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace dravolin
{

/** Draws a rotary slider as a knob picture turned to the slider's position. The pictures have
    their dot at 12 o'clock, so the rotation angle is the pointer's angle. */
class KnobImageLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** With the large knob of the main dial. */
    KnobImageLookAndFeel();
    /** With the given picture; its pixel data is shared, not copied. */
    explicit KnobImageLookAndFeel (const juce::Image& image);
    ~KnobImageLookAndFeel() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider& slider) override;

    /** Without a valid picture the framework's own rotary slider is drawn. */
    juce::Image knobImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobImageLookAndFeel)
};

/** The small "turbo-drive" knob (0 to 11 in whole steps) of both views. */
class TurboDial : public juce::Slider
{
public:
    explicit TurboDial (juce::AudioProcessorValueTreeState& parameterState);
    ~TurboDial() override;

    void paint (juce::Graphics& g) override;

    /** Drawn under the knob, already at the dial's size. */
    juce::Image baseImage;
    /** Installed for the dial's whole life. */
    KnobImageLookAndFeel knobLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TurboDial)
};

/** The small knob of one range's gain ("lows", "mids", "highs", -6 to +6 dB) on the back view.
    A double click sets it back to 0 dB. */
class FreqRangeDial : public juce::Slider
{
public:
    /** Range index 0 lows, 1 mids, 2 highs; any other index gives a dial bound to nothing. */
    FreqRangeDial (int rangeIndex, juce::AudioProcessorValueTreeState& parameterState);
    ~FreqRangeDial() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Drawn under the knob at its embedded size, scaled down to cover the dial. */
    juce::Image baseImage;
    /** Installed for the dial's whole life. */
    KnobImageLookAndFeel knobLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FreqRangeDial)
};

/** The text under a range dial on the back view; a double click runs its callback, with which the
    back view resets the dial. */
class DialLabel : public juce::Label
{
public:
    DialLabel (const juce::String& text, std::function<void()> doubleClickCallback);
    ~DialLabel() override;

    void mouseDown (const juce::MouseEvent& e) override;

    /** May be empty; then a double click does nothing. */
    std::function<void()> onDoubleClick;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialLabel)
};

} // namespace dravolin
