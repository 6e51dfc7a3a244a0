#pragma once

// An extension only the test build of the plug-in has. It lets the test host act inside the
// plug-in as its editor would, without driving a particular editor's controls through X11.

#include <clap/plugin.h>

#include <cstdint>

static constexpr const char dravolinProbeExtensionId[] = "com.quorvane.dravolin.test-probe";

struct dravolin_clap_probe
{
    // On JUCE's message thread, what an editor control does: begin a gesture, set the normalised
    // value notifying the host, end the gesture. [main-thread]
    bool (*edit_parameter) (const clap_plugin_t* plugin, std::uint32_t index, float normalised);

    // setValueNotifyingHost on the calling thread, without a gesture (the processor changing a
    // value itself). [any thread]
    bool (*set_parameter_notifying) (const clap_plugin_t* plugin, std::uint32_t index, float normalised);

    // The parameter's normalised value as the processor holds it, or -1. [any thread]
    float (*get_normalised) (const clap_plugin_t* plugin, std::uint32_t index);
};
