#pragma once

// Shared by the CLAP tests: the parameters the product is known to have, test signals, and a
// process() call with its buffers. No JUCE, so the headless tests use it as well.

#include "ClapTestFixture.h"
#include "ClapTestHost.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dravolin::clap_test
{

struct GoldenParameter
{
    const char* parameterId;
    clap_id id;
};

/** The host ids of the 30 parameters, in host order. Frozen: hosts store automation by these, and
    they are the ids the VST3 build gives the same parameters. */
inline const std::array<GoldenParameter, 30> goldenParameters { {
    { "band-level-01", 811982210u }, { "band-level-02", 811982211u }, { "band-level-03", 811982212u },
    { "band-level-04", 811982213u }, { "band-level-05", 811982214u }, { "band-level-06", 811982215u },
    { "band-level-07", 811982216u }, { "band-level-08", 811982217u }, { "band-level-09", 811982218u },
    { "band-level-10", 811982240u }, { "band-level-11", 811982241u }, { "band-level-12", 811982242u },
    { "band-level-13", 811982243u }, { "band-level-14", 811982244u }, { "band-level-15", 811982245u },
    { "band-level-16", 811982246u }, { "band-level-17", 811982247u }, { "band-level-18", 811982248u },
    { "band-level-19", 811982249u }, { "band-level-20", 811982271u }, { "band-level-21", 811982272u },
    { "band-level-22", 811982273u }, { "band-level-23", 811982274u }, { "band-level-24", 811982275u },
    { "lows", 3327903u }, { "mids", 3351339u }, { "highs", 99276561u },
    { "turbo-enabled", 366280338u }, { "turbo-drive", 707964187u }, { "the-dial-selector", 2072273216u },
} };

constexpr std::uint32_t indexOfBand12 = 11;
constexpr std::uint32_t indexOfLows = 24;
constexpr std::uint32_t indexOfTurboEnabled = 27;
constexpr std::uint32_t indexOfTurboDrive = 28;
constexpr std::uint32_t indexOfDialSelector = 29;

inline clap_id idOf (std::uint32_t index) { return goldenParameters[index].id; }

/** Deterministic white noise in -0.5..0.5. */
inline std::vector<float> makeNoise (std::size_t count, std::uint32_t seed)
{
    std::vector<float> samples (count);

    for (auto& sample : samples)
    {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float> (seed >> 8) / static_cast<float> (1u << 24) - 0.5f;
    }

    return samples;
}

/** Stereo audio for one process() call, either with separate input and output buffers or with
    the output pointing at the input (in place). */
class StereoBlock
{
public:
    StereoBlock (std::uint32_t frames, bool inPlace)
        : inputLeft (frames), inputRight (frames), outputLeft (frames), outputRight (frames)
    {
        inputs = { inputLeft.data(), inputRight.data() };
        outputs = inPlace ? inputs : std::array<float*, 2> { outputLeft.data(), outputRight.data() };

        input.data32 = inputs.data();
        input.channel_count = 2;
        output.data32 = outputs.data();
        output.channel_count = 2;

        process.steady_time = -1;
        process.frames_count = frames;
        process.audio_inputs = &input;
        process.audio_outputs = &output;
        process.audio_inputs_count = 1;
        process.audio_outputs_count = 1;
    }

    void setInput (const float* left, const float* right)
    {
        const auto bytes = inputLeft.size() * sizeof (float);

        if (bytes > 0)
        {
            std::memcpy (inputs[0], left, bytes);
            std::memcpy (inputs[1], right, bytes);
        }
    }

    const float* outputChannel (int channel) const { return outputs[static_cast<std::size_t> (channel)]; }

    clap_process_t& call (const InputEvents& in, const OutputEvents& out)
    {
        process.in_events = in.get();
        process.out_events = out.get();
        return process;
    }

private:
    std::vector<float> inputLeft, inputRight, outputLeft, outputRight;
    std::array<float*, 2> inputs {}, outputs {};
    clap_audio_buffer_t input {}, output {};
    clap_process_t process {};
};

/** Parameter info by index, with the gtest failure when it can't be had. */
inline clap_param_info_t parameterInfo (const PluginInstance& instance, std::uint32_t index)
{
    clap_param_info_t info {};
    EXPECT_TRUE (instance.params()->get_info (instance.get(), index, &info)) << "index " << index;
    return info;
}

inline double parameterValue (const PluginInstance& instance, clap_id id)
{
    double value = -12345.0;
    EXPECT_TRUE (instance.params()->get_value (instance.get(), id, &value)) << "id " << id;
    return value;
}

} // namespace dravolin::clap_test
