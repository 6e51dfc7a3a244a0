// Instance: the audio thread's side. Processing started, stopped and reset, process() itself,
// and the audio-ports and latency extensions that describe what it takes and gives.
#include "formats/clap/ClapInstance.h"
#include "formats/clap/ClapInstanceInternal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace dravolin::clap_client
{

bool Instance::startProcessing()
{
    // Recorded before the check, so wrong-thread calls are counted even when they fail.
    noteAudioThreadCall (callStartProcessing);

    if (! active)
        return false;

    // Atomic because requestFlushIfIdle reads it from other threads to decide whether a flush
    // request is needed.
    processing = true;
    return true;
}

void Instance::stopProcessing()
{
    noteAudioThreadCall (callStopProcessing);

    if (! active)
        return;

    processing = false;
    // Stopping clears the processor's state, so the next start begins from a clean state.
    processor->reset();
}

void Instance::reset()
{
    noteAudioThreadCall (callReset);

    if (active)
        processor->reset();
}

clap_process_status Instance::process (const clap_process_t* process) noexcept
{
    // Recorded first, so even a call rejected below is checked against the thread.
    noteAudioThreadCall (callProcess);

    if (process == nullptr || ! active)
        return CLAP_PROCESS_ERROR;

    // Stays set for the whole call, so processor changes made in processBlock are only flagged.
    const juce::ScopedValueSetter<bool> inside (insideHostAudioCall, true);

    // The plug-in's own changes go out before the host's events are applied.
    sendOutgoingEvents (process->out_events);
    applyIncomingEvents (process->in_events);

    const auto frames = process->frames_count;

    // A zero-frame block still carries events both ways but touches no audio.
    if (frames == 0)
        return CLAP_PROCESS_CONTINUE;

    const auto buffers = checkHostBuffers (*process);

    // A missing output or a null channel pointer is an error, not silence.
    if (! buffers.has_value())
        return CLAP_PROCESS_ERROR;

    // Copying in and out through our own buffer makes in-place and aliased host buffers safe, and
    // blocks longer than the activation maximum run as several processor blocks.
    for (std::uint32_t offset = 0; offset < frames;)
    {
        // Chunks are at most blockSize frames: 1000 frames with a blockSize of 256 run as 256,
        // 256, 256 and 232.
        const auto count = std::min (frames - offset, static_cast<std::uint32_t> (blockSize));
        copyIn (buffers->input, offset, count);
        runBlock (count);
        copyOut (*buffers->output, offset, count);
        offset += count;
    }

    // No output channel is marked constant, as each was written in full.
    buffers->output->constant_mask = 0;
    return CLAP_PROCESS_CONTINUE;
}

std::optional<Instance::HostBuffers> Instance::checkHostBuffers (const clap_process_t& process) noexcept
{
    if (process.audio_outputs_count < 1 || process.audio_outputs == nullptr)
        return std::nullopt;

    auto& output = process.audio_outputs[0];

    if (output.data32 == nullptr || output.channel_count < 1)
        return std::nullopt;

    // Every output channel is checked, since copyOut writes each of them.
    for (std::uint32_t channel = 0; channel < output.channel_count; ++channel)
        if (output.data32[channel] == nullptr)
            return std::nullopt;

    HostBuffers buffers;
    buffers.output = &output;

    if (process.audio_inputs_count >= 1 && process.audio_inputs != nullptr && process.audio_inputs[0].data32 != nullptr)
    {
        buffers.input = &process.audio_inputs[0];

        // Only the first two input channels are checked, because copyIn reads no more than two.
        for (std::uint32_t channel = 0; channel < std::min (buffers.input->channel_count, 2u); ++channel)
            if (buffers.input->data32[channel] == nullptr)
                return std::nullopt;
    }

    return buffers;
}

void Instance::copyIn (const clap_audio_buffer_t* input, std::uint32_t offset, std::uint32_t count) noexcept
{
    const auto bytes = count * sizeof (float);

    // The scratch buffer always gets two channels: a mono input leaves channel 1 silent, no input
    // leaves both silent.
    for (std::uint32_t channel = 0; channel < 2; ++channel)
    {
        auto* destination = scratch.getWritePointer (static_cast<int> (channel));

        if (input != nullptr && channel < input->channel_count)
            std::memcpy (destination, input->data32[channel] + offset, bytes);
        else
            std::memset (destination, 0, bytes);
    }
}

void Instance::runBlock (std::uint32_t count) noexcept
{
    // Points at the scratch buffer's channels without copying, limited to count frames.
    juce::AudioBuffer<float> block (scratch.getArrayOfWritePointers(), 2, static_cast<int> (count));
    // JUCE's callback lock, so processBlock doesn't overlap another thread that holds it, such as
    // one suspending the processor.
    const juce::ScopedLock callbackLock (processor->getCallbackLock());

    if (processor->isSuspended())
        block.clear();
    else
        processor->processBlock (block, midi);
}

void Instance::copyOut (clap_audio_buffer_t& output, std::uint32_t offset, std::uint32_t count) const noexcept
{
    const auto bytes = count * sizeof (float);

    for (std::uint32_t channel = 0; channel < output.channel_count; ++channel)
    {
        // The first two output channels get the processor's stereo result; any further ones get
        // silence.
        if (channel < 2)
            std::memcpy (output.data32[channel] + offset, scratch.getReadPointer (static_cast<int> (channel)), bytes);
        else
            std::memset (output.data32[channel] + offset, 0, bytes);
    }
}

//==============================================================================
const clap_plugin_audio_ports_t Instance::audioPortsExtension {
    [] (const clap_plugin_t* p, bool) -> std::uint32_t
    {
        // One port in each direction for any known instance, none for an unknown plugin pointer.
        return Instance::fromPlugin (p) != nullptr ? 1u : 0u;
    },
    [] (const clap_plugin_t* p, std::uint32_t index, bool isInput, clap_audio_port_info_t* info)
    {
        return callInstance (p, false, [&] (Instance& i)
        {
            i.isMainThreadCall ("audio_ports.get");

            if (index != 0 || info == nullptr)
                return false;

            // Zeroed first, so every field not set below reads as 0.
            std::memset (info, 0, sizeof (*info));
            info->id = 0;

            const auto* bus = i.processor->getBus (isInput, 0);
            // The bus's name when the processor has that bus, otherwise "Main".
            copyToHostBuffer (bus != nullptr ? bus->getName() : juce::String ("Main"), info->name, CLAP_NAME_SIZE);

            info->flags = CLAP_AUDIO_PORT_IS_MAIN;
            // Always declared stereo, which matches the two channels copyIn and copyOut move.
            info->channel_count = 2;
            info->port_type = CLAP_PORT_STEREO;
            info->in_place_pair = 0; // the other direction's port
            return true;
        });
    }
};

// The plug-in always reports zero samples of latency.
const clap_plugin_latency_t Instance::latencyExtension {
    [] (const clap_plugin_t*) -> std::uint32_t { return 0; }
};

} // namespace dravolin::clap_client
