/*
 * Gathers channel-0 samples into 1024-sample blocks. A full block goes into the single fftData
 * slot only when the slot is free; otherwise the block is dropped. A 41 ms message-thread timer
 * hands a ready block to listeners and then frees the slot.
 */
#include "engine/VizData.h"

#include <algorithm>

namespace dravolin
{

VizData::VizData()
{
    startTimer (41);
}

VizData::~VizData()
{
    stopTimer();
}

void VizData::pushSample (float sample) noexcept
{
    if (fifoIndex == blockSize)
    {
        if (! nextBlockReady.load (std::memory_order_acquire))
        {
            // Zeroes the second half of fftData, which the in-place transform works in.
            std::fill (fftData.begin(), fftData.end(), 0.0f);
            std::copy (fifo.begin(), fifo.end(), fftData.begin());
            nextBlockReady.store (true, std::memory_order_release);
        }

        fifoIndex = 0;
    }

    fifo[static_cast<size_t> (fifoIndex++)] = sample;
}

void VizData::addListener (Listener* listener)
{
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void VizData::removeListener (Listener* listener)
{
    const auto it = std::find (listeners.begin(), listeners.end(), listener);
    if (it != listeners.end())
        listeners.erase (it);
}

void VizData::timerCallback()
{
    if (! nextBlockReady.load (std::memory_order_acquire))
        return;

    // Raw samples go out first, because the transform overwrites fftData in place.
    for (auto* listener : listeners)
        listener->samplesReady (fftData.data());

    fft.performFrequencyOnlyForwardTransform (fftData.data());

    for (auto* listener : listeners)
        listener->spectrumReady (fftData.data());

    // Cleared only after both passes, so the audio thread never refills a block that is still
    // being read.
    nextBlockReady.store (false, std::memory_order_release);
}

} // namespace dravolin
