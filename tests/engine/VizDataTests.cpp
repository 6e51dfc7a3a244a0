/*
 * Tests VizData, which collects pushed samples into a block of blockSize (1024) samples and hands
 * it over on a 41 ms timer to listeners, each receiving samplesReady and then spectrumReady with 2
 * × blockSize floats. A block counts as complete only when the sample after it arrives; that
 * sample becomes the first of the next block. A single slot, flagged by nextBlockReady, holds the
 * block awaiting hand-over: while it is occupied, newly completed blocks are dropped, and
 * timerCallback frees it even without listeners. Most tests stop the timer and call timerCallback
 * themselves so that delivery happens at known points.
 */
#include "EngineTestSupport.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

using namespace dravolin;

namespace
{

// Records the order of the calls and copies all 2 × blockSize floats of each hand-over, so both
// halves of the buffer can be checked.
struct RecordingListener : VizData::Listener
{
    void samplesReady (const float* samples) override
    {
        events.push_back ("samples");
        lastSamples.assign (samples, samples + 2 * VizData::blockSize);
    }

    void spectrumReady (const float* magnitudes) override
    {
        events.push_back ("spectrum");
        lastSpectrum.assign (magnitudes, magnitudes + 2 * VizData::blockSize);
    }

    std::vector<std::string> events;
    std::vector<float> lastSamples, lastSpectrum;
};

} // namespace

TEST (VizData, HandsABlockOverOnlyWhenTheSampleAfterItArrives)
{
    VizData viz;
    // Stopped so that only the explicit timerCallback calls below deliver anything.
    viz.stopTimer();

    // 1024 samples fill a block, but without a following sample it is not yet flagged.
    for (int i = 0; i < 1024; ++i)
        viz.pushSample (static_cast<float> (i));
    EXPECT_FALSE (viz.nextBlockReady.load());

    RecordingListener listener;
    viz.addListener (&listener);
    viz.timerCallback();
    EXPECT_TRUE (listener.events.empty()) << "nothing to hand over yet";

    // The 1025th sample completes the block and is kept as the first sample of the next one, hence
    // fifoIndex 1.
    viz.pushSample (-1.0f);
    ASSERT_TRUE (viz.nextBlockReady.load());
    EXPECT_EQ (viz.fifoIndex, 1);

    viz.timerCallback();
    ASSERT_EQ (listener.events, (std::vector<std::string> { "samples", "spectrum" }));
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (listener.lastSamples[static_cast<size_t> (i)], static_cast<float> (i));
    // The hand-over buffer holds the block in its first half and zeros in its second.
    for (int i = 1024; i < 2048; ++i)
        ASSERT_EQ (listener.lastSamples[static_cast<size_t> (i)], 0.0f);
    EXPECT_FALSE (viz.nextBlockReady.load());
    viz.removeListener (&listener);
}

TEST (VizData, AFullSlotDropsCompletedBlocksAndCollectionStartsAgain)
{
    VizData viz;
    viz.stopTimer();

    // 1025 samples: a block of 1.0 waits in the slot and one more 1.0 starts the next block.
    for (int i = 0; i < 1025; ++i)
        viz.pushSample (1.0f);
    ASSERT_TRUE (viz.nextBlockReady.load());

    // The next complete block finds the slot occupied and is dropped.
    for (int i = 0; i < 1024; ++i)
        viz.pushSample (2.0f);
    // The block of 1.0 plus 1023 twos completed with the 1024th two, which was dropped for the
    // full slot and restarted collection as sample 0.
    EXPECT_EQ (viz.fifoIndex, 1);
    // The slot still holds the first block of ones.
    EXPECT_EQ (viz.fftData[0], 1.0f);

    // Without listeners the slot is still freed, so hand-overs continue.
    viz.timerCallback();
    EXPECT_FALSE (viz.nextBlockReady.load());
    for (int i = 0; i < 1024; ++i)
        viz.pushSample (3.0f);
    EXPECT_TRUE (viz.nextBlockReady.load());
    // The new block starts with the 2.0 that began collection after the drop, followed by threes.
    EXPECT_EQ (viz.fftData[0], 2.0f);
    EXPECT_EQ (viz.fftData[1], 3.0f);
}

