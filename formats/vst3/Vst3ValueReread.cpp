// The VST3 deliverable's way of having its host re-read every value after a program change the
// host asked for. Installed when the plug-in's library loads, so the engine needs nothing of VST3.
#include "engine/HostNotifications.h"

// The SDK's headers as the framework's VST3 client includes them.
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

namespace dravolin
{
namespace
{

namespace Vst = Steinberg::Vst;

juce::String titleOf (const Vst::ParameterInfo& info)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title)));
}

/** What the framework's edit controller does with every value when handed the component's state,
    without its call back into the host: each parameter it shows takes the processor's value. Its
    parameters are found by name; the bypass and the program have none of ours. */
void refreshEditController (juce::AudioProcessor& processor, juce::AudioProcessorListener& listener)
{
    auto* controller = dynamic_cast<Vst::EditController*> (&listener);
    if (controller == nullptr)
        return;

    const auto& parameters = processor.getParameters();

    for (Steinberg::int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        if (controller->getParameterInfo (i, info) != Steinberg::kResultOk)
            continue;

        const auto title = titleOf (info);
        for (auto* parameter : parameters)
        {
            if (parameter->getName (128) == title)
            {
                controller->setParamNormalized (info.id, static_cast<Vst::ParamValue> (parameter->getValue()));
                break;
            }
        }
    }
}

void askHostToReread (juce::AudioProcessorListener& listener)
{
    if (auto* controller = dynamic_cast<Vst::EditController*> (&listener))
        if (auto* handler = controller->getComponentHandler())
            handler->restartComponent (Vst::kParamValuesChanged);
}

constexpr HostNotifications::ValueReread throughEditController { refreshEditController, askHostToReread };

struct Installer
{
    Installer() { HostNotifications::installValueReread (&throughEditController); }
};

const Installer installer;

} // namespace
} // namespace dravolin
