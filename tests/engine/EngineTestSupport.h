#pragma once

#include "engine/Processor.h"

#include <cmath>

namespace dravolin::test
{

/** Sets a parameter to a value in its own range, as a host or a control would. */
inline void setParameter (Processor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameterState.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float parameterValue (Processor& processor, const juce::String& id)
{
    return processor.parameterState.getRawParameterValue (id)->load();
}

/** Fills every channel with a sine of the given frequency and amplitude. */
inline void fillSine (juce::AudioBuffer<float>& buffer, double sampleRate, double frequency,
                      float amplitude = 0.5f, int startSample = 0)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * frequency
                                                                                     * (startSample + i) / sampleRate)));
}

inline double rms (const float* data, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += static_cast<double> (data[i]) * data[i];
    return std::sqrt (sum / juce::jmax (1, numSamples));
}

/** Runs a sine through the processor and returns its gain in dB, measured on channel 0 once the
    filters have settled. */
inline double measureGainDb (Processor& processor, double sampleRate, double frequency)
{
    const int settle = static_cast<int> (sampleRate * 0.5 + 20.0 * sampleRate / frequency);
    const int measure = juce::jmax (static_cast<int> (sampleRate * 0.25), static_cast<int> (20.0 * sampleRate / frequency));
    const int blockSize = 512;

    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    double inSum = 0.0, outSum = 0.0;

    for (int start = 0; start < settle + measure; start += blockSize)
    {
        fillSine (block, sampleRate, frequency, 0.25f, start);
        juce::AudioBuffer<float> input (block);
        processor.processBlock (block, midi);

        if (start >= settle)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                inSum += static_cast<double> (input.getSample (0, i)) * input.getSample (0, i);
                outSum += static_cast<double> (block.getSample (0, i)) * block.getSample (0, i);
            }
        }
    }

    return 10.0 * std::log10 (outSum / inSum);
}

} // namespace dravolin::test