TEST (VizData, SpectrumMagnitudesOfSinesAndOfAConstant)
{
    struct Case { int bin; };
    for (int bin : { 1, 7, 100, 511 })
    {
        SCOPED_TRACE ("bin " + juce::String (bin));
        VizData viz;
        viz.stopTimer();
        RecordingListener listener;
        viz.addListener (&listener);

        // 1025 samples: 1024 of the sine plus one to complete the block.
        for (int i = 0; i <= 1024; ++i)
            viz.pushSample (static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * bin * i / 1024.0)));
        viz.timerCallback();

        ASSERT_EQ (listener.lastSpectrum.size(), 2048u);
        for (int k = 0; k < 1024; ++k)
        {
            // A unit sine over 1024 samples has a magnitude of 1024 / 2 = 512 at its bin and at
            // the mirror bin 1024 - bin (513 for bin 511), and about 0 elsewhere.
            const float expected = (k == bin || k == 1024 - bin) ? 512.0f : 0.0f;
            ASSERT_NEAR (listener.lastSpectrum[static_cast<size_t> (k)], expected, 0.01f) << "bin " << k;
        }
        // The upper half of the spectrum buffer stays exactly 0.
        for (int k = 1024; k < 2048; ++k)
            ASSERT_EQ (listener.lastSpectrum[static_cast<size_t> (k)], 0.0f);
        viz.removeListener (&listener);
    }

    VizData viz;
    viz.stopTimer();
    RecordingListener listener;
    viz.addListener (&listener);
    for (int i = 0; i <= 1024; ++i)
        viz.pushSample (1.0f);
    viz.timerCallback();
    // A constant 1 puts all of its energy into bin 0: 1024 × 1 = 1024.
    EXPECT_NEAR (listener.lastSpectrum[0], 1024.0f, 1.0e-3f);
    EXPECT_NEAR (listener.lastSpectrum[1], 0.0f, 1.0e-3f);
    viz.removeListener (&listener);
}

TEST (VizData, ListenersAreKeptOnceInOrderAndBothCallsReachEveryone)
{
    VizData viz;
    viz.stopTimer();
    RecordingListener a, b;

    viz.addListener (&a);
    viz.addListener (&b);
    // Adding a listener already present keeps a single entry, and removing an absent one below
    // changes nothing.
    viz.addListener (&a);
    EXPECT_EQ (viz.listeners, (std::vector<VizData::Listener*> { &a, &b }));

    viz.removeListener (&b);
    viz.removeListener (&b);
    EXPECT_EQ (viz.listeners, (std::vector<VizData::Listener*> { &a }));
    viz.addListener (&b);

    for (int i = 0; i <= 1024; ++i)
        viz.pushSample (0.25f);
    viz.timerCallback();
    EXPECT_EQ (a.events, (std::vector<std::string> { "samples", "spectrum" }));
    EXPECT_EQ (b.events, (std::vector<std::string> { "samples", "spectrum" }));
    viz.removeListener (&a);
    viz.removeListener (&b);
}

TEST (VizData, TheTimerDeliversOnTheMessageThreadEvery41Milliseconds)
{
    VizData viz;
    EXPECT_TRUE (viz.isTimerRunning());
    // Running from construction, at the 41 ms interval.
    EXPECT_EQ (viz.getTimerInterval(), 41);

    RecordingListener listener;
    viz.addListener (&listener);
    for (int i = 0; i <= 1024; ++i)
        viz.pushSample (0.1f);

    // With the timer running, pumping the message loop alone delivers both calls within 2000.
    EXPECT_TRUE (dravolin::test::pumpUntil ([&] { return listener.events.size() == 2; }, 2000));
    viz.removeListener (&listener);
}
