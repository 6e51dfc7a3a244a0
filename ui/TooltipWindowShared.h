#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace dravolin
{

/** The one tooltip window of all open editors, held through juce::SharedResourcePointer: a
    framework tooltip window with a longer delay and the brown and cream colours of our menus. */
class TooltipWindowShared : public juce::TooltipWindow
{
public:
    TooltipWindowShared();
    ~TooltipWindowShared() override;

    static constexpr int delayMilliseconds = 800;
    static constexpr juce::uint32 backgroundColour = 0xff3d332b;
    static constexpr juce::uint32 textColour = 0xffeadac4;
    static constexpr juce::uint32 outlineColour = 0xff634b33;

private:
    // The framework draws a tip with its look-and-feel's colours, not the window's, and a window
    // without a parent would get the default look-and-feel. This one carries our three colours so
    // that the tips really show them; shape, font and layout stay the framework's.
    juce::LookAndFeel_V4 tipLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipWindowShared)
};

} // namespace dravolin
