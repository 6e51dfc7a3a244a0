#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <vector>

namespace dravolin
{

/** Carries the processed first channel from the audio thread to the editor's visualiser, in
    blocks of 1024 samples handed over through one slot, with the block's spectrum. */
class VizData : public juce::Timer
{
public:
    static constexpr int fftOrder = 10;
    static constexpr int blockSize = 1 << fftOrder;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The 1024 samples of a block, oldest first. Valid only during the call. */
        virtual void samplesReady (const float* samples) = 0;
        /** The 1024 magnitudes of the same block's spectrum. Valid only during the call. */
        virtual void spectrumReady (const float* magnitudes) = 0;
    };

    VizData();
    ~VizData() override;

    /** Audio thread, once per sample of channel 0. */
    void pushSample (float sample) noexcept;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void timerCallback() override;

    juce::dsp::FFT fft { fftOrder };
    std::array<float, blockSize> fifo {};
    std::array<float, 2 * blockSize> fftData {};
    int fifoIndex = 0;
    /** Set (release) by the audio thread once fftData holds a block; cleared (release) by the
        timer once every listener is done with it. Both sides read it with acquire. */
    std::atomic<bool> nextBlockReady { false };
    std::vector<Listener*> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE (VizData)
};

} // namespace dravolin
