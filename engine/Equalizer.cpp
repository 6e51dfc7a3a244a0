/*
 * A 24-band equaliser: band 0 is a low shelf, band 23 a high shelf and the rest are peaks, each
 * with one juce::IIRFilter per channel whose coefficients are rebuilt only when its gain changes.
 * Any thread calls setBandGain, which writes the shared gains and enabled flags and hands the band
 * its atomic gain. On the audio thread, process returns at once when every gain is unity;
 * otherwise it runs the enabled bands in place in index order, then clears the histories of any
 * channel that ended non-finite. prepare must run before process, since it creates the per-channel
 * filters and sets each band's sample rate.
 */
#include "engine/Equalizer.h"

#include <cmath>

namespace dravolin
{

// Stored exactly as listed so that every build filters at the same frequencies, whatever the
// platform's pow() returns for the formula.
const std::array<float, numBands> bandFrequencies {
    20.0f,      27.00628f,  36.46696f,  49.241848f, 66.49196f,  89.78503f,
    121.23798f, 163.70935f, 221.05902f, 298.4991f,  403.06754f, 544.26776f,
    734.9324f,  992.3895f,  1340.0375f, 1809.4714f, 2443.3547f, 3299.2961f,
    4455.086f,  6015.765f,  8123.172f,  10968.833f, 14811.369f, 20000.0f
};

//==============================================================================
EqBand::EqBand (int bandType, float bandFrequency)
    : type (bandType), frequency (bandFrequency)
{
    // Zero coefficients stand until prepare builds real ones.
    coefficients.coefficients[0] = coefficients.coefficients[1] = coefficients.coefficients[2] = 0.0f;
    coefficients.coefficients[3] = coefficients.coefficients[4] = 0.0f;
}

juce::IIRCoefficients EqBand::makeCoefficients (float linearGain) const
{
    // Frequency and q never change, so the type and the gain alone decide the shape.
    switch (type)
    {
        case highShelf: return juce::IIRCoefficients::makeHighShelf (sampleRate, frequency, q, linearGain);
        case lowShelf:  return juce::IIRCoefficients::makeLowShelf (sampleRate, frequency, q, linearGain);
        case peak:      return juce::IIRCoefficients::makePeakFilter (sampleRate, frequency, q, linearGain);
        default: break;
    }

    // An unknown type gets all-zero coefficients, so the band outputs zeros.
    juce::IIRCoefficients silent;
    for (auto& c : silent.coefficients)
        c = 0.0f;
    return silent;
}

void EqBand::setCoefficients (const juce::IIRCoefficients& newCoefficients)
{
    coefficients = newCoefficients;

    for (int i = filters.size(); --i >= 0;)
        filters.getUnchecked (i)->setCoefficients (newCoefficients);
}

void EqBand::reset()
{
    juce::ScopedNoDenormals noDenormals;

    for (int i = filters.size(); --i >= 0;)
        filters.getUnchecked (i)->reset();
}

void EqBand::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    juce::ScopedNoDenormals noDenormals;

    const auto g = gain.load();

    // At unity the output is left as it is and no coefficients are made.
    if (juce::approximatelyEqual (g, 1.0f))
        return;

    // An exact comparison, so any change of gain, however small, rebuilds the coefficients.
    // Repeated blocks at the same gain skip the rebuild.
    if (g != cachedGain)
    {
        setCoefficients (makeCoefficients (g));
        cachedGain = g;
    }

    const auto& input = context.getInputBlock();
    auto& output = context.getOutputBlock();
    const auto numSamples = static_cast<int> (output.getNumSamples());
    // Limited to the number of prepared filters, so channels beyond those pass unfiltered.
    const auto numChannels = juce::jmin (output.getNumChannels(), static_cast<size_t> (filters.size()));

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        auto* out = output.getChannelPointer (channel);

        if (channel < input.getNumChannels())
        {
            const auto* in = input.getChannelPointer (channel);
            // Input is copied only for separate blocks; the filter then works in place on the
            // output.
            if (in != out)
                juce::FloatVectorOperations::copy (out, in, numSamples);
        }

        filters.getUnchecked (static_cast<int> (channel))->processSamples (out, numSamples);
    }
}

