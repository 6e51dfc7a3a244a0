// The VST3 deliverable's way of having its host re-read every value after a program change the
// host asked for. Installed when the plug-in's library loads, so the engine needs nothing of VST3.
#include "engine/HostNotifications.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace dravolin
{
namespace
{

void rereadThroughEditController (juce::AudioProcessorListener& listener)
{
    // The framework's edit controller refreshes every value it shows from the processor when it is
    // handed the component's state, then asks the host to read them all again; it reads nothing
    // from the stream. Called on the message thread, after the host's own call has returned.
    if (auto* controller = dynamic_cast<Steinberg::Vst::IEditController*> (&listener))
        controller->setComponentState (nullptr);
}

struct Installer
{
    Installer() { HostNotifications::installValueReread (rereadThroughEditController); }
};

const Installer installer;

} // namespace
} // namespace dravolin
