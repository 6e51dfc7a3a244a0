#pragma once

// Shared by the files that define Instance: the guards around the C functions hosts call, and
// the per-thread flags that tell the parameter code where a change comes from.

#include "formats/clap/ClapInstance.h"
#include "formats/clap/ClapLog.h"

namespace dravolin::clap_client
{

// Set while this thread hands a host change to the processor, so the listener callbacks that
// change triggers aren't sent back to the host as if the plug-in had made it. Per thread,
// because the editor may change another parameter on the message thread at the same moment,
// and that change must still reach the host. Initial-exec, so the audio thread's first use
// can't make the loader allocate.
[[gnu::tls_model ("initial-exec")]] inline thread_local bool applyingHostChange = false;

// Set while this thread is inside the host's process() or flush(): what runs there must not
// lock, allocate or call back into the host's main-thread API.
[[gnu::tls_model ("initial-exec")]] inline thread_local bool insideHostAudioCall = false;

/** Calls into an instance from a C entry point. A stray exception must not unwind into the
    host, so it becomes the function's failure result. */
template <typename Result, typename Function>
Result callInstance (const clap_plugin_t* plugin, Result failure, Function&& fn) noexcept
{
    auto* instance = Instance::fromPlugin (plugin);

    if (instance == nullptr)
        return failure;

    try
    {
        return fn (*instance);
    }
    catch (...)
    {
        logLine ("an exception stopped a host call; reporting failure");
        return failure;
    }
}

template <typename Function>
void callInstanceVoid (const clap_plugin_t* plugin, Function&& fn) noexcept
{
    callInstance (plugin, false, [&] (Instance& instance)
    {
        fn (instance);
        return true;
    });
}

} // namespace dravolin::clap_client
