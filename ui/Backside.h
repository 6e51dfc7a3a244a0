#pragma once

#include "ui/BandFader.h"
#include "ui/Buttons.h"
#include "ui/Dials.h"
#include "ui/PluginView.h"

#include "engine/Equalizer.h"
#include "engine/Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace dravolin
{

/** The 24 band faders, in band order, each bound to its "band-level-NN" parameter of the given
    state and filled with the dark bar (odd bands) or the light one (even bands). */
juce::OwnedArray<BandFader> createBandFaders (juce::AudioProcessorValueTreeState& parameterState);

/** The short text under a fader: whole hertz below 1 kHz ("20", "992"), kilohertz with one decimal
    below 10 kHz ("1.3k", "6.0k"), whole kilohertz above ("11k", "20k"). The thresholds are tested
    on the unrounded value, so 999.6 reads "1000" and 9960 reads "10.0k". */
juce::String frequencyText (float hz);

/** The editor's back view: the blender seen from behind, with a fader and a frequency label for
    each of the 24 bands, the three range dials with their labels, and the turbo switch and dial.

    The controls are public so that the editor's tests can reach them; the view alone builds,
    places and re-binds them. */
class Backside : public PluginView
{
public:
    explicit Backside (Editor& owner);
    ~Backside() override;

    void resized() override;

    juce::Image getBackgroundImage() override;
    void rebindParameters() override;

    static constexpr int numBands = dravolin::numBands;
    static constexpr int numRanges = dravolin::numRanges;

    /** The centre of each band in Hz (index 0 is band 1), for the labels and tooltips: the
        equaliser's own table. */
    static constexpr const std::array<float, numBands>& bandCenterFrequencies = bandFrequencies;

    /** Index i belongs to band i + 1. */
    juce::OwnedArray<BandFader> faders;
    /** 0 lows, 1 mids, 2 highs. */
    juce::OwnedArray<FreqRangeDial> rangeDials;
    std::unique_ptr<TurboButton> turboButton;
    std::unique_ptr<TurboDial> turboDial;
    std::unique_ptr<DialLabel> lowsLabel;
    std::unique_ptr<DialLabel> midsLabel;
    std::unique_ptr<DialLabel> highsLabel;
    /** Index i belongs to band i + 1. */
    juce::OwnedArray<juce::Label> frequencyLabels;

private:
    /** What a double click on a range label does: that range's dial back to 0 dB at once. */
    void resetRangeDial (int rangeIndex);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Backside)
};

} // namespace dravolin
