// Instance: the params extension, and parameter changes both ways: the host's events applied to
// the processor, the processor's own changes (the editor's, mostly) queued for the host.
#include "formats/clap/ClapInstance.h"
#include "formats/clap/ClapInstanceInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace dravolin::clap_client
{

bool Instance::getParameterValue (clap_id id, double* value) const
{
    // A wrong thread is only logged; the value is still given.
    isMainThreadCall ("params.get_value");
    const auto* record = parameters.byId (id);

    if (record == nullptr || value == nullptr)
        return false;

    *value = record->toHostValue (record->parameter->getValue());
    return true;
}

bool Instance::parameterValueToText (clap_id id, double value, char* display, std::uint32_t size) const
{
    isMainThreadCall ("params.value_to_text");
    const auto* record = parameters.byId (id);

    // Non-finite values and a zero-size buffer fail before any text is made.
    if (record == nullptr || display == nullptr || size == 0 || ! std::isfinite (value))
        return false;

    // One byte is kept for the terminator and the length is capped at CLAP_NAME_SIZE: a size of 1
    // allows no characters, a size of 1000 allows CLAP_NAME_SIZE.
    const auto maximumLength = static_cast<int> (std::min<std::uint32_t> (size - 1, CLAP_NAME_SIZE));
    // getText takes a normalised value, so the host's value is converted back before the text is
    // made.
    return copyToHostBuffer (record->parameter->getText (record->toNormalised (value), maximumLength), display, size);
}

bool Instance::parameterTextToValue (clap_id id, const char* display, double* value) const
{
    isMainThreadCall ("params.text_to_value");
    const auto* record = parameters.byId (id);

    if (record == nullptr || display == nullptr || value == nullptr)
        return false;

    const auto text = juce::String::fromUTF8 (display).trim();

    // Text this check refuses fails the call and leaves *value untouched.
    if (! isAcceptableParameterText (*record, text))
        return false;

    *value = record->toHostValue (record->parameter->getValueForText (text));
    return true;
}

void Instance::flushParameters (const clap_input_events_t* in, const clap_output_events_t* out) noexcept
{
    // While active, flush belongs to the audio thread and is recorded as such; while inactive it
    // must come from the main thread, or it does nothing.
    if (active)
        noteAudioThreadCall (callFlush);
    else if (! isMainThreadCall ("params.flush (while inactive)"))
        return;

    // Marks this thread as inside a host audio call, so any change the processor reports during
    // the flush becomes a pending flag instead of taking producerLock.
    const juce::ScopedValueSetter<bool> inside (insideHostAudioCall, true);
    sendOutgoingEvents (out);
    applyIncomingEvents (in);
}

//==============================================================================
void Instance::applyIncomingEvents (const clap_input_events_t* in) noexcept
{
    if (in == nullptr || in->size == nullptr || in->get == nullptr)
        return;

    const auto count = in->size (in);

    // All at the start of the block, in order, as JUCE's own clients do: the processor has no
    // sample-accurate parameter path.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto* header = in->get (in, i);

        // Events outside the core space are skipped, and so are core events other than parameter
        // values, such as notes and gestures.
        if (header == nullptr || header->space_id != CLAP_CORE_EVENT_SPACE_ID)
            continue;

        // The size is checked before the cast, so a shorter event is never read past its end.
        if (header->type == CLAP_EVENT_PARAM_VALUE && header->size >= sizeof (clap_event_param_value_t))
            applyParameterValue (*reinterpret_cast<const clap_event_param_value_t*> (header));
    }
}

void Instance::applyParameterValue (const clap_event_param_value_t& event) noexcept
{
    const auto* record = parameters.resolve (event.param_id, event.cookie);

    // A NaN or infinite value from the host is dropped and the parameter keeps its value.
    if (record == nullptr || ! std::isfinite (event.value))
        return;

    const auto normalised = record->toNormalised (event.value);
    // The flag covers only setValue and the listener call below, so only the callbacks this change
    // triggers are kept from going back to the host.
    const juce::ScopedValueSetter<bool> fromHost (applyingHostChange, true);
    record->parameter->setValue (normalised);
    // JUCE's setValue doesn't notify listeners, so they are told here, the processor's listener
    // included.
    record->parameter->sendValueChangedMessageToListeners (normalised);
}

void Instance::sendOutgoingEvents (const clap_output_events_t* out) noexcept
{
    // Cleared first, so a change queued while this runs can ask the host for another flush.
    flushRequested = false;

    if (out == nullptr || out->try_push == nullptr)
        return;

    // Returns try_push's result: false when the host's output list takes no more.
    const auto pushValue = [out] (const ParameterRecord& record, double value)
    {
        clap_event_param_value_t event {};
        event.header.size = sizeof (event);
        event.header.time = 0;
        event.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
        event.header.type = CLAP_EVENT_PARAM_VALUE;
        event.header.flags = 0;
        event.param_id = record.id;
        // The host may hand the cookie back on its events, and resolve takes it with the id.
        event.cookie = const_cast<ParameterRecord*> (&record);
        event.note_id = -1;
        event.port_index = -1;
        event.channel = -1;
        event.key = -1;
        event.value = value;
        return out->try_push (out, &event.header);
    };

    outgoing.drain ([&] (const OutgoingEvent& queued)
    {
        const auto* record = parameters.byIndex (queued.parameterIndex);

        // A queued event whose index has no record is dropped.
        if (record == nullptr)
            return true;

        if (queued.kind == OutgoingEvent::Kind::value)
            return pushValue (*record, queued.value);

        clap_event_param_gesture_t gesture {};
        gesture.header.size = sizeof (gesture);
        gesture.header.time = 0;
        gesture.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
        gesture.header.type = queued.kind == OutgoingEvent::Kind::gestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                                                                : CLAP_EVENT_PARAM_GESTURE_END;
        gesture.header.flags = 0;
        gesture.param_id = record->id;
        return out->try_push (out, &gesture.header);
    });

    // Values that didn't fit the queue, or were changed on the audio thread: their latest value.
    if (anyValuePending.exchange (false))
    {
        for (std::uint32_t i = 0; i < parameters.size(); ++i)
        {
            // The parameter's current value is sent, not the one that set the flag, so several
            // changes since the last call go out as one event with the latest value.
            if (! valuePending[i].exchange (false))
                continue;

            const auto* record = parameters.byIndex (i);

            // When the host's list is full the flag is set again, and the next process or flush
            // retries.
            if (! pushValue (*record, record->toHostValue (record->parameter->getValue())))
                markValuePending (i);
        }
    }
}

