#include "ui/BandFader.h"

#include "Pictures.h"
#include "engine/Parameters.h"

namespace dravolin
{

BandFaderLookAndFeel::BandFaderLookAndFeel()
{
    // JUCE 7 has no outline hook for sliders: a bar slider without a text box frames itself in
    // this colour, so making it transparent keeps the bar (and the fallback bar) frameless.
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
}

BandFaderLookAndFeel::~BandFaderLookAndFeel()
{
    fillImage = {};
}

void BandFaderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPos, float minSliderPos, float maxSliderPos,
                                             juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearBarVertical || ! fillImage.isValid())
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos,
                                                maxSliderPos, style, slider);
        return;
    }

    // The share of the range is taken from the value itself, not from the pixel positions the
    // slider hands in, so that the bar height is the same whatever the slider's layout rounding.
    const auto minimum = slider.getMinimum();
    const auto maximum = slider.getMaximum();

    if (! (maximum > minimum))
        return;

    const auto proportion = (slider.getValue() - minimum) / (maximum - minimum);
    const auto barHeight = static_cast<int> (proportion * height);

    if (barHeight <= 0)
        return;

    juce::Graphics::ScopedSaveState savedState (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.reduceClipRegion (x, y + height - barHeight, width, barHeight);
    g.drawImage (fillImage,
                 juce::Rectangle<int> (x, y, width, height).toFloat(),
                 juce::RectanglePlacement::fillDestination,
                 false);
}

void BandFaderLookAndFeel::drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float,
                                                       float, float, juce::Slider::SliderStyle,
                                                       juce::Slider&)
{
    // Whatever lies behind the fader shows through where the bar is not uncovered.
}

BandFader::BandFader()
{
    faderLookAndFeel.fillImage = juce::ImageCache::getFromMemory (Pictures::eq_dark_png,
                                                                  Pictures::eq_dark_pngSize);
    setLookAndFeel (&faderLookAndFeel);
    setSliderStyle (juce::Slider::LinearBarVertical);
    setRange (bandLevelSpan.minimum, bandLevelSpan.maximum, bandLevelSpan.step);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 10, 10);
}

BandFader::~BandFader()
{
    setLookAndFeel (nullptr);
}

} // namespace dravolin
