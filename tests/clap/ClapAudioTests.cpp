// Activation and audio: the plug-in's output against the processor's own processBlock, block
// sizes, in-place buffers, parameter events, and what a host may get wrong.

#include "ClapTestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace dravolin::clap_test
{
namespace
{
    /** The processor driven directly, the way the CLAP client drives it: prepared at the same
        rate and maximum, host changes applied the same way, long blocks split at the maximum. */
    class Reference
    {
    public:
        // Rate details are set before prepareToPlay so the processor sees the same configuration
        // in both calls. The scratch channels are sized to the maximum, and process never copies
        // more than blockSize samples into them.
        Reference (double sampleRate, int maximumBlock) : blockSize (maximumBlock)
        {
            processor->setRateAndBufferSizeDetails (sampleRate, maximumBlock);
            processor->prepareToPlay (sampleRate, maximumBlock);
            left.resize (static_cast<std::size_t> (maximumBlock));
            right.resize (static_cast<std::size_t> (maximumBlock));
        }

        // The index is a position in getParameters(), the same indexing the test passes to idOf
        // and parameterInfo. The value is set and then announced to listeners, the same two steps
        // the class comment says the client takes for a host change.
        void setFromHost (std::uint32_t index, float normalised)
        {
            auto* parameter = processor->getParameters()[static_cast<int> (index)];
            parameter->setValue (normalised);
            parameter->sendValueChangedMessageToListeners (normalised);
        }

        // Frames are taken in pieces of at most blockSize. For example, 700 frames with a 512
        // maximum run as 512 and then 188. With zero frames the loop never runs and the outputs
        // are left untouched. Input is copied into scratch first, so processBlock works in place
        // on its own buffers and the caller's noise stays intact.
        void process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, std::uint32_t frames)
        {
            for (std::uint32_t offset = 0; offset < frames;)
            {
                const auto count = std::min (frames - offset, static_cast<std::uint32_t> (blockSize));
                std::memcpy (left.data(), inLeft + offset, count * sizeof (float));
                std::memcpy (right.data(), inRight + offset, count * sizeof (float));

                // The AudioBuffer refers to the two scratch channels rather than owning them, so
                // processBlock's result lands in left and right.
                float* channels[] = { left.data(), right.data() };
                juce::AudioBuffer<float> buffer (channels, 2, static_cast<int> (count));
                // Each piece gets an empty MIDI buffer; the comparison covers audio and parameter
                // changes only.
                juce::MidiBuffer midi;
                processor->processBlock (buffer, midi);

                std::memcpy (outLeft + offset, left.data(), count * sizeof (float));
                std::memcpy (outRight + offset, right.data(), count * sizeof (float));
                offset += count;
            }
        }

    private:
        // The processor comes from the plug-in's own factory, separate from the CLAP instance
        // under test, and is owned here.
        std::unique_ptr<juce::AudioProcessor> processor { createPluginFilter() };
        int blockSize;
        std::vector<float> left, right;
    };

    // One host change. index is the position in the parameter list, hostValue is what the CLAP
    // event carries, normalised is what the reference receives, and time is the sample offset
    // inside the block. In every change used here, hostValue and normalised hold the same number.
    struct HostChange
    {
        std::uint32_t index;
        double hostValue;
        float normalised;
        std::uint32_t time;
    };

    // Stops at the first NaN or infinity. A count of zero yields true.
    bool allFinite (const float* samples, std::uint32_t count)
    {
        for (std::uint32_t i = 0; i < count; ++i)
            if (! std::isfinite (samples[i]))
                return false;

        return true;
    }

    // The sum is accumulated in double. Zero count returns 0 instead of dividing by zero. Example:
    // a = {1, 0}, b = {0, 0} gives sum 1, mean 0.5, result about 0.707.
    double rmsDifference (const float* a, const float* b, std::uint32_t count)
    {
        double sum = 0.0;

        for (std::uint32_t i = 0; i < count; ++i)
        {
            const auto difference = static_cast<double> (a[i]) - static_cast<double> (b[i]);
            sum += difference * difference;
        }

        return count > 0 ? std::sqrt (sum / count) : 0.0;
    }

    /** Runs a sequence of blocks through the plug-in on its audio thread and through the
        reference, and requires bit-identical output. */
    void compareWithProcessBlock (double sampleRate, bool inPlace)
    {
        // The label attaches to every failure in this run, so the four tests can be told apart.
        SCOPED_TRACE (std::string (inPlace ? "in place" : "separate buffers") + " at " + std::to_string (sampleRate));

        // The same maximum goes to activate and to the Reference, so both paths split long blocks
        // at the same points.
        constexpr std::uint32_t maximum = 512;
        LoadedPlugin loaded;
        ASSERT_TRUE (loaded.isReady());
        // The host runs for 20 ms before activation.
        loaded.host.runFor (loaded.instance.get(), std::chrono::milliseconds (20));

        // The arguments are the sample rate, the minimum frame count (1) and the maximum frame
        // count. Latency must be zero, because output is compared sample for sample against the
        // reference with no delay.
        ASSERT_TRUE (loaded.instance.activate (sampleRate, 1, maximum));
        const auto* latency = loaded.instance.extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY);
        ASSERT_NE (latency, nullptr);
        EXPECT_EQ (latency->get (loaded.instance.get()), 0u);

        // The reference is built after activation, at the same rate and maximum.
        Reference reference (sampleRate, static_cast<int> (maximum));
        AudioThread audio;
        const auto* plugin = loaded.instance.get();
        // start_processing is issued inside audio.run, like every process call that follows.
        audio.run ([&] { ASSERT_TRUE (plugin->start_processing (plugin)); });

        // Block sizes a host may use, including none at all and one longer than the maximum.
        const std::uint32_t sizes[] = { 512, 37, 1, 0, 512, 700, 5, 512, 1, 300 };

        // Host changes: the equaliser active from the first block, the turbo stage from the third.
        const std::vector<std::vector<HostChange>> changes {
            { { indexOfBand12, 0.75, 0.75f, 0 }, { indexOfLows, 0.25, 0.25f, 0 }, { 3, 0.0, 0.0f, 0 } },
            {},
            { { indexOfTurboEnabled, 1.0, 1.0f, 0 }, { indexOfTurboDrive, 7.0 / 11.0, static_cast<float> (7.0 / 11.0), 0 } },
            {},
            { { 20, 1.0, 1.0f, 100 } },
            {},
            { { indexOfTurboDrive, 2.0 / 11.0, static_cast<float> (2.0 / 11.0), 3 } },
        };

        // position is the running offset into the noise. The sizes add up to 2580 frames, well
        // inside the 8192 generated.
        std::uint32_t position = 0;
        const auto noiseLeft = makeNoise (8192, 11), noiseRight = makeNoise (8192, 12);

        for (std::size_t blockIndex = 0; blockIndex < std::size (sizes); ++blockIndex)
        {
            const auto frames = sizes[blockIndex];
            SCOPED_TRACE ("block " + std::to_string (blockIndex) + " of " + std::to_string (frames) + " frames");

            InputEvents in;

            // changes has seven entries, so the last three blocks carry no events.
            if (blockIndex < changes.size())
            {
                for (const auto& change : changes[blockIndex])
                {
                    // The plug-in gets the change as a CLAP event with its cookie and time. The
                    // reference gets the same value before it processes this block, so both see
                    // each change from the same block on.
                    in.addParamValue (idOf (change.index), parameterInfo (loaded.instance, change.index).cookie, change.hostValue, change.time);
                    reference.setFromHost (change.index, change.normalised);
                }
            }

            StereoBlock block (frames, inPlace);
            block.setInput (noiseLeft.data() + position, noiseRight.data() + position);
            OutputEvents out;
            // status starts as an error, so the expectation fails if the call never assigns it.
            clap_process_status status = CLAP_PROCESS_ERROR;
            audio.run ([&] { status = plugin->process (plugin, &block.call (in, out)); });
            EXPECT_EQ (status, CLAP_PROCESS_CONTINUE);
            // The plug-in must not echo host-made changes back as output events.
            EXPECT_TRUE (out.events.empty());

            // For the zero-frame block these vectors are empty and the reference does nothing.
            std::vector<float> expectedLeft (frames), expectedRight (frames);
            reference.process (noiseLeft.data() + position, noiseRight.data() + position,
                               expectedLeft.data(), expectedRight.data(), frames);

            // A zero-frame block has no output to compare.
            if (frames > 0)
            {
                EXPECT_TRUE (allFinite (block.outputChannel (0), frames));
                EXPECT_TRUE (allFinite (block.outputChannel (1), frames));
                // memcmp demands bit-identical samples, not agreement within a tolerance.
                EXPECT_EQ (std::memcmp (block.outputChannel (0), expectedLeft.data(), frames * sizeof (float)), 0);
                EXPECT_EQ (std::memcmp (block.outputChannel (1), expectedRight.data(), frames * sizeof (float)), 0);

                // And the equaliser is really at work.
                EXPECT_GT (rmsDifference (block.outputChannel (0), noiseLeft.data() + position, frames), 1.0e-3);
            }

            // For the zero-frame block this adds 0, so the next block reads the same samples.
            position += frames;
        }

        // Teardown order: stop_processing on the audio thread, then deactivate, then the check
        // that every host callback came on the right thread.
        audio.run ([&] { plugin->stop_processing (plugin); });
        loaded.instance.deactivate();
        EXPECT_TRUE (loaded.host.getThreadViolations().empty());
    }
} // namespace

