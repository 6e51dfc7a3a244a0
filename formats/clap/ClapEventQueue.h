#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace dravolin::clap_client
{

/** A parameter change the editor (or anything else in the plug-in) made, on its way to the host. */
struct OutgoingEvent
{
    enum class Kind : std::uint8_t
    {
        gestureBegin,
        value,
        gestureEnd
    };

    Kind kind = Kind::value;
    std::uint32_t parameterIndex = 0;
    double value = 0.0; // the host's (CLAP) value, only for Kind::value
};

/** Single-consumer FIFO from the threads that change parameters to the host's process/flush call.
    The storage is allocated once, up front; neither side allocates afterwards. Producers must be
    serialised by the caller; the consumer (the audio thread, or the main thread in flush while
    inactive) never waits. */
class OutgoingEventQueue
{
public:
    explicit OutgoingEventQueue (int capacity)
        : fifo (capacity), slots (static_cast<size_t> (capacity))
    {
    }

    /** False when full; the caller then falls back to sending the latest value later. */
    bool push (const OutgoingEvent& event) noexcept
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToWrite (1, start1, size1, start2, size2);

        if (size1 + size2 < 1)
            return false;

        slots[static_cast<size_t> (size1 > 0 ? start1 : start2)] = event;
        fifo.finishedWrite (1);
        return true;
    }

    /** Hands queued events to emit in order. emit returns false when the host refuses one; that
        event and the ones after it stay queued for the next drain. */
    template <typename Emit>
    void drain (Emit&& emit) noexcept
    {
        for (;;)
        {
            int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
            fifo.prepareToRead (1, start1, size1, start2, size2);

            if (size1 + size2 < 1)
                return;

            if (! emit (slots[static_cast<size_t> (size1 > 0 ? start1 : start2)]))
                return;

            fifo.finishedRead (1);
        }
    }

    bool isEmpty() const noexcept { return fifo.getNumReady() == 0; }

private:
    juce::AbstractFifo fifo;
    std::vector<OutgoingEvent> slots;

    JUCE_DECLARE_NON_COPYABLE (OutgoingEventQueue)
};

} // namespace dravolin::clap_client
