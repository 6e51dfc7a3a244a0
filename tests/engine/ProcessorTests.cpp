/*
 * Checks the processor as a host sees it: its name, buses and flags, which bus layouts it takes,
 * and what processBlock, prepareToPlay, createEditor and reset do to the equalizer, the turbo
 * stage, the MIDI buffer and the visualiser data. Tests that read vizData stop its timer first so
 * the samples processBlock pushes stay where the test can read them. The drive's ramp is why some
 * tests run warm-up blocks, count smoother steps or reset before listening.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace dravolin;
using dravolin::test::setParameter;

namespace
{

// Builds a layout bus by bus from the given sets; an empty list gives no bus on that side.
juce::AudioProcessor::BusesLayout layout (std::initializer_list<juce::AudioChannelSet> inputs,
                                          std::initializer_list<juce::AudioChannelSet> outputs)
{
    juce::AudioProcessor::BusesLayout l;
    for (const auto& set : inputs)
        l.inputBuses.add (set);
    for (const auto& set : outputs)
        l.outputBuses.add (set);
    return l;
}

} // namespace

TEST (Processor, Identity)
{
    Processor processor;
    EXPECT_EQ (processor.getName(), "Dravolin");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Main");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Main");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);

    EXPECT_EQ (processor.parameterState.state.getType().toString(), "Dravolin");
    // Nothing is being MIDI-learned at start.
    EXPECT_EQ (processor.midiLearn.learning.load(), 0);
    EXPECT_TRUE (processor.midiLearn.learnParameterId.isEmpty());
    EXPECT_TRUE (processor.presetCache.empty());
    EXPECT_EQ (processor.currentProgram, 0);
    ASSERT_NE (processor.vizData, nullptr);
    // The cached pointer is the very atomic the state tree gives for the switch.
    EXPECT_EQ (processor.turboEnabledRaw.load(), processor.parameterState.getRawParameterValue ("turbo-enabled"));
}

TEST (Processor, BusLayoutsWithEqualChannelCountsOnOneBusPairAreSupported)
{
    using S = juce::AudioChannelSet;
    struct Case { const char* name; juce::AudioProcessor::BusesLayout layout; bool supported; };
    // A layout is taken when it has exactly one input and one output bus with equal channel
    // counts; two disabled buses count as equal.
    const Case cases[] = {
        { "stereo in, stereo out", layout ({ S::stereo() }, { S::stereo() }), true },
        { "mono in, mono out", layout ({ S::mono() }, { S::mono() }), true },
        { "both disabled", layout ({ S::disabled() }, { S::disabled() }), true },
        { "stereo in, mono out", layout ({ S::stereo() }, { S::mono() }), false },
        { "no input bus", layout ({}, { S::stereo() }), false },
        { "two output buses", layout ({ S::stereo() }, { S::stereo(), S::stereo() }), false },
    };

    Processor processor;
    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.supported) << c.name;

    // A refused layout leaves the one the processor had.
    const auto before = processor.getBusesLayout();
    // Stereo in with mono out is refused, and the layout stays as it was.
    EXPECT_FALSE (processor.setBusesLayout (layout ({ S::stereo() }, { S::mono() })));
    EXPECT_TRUE (processor.getBusesLayout() == before);

    EXPECT_TRUE (processor.setBusesLayout (layout ({ S::mono() }, { S::mono() })));
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 1);
}

TEST (Processor, ProcessBlockPushesChannelZeroAfterBothStagesAndClearsMidi)
{
    Processor processor;
    // The 1025-sample block is one more than the 1024 visualiser samples checked below.
    processor.prepareToPlay (48000.0, 1025);
    setParameter (processor, "turbo-enabled", 1.0f);
    setParameter (processor, "turbo-drive", 11.0f);
    // Five silent 1024-sample blocks, 5120 samples, outlast the 2400-sample drive ramp at 48 kHz,
    // so the drive sits at its top.
    for (int i = 0; i < 5; ++i)
    {
        juce::AudioBuffer<float> warmUp (2, 1024);
        warmUp.clear();
        juce::MidiBuffer none;
        processor.processBlock (warmUp, none);   // lets the drive ramp finish
    }
    // Stopping the timer and rewinding the fifo keep the visualiser from consuming the block
    // before it is checked.
    processor.vizData->stopTimer();
    processor.vizData->nextBlockReady.store (false);
    processor.vizData->fifoIndex = 0;

    juce::AudioBuffer<float> buffer (2, 1025);
    for (int i = 0; i < 1025; ++i)
    {
        buffer.setSample (0, i, 0.0004f * static_cast<float> (i % 512));
        buffer.setSample (1, i, -0.3f);
    }
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 10);

    processor.processBlock (buffer, midi);

    EXPECT_TRUE (midi.isEmpty());
    ASSERT_TRUE (processor.vizData->nextBlockReady.load());
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (processor.vizData->fftData[static_cast<size_t> (i)], buffer.getSample (0, i)) << i;
    // No band is active, so channel 1 reaches the clipper unchanged, and drive 11 of 11 hands it
    // 1.0.
    EXPECT_EQ (buffer.getSample (1, 0), TurboStage::softClip (-0.3f, 1.0f));
}

TEST (Processor, EmptyBuffersAreHandled)
{
    Processor processor;
    processor.prepareToPlay (44100.0, 256);
    setParameter (processor, "band-level-03", 5.0f);
    processor.vizData->stopTimer();

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
    // Zero channels and zero samples each still clear the MIDI buffer and push nothing to the
    // visualiser.
    juce::AudioBuffer<float> noChannels (0, 256);
    processor.processBlock (noChannels, midi);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (processor.vizData->fifoIndex, 0);

    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
    juce::AudioBuffer<float> noSamples (2, 0);
    processor.processBlock (noSamples, midi);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (processor.vizData->fifoIndex, 0);
}

TEST (Processor, PreparingSetsTheRampAndReappliesTheGains)
{
    Processor processor;
    setParameter (processor, "band-level-02", 3.0f);
    processor.prepareToPlay (48000.0, 512);

    // The ramp length shows as the number of steps a new target takes.
    processor.turboStage.setDrive (11.0f);
    processor.turboStage.applyPendingTarget();
    int steps = 0;
    while (processor.turboStage.smoothedDrive.isSmoothing())
    {
        processor.turboStage.smoothedDrive.getNextValue();
        ++steps;
    }
    // At 48 kHz the ramp takes 2400 steps, 0.05 seconds.
    EXPECT_EQ (steps, 2400);

    // A band set before prepare stays flagged afterwards and has one filter for each channel of
    // the default stereo layout.
    EXPECT_TRUE (processor.equalizer.enabled[1].load());
    EXPECT_EQ (processor.equalizer.bands[1]->filters.size(), 2);
}

TEST (Processor, EveryEditorRefreshesThePointersAndGains)
{
    Processor processor;
    setParameter (processor, "band-level-08", 2.0f);

    // Two rounds show that every editor, not only the first, restores a cleared pointer and the
    // band's gain.
    for (int i = 0; i < 2; ++i)
    {
        processor.bandParameters[7].store (nullptr);
        processor.equalizer.setBandGain (7, 1.0f);

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_NE (processor.bandParameters[7].load(), nullptr);
        EXPECT_NEAR (processor.equalizer.gains[7].load(), juce::Decibels::decibelsToGain (2.0f), 1.0e-5f);
        // The processor hears of the editor's deletion before unique_ptr deletes it.
        processor.editorBeingDeleted (editor.get());
    }
}

TEST (Processor, ResetLeavesNothingRingingAndTheDriveAtRest)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 256);
    // Every band at +16 dB and the turbo on, so any leftover filter or drive state would show in
    // the output.
    for (int band = 0; band < numBands; ++band)
        test::setParameter (processor, makeBandParameterId (band), 16.0f);
    test::setParameter (processor, "turbo-enabled", 1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    juce::Random random (9);

    // The same impulse after each reset, whatever came before it: loud noise for a while, and a
    // drive change still ramping.
    std::vector<std::vector<float>> afterReset;
    for (const int loudBlocks : { 2, 9 })
    {
        test::setParameter (processor, "turbo-drive", static_cast<float> (loudBlocks));
        for (int block = 0; block < loudBlocks; ++block)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, random.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
        }

        // Reset ends a drive ramp at once.
        processor.reset();
        EXPECT_FALSE (processor.turboStage.smoothedDrive.isSmoothing());

        buffer.clear();
        buffer.setSample (0, 0, 0.25f);
        buffer.setSample (1, 0, 0.25f);
        // A new drive and then a second reset, so both runs meet drive 3 at rest before the
        // impulse.
        test::setParameter (processor, "turbo-drive", 3.0f);
        processor.reset();
        processor.processBlock (buffer, midi);
        afterReset.emplace_back (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
    }

    // The impulse response is the same whether 2 or 9 loud blocks came first, so nothing of the
    // earlier noise or drive changes survives reset.
    EXPECT_EQ (afterReset[0], afterReset[1]);
}