// Four tests cross two sample rates with separate and in-place buffers.
TEST (ClapAudio, MatchesProcessBlockAt44100WithSeparateBuffers) { compareWithProcessBlock (44100.0, false); }
TEST (ClapAudio, MatchesProcessBlockAt44100InPlace)             { compareWithProcessBlock (44100.0, true); }
TEST (ClapAudio, MatchesProcessBlockAt48000WithSeparateBuffers) { compareWithProcessBlock (48000.0, false); }
TEST (ClapAudio, MatchesProcessBlockAt48000InPlace)             { compareWithProcessBlock (48000.0, true); }

// Reset must clear all state carried over from earlier audio. After 3 loud blocks and after 7, the
// impulse response following a reset must be identical.
TEST (ClapAudio, AResetLeavesNothingRingingFromTheAudioBefore)
{
    LoadedPlugin loaded;
    ASSERT_TRUE (loaded.isReady());
    const auto* plugin = loaded.instance.get();
    // One size serves both as the activation maximum and as the frame count of every rendered
    // block.
    constexpr std::uint32_t frames = 512;
    ASSERT_TRUE (loaded.instance.activate (48000.0, 1, frames));

    AudioThread audio;
    audio.run ([&] { ASSERT_TRUE (plugin->start_processing (plugin)); });

    // Every band at +16 dB and the turbo stage on: long ringing filters and a drive to settle.
    InputEvents boost;
    // Bands 0 to 23 each get 1.0, and no cookie is passed.
    for (std::uint32_t band = 0; band < 24; ++band)
        boost.addParamValue (idOf (band), nullptr, 1.0);
    boost.addParamValue (idOf (indexOfTurboEnabled), nullptr, 1.0);
    boost.addParamValue (idOf (indexOfTurboDrive), nullptr, 5.0 / 11.0);

    // The loud input is noise. The impulse is a single 0.5 sample at the start of an otherwise
    // silent block.
    const auto loud = makeNoise (frames, 3);
    std::vector<float> impulse (frames, 0.0f);
    impulse[0] = 0.5f;

    // Both input channels read the same vector, the buffers are separate, and only the left output
    // is returned, copied out before the block goes away.
    const auto render = [&] (const std::vector<float>& input, const InputEvents& in)
    {
        StereoBlock block (frames, false);
        block.setInput (input.data(), input.data());
        OutputEvents out;
        audio.run ([&] { EXPECT_EQ (plugin->process (plugin, &block.call (in, out)), CLAP_PROCESS_CONTINUE); });
        return std::vector<float> (block.outputChannel (0), block.outputChannel (0) + frames);
    };

    // An empty event list, used for every block after the first.
    const InputEvents none;
    std::vector<std::vector<float>> afterReset;

    // The boost events go only with the very first loud block, while afterReset is still empty.
    // The parameters stay boosted for the second round, so the two rounds differ only in how long
    // loud audio ran before the reset.
    for (const int loudBlocks : { 3, 7 })
    {
        render (loud, afterReset.empty() ? boost : none);
        for (int i = 1; i < loudBlocks; ++i)
            render (loud, none);

        audio.run ([&] { plugin->reset (plugin); });
        afterReset.push_back (render (impulse, none));
    }

    // Exact equality: any leftover filter or drive state from the longer run would change at least
    // one sample.
    EXPECT_EQ (afterReset[0], afterReset[1]);
    EXPECT_TRUE (allFinite (afterReset[0].data(), frames));

    audio.run ([&] { plugin->stop_processing (plugin); });
    loaded.instance.deactivate();
    EXPECT_TRUE (loaded.host.getThreadViolations().empty());
}

