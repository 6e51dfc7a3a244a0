/*
 * Tests TurboStage's static softClip curve, its drive ramp held in smoothedDrive, how it honours
 * the bypass switch, and how the processor feeds it the "turbo-drive" and "turbo-enabled"
 * parameters. A drive set on the 0 to 11 scale is stored normalised to 0 to 1 (11 gives 1, 5.5
 * gives 0.5) and reaches smoothedDrive at the next block, or through applyPendingTarget or settle.
 * Once prepared, a new target is reached by a linear ramp of 50 ms. The bypass switch is honoured
 * only by a block that starts at rest; a block that starts mid-ramp is shaped throughout, and
 * drive 0 at rest passes samples through bit for bit.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace dravolin;
using dravolin::test::setParameter;

namespace
{

/** Runs one block of a constant input through the stage; returns the output of channel 0. */
std::vector<float> runBlock (TurboStage& stage, int numSamples, bool bypassed, float input = 0.5f)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), input, numSamples);

    juce::dsp::AudioBlock<float> block (buffer);
    juce::dsp::ProcessContextReplacing<float> context (block);
    // isBypassed only carries the switch; the stage itself decides whether to honour it.
    context.isBypassed = bypassed;
    stage.process (context);

    // A byte comparison demands channels that are bit-identical, not merely close.
    EXPECT_EQ (std::memcmp (buffer.getReadPointer (0), buffer.getReadPointer (1), sizeof (float) * static_cast<size_t> (numSamples)), 0)
        << "every channel is shaped alike";
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples };
}

bool allEqual (const std::vector<float>& samples, float value)
{
    // Exact float equality, since a pass-through must leave each sample bit-identical.
    return std::all_of (samples.begin(), samples.end(), [value] (float s) { return s == value; });
}

} // namespace

