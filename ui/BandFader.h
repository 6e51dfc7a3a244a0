#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace dravolin
{

/** Draws a band fader as a segmented bar picture, uncovered from the bottom up to the value.
    The picture keeps its place whatever the value, so a rising value reveals more of the same
    bar instead of moving or stretching it. */
class BandFaderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    BandFaderLookAndFeel();
    ~BandFaderLookAndFeel() override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle style, juce::Slider& slider) override;

    void drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle style, juce::Slider& slider) override;

    /** The bar picture; the back view replaces it for the lighter even bands. */
    juce::Image fillImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandFaderLookAndFeel)
};

/** The vertical fader of one equaliser band on the back view. Everything but the look is the
    plain slider's: dragging, wheel, value binding and tooltip. */
class BandFader : public juce::Slider
{
public:
    BandFader();
    ~BandFader() override;

    BandFaderLookAndFeel faderLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandFader)
};

} // namespace dravolin
