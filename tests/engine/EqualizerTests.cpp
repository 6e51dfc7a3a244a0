/*
 * Tests the 24-band equalizer on its own and inside the processor: its band layout, what prepare
 * builds, which bands run, the measured response of single bands and range dials, and how a band
 * behaves when switched off and on, re-prepared or fed non-finite samples. Bit-exact checks use
 * identical, so a skipped band must leave every sample untouched, not merely close. Gains come
 * from measureGainDb, which re-prepares the processor and compares input and output power on
 * channel 0 after the filters settle.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace dravolin;
using dravolin::test::measureGainDb;
using dravolin::test::setParameter;

namespace
{

// Uniform noise in [-1, 1) on every channel; a fixed seed gives the same samples each run, so two
// buffers made from one seed can be compared bit for bit.
juce::AudioBuffer<float> noise (int channels, int samples, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    return buffer;
}

// Compares raw bits with memcmp, so +0 against -0 counts as a difference and two NaNs with the
// same bits count as equal; buffers of different shape are never identical.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;

    return true;
}

// Runs the equalizer in place over the whole buffer, without the processor's parameters or its
// turbo stage.
void process (Equalizer& eq, juce::AudioBuffer<float>& buffer)
{
    juce::dsp::AudioBlock<float> block (buffer);
    eq.process (juce::dsp::ProcessContextReplacing<float> (block));
}

// Prepares with a 512-sample maximum block, which no test here exceeds.
Equalizer& prepared (Equalizer& eq, double sampleRate = 48000.0, juce::uint32 channels = 2)
{
    eq.prepare ({ sampleRate, 512, channels });
    return eq;
}

} // namespace

TEST (Equalizer, BandsAreLogSpacedWithShelvesAtBothEndsAndOneQ)
{
    Equalizer eq;
    ASSERT_EQ (eq.bands.size(), 24);

    for (int k = 0; k < 24; ++k)
    {
        const auto* band = eq.bands[k];
        EXPECT_EQ (band->type, k == 0 ? EqBand::lowShelf : (k == 23 ? EqBand::highShelf : EqBand::peak));
        // Band k sits at 20 * 1000^(k/23) Hz, from 20 Hz at band 0 to 20 kHz at band 23; for k = 6
        // that is 20 * 10^(18/23), about 121.24 Hz, checked exactly below.
        EXPECT_NEAR (band->frequency, 20.0 * std::pow (1000.0, k / 23.0), band->frequency * 1.0e-6);
        EXPECT_EQ (band->q, 0.707107f);
        EXPECT_EQ (band->gain.load(), 1.0f);
        // Before prepare no band has filters and none is enabled.
        EXPECT_TRUE (band->filters.isEmpty());
        EXPECT_EQ (eq.gains[static_cast<size_t> (k)].load(), 1.0f);
        EXPECT_FALSE (eq.enabled[static_cast<size_t> (k)].load());
    }

    EXPECT_EQ (eq.bands[6]->frequency, 121.23798f);
    EXPECT_EQ (eq.bands[23]->frequency, 20000.0f);
}

TEST (Equalizer, PrepareGivesEveryBandFlatFiltersForEachChannelAndAtLeastOne)
{
    // Zero channels still gets one filter per band, as the jmax in the check shows.
    for (juce::uint32 channels : { 0u, 1u, 2u, 6u })
    {
        Equalizer eq;
        prepared (eq, 96000.0, channels);
        for (auto* band : eq.bands)
        {
            EXPECT_EQ (band->filters.size(), juce::jmax (1, static_cast<int> (channels)));
            EXPECT_EQ (band->sampleRate, 96000.0);
            EXPECT_EQ (band->cachedGain, 1.0f);
        }
    }
}

TEST (Equalizer, AllUnityBlockIsBitIdenticalAndTouchesNoFilter)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 512);
    auto buffer = noise (2, 512, 1);
    const auto original = buffer;
    juce::MidiBuffer midi;

    processor.processBlock (buffer, midi);
    // With every gain at unity the block passes bit for bit and no band's cached gain leaves 1.
    EXPECT_TRUE (identical (buffer, original));
    for (auto* band : processor.equalizer.bands)
        EXPECT_EQ (band->cachedGain, 1.0f);
}

TEST (Equalizer, MeasuredResponseOfABandAtPlusSixDecibels)
{
    struct Case { int band; double sampleRate; double frequency; double expectedDb; double tolerance; };
    // Band numbers are 1-based, as in the parameter ids: band 14 is index 13 at 20 * 10^(39/23),
    // about 992.39 Hz, and band 5 is index 4 at about 66.49 Hz.
    const Case cases[] = {
        // a peak gives its full gain at its centre and next to nothing far away
        { 14, 48000.0, 992.3895, 6.0, 0.05 },
        { 14, 48000.0, 60.0, 0.0, 0.05 },
        { 14, 48000.0, 16000.0, 0.0, 0.05 },
        { 5, 44100.0, 66.49196, 6.0, 0.05 },
        { 5, 44100.0, 5000.0, 0.0, 0.05 },
        // the low shelf lifts everything below its corner, half-way at the corner
        { 1, 48000.0, 4.0, 6.0, 0.3 },
        { 1, 48000.0, 20.0, 3.0, 0.3 },
        { 1, 48000.0, 1000.0, 0.0, 0.05 },
        // the high shelf lifts everything above its corner
        { 24, 192000.0, 80000.0, 6.0, 0.3 },
        { 24, 192000.0, 20000.0, 3.0, 0.3 },
        { 24, 192000.0, 1000.0, 0.0, 0.05 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("band " + juce::String (c.band) + " at " + juce::String (c.frequency) + " Hz");
        Processor processor;
        // A fresh processor per case, so only the one band is off unity.
        setParameter (processor, makeBandParameterId (c.band - 1), 6.0f);
        EXPECT_NEAR (measureGainDb (processor, c.sampleRate, c.frequency), c.expectedDb, c.tolerance);
    }
}

TEST (Equalizer, ARangeDialSoundsLikeMovingEveryBandOfItsRange)
{
    Processor withDial, withBands;
    setParameter (withDial, "mids", -6.0f);
    // The mids dial covers bands 10 to 16, so the reference moves those seven bands by the same -6
    // dB.
    for (int band = 10; band <= 16; ++band)
        setParameter (withBands, makeBandParameterId (band - 1), -6.0f);

    for (double frequency : { 20.0, 221.05902, 992.3895, 3000.0, 15000.0 })
        EXPECT_NEAR (measureGainDb (withDial, 48000.0, frequency), measureGainDb (withBands, 48000.0, frequency), 1.0e-6) << frequency;

    // At 992 Hz, band 14's centre, the neighbouring bands' cuts add to its own, so the dial cuts
    // more than 6 dB there, while 20 Hz, outside the range, is almost untouched.
    EXPECT_LT (measureGainDb (withDial, 48000.0, 992.3895), -6.0);
    EXPECT_NEAR (measureGainDb (withDial, 48000.0, 20.0), 0.0, 0.25);
}

TEST (Equalizer, OnlyTheFlaggedBandRunsAndUnityRestoresBitIdenticalOutput)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 512);
    // "band-level-14" is index 13, the only band whose cached gain leaves 1 after the block.
    setParameter (processor, "band-level-14", 6.0f);

    juce::MidiBuffer midi;
    auto buffer = noise (2, 512, 2);
    const auto original = buffer;
    processor.processBlock (buffer, midi);
    EXPECT_FALSE (identical (buffer, original));

    for (int k = 0; k < 24; ++k)
        EXPECT_EQ (processor.equalizer.bands[k]->cachedGain != 1.0f, k == 13) << k;

    // Back at 0 dB the band is unflagged and skipped, so the same input comes out bit-identical
    // although its filter still holds history.
    setParameter (processor, "band-level-14", 0.0f);
    buffer = original;
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (identical (buffer, original));
}

TEST (Equalizer, ABandBackFromUnityResumesWithItsCoefficientsAndHistory)
{
    // Both equalizers hold band 10 at +5 dB; one is set to unity for a middle block, while the
    // other never sees that block.
    Equalizer resumed, uninterrupted;
    prepared (resumed);
    prepared (uninterrupted);
    const float g = juce::Decibels::decibelsToGain (5.0f);
    resumed.setBandGain (9, g);
    uninterrupted.setBandGain (9, g);

    auto first = noise (2, 256, 3);
    auto firstCopy = first;
    process (resumed, first);
    process (uninterrupted, firstCopy);
    const auto coefficients = resumed.bands[9]->coefficients;

    resumed.setBandGain (9, 1.0f);
    auto passing = noise (2, 256, 4);
    const auto passingOriginal = passing;
    process (resumed, passing);
    // While at unity the band is skipped, so the middle block passes unchanged.
    EXPECT_TRUE (identical (passing, passingOriginal));

    resumed.setBandGain (9, g);
    auto last = noise (2, 256, 5);
    auto lastCopy = last;
    process (resumed, last);
    process (uninterrupted, lastCopy);

    // The resumed band's output equals the uninterrupted one, so its filter history carried
    // straight over the skipped block, and its coefficients are still the ones from the first
    // block.
    EXPECT_TRUE (identical (last, lastCopy));
    EXPECT_EQ (resumed.bands[9]->cachedGain, g);
    EXPECT_EQ (std::memcmp (coefficients.coefficients, resumed.bands[9]->coefficients.coefficients, sizeof (coefficients.coefficients)), 0);
}

TEST (Equalizer, SecondPrepareAtANewRateFiltersWithNewCoefficientsFromTheFirstBlock)
{
    Processor processor;
    setParameter (processor, "band-level-14", 6.0f);
    EXPECT_NEAR (measureGainDb (processor, 44100.0, 992.3895), 6.0, 0.05);
    // The 44.1 kHz coefficients, kept to show that re-preparing replaces them.
    const auto at44 = processor.equalizer.bands[13]->coefficients;

    processor.prepareToPlay (96000.0, 512);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    // One silent block at the new rate is enough for band 14 to hold the 96 kHz peak coefficients
    // built from its current gain.
    processor.processBlock (buffer, midi);

    const auto expected = juce::IIRCoefficients::makePeakFilter (96000.0, 992.3895f, 0.707107f, processor.equalizer.gains[13].load());
    EXPECT_EQ (std::memcmp (expected.coefficients, processor.equalizer.bands[13]->coefficients.coefficients, sizeof (expected.coefficients)), 0);
    EXPECT_NE (std::memcmp (at44.coefficients, expected.coefficients, sizeof (expected.coefficients)), 0);
}

TEST (Equalizer, AFlaggedBandWhoseGainHasNotArrivedPassesTheBlock)
{
    Equalizer eq;
    prepared (eq);
    // Stores the shared gain and flag directly, leaving the band's own gain at unity, so the
    // flagged band still passes the block unchanged.
    eq.gains[4].store (2.0f);
    eq.enabled[4].store (true);   // the writer's gain store has not happened yet

    auto buffer = noise (2, 128, 6);
    const auto original = buffer;
    process (eq, buffer);
    EXPECT_TRUE (identical (buffer, original));
}

TEST (Equalizer, RecoversAfterANonFiniteSample)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 256);
    // Band 10 is active and the turbo stage driven, so the poison passes through a filter's
    // history and the clipper.
    setParameter (processor, "band-level-10", 4.0f);
    setParameter (processor, "turbo-enabled", 1.0f);
    setParameter (processor, "turbo-drive", 5.0f);

    juce::MidiBuffer midi;
    for (float poison : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() })
    {
        auto buffer = noise (2, 256, 7);
        // One poisoned sample per channel, at different positions.
        buffer.setSample (0, 100, poison);
        buffer.setSample (1, 17, poison);
        processor.processBlock (buffer, midi);   // must not crash; this block carries the damage

        auto next = noise (2, 256, 8);
        processor.processBlock (next, midi);
        // Every sample of the following block must be finite on both channels, so nothing the
        // poison left behind reaches the next block's output.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < next.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (next.getSample (c, i))) << "channel " << c << " sample " << i;
    }
}