//==============================================================================
Equalizer::Equalizer()
    : gains (numBands), enabled (numBands)
{
    for (int k = 0; k < numBands; ++k)
    {
        // k = 0 gives the low shelf, k = 23 the high shelf, and 1 to 22 give peaks.
        const auto type = k == 0 ? EqBand::lowShelf : (k == numBands - 1 ? EqBand::highShelf : EqBand::peak);
        bands.add (new EqBand (type, bandFrequencies[static_cast<size_t> (k)]));
    }

    // Every band starts at unity and disabled, so process takes the all-unity path until a gain
    // arrives.
    for (auto& g : gains)
        g.store (1.0f, std::memory_order_relaxed);

    for (auto& e : enabled)
        e.store (false, std::memory_order_relaxed);
}

void Equalizer::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto* band : bands)
    {
        // Filters are rebuilt from scratch: one is made with unity coefficients and copied for
        // each further channel. For example, a stereo spec gives two filters per band.
        band->filters.clear();
        band->filters.add (new juce::IIRFilter());
        band->sampleRate = spec.sampleRate;
        // The band's own gain and cache go back to unity, while gains and enabled keep their
        // values.
        band->gain.store (1.0f);
        band->setCoefficients (band->makeCoefficients (1.0f));
        band->cachedGain = 1.0f;

        while (static_cast<juce::uint32> (band->filters.size()) < spec.numChannels)
            band->filters.add (new juce::IIRFilter (*band->filters.getFirst()));

        band->reset();
    }
}

void Equalizer::reset()
{
    for (auto* band : bands)
        band->reset();
}

void Equalizer::setBandGain (int bandIndex, float newGain)
{
    // An index outside 0 to 23 is ignored.
    if (! juce::isPositiveAndBelow (bandIndex, numBands))
        return;

    const auto index = static_cast<size_t> (bandIndex);
    // The gain is linear: exactly 1.0 counts as inactive, and any other value, however close, is
    // active.
    const bool isActive = newGain != 1.0f;

    gains[index].store (newGain, std::memory_order_relaxed);
    enabled[index].store (isActive, std::memory_order_relaxed);

    // The band's gain is the one hand-over the audio thread waits for, so it goes last. A band back
    // at unity is only unflagged; it keeps its gain, coefficients and history for when it returns.
    if (isActive)
        bands.getUnchecked (bandIndex)->gain.store (newGain);
}

void Equalizer::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    juce::ScopedNoDenormals noDenormals;

    bool allUnity = true;
    // The scan stops at the first gain that is not unity.
    for (const auto& g : gains)
    {
        if (g.load (std::memory_order_relaxed) != 1.0f)
        {
            allUnity = false;
            break;
        }
    }

    // An in-place context already holds the input, so only separate blocks need a copy.
    if (allUnity)
    {
        if (context.usesSeparateInputAndOutputBlocks())
        {
            const auto& input = context.getInputBlock();
            auto& output = context.getOutputBlock();
            const auto numChannels = juce::jmin (input.getNumChannels(), output.getNumChannels());

            for (size_t channel = 0; channel < numChannels; ++channel)
                output.getSingleChannelBlock (channel).copyFrom (input.getSingleChannelBlock (channel));
        }

        return;
    }

    // Each enabled band runs over the whole block before the next one starts.
    for (int i = 0; i < numBands; ++i)
        if (enabled[static_cast<size_t> (i)].load (std::memory_order_relaxed))
            bands.getUnchecked (i)->process (context);

    // This runs after every band, so it sees the output of the whole chain.
    recoverFromNonFiniteOutput (context.getOutputBlock());
}

void Equalizer::recoverFromNonFiniteOutput (const juce::dsp::AudioBlock<float>& block)
{
    // A NaN or infinity that reaches a biquad stays in its history for good, and the band would
    // output NaN from then on. Once it has got in, every later output sample of the channel is
    // non-finite, so the block's last sample tells; clearing the histories lets the next block recover.
    const auto numSamples = block.getNumSamples();
    // An empty block has no last sample to test.
    if (numSamples == 0)
        return;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        // The check is per channel, so only a channel that ended non-finite is reset.
        if (std::isfinite (block.getSample (static_cast<int> (channel), static_cast<int> (numSamples - 1))))
            continue;

        // That channel's history is cleared in every band, enabled or not.
        for (auto* band : bands)
            if (juce::isPositiveAndBelow (static_cast<int> (channel), band->filters.size()))
                band->filters.getUnchecked (static_cast<int> (channel))->reset();
    }
}

} // namespace dravolin
