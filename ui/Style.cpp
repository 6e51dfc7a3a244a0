/*
 * A look-and-feel on the framework's dark V4 scheme that restyles only its popup menus. The
 * constructor fixes five menu colours, and the drawing methods read them back through findColour
 * at paint time, so a later setColour on the shared instance changes the next menu.
 * drawPopupMenuItemWithOptions turns each menu item into the arguments of drawPopupMenuItem, which
 * paints the highlight band, the marks, the text and the shortcut. The menu's layout follows from
 * a fixed font, a fixed item height and a 3-pixel border.
 */
#include "ui/Style.h"

namespace dravolin
{

namespace
{
constexpr juce::uint32 menuBackground = 0xff2a1f16;
constexpr juce::uint32 menuText = 0xffeadac4;
constexpr juce::uint32 menuHighlight = 0xff8b5d33;
constexpr juce::uint32 menuHighlightedText = 0xfff8efe4;
constexpr juce::uint32 menuHeaderText = 0xffb08d5b;

// Header text uses this height in bold and shortcuts three quarters of it (15 × 0.75 = 11.25).
constexpr float menuFontHeight = 15.0f;

// Sub-menu arrows and ticks are stroked with sharp corners and square-cut ends.
juce::PathStrokeType markStroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}
} // namespace

Style::Style()
{
    // The scheme goes first: applying a scheme rewrites the whole colour table, menu entries included.
    setColourScheme (juce::LookAndFeel_V4::getDarkColourScheme());

    // Only the popup menu entries are overridden; every other colour stays the dark scheme's.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (menuBackground));
    setColour (juce::PopupMenu::textColourId, juce::Colour (menuText));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (menuHighlight));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (menuHighlightedText));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (menuHeaderText));
}

void Style::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto bg = findColour (juce::PopupMenu::backgroundColourId);

    // Both points share x = 0, so the shading is vertical: for a 200-pixel menu the plain colour
    // sits at y = 60 and the 0.1-darker stop at y = 120.
    juce::ColourGradient shade (bg.brighter (0.05f), 0.0f, 0.0f,
                                bg.darker (0.2f), 0.0f, static_cast<float> (height), false);
    shade.addColour (0.3, bg);
    shade.addColour (0.6, bg.darker (0.1f));
    g.setGradientFill (shade);
    g.fillRect (0, 0, width, height);

    // A one-pixel line along the top edge and one along the bottom edge, then a translucent
    // outline drawn last, over both.
    g.setColour (juce::Colour (0x4c3e2d1e));
    g.fillRect (0, 0, width, 1);

    g.setColour (juce::Colour (0x66000000));
    g.fillRect (0, height - 1, width, 1);

    g.setColour (juce::Colour (0x80634b33));
    g.drawRect (0, 0, width, height, 1);
}

void Style::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                               bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                               bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                               const juce::Drawable* /*icon: our menus carry none*/, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        // An engraved double line across the middle of the separator's area.
        auto r = area;
        r.removeFromLeft (5);
        r.removeFromRight (5);
        // For a 9-pixel separator, 3 rows are removed and the two lines fall on rows 3 and 4; jmax
        // keeps a 1-pixel area from removing a negative amount.
        r.removeFromTop (juce::jmax (0, r.getHeight() / 2 - 1));

        const auto c1 = findColour (juce::PopupMenu::backgroundColourId).brighter (0.1f);
        g.setColour (c1);
        g.fillRect (r.removeFromTop (1));
        g.setColour (c1.darker (0.4f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A colour set on the item itself wins over both the plain and the highlighted text colour, so
    // such an item keeps its colour under the band.
    const auto tc = textColour != nullptr
                        ? *textColour
                        : findColour (isHighlighted ? juce::PopupMenu::highlightedTextColourId
                                                    : juce::PopupMenu::textColourId);

    // A disabled item shows no band, so it never looks pickable.
    if (isHighlighted && isActive)
    {
        const auto hl = findColour (juce::PopupMenu::highlightedBackgroundColourId);
        g.setGradientFill (juce::ColourGradient (hl.brighter (0.1f), 0.0f, static_cast<float> (area.getY()),
                                                 hl.darker (0.1f), 0.0f, static_cast<float> (area.getBottom()),
                                                 false));
        // The band leaves one pixel free at each side, and a lighter one-pixel line runs just
        // inside its top edge.
        g.fillRect (area.reduced (1, 0));

        g.setColour (hl.brighter (0.2f));
        g.fillRect (area.getX() + 1, area.getY() + 1, area.getWidth() - 2, 1);
    }

    // The text area leaves 20 pixels on the left for the tick and 24 on the right for the arrow: a
    // 200×24 item gives a 156×18 text box.
    auto r = area;
    r.removeFromLeft (20);
    r.removeFromRight (24);
    r.removeFromTop (3);
    r.removeFromBottom (3);
    // Marks on a disabled item are half opaque, while its text has its alpha multiplied by 0.6.
    const float markAlpha = isActive ? 1.0f : 0.5f;

    if (hasSubMenu)
    {
        const auto right = static_cast<float> (area.getRight());
        // The middle is an integer half, so an item 25 pixels high gives 12.
        const auto mid = static_cast<float> (area.getY() + area.getHeight() / 2);

        juce::Path arrow;
        // A chevron 7 pixels wide and 6 high, its point 7 pixels in from the item's right edge.
        arrow.startNewSubPath (right - 14.0f, mid - 3.0f);
        arrow.lineTo (right - 7.0f, mid);
        arrow.lineTo (right - 14.0f, mid + 3.0f);

        g.setColour (tc.withAlpha (markAlpha));
        g.strokePath (arrow, markStroke (1.0f));

        // The text may run on past the arrow rather than be cut short by it.
        r.setWidth (juce::jmax (0, area.getWidth() - 16));
    }

    if (isTicked)
    {
        // Each menu item paints in its own component, so the tick sits at fixed coordinates.
        juce::Path tick;
        // The tick spans x 3 to 13, inside the 20-pixel left margin kept free for it.
        tick.startNewSubPath (3.0f, 9.0f);
        tick.lineTo (7.0f, 13.0f);
        tick.lineTo (13.0f, 4.0f);

        g.setColour (tc.withAlpha (markAlpha));
        g.strokePath (tick, markStroke (2.0f));

        // The text box keeps its width and moves 18 pixels right to clear the tick.
        r.translate (18, 0);
    }

    g.setColour (tc.withMultipliedAlpha (isActive ? 1.0f : 0.6f));
    const auto font = getPopupMenuFont();
    g.setFont (font);
    g.drawText (text, r, juce::Justification::centredLeft, true);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut is right-aligned in the right half of the whole item area, not in the
        // trimmed text box.
        g.setFont (font.withHeight (font.getHeight() * 0.75f));
        const int half = area.getWidth() / 2;
        g.drawText (shortcutKeyText, area.getX() + half, area.getY(), area.getWidth() - half, area.getHeight(),
                    juce::Justification::centredRight, true);
    }
}