void Instance::markValuePending (std::uint32_t index) noexcept
{
    // An index outside the table is ignored.
    if (index < parameters.size())
    {
        valuePending[index] = true;
        anyValuePending = true;
    }
}

void Instance::queueForHost (const OutgoingEvent& event)
{
    // Inside the host's process or flush only values survive, as pending flags; gestures made
    // there are not sent.
    if (insideHostAudioCall)
    {
        // On the audio thread (the processor changed a value inside processBlock): no lock, no
        // request; the value goes out with the next process or flush.
        if (event.kind == OutgoingEvent::Kind::value)
            markValuePending (event.parameterIndex);

        return;
    }

    bool queued = false;

    {
        const std::lock_guard<std::mutex> lock (producerLock);
        // push fails when the queue is full (4096 events).
        queued = outgoing.push (event);
    }

    // A value that didn't fit still reaches the host as a pending flag; a gesture that didn't fit
    // is lost.
    if (! queued && event.kind == OutgoingEvent::Kind::value)
        markValuePending (event.parameterIndex);

    requestFlushIfIdle();
}

void Instance::requestFlushIfIdle()
{
    // While the host is processing, the next process() carries the events anyway.
    if (processing || hostParams == nullptr || hostParams->request_flush == nullptr)
        return;

    // exchange makes this at most one request until sendOutgoingEvents clears the flag.
    if (! flushRequested.exchange (true))
        hostParams->request_flush (host);
}

void Instance::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    // Changes this thread is applying for the host are not echoed back.
    if (applyingHostChange)
        return;

    // The value is converted to the host's range now, while it is being queued.
    if (const auto* record = parameters.byIndex (static_cast<std::uint32_t> (parameterIndex)))
        queueForHost ({ OutgoingEvent::Kind::value, record->index, record->toHostValue (newValue) });
}

void Instance::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    if (! applyingHostChange && parameters.byIndex (static_cast<std::uint32_t> (parameterIndex)) != nullptr)
        queueForHost ({ OutgoingEvent::Kind::gestureBegin, static_cast<std::uint32_t> (parameterIndex), 0.0 });
}

void Instance::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    if (! applyingHostChange && parameters.byIndex (static_cast<std::uint32_t> (parameterIndex)) != nullptr)
        queueForHost ({ OutgoingEvent::Kind::gestureEnd, static_cast<std::uint32_t> (parameterIndex), 0.0 });
}

void Instance::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // Texts or values changed behind the parameters' backs: the host reads them again from the
    // main thread.
    if (details.parameterInfoChanged || details.programChanged)
        requestRescan();
}

void Instance::requestRescan()
{
    // exchange makes this at most one callback request while a rescan is pending; a host without
    // request_callback gets none.
    if (! rescanPending.exchange (true) && host->request_callback != nullptr)
        host->request_callback (host);
}

//==============================================================================
const clap_plugin_params_t Instance::paramsExtension {
    [] (const clap_plugin_t* p) -> std::uint32_t
    {
        // A wrong thread is only logged; the count is still given.
        return callInstance (p, 0u, [] (Instance& i) { i.isMainThreadCall ("params.count"); return i.parameters.size(); });
    },
    [] (const clap_plugin_t* p, std::uint32_t index, clap_param_info_t* info)
    {
        return callInstance (p, false, [&] (Instance& i)
        {
            i.isMainThreadCall ("params.get_info");
            return info != nullptr && i.parameters.fillInfo (index, *info);
        });
    },
    [] (const clap_plugin_t* p, clap_id id, double* value)
    {
        return callInstance (p, false, [&] (Instance& i) { return i.getParameterValue (id, value); });
    },
    [] (const clap_plugin_t* p, clap_id id, double value, char* display, std::uint32_t size)
    {
        return callInstance (p, false, [&] (Instance& i) { return i.parameterValueToText (id, value, display, size); });
    },
    [] (const clap_plugin_t* p, clap_id id, const char* display, double* value)
    {
        return callInstance (p, false, [&] (Instance& i) { return i.parameterTextToValue (id, display, value); });
    },
    [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out)
    {
        // No callInstance here, since flushParameters is noexcept and returns nothing; an unknown
        // plugin pointer is ignored.
        if (auto* instance = Instance::fromPlugin (p))
            instance->flushParameters (in, out);
    }
};

} // namespace dravolin::clap_client
