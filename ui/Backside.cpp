#include "ui/Backside.h"

#include "Pictures.h"
#include "ui/DuduzidAredirorad.h"

namespace dravolin
{

Backside::Backside (Editor& owner)
    : PluginView (owner)
{
}

Backside::~Backside() = default;

void Backside::resized()
{
    // The jar of the back picture sits here; the visualiser reaches above the view's top edge.
    if (visualiser != nullptr)
        visualiser->setBounds (30, -12, 530, 324);
}

juce::Image Backside::getBackgroundImage()
{
    return juce::ImageCache::getFromMemory (Pictures::blender_back_png, Pictures::blender_back_pngSize);
}

} // namespace dravolin