// Checks the port layout, the activations that must be refused, processing before activation,
// repeated activation, and an oversized maximum.
TEST (ClapAudio, ActivationAndPortsAndLatency)
{
    LoadedPlugin loaded;
    ASSERT_TRUE (loaded.isReady());
    const auto* plugin = loaded.instance.get();

    const auto* ports = loaded.instance.extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE (ports, nullptr);

    for (const bool isInput : { true, false })
    {
        SCOPED_TRACE (isInput ? "input" : "output");
        // One stereo main port in each direction.
        ASSERT_EQ (ports->count (plugin, isInput), 1u);

        clap_audio_port_info_t info {};
        ASSERT_TRUE (ports->get (plugin, 0, isInput, &info));
        EXPECT_EQ (info.id, 0u);
        EXPECT_STREQ (info.name, "Main");
        EXPECT_EQ (info.flags, static_cast<std::uint32_t> (CLAP_AUDIO_PORT_IS_MAIN));
        EXPECT_EQ (info.channel_count, 2u);
        ASSERT_NE (info.port_type, nullptr);
        EXPECT_STREQ (info.port_type, CLAP_PORT_STEREO);
        // in_place_pair holds the id of the port on the other side, here 0, so the input and
        // output ports pair with each other.
        EXPECT_EQ (info.in_place_pair, 0u);

        // Index 1 is past the only port, and a null info pointer is refused as well.
        EXPECT_FALSE (ports->get (plugin, 1, isInput, &info));
        EXPECT_FALSE (ports->get (plugin, 0, isInput, nullptr));
    }

    // Refused activations.
    EXPECT_FALSE (plugin->activate (plugin, 0.0, 1, 512));
    // A zero, negative or NaN sample rate, a zero maximum, and a minimum of 600 above the maximum
    // of 512 must each be refused.
    EXPECT_FALSE (plugin->activate (plugin, -44100.0, 1, 512));
    EXPECT_FALSE (plugin->activate (plugin, std::nan (""), 1, 512));
    EXPECT_FALSE (plugin->activate (plugin, 44100.0, 1, 0));
    EXPECT_FALSE (plugin->activate (plugin, 44100.0, 600, 512));

    // Processing before activation is an error, not a crash.
    {
        // start_processing and process are called inside this scope before any activation, and
        // both are refused.
        const ScopedAudioThread audioThread;
        EXPECT_FALSE (plugin->start_processing (plugin));
        StereoBlock block (64, false);
        InputEvents in;
        OutputEvents out;
        EXPECT_EQ (plugin->process (plugin, &block.call (in, out)), CLAP_PROCESS_ERROR);
    }

    // At each rate a second activate while already active is refused and latency stays zero.
    // Deactivating returns to the inactive state, so the next rate can activate.
    for (const double rate : { 44100.0, 48000.0 })
    {
        ASSERT_TRUE (loaded.instance.activate (rate, 1, 512));
        EXPECT_FALSE (plugin->activate (plugin, rate, 1, 512)) << "activated twice";
        EXPECT_EQ (loaded.instance.extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY)->get (plugin), 0u);
        loaded.instance.deactivate();
    }

    // A host may announce an absurd maximum; blocks are then run in pieces of our own size.
    ASSERT_TRUE (loaded.instance.activate (48000.0, 1, 0x7fffffffu));
    loaded.instance.deactivate();
    plugin->deactivate (plugin); // already inactive: ignored
}

