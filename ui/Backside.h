#pragma once

#include "ui/PluginView.h"

namespace dravolin
{

/** The editor's back view: the blender seen from the back, with the visualiser in its jar. */
class Backside : public PluginView
{
public:
    explicit Backside (Editor& owner);
    ~Backside() override;

    void resized() override;
    juce::Image getBackgroundImage() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Backside)
};

} // namespace dravolin
