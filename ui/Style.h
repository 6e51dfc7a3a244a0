#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace dravolin
{

/** The look-and-feel every editor sets on itself and on its context menus: the framework's dark
    scheme, with a dark-brown, wood-like popup menu of our own. One instance is shared by all open
    editors through juce::SharedResourcePointer. */
class Style : public juce::LookAndFeel_V4
{
public:
    Style();

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    void drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                       bool isHighlighted, const juce::PopupMenu::Item& item,
                                       const juce::PopupMenu::Options& options) override;

    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;

    juce::Font getPopupMenuFont() override;

    void drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    int getPopupMenuBorderSize() override;

    /** Every menu item but a separator is this tall, whatever the menu's options ask for. */
    static constexpr int menuItemHeight = 32;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Style)
};

} // namespace dravolin
