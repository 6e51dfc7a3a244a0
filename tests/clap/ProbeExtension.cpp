// Linked only into the test build of the plug-in (see CMakeLists.txt): the probe extension.
#include "ProbeExtension.h"

#include "formats/clap/ClapInstance.h"

#include <cstring>

namespace
{
    using dravolin::clap_client::Instance;

    // Returns the processor's parameter at index, or null when index is at or past the count; the
    // comparison is unsigned, so the cast to int only ever sees a valid index.
    juce::AudioProcessorParameter* findParameter (Instance& instance, std::uint32_t index)
    {
        const auto& parameters = instance.getProcessor().getParameters();
        return index < static_cast<std::uint32_t> (parameters.size()) ? parameters[static_cast<int> (index)] : nullptr;
    }

    // The three lambdas fill edit_parameter, set_parameter_notifying and get_normalised in that
    // order. Each one reports false, or -1, when the plugin yields no instance or the index yields
    // no parameter.
    const dravolin_clap_probe probe {
        [] (const clap_plugin_t* plugin, std::uint32_t index, float normalised)
        {
            auto* instance = Instance::fromPlugin (plugin);

            if (instance == nullptr)
                return false;

            auto* parameter = findParameter (*instance, index);

            if (parameter == nullptr)
                return false;

            // The begin, set and end steps run inside withMessageManager as one sequence.
            instance->withMessageManager ([&]
            {
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (normalised);
                parameter->endChangeGesture();
            });
            return true;
        },
        [] (const clap_plugin_t* plugin, std::uint32_t index, float normalised)
        {
            auto* instance = Instance::fromPlugin (plugin);
            auto* parameter = instance != nullptr ? findParameter (*instance, index) : nullptr;

            if (parameter == nullptr)
                return false;

            // No gesture and no change of thread: the value is set on whichever thread calls.
            parameter->setValueNotifyingHost (normalised);
            return true;
        },
        [] (const clap_plugin_t* plugin, std::uint32_t index)
        {
            auto* instance = Instance::fromPlugin (plugin);
            auto* parameter = instance != nullptr ? findParameter (*instance, index) : nullptr;
            return parameter != nullptr ? parameter->getValue() : -1.0f;
        }
    };

    const void* lookup (const char* id)
    {
        // Answers only this exact id; null and any other id get null.
        return id != nullptr && std::strcmp (id, dravolinProbeExtensionId) == 0 ? &probe : nullptr;
    }

    struct Registration
    {
        // Runs when this file's statics are initialised, installing the lookup before any host
        // call.
        Registration() { dravolin::clap_client::extraExtensionLookup = &lookup; }
    };

    const Registration registration;
} // namespace