void Style::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                          bool isHighlighted, const juce::PopupMenu::Item& item,
                                          const juce::PopupMenu::Options&)
{
    // Unlike the framework's default, an empty sub-menu still shows its arrow.
    const auto* colour = item.colour != juce::Colour() ? &item.colour : nullptr;

    // No icon is passed on, so item images are never drawn; a default-constructed item colour
    // counts as none, leaving the menu's text colours to apply.
    drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, isHighlighted, item.isTicked,
                       item.subMenu != nullptr, item.text, item.shortcutKeyDescription, nullptr, colour);
}

void Style::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                        const juce::String& sectionName)
{
    const auto header = findColour (juce::PopupMenu::headerTextColourId);

    g.setColour (header);
    g.setFont (getPopupMenuFont().withTypefaceStyle ("Bold"));
    // Header text is inset 12 pixels; its underline is inset 8 pixels at each side and sits 2
    // pixels above the bottom.
    g.drawText (sectionName, area.withTrimmedLeft (12), juce::Justification::centredLeft, true);

    g.setColour (header.withAlpha (0.3f));
    g.fillRect (area.getX() + 8, area.getBottom() - 2, area.getWidth() - 16, 1);
}

juce::Font Style::getPopupMenuFont()
{
    return juce::Font (menuFontHeight);
}

void Style::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    // For a 20-pixel height, the up arrow has its apex at y 6 and base at y 12, and the down arrow
    // its apex at y 14 and base at y 8.
    const float apexY = isScrollUpArrow ? 0.3f * h : 0.7f * h;
    const float baseY = isScrollUpArrow ? 0.6f * h : 0.4f * h;

    juce::Path triangle;
    triangle.addTriangle (0.5f * w, apexY, 0.3f * w, baseY, 0.7f * w, baseY);

    const auto tc = findColour (juce::PopupMenu::textColourId);
    // The fill runs from the top of the arrow's area to its bottom, not just over the triangle.
    g.setGradientFill (juce::ColourGradient (tc.brighter (0.2f), 0.0f, 0.0f, tc.darker (0.1f), 0.0f, h, false));
    g.fillPath (triangle);

    g.setColour (tc.brighter (0.4f).withAlpha (0.4f));
    g.strokePath (triangle, juce::PathStrokeType (1.0f));
}

void Style::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                       int& idealWidth, int& idealHeight)
{
    // The base class still works out the width from the text; only the height of non-separator
    // items is replaced.
    juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight,
                                                     idealWidth, idealHeight);

    // Tall items: the menu reads as a row of wooden slats, whatever height the menu asks for.
    if (! isSeparator)
        idealHeight = menuItemHeight;
}

int Style::getPopupMenuBorderSize()
{
    // Pixels left free around the items, inside which the background's outline is drawn.
    return 3;
}

} // namespace dravolin
