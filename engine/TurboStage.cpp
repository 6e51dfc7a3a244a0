/*
 * Turns the 0 to 11 drive parameter into a 0 to 1 drive amount that glides linearly over 50 ms and
 * feeds a soft clipper. setDrive, from any thread, publishes a target and bumps a serial.
 * applyPendingTarget, run first by prepare, settle and process, moves a new target into the
 * smoother only when the serial has changed.
 */
#include "engine/TurboStage.h"

#include <cmath>

namespace dravolin
{

void TurboStage::prepare (double sampleRate)
{
    // Pending targets come in before reset, which puts the smoother's current value on its target,
    // so prepare leaves no ramp from an older request.
    applyPendingTarget();
    smoothedDrive.reset (sampleRate, 0.05);
    // Queues a target of zero, which the next process or settle brings in.
    setDrive (0.0f);
}

void TurboStage::setDrive (float driveParameterValue)
{
    if (! std::isfinite (driveParameterValue))
        return;

    // Example: 5.5 gives 55 / 110 = 0.5, 11 or more gives 1, and anything negative gives 0.
    const float target = juce::jlimit (0.0f, 110.0f, driveParameterValue * 10.0f) / 110.0f;
    requestedTarget.store (target, std::memory_order_relaxed);
    // The target is stored before the release increment, so a reader that acquires the new serial
    // sees that target or a later one.
    requestSerial.fetch_add (1, std::memory_order_release);
}

void TurboStage::applyPendingTarget() noexcept
{
    const auto serial = requestSerial.load (std::memory_order_acquire);

    if (serial == appliedSerial)
        return;

    appliedSerial = serial;
    smoothedDrive.setTargetValue (requestedTarget.load (std::memory_order_relaxed));
}

void TurboStage::settle() noexcept
{
    applyPendingTarget();
    smoothedDrive.setCurrentAndTargetValue (smoothedDrive.getTargetValue());
    drive = smoothedDrive.getCurrentValue();
}

float TurboStage::softClip (float sample, float driveAmount) noexcept
{
    // Drive sets the gain before clipping: 1 at drive 0, 3 at drive 1.
    const float u = (2.0f * driveAmount + 1.0f) * sample;

    // Beyond ±0.7 the tanh tail approaches ±1 and never passes it.
    if (u > 0.7f)
        return 0.7f + 0.3f * std::tanh (3.0f * (u - 0.7f));

    if (u < -0.7f)
        return -0.7f + 0.3f * std::tanh (3.0f * (u + 0.7f));

    // Example: drive 0 and sample 0.5 give u = 0.5, then 0.5 × 27.25 / 29.25 ≈ 0.466.
    const float u2 = u * u;
    return u * (u2 + 27.0f) / (9.0f * u2 + 27.0f);
}

void TurboStage::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    applyPendingTarget();

    const auto& input = context.getInputBlock();
    auto& output = context.getOutputBlock();
    const auto numChannels = juce::jmin (input.getNumChannels(), output.getNumChannels());
    const auto numSamples = output.getNumSamples();

    if (! smoothedDrive.isSmoothing())
    {
        drive = smoothedDrive.getCurrentValue();

        // Bypass is honoured only while no ramp runs, and drive is updated before it is checked.
        if (context.isBypassed)
            return;

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            const auto* in = input.getChannelPointer (channel);
            auto* out = output.getChannelPointer (channel);

            // Drive 0 passes audio through, copying only when input and output are different
            // buffers.
            if (drive != 0.0f)
            {
                for (size_t i = 0; i < numSamples; ++i)
                    out[i] = softClip (in[i], drive);
            }
            else if (in != out)
            {
                for (size_t i = 0; i < numSamples; ++i)
                    out[i] = in[i];
            }
        }

        return;
    }

    // A ramp is running: the whole block is shaped sample by sample, whatever the switch says, even
    // the part after the ramp has landed on its target.
    for (size_t i = 0; i < numSamples; ++i)
    {
        drive = smoothedDrive.getNextValue();

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            const float x = input.getSample (static_cast<int> (channel), static_cast<int> (i));
            output.setSample (static_cast<int> (channel), static_cast<int> (i), drive != 0.0f ? softClip (x, drive) : x);
        }
    }
}

} // namespace dravolin