// The maximum is 64. Each malformed call below copies a valid process struct and breaks one field,
// so the broken field alone is what gets refused.
TEST (ClapAudio, BadBuffersAreErrorsAndLongBlocksNeverOverrun)
{
    LoadedPlugin loaded;
    ASSERT_TRUE (loaded.isReady());
    const auto* plugin = loaded.instance.get();
    ASSERT_TRUE (loaded.instance.activate (48000.0, 1, 64));

    AudioThread audio;
    InputEvents in;
    OutputEvents out;

    audio.run ([&]
    {
        EXPECT_TRUE (plugin->start_processing (plugin));
        // A null process pointer is refused.
        EXPECT_EQ (plugin->process (plugin, nullptr), CLAP_PROCESS_ERROR);

        StereoBlock block (64, false);
        // A valid struct from StereoBlock, kept as the base for every variant.
        auto process = block.call (in, out);

        auto noOutputs = process;
        noOutputs.audio_outputs_count = 0;
        EXPECT_EQ (plugin->process (plugin, &noOutputs), CLAP_PROCESS_ERROR);

        auto nullOutputs = process;
        nullOutputs.audio_outputs = nullptr;
        EXPECT_EQ (plugin->process (plugin, &nullOutputs), CLAP_PROCESS_ERROR);

        // Two channels are declared, but both channel pointers are null.
        clap_audio_buffer_t broken {};
        float* nullChannels[] = { nullptr, nullptr };
        broken.data32 = nullChannels;
        broken.channel_count = 2;
        auto nullChannel = process;
        nullChannel.audio_outputs = &broken;
        EXPECT_EQ (plugin->process (plugin, &nullChannel), CLAP_PROCESS_ERROR);

        // data32 is left null by value-initialisation, so no 32-bit channel array is offered.
        auto only64Bit = process;
        clap_audio_buffer_t doubles {};
        doubles.channel_count = 2;
        only64Bit.audio_outputs = &doubles;
        EXPECT_EQ (plugin->process (plugin, &only64Bit), CLAP_PROCESS_ERROR);

        // No input: silence in, still processed.
        auto noInputs = process;
        // With no inputs the block still processes and returns CONTINUE.
        noInputs.audio_inputs_count = 0;
        noInputs.audio_inputs = nullptr;
        EXPECT_EQ (plugin->process (plugin, &noInputs), CLAP_PROCESS_CONTINUE);

        // Mono buffers on a stereo port: what exists is used, nothing more is touched.
        std::vector<float> monoIn = makeNoise (64, 3), monoOut (64, 99.0f);
        // Each mono buffer has a single channel. The output is prefilled with 99, so the check
        // below only requires that what was written is finite.
        float* monoInChannels[] = { monoIn.data() };
        float* monoOutChannels[] = { monoOut.data() };
        clap_audio_buffer_t monoInput {}, monoOutput {};
        monoInput.data32 = monoInChannels;
        monoInput.channel_count = 1;
        monoOutput.data32 = monoOutChannels;
        monoOutput.channel_count = 1;
        auto mono = process;
        mono.audio_inputs = &monoInput;
        mono.audio_outputs = &monoOutput;
        EXPECT_EQ (plugin->process (plugin, &mono), CLAP_PROCESS_CONTINUE);
        EXPECT_TRUE (allFinite (monoOut.data(), 64));
    });

    // Ten times the activation maximum, with guard samples around the output.
    constexpr std::uint32_t frames = 640, guard = 16;
    // 640 frames is ten times the activation maximum of 64.
    const auto inputLeft = makeNoise (frames, 5), inputRight = makeNoise (frames, 6);
    // Each output vector has 16 extra samples before and after the block, all set to 7.0 as
    // sentinels.
    std::vector<float> outLeft (frames + 2 * guard, 7.0f), outRight (frames + 2 * guard, 7.0f);
    float* inputs[] = { const_cast<float*> (inputLeft.data()), const_cast<float*> (inputRight.data()) };
    // Output pointers start past the leading guard, so any write outside the 640 frames lands on a
    // sentinel.
    float* outputs[] = { outLeft.data() + guard, outRight.data() + guard };
    clap_audio_buffer_t input {}, output {};
    input.data32 = inputs;
    input.channel_count = 2;
    output.data32 = outputs;
    output.channel_count = 2;
    // The process struct is built by hand to get the guarded output pointers. The event lists are
    // the shared ones, and in holds no events.
    clap_process_t process {};
    process.frames_count = frames;
    process.audio_inputs = &input;
    process.audio_outputs = &output;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
    process.in_events = in.get();
    process.out_events = out.get();

    audio.run ([&] { EXPECT_EQ (plugin->process (plugin, &process), CLAP_PROCESS_CONTINUE); });

    // All 16 guard samples on each side of each channel must still hold 7.0.
    for (std::uint32_t i = 0; i < guard; ++i)
    {
        EXPECT_EQ (outLeft[i], 7.0f);
        EXPECT_EQ (outLeft[guard + frames + i], 7.0f);
        EXPECT_EQ (outRight[i], 7.0f);
        EXPECT_EQ (outRight[guard + frames + i], 7.0f);
    }

    // Default settings pass audio through untouched, all of it.
    EXPECT_EQ (std::memcmp (outputs[0], inputLeft.data(), frames * sizeof (float)), 0);
    // Passthrough at defaults must cover all 640 frames, which takes ten internal pieces of 64.
    EXPECT_EQ (std::memcmp (outputs[1], inputRight.data(), frames * sizeof (float)), 0);

    // stop_processing and reset are both issued in one audio-thread call, before deactivation.
    audio.run ([&] { plugin->stop_processing (plugin); plugin->reset (plugin); });
    loaded.instance.deactivate();
    EXPECT_TRUE (loaded.host.getThreadViolations().empty());
}

