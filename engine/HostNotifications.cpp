#include "engine/HostNotifications.h"

#include <cmath>

namespace dravolin
{

namespace
{
    // Constant-initialised: a format's installer may run before or after any other static setup.
    std::atomic<const HostNotifications::ValueReread*> valueReread { nullptr };
} // namespace

HostNotifications::~HostNotifications()
{
    cancelPendingUpdate();

    // A re-read already under way on the message thread finishes first.
    const juce::ScopedLock lock (changeLock);
}

bool HostNotifications::add (juce::AudioProcessorListener* listener)
{
    if (listener == nullptr)
        return true;

    const juce::ScopedLock lock (changeLock);

    for (auto& slot : listeners)
        if (slot.load() == listener)
            return true;

    for (auto& slot : listeners)
    {
        if (slot.load() == nullptr)
        {
            slot.store (listener);
            return true;
        }
    }

    return false;
}

void HostNotifications::remove (juce::AudioProcessorListener* listener)
{
    const juce::ScopedLock lock (changeLock);

    for (auto& slot : listeners)
        if (slot.load() == listener)
            slot.store (nullptr);
}

template <typename Function>
void HostNotifications::forEachListener (Function&& fn)
{
    // Latest first, as the framework calls its own listeners.
    for (auto slot = listeners.rbegin(); slot != listeners.rend(); ++slot)
        if (auto* listener = slot->load())
            fn (*listener);
}

//==============================================================================
HostNotifications::ScopedSilence::ScopedSilence (HostNotifications& owner)
    : notifications (owner),
      previous (owner.silencedThread.exchange (std::this_thread::get_id()))
{
}

HostNotifications::ScopedSilence::~ScopedSilence()
{
    notifications.silencedThread.store (previous);
}

//==============================================================================
void HostNotifications::askHostsToRereadValues (juce::AudioProcessor& processor)
{
    // Refreshed now, so the host reads current values whenever it is asked, even after a state it
    // restores in the meantime. Without the lock: the message thread may hold it while the host,
    // asked, waits for the very call that got here.
    if (const auto* reread = valueReread.load())
        forEachListener ([&] (juce::AudioProcessorListener& listener) { reread->refresh (processor, listener); });

    // Posted even on the message thread: a host may make its program change on that thread too.
    triggerAsyncUpdate();
}

void HostNotifications::installValueReread (const ValueReread* reread) noexcept
{
    valueReread.store (reread);
}

void HostNotifications::handleAsyncUpdate()
{
    const auto* reread = valueReread.load();
    if (reread == nullptr)
        return;

    // No listener is removed, and so none torn down, while its host is asked.
    const juce::ScopedLock lock (changeLock);
    forEachListener ([reread] (juce::AudioProcessorListener& listener) { reread->ask (listener); });
}

void HostNotifications::audioProcessorParameterChanged (juce::AudioProcessor* processor, int parameterIndex, float newValue)
{
    if (! std::isfinite (newValue) || silencedThread.load() == std::this_thread::get_id())
        return;

    forEachListener ([&] (juce::AudioProcessorListener& listener)
    {
        listener.audioProcessorParameterChanged (processor, parameterIndex, newValue);
    });
}

void HostNotifications::audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details)
{
    forEachListener ([&] (juce::AudioProcessorListener& listener) { listener.audioProcessorChanged (processor, details); });
}

void HostNotifications::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* processor, int parameterIndex)
{
    forEachListener ([&] (juce::AudioProcessorListener& listener)
    {
        listener.audioProcessorParameterChangeGestureBegin (processor, parameterIndex);
    });
}

void HostNotifications::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* processor, int parameterIndex)
{
    forEachListener ([&] (juce::AudioProcessorListener& listener)
    {
        listener.audioProcessorParameterChangeGestureEnd (processor, parameterIndex);
    });
}

} // namespace dravolin
