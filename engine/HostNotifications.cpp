#include "engine/HostNotifications.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cmath>

namespace dravolin
{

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
void HostNotifications::askHostsToRereadValues()
{
    // The framework's VST3 controller refreshes every value it shows from the processor when it is
    // handed the component's state, and then asks the host to read them all again: exactly what a
    // host needs after a program change it asked for. It reads nothing from the stream.
    forEachListener ([] (juce::AudioProcessorListener& listener)
    {
        if (auto* controller = dynamic_cast<Steinberg::Vst::IEditController*> (&listener))
            controller->setComponentState (nullptr);
    });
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