TEST (SoftClip, ValuesAcrossItsPieces)
{
    // Here drive is the normalised 0 to 1 value; the cases fit an input gain of 1 + 2 * drive: 1
    // at drive 0, 2 at 0.5 and 3 at 1.
    struct Case { float x; float drive; float expected; };
    // The middle piece matches x(x² + 27)/(9x² + 27): at 0.7 that is 0.7 * 27.49 / 31.41 =
    // 0.6126392, and at 0.3 it is the sixth case.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f },
        { 0.5f, 1.0f, 0.7f + 0.3f * std::tanh (2.4f) },          // drive 11: gain 3, u = 1.5
        { -0.5f, 1.0f, -(0.7f + 0.3f * std::tanh (2.4f)) },       // odd
        { 0.7f, 0.0f, 0.6126392f },                               // the top of the middle piece
        { 0.35f, 0.5f, 0.6126392f },                              // u = 0.7 through the drive
        { 0.3f, 0.0f, 0.3f * (0.09f + 27.0f) / (0.81f + 27.0f) },
        { 1.0e6f, 1.0f, 1.0f },
        { -1.0e6f, 1.0f, -1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (TurboStage::softClip (c.x, c.drive), c.expected, 1.0e-6f) << c.x << " at drive " << c.drive;

    // Just above |u| = 0.7 the output jumps to the outer piece.
    EXPECT_GT (TurboStage::softClip (std::nextafter (0.7f, 1.0f), 0.0f), 0.7f);
    EXPECT_LT (TurboStage::softClip (std::nextafter (-0.7f, -1.0f), 0.0f), -0.7f);

    // A sweep at full drive from -50 to 50 in steps of 0.37: the magnitude never exceeds 1.
    for (float x = -50.0f; x <= 50.0f; x += 0.37f)
        EXPECT_LE (std::abs (TurboStage::softClip (x, 1.0f)), 1.0f);
}

TEST (TurboStage, AtRestBypassAndZeroDriveAreBitIdentical)
{
    TurboStage stage;
    stage.prepare (48000.0);
    // At rest with drive 0, the bypassed block and the processed block both leave every sample at
    // 0.5.
    EXPECT_TRUE (allEqual (runBlock (stage, 256, true), 0.5f));
    EXPECT_TRUE (allEqual (runBlock (stage, 256, false), 0.5f));   // drive 0 is a true pass-through
}

TEST (TurboStage, RampLastsFiftyMillisecondsAndShapesWhateverTheSwitch)
{
    TurboStage stage;
    stage.prepare (48000.0);
    // A block at rest first, so the ramp below starts from drive 0.
    runBlock (stage, 512, true);

    // 11 is the top of the scale, so the target becomes 1.0 (checked after the loop).
    stage.setDrive (11.0f);
    // 2400 samples at 48 kHz: four whole blocks of 512 and 352 samples into the fifth.
    for (int block = 0; block < 5; ++block)
    {
        const auto out = runBlock (stage, 512, true);
        EXPECT_NE (out.front(), 0.5f) << "block " << block << " is shaped although bypassed";

        // Only the first four blocks end mid-ramp; the fifth reaches the 2400th sample at its
        // sample 352 and ends at rest.
        if (block < 4)
        {
            EXPECT_TRUE (stage.smoothedDrive.isSmoothing());
        }
    }

    EXPECT_FALSE (stage.smoothedDrive.isSmoothing());
    EXPECT_FLOAT_EQ (stage.drive, 1.0f);

    // The sixth block starts at rest, so the switch counts again.
    EXPECT_TRUE (allEqual (runBlock (stage, 512, true), 0.5f));
    // At rest with the switch off, the shaping at full drive applies: softClip(0.5, 1).
    EXPECT_TRUE (allEqual (runBlock (stage, 512, false), TurboStage::softClip (0.5f, 1.0f)));
}

TEST (TurboStage, RampIsLinearAndLandsOnItsTarget)
{
    TurboStage stage;
    stage.prepare (44100.0);
    // One sample at rest before the change, so the ramp starts from 0.
    runBlock (stage, 1, false);

    stage.setDrive (5.5f);
    std::vector<float> drives;
    for (int i = 0; i < 2205; ++i)
    {
        runBlock (stage, 1, false);
        drives.push_back (stage.drive);
    }

    // A 50 ms ramp at 44.1 kHz lasts 2205 samples, so the first step from 0 toward 0.5 is 0.5 /
    // 2205, about 0.000227.
    EXPECT_NEAR (drives.front(), 0.5f / 2205.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ (drives.back(), 0.5f);
    EXPECT_FALSE (stage.smoothedDrive.isSmoothing());
}

TEST (TurboStage, SwitchingOffDuringARampWaitsForTheRampToEnd)
{
    TurboStage stage;
    stage.prepare (48000.0);
    stage.setDrive (6.0f);
    // 2000 of the 2400 ramp samples, so the next block starts mid-ramp.
    runBlock (stage, 2000, false);

    const auto tail = runBlock (stage, 600, true);   // ramp ends at sample 400 of this block
    // Although the ramp ends within it, this block started mid-ramp and so is shaped to its last
    // sample.
    EXPECT_NE (tail.back(), 0.5f);
    EXPECT_TRUE (allEqual (runBlock (stage, 64, true), 0.5f));
}

TEST (TurboStage, BeforePrepareTheDriveJumpsWithoutARamp)
{
    TurboStage stage;
    stage.setDrive (11.0f);
    // Without prepare there is no ramp: the first block takes drive 1 at once and shapes with it.
    const auto out = runBlock (stage, 16, false);
    EXPECT_FALSE (stage.smoothedDrive.isSmoothing());
    EXPECT_TRUE (allEqual (out, TurboStage::softClip (0.5f, 1.0f)));
}

TEST (TurboStage, PrepareRampsFromThePreviousTargetDownToZero)
{
    TurboStage stage;
    stage.setDrive (5.5f);
    // Unprepared, this block jumps straight to 0.5, which becomes the value that prepare ramps
    // down from.
    runBlock (stage, 1, true);

    stage.prepare (48000.0);
    runBlock (stage, 1, true);
    EXPECT_TRUE (stage.smoothedDrive.isSmoothing());
    // One sample into the 2400-sample ramp from 0.5 to 0: just under 0.5.
    EXPECT_LT (stage.drive, 0.5f);
    EXPECT_GT (stage.drive, 0.49f);

    // 1 + 2399 = 2400 samples, the whole 50 ms at 48 kHz, so the drive lands exactly on 0 and the
    // next block passes through.
    runBlock (stage, 2399, true);
    EXPECT_EQ (stage.drive, 0.0f);
    EXPECT_TRUE (allEqual (runBlock (stage, 64, false), 0.5f));
}

TEST (TurboStage, DriveIsClampedIntoItsRange)
{
    TurboStage stage;
    stage.setDrive (40.0f);
    // Moves the pending drive into smoothedDrive without processing a block; 40 is clamped to 1
    // and -3 to 0.
    stage.applyPendingTarget();
    EXPECT_EQ (stage.smoothedDrive.getTargetValue(), 1.0f);
    stage.setDrive (-3.0f);
    stage.applyPendingTarget();
    EXPECT_EQ (stage.smoothedDrive.getTargetValue(), 0.0f);
}

TEST (TurboStage, ANonFiniteDriveIsIgnored)
{
    TurboStage stage;
    stage.prepare (48000.0);
    stage.setDrive (5.5f);
    // 2400 samples complete the ramp, so the stage rests at 0.5 before the bad values arrive.
    runBlock (stage, 2400, true);

    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        stage.setDrive (bad);
        runBlock (stage, 1, true);
        // A NaN or infinite drive leaves the target at 0.5 and starts no ramp.
        EXPECT_EQ (stage.smoothedDrive.getTargetValue(), 0.5f) << bad;
        EXPECT_FALSE (stage.smoothedDrive.isSmoothing()) << bad;
    }
}

TEST (TurboStage, SettlingEndsTheRampOnTheLatestTarget)
{
    TurboStage stage;
    stage.prepare (48000.0);
    stage.setDrive (11.0f);
    runBlock (stage, 100, false);
    ASSERT_TRUE (stage.smoothedDrive.isSmoothing());

    stage.setDrive (5.5f); // no block has taken it in
    // settle jumps straight to the latest drive, 5.5, that is 0.5, although no block has taken it
    // in yet.
    stage.settle();
    EXPECT_FALSE (stage.smoothedDrive.isSmoothing());
    EXPECT_EQ (stage.drive, 0.5f);

    // At rest, so the switch bypasses again from the next block on.
    EXPECT_TRUE (allEqual (runBlock (stage, 64, true), 0.5f));
}

//==============================================================================
TEST (ProcessorTurbo, TheSwitchBypassesAtRestAndTheDriveShapes)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 512);
    // 11, the top of the drive scale, is normalised by the stage to 1.
    setParameter (processor, "turbo-drive", 11.0f);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 512);
    // 6 × 512 = 3072 samples, more than the 2400 of the ramp.
    for (int i = 0; i < 6; ++i)   // let the ramp finish
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    auto run = [&]
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, 512);
        processor.processBlock (buffer, midi);
        // The last sample of channel 1, by which point the stage is at rest.
        return buffer.getSample (1, 511);
    };

    EXPECT_EQ (run(), 0.5f);
    setParameter (processor, "turbo-enabled", 1.0f);
    // With the switch on, the output is exactly softClip(0.5, 1), so no ramp runs when only the
    // switch changes.
    EXPECT_EQ (run(), TurboStage::softClip (0.5f, 1.0f));
    setParameter (processor, "turbo-enabled", 0.0f);
    EXPECT_EQ (run(), 0.5f);
}

