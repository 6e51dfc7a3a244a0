// Run under ThreadSanitizer in CI: every test here whose suite name contains "Race" is.
#include "EngineTestSupport.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace dravolin;

TEST (ParameterAutomationRace, OneThreadAutomatesEveryParameterWhileAnotherProcesses)
{
    Processor processor;
    // Only one block size is prepared, so the audio thread's 256-sample buffer always matches what
    // prepareToPlay was told.
    processor.prepareToPlay (48000.0, 256);

    // The audio loop stops only when this is cleared, which happens after the automation thread
    // has joined and the messages have been pumped again, so processing overlaps every parameter
    // change.
    std::atomic<bool> running { true };
    // Counts processed blocks so the test can show that the audio thread really ran while
    // parameters moved.
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // Fixed seeds (1 here, 2 for the automation) make the noise and the parameter values
        // repeatable; only the interleaving of the threads varies between runs.
        juce::Random random (1);
        while (running.load())
        {
            // nextFloat lies in [0, 1), so each sample is noise in [-0.5, 0.5).
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, random.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
            ++blocks;
        }
    });

    std::thread automation ([&]
    {
        juce::Random random (2);
        const auto& parameters = processor.getParameters();
        // 300 rounds over every parameter, each set to a random normalised value through
        // setValueNotifyingHost, the path a host's automation takes.
        for (int round = 0; round < 300; ++round)
            for (auto* parameter : parameters)
                parameter->setValueNotifyingHost (random.nextFloat());
    });

    // The message thread keeps the parameter state's tree and the analysis feed going meanwhile.
    dravolin::test::pumpUntil ([&] { return false; }, 200);
    automation.join();
    // Pumped again after the automation has stopped, while audio still runs, so that the gains are
    // compared only once the message thread has had another turn.
    dravolin::test::pumpMessages (100);
    running.store (false);
    audio.join();

    EXPECT_GT (blocks.load(), 0);

    // When the automation stops, the gains agree with the parameters again.
    for (int band = 0; band < numBands; ++band)
    {
        // The expected gain is the band's level plus the dial of the band's range, in decibels,
        // made linear; for example a level of 3 dB with a dial of -3 dB gives 0 dB, a gain of 1.
        const auto level = processor.parameterState.getRawParameterValue (makeBandParameterId (band))->load();
        const auto dial = processor.parameterState.getRawParameterValue (rangeParameterId (rangeOfBand (band)))->load();
        const auto expected = juce::Decibels::decibelsToGain (level + dial);
        // The tolerance is relative (1e-5 of the gain) plus a small absolute floor, so that gains
        // near zero are not held to a purely relative bound.
        EXPECT_NEAR (processor.equalizer.gains[static_cast<size_t> (band)].load(), expected, expected * 1.0e-5f + 1.0e-6f);
    }
}

TEST (ParameterAutomationRace, TwoThreadsAutomatingDifferentBandsNeverUndoEachOther)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 64);

    // Each thread writes only every other band from firstBand on, so the two threads never set the
    // same band; a wrong enabled flag afterwards means one thread's update undid the other's.
    auto automate = [&processor] (int firstBand, juce::int64 seed)
    {
        juce::Random random (seed);
        for (int round = 0; round < 2000; ++round)
            for (int band = firstBand; band < numBands; band += 2)
                processor.parameterState.getParameter (makeBandParameterId (band))->setValueNotifyingHost (random.nextFloat());
    };

    // Bands 0, 2, 4, ... with seed 3 on one thread, bands 1, 3, 5, ... with seed 4 on the other.
    std::thread odd (automate, 0, 3), even (automate, 1, 4);
    odd.join();
    even.join();

    for (int band = 0; band < numBands; ++band)
    {
        const auto level = processor.parameterState.getRawParameterValue (makeBandParameterId (band))->load();
        const auto expected = juce::Decibels::decibelsToGain (level);
        // A band counts as active only when its gain differs from 1 by at least 1e-6; a level of 0
        // dB gives a gain of exactly 1 and so expects the band disabled.
        const bool shouldBeActive = std::abs (expected - 1.0f) >= 0.000001f;
        EXPECT_EQ (processor.equalizer.enabled[static_cast<size_t> (band)].load(), shouldBeActive) << band;
    }
}
