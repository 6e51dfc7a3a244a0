// The library's entry point: clap_entry, its plug-in factory and the one descriptor.
#include "formats/clap/ClapHeaders.h"
#include "formats/clap/ClapInstance.h"

#include <atomic>
#include <cstring>

#ifndef DRAVOLIN_CLAP_ID
 #error "DRAVOLIN_CLAP_ID must come from the build (the plug-in's bundle id)"
#endif

namespace dravolin::clap_client
{

namespace
{
    const char* features[] = { CLAP_PLUGIN_FEATURE_EQUALIZER, nullptr };

    const clap_plugin_descriptor_t descriptor {
        CLAP_VERSION,
        DRAVOLIN_CLAP_ID,              // never changes: hosts store projects by it
        JucePlugin_Name,
        JucePlugin_Manufacturer,
        JucePlugin_ManufacturerWebsite,
        "",                            // manual_url: blank rather than null, which some hosts don't expect
        "",                            // support_url
        JucePlugin_VersionString,
        JucePlugin_Desc,
        features
    };

    // init/deinit pairs may nest (a host scanning while another part of it has us loaded).
    // Nothing of JUCE starts here: scanning must stay cheap, JUCE comes up with the first instance.
    std::atomic<int> entryInitCount { 0 };

    bool entryInit (const char*)
    {
        ++entryInitCount;
        return true;
    }

    void entryDeinit()
    {
        int count = entryInitCount.load();

        while (count > 0 && ! entryInitCount.compare_exchange_weak (count, count - 1))
        {
        }
    }

    std::uint32_t factoryPluginCount (const clap_plugin_factory_t*)
    {
        return 1;
    }

    const clap_plugin_descriptor_t* factoryDescriptor (const clap_plugin_factory_t*, std::uint32_t index)
    {
        return index == 0 ? &descriptor : nullptr;
    }

    const clap_plugin_t* factoryCreate (const clap_plugin_factory_t*, const clap_host_t* host, const char* pluginId)
    {
        if (pluginId == nullptr || std::strcmp (pluginId, descriptor.id) != 0)
            return nullptr;

        return Instance::create (host);
    }

    const clap_plugin_factory_t factory { factoryPluginCount, factoryDescriptor, factoryCreate };

    const void* entryGetFactory (const char* factoryId)
    {
        if (factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
            return &factory;

        return nullptr;
    }
} // namespace

const clap_plugin_descriptor_t& pluginDescriptor() noexcept
{
    return descriptor;
}

} // namespace dravolin::clap_client

extern "C" const clap_plugin_entry_t clap_entry {
    CLAP_VERSION,
    dravolin::clap_client::entryInit,
    dravolin::clap_client::entryDeinit,
    dravolin::clap_client::entryGetFactory
};