//==============================================================================
namespace
{
    /** One block of noise before and one after a host change; the second must sound different. */
    void expectAudibleChange (std::uint32_t index, double hostValue, bool withCookie, std::uint32_t time)
    {
        // The trace names the parameter by its golden id, whether a cookie was sent, and the event
        // time.
        SCOPED_TRACE (std::string (goldenParameters[index].parameterId) + (withCookie ? " with cookie" : " without cookie")
                      + " at time " + std::to_string (time));

        LoadedPlugin loaded;
        ASSERT_TRUE (loaded.isReady());
        const auto* plugin = loaded.instance.get();
        // The maximum equals the block length, so each of the two blocks is processed in one
        // piece.
        ASSERT_TRUE (loaded.instance.activate (48000.0, 1, 1024));

        const auto left = makeNoise (1024, 21), right = makeNoise (1024, 22);
        AudioThread audio;
        // Both blocks read the same noise, so any difference between them comes from the change
        // alone.
        StereoBlock before (1024, false), after (1024, false);
        before.setInput (left.data(), right.data());
        after.setInput (left.data(), right.data());

        InputEvents none, change;
        // The cookie is optional. When withCookie is false the plug-in must find the parameter by
        // id alone.
        change.addParamValue (idOf (index), withCookie ? parameterInfo (loaded.instance, index).cookie : nullptr, hostValue, time);
        OutputEvents outBefore, outAfter;

        audio.run ([&]
        {
            EXPECT_TRUE (plugin->start_processing (plugin));
            // The first block runs at defaults. The second carries the change at the given sample
            // offset.
            EXPECT_EQ (plugin->process (plugin, &before.call (none, outBefore)), CLAP_PROCESS_CONTINUE);
            EXPECT_EQ (plugin->process (plugin, &after.call (change, outAfter)), CLAP_PROCESS_CONTINUE);
            plugin->stop_processing (plugin);
        });

        // At defaults the processor passes audio through; after the change it doesn't.
        EXPECT_EQ (std::memcmp (before.outputChannel (0), left.data(), 1024 * sizeof (float)), 0);
        // Even with the change at time 300, the RMS difference over the whole 1024-sample block
        // must exceed 0.01 on both channels.
        EXPECT_GT (rmsDifference (after.outputChannel (0), left.data(), 1024), 0.01);
        EXPECT_GT (rmsDifference (after.outputChannel (1), right.data(), 1024), 0.01);
        EXPECT_TRUE (allFinite (after.outputChannel (0), 1024));

        // The host sees its value, and nothing comes back as if the plug-in had made the change.
        EXPECT_DOUBLE_EQ (parameterValue (loaded.instance, idOf (index)), hostValue);
        // Host-made changes produce no output events in either block.
        EXPECT_TRUE (outBefore.events.empty());
        EXPECT_TRUE (outAfter.events.empty());

        loaded.instance.deactivate();
        EXPECT_TRUE (loaded.host.getThreadViolations().empty());
    }
} // namespace

// Four runs: with and without a cookie, with the event at time 0 and at 300.
TEST (ClapAudio, BandLevelEventsChangeTheOutput)
{
    for (const bool withCookie : { true, false })
        for (const std::uint32_t time : { 0u, 300u })
            expectAudibleChange (indexOfBand12, 1.0, withCookie, time);
}

// The lows dial is moved to both ends of its range, once without a cookie at time 0 and once with
// a cookie at time 17.
TEST (ClapAudio, RangeDialEventsChangeTheOutput)
{
    expectAudibleChange (indexOfLows, 0.0, false, 0);
    expectAudibleChange (indexOfLows, 1.0, true, 17);
}

TEST (ClapAudio, TurboEventsChangeTheOutput)
{
    // Switching turbo on with the drive at 0 changes nothing audible by design; a drive does,
    // even while the switch ramps.
    expectAudibleChange (indexOfTurboDrive, 1.0, true, 0);
    // The same drive change without a cookie, arriving at sample 200.
    expectAudibleChange (indexOfTurboDrive, 1.0, false, 200);
}

} // namespace dravolin::clap_test
