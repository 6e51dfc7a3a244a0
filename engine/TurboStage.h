#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

namespace dravolin
{

/** The drive and soft clipper after the equaliser. Every change of drive glides over 50 ms, and
    while it glides the stage shapes the audio whether or not turbo is switched on. */
class TurboStage
{
public:
    TurboStage() = default;

    void prepare (double sampleRate);

    /** Takes the "turbo-drive" value (0 to 11) from whichever thread changed it. A value that is
        not a finite number is no drive at all and is ignored. */
    void setDrive (float driveParameterValue);

    /** Puts the drive at rest on its latest target, with no ramp left to run (audio thread, or
        while nothing is processed). */
    void settle() noexcept;

    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    static float softClip (float sample, float driveAmount) noexcept;

    /** Audio thread: brings the latest requested target into the smoother. */
    void applyPendingTarget() noexcept;

    /** The drive in use for the sample being processed, 0 to 1 (audio thread). */
    float drive = 0.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoothedDrive;

private:
    // The smoother belongs to the audio thread; a new target crosses over through these two.
    std::atomic<float> requestedTarget { 0.0f };
    std::atomic<juce::uint32> requestSerial { 0 };
    juce::uint32 appliedSerial = 0;

    JUCE_DECLARE_NON_COPYABLE (TurboStage)
};

} // namespace dravolin
