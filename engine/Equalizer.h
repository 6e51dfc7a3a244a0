#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

namespace dravolin
{

constexpr int numBands = 24;

/** The centre (or corner) frequency of each band: 20 * 1000^(k/23) Hz, as single-precision floats. */
extern const std::array<float, numBands> bandFrequencies;

/** One band of the equaliser: a fixed-shape biquad per channel whose only variable is its gain. */
class EqBand
{
public:
    enum Type
    {
        highShelf = 0,
        lowShelf = 1,
        peak = 2
    };

    EqBand (int bandType, float bandFrequency);

    juce::IIRCoefficients makeCoefficients (float linearGain) const;
    void setCoefficients (const juce::IIRCoefficients& newCoefficients);
    void reset();
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    int type;
    juce::IIRCoefficients coefficients;
    juce::OwnedArray<juce::IIRFilter> filters;
    /** The hand-over from the parameter side: the gain the audio thread is to apply. */
    std::atomic<float> gain { 1.0f };
    float cachedGain = 1.0f;
    double sampleRate = 44100.0;
    float frequency;
    float q = 0.707107f;

private:
    JUCE_DECLARE_NON_COPYABLE (EqBand)
};

/** The 24-band filter bank. Bands at unity are skipped; a block with every band at unity passes
    untouched. Gains arrive from any thread through `gains`, `enabled` and each band's atomic gain. */
class Equalizer
{
public:
    Equalizer();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    /** Written by the parameter reactions, read by the audio thread: whole-value atomic accesses. */
    void setBandGain (int bandIndex, float newGain);

    juce::OwnedArray<EqBand> bands;
    std::vector<std::atomic<float>> gains;
    std::vector<std::atomic<bool>> enabled;

private:
    void recoverFromNonFiniteOutput (const juce::dsp::AudioBlock<float>& block);

    JUCE_DECLARE_NON_COPYABLE (Equalizer)
};

} // namespace dravolin
