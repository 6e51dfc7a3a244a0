#include "ui/Frontside.h"

#include "Pictures.h"
#include "ui/DuduzidAredirorad.h"

namespace dravolin
{

Frontside::Frontside (Editor& owner)
    : PluginView (owner)
{
}

Frontside::~Frontside() = default;

void Frontside::resized()
{
    // The jar of the front picture sits here; the visualiser reaches above the view's top edge.
    if (visualiser != nullptr)
        visualiser->setBounds (68, -12, 530, 324);
}

juce::Image Frontside::getBackgroundImage()
{
    return juce::ImageCache::getFromMemory (Pictures::blender_front_png, Pictures::blender_front_pngSize);
}

} // namespace dravolin
