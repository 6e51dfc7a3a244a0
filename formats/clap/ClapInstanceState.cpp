// Instance: the host's state extension, the processor's own bytes in and out.
#include "formats/clap/ClapInstance.h"
#include "formats/clap/ClapInstanceInternal.h"
#include "formats/clap/ClapLog.h"

#include "engine/Processor.h"
#include "engine/StateDocument.h"

#include <algorithm>
#include <cstdint>

namespace dravolin::clap_client
{

bool Instance::saveState (const clap_ostream_t* stream)
{
    if (! isMainThreadCall ("state.save") || stream == nullptr || stream->write == nullptr)
        return false;

    juce::MemoryBlock data;
    withMessageManager ([&] { processor->getStateInformation (data); });

    // The processor's bytes, unchanged; an empty state is a valid state.
    const auto* bytes = static_cast<const char*> (data.getData());
    const auto total = static_cast<std::uint64_t> (data.getSize());
    std::uint64_t written = 0;

    while (written < total)
    {
        const auto result = stream->write (stream, bytes + written, total - written);

        // -1 is the host's error; 0 would never finish.
        if (result <= 0)
            return false;

        written += std::min (static_cast<std::uint64_t> (result), total - written);
    }

    return true;
}

bool Instance::loadState (const clap_istream_t* stream)
{
    if (! isMainThreadCall ("state.load") || stream == nullptr || stream->read == nullptr)
        return false;

    juce::MemoryBlock data;
    char chunk[4096];

    for (;;)
    {
        const auto result = stream->read (stream, chunk, sizeof (chunk));

        if (result == 0)
            break;

        if (result < 0 || result > static_cast<std::int64_t> (sizeof (chunk)))
            return false;

        data.append (chunk, static_cast<size_t> (result));

        // More than a state of ours can hold: no need to read the rest to refuse it.
        if (data.getSize() > maxStateBytes)
            return false;
    }

    auto* ours = dynamic_cast<Processor*> (processor.get());
    bool restored = false;

    withMessageManager ([&]
    {
        // The values the state brings are the host's to read (rescan below), not changes of ours.
        const juce::ScopedValueSetter<bool> fromHost (applyingHostChange, true);
        restored = ours != nullptr && ours->restoreHostState (data.getData(), data.getSize());
    });

    if (! restored)
    {
        logLine ("refusing a state of %zu bytes: it is not a whole state of ours", data.getSize());
        return false;
    }

    requestRescan();
    return true;
}

//==============================================================================
const clap_plugin_state_t Instance::stateExtension {
    [] (const clap_plugin_t* p, const clap_ostream_t* stream)
    {
        return callInstance (p, false, [&] (Instance& i) { return i.saveState (stream); });
    },
    [] (const clap_plugin_t* p, const clap_istream_t* stream)
    {
        return callInstance (p, false, [&] (Instance& i) { return i.loadState (stream); });
    }
};

} // namespace dravolin::clap_client