TEST (ProcessorTurbo, RePreparingKeepsTheDriveTheUserSet)
{
    Processor processor;
    setParameter (processor, "turbo-drive", 7.0f);
    setParameter (processor, "turbo-enabled", 1.0f);

    for (double rate : { 48000.0, 44100.0, 48000.0 })
    {
        processor.prepareToPlay (rate, 512);
        // Unlike TurboStage::prepare alone, which ramps the previous target down to 0, preparing
        // the processor starts the stage already at the user's drive, 7 on the 11 scale.
        EXPECT_EQ (processor.turboStage.smoothedDrive.getCurrentValue(), 7.0f / 11.0f);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        buffer.clear();
        processor.processBlock (buffer, midi);
        EXPECT_FALSE (processor.turboStage.smoothedDrive.isSmoothing()) << "no ramp after re-preparing at " << rate;
        EXPECT_FLOAT_EQ (processor.turboStage.drive, 7.0f / 11.0f);
    }

    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.turboStage.smoothedDrive.getCurrentValue(), 7.0f / 11.0f);

    // A later change still glides over 50 ms.
    setParameter (processor, "turbo-drive", 6.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    buffer.clear();
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (processor.turboStage.smoothedDrive.isSmoothing());
    EXPECT_FLOAT_EQ (processor.turboStage.smoothedDrive.getTargetValue(), 6.0f / 11.0f);
}
