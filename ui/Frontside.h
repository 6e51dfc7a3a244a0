#pragma once

#include "ui/PluginView.h"

namespace dravolin
{

/** The editor's front view: the blender seen from the front, with the visualiser in its jar. */
class Frontside : public PluginView
{
public:
    explicit Frontside (Editor& owner);
    ~Frontside() override;

    void resized() override;
    juce::Image getBackgroundImage() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Frontside)
};

} // namespace dravolin
