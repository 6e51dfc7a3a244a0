/*
 * Checks the shared Style's popup-menu colours, sizes and drawing by rendering single items,
 * backgrounds, arrows and headers into transparent images and probing their pixels, then checks
 * the shared tooltip window the same way. drawItem renders one item through drawPopupMenuItem, and
 * hasPixelNear and anyInkIn scan a rectangle for a nearly matching opaque colour or for any drawn
 * pixel. The last test opens editors through Instance and counts holders through one extra
 * SharedResourcePointer, to show that the Style and the tooltip window are shared by every open
 * editor and are freed with the last one.
 */
#include "UiTestSupport.h"

#include "ui/Style.h"
#include "ui/TooltipWindowShared.h"

using namespace dravolin;
using dravolin::test::pumpMessages;
using dravolin::test::pumpUntil;

namespace
{
// The five menu colours the Style sets on its own; the drawing tests below derive their expected
// pixels from these, so a palette change must be made here as well.
constexpr juce::uint32 menuBackground = 0xff2a1f16;
constexpr juce::uint32 menuText = 0xffeadac4;
constexpr juce::uint32 menuHighlight = 0xff8b5d33;
constexpr juce::uint32 menuHighlightedText = 0xfff8efe4;
constexpr juce::uint32 menuHeader = 0xffb08d5b;

// Renders one item into a cleared w by h image with no icon, so any pixel with alpha above zero
// was drawn by the Style; unless told otherwise the item is unticked, has no sub-menu or shortcut,
// and reads "Item", and tests pass empty text to see the other parts alone.
juce::Image drawItem (Style& style, int w, int h, bool separator, bool active, bool highlighted,
                      bool ticked = false, bool subMenu = false, const juce::String& text = "Item",
                      const juce::String& shortcut = {}, const juce::Colour* colour = nullptr)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    style.drawPopupMenuItem (g, { 0, 0, w, h }, separator, active, highlighted, ticked, subMenu, text, shortcut,
                             nullptr, colour);
    return image;
}

// True at the first pixel whose red, green and blue are each within tolerance of the target and
// whose alpha is above 200, so faint antialiased edges don't count; the target's own alpha is
// ignored.
bool hasPixelNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour target, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - target.getRed()) <= tolerance
                && std::abs (p.getGreen() - target.getGreen()) <= tolerance
                && std::abs (p.getBlue() - target.getBlue()) <= tolerance
                && p.getAlpha() > 200)
                return true;
        }
    return false;
}

// The images start fully transparent, so any alpha above zero means something was drawn there; an
// empty area gives false.
bool anyInkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return true;
    return false;
}

// Opens a processor and its editor as a format client does, and closes them in the client's order:
// the processor is told through editorBeingDeleted before the editor is freed.
struct Instance
{
    ~Instance() { close(); }

    // A second call only resets an already empty pointer, so the destructor can follow an explicit
    // close.
    void close()
    {
        if (editor != nullptr)
            processor->editorBeingDeleted (editor.get());
        editor.reset();
    }

    // Members are built in declaration order, so the processor exists before the editor is made
    // from it.
    std::unique_ptr<Processor> processor = std::make_unique<Processor>();
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor->createEditorIfNeeded() };
    // Throws std::logic_error after close, or if the editor made is not an Editor, so a test fails
    // rather than dereferencing null.
    Editor& get()
    {
        auto* e = dynamic_cast<Editor*> (editor.get());
        if (e == nullptr)
            throw std::logic_error ("no editor is open");
        return *e;
    }
};
} // namespace

// Only the five menu colours are the Style's own; the four colours checked below must still equal
// the stock dark scheme's, and the streamed id names the one that fails.
TEST (Style, KeepsTheDarkSchemeWithFiveMenuColoursOfItsOwn)
{
    Style style;
    EXPECT_EQ (style.findColour (juce::PopupMenu::backgroundColourId).getARGB(), menuBackground);
    EXPECT_EQ (style.findColour (juce::PopupMenu::textColourId).getARGB(), menuText);
    EXPECT_EQ (style.findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), menuHighlight);
    EXPECT_EQ (style.findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), menuHighlightedText);
    EXPECT_EQ (style.findColour (juce::PopupMenu::headerTextColourId).getARGB(), menuHeader);

    juce::LookAndFeel_V4 dark (juce::LookAndFeel_V4::getDarkColourScheme());
    for (int id : std::initializer_list<int> { juce::ResizableWindow::backgroundColourId, juce::TextButton::buttonColourId,
                    juce::Slider::thumbColourId, juce::Label::textColourId })
        EXPECT_EQ (style.findColour (id), dark.findColour (id)) << id;
}

TEST (Style, MenuGeometry)
{
    Style style;
    // Expected sizes: text items are 32 high, and as wide as the text plus 2 * roundToInt (15 *
    // 1.3) = 2 * 20 = 40 px of padding; separators are a fixed 50 by 10.
    EXPECT_EQ (style.getPopupMenuBorderSize(), 3);
    EXPECT_EQ (style.getPopupMenuFont().getHeight(), 15.0f);

    int w = 0, h = 0;
    style.getIdealPopupMenuItemSize ("About Dravolin", false, 0, w, h);
    EXPECT_EQ (h, 32);
    EXPECT_EQ (w, style.getPopupMenuFont().getStringWidth ("About Dravolin") + 2 * juce::roundToInt (15.0f * 1.3f));
    // The standard item height passed in (20 here, 25 below) does not change the 32 px height.
    style.getIdealPopupMenuItemSize ("Undo", false, 20, w, h);
    EXPECT_EQ (h, 32);
    style.getIdealPopupMenuItemSize ({}, true, 0, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 10);

    // The variants with options come to the same functions.
    juce::PopupMenu::Options options;
    style.getIdealPopupMenuItemSizeWithOptions ("Undo", false, 25, w, h, options);
    EXPECT_EQ (h, 32);
    EXPECT_EQ (style.getPopupMenuBorderSizeWithOptions (options), 3);
}

TEST (Style, SeparatorIsAnEngravedDoubleLine)
{
    Style style;
    // A 10 px separator at width 100 is a line one step lighter than the menu background on row 4
    // and a darker line on row 5, running from x 5 to x 94, with nothing drawn on the other rows
    // or in the 5 px at each end.
    const auto image = drawItem (style, 100, 10, true, true, false);
    const auto c1 = juce::Colour (menuBackground).brighter (0.1f);

    EXPECT_EQ (image.getPixelAt (50, 4), c1);
    EXPECT_EQ (image.getPixelAt (50, 5), c1.darker (0.4f));
    EXPECT_EQ (image.getPixelAt (5, 4), c1);
    EXPECT_EQ (image.getPixelAt (94, 4), c1);
    EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (95, 4).getAlpha(), 0);
    EXPECT_FALSE (anyInkIn (image, { 0, 0, 100, 4 }));
    EXPECT_FALSE (anyInkIn (image, { 0, 6, 100, 4 }));
}

TEST (Style, HighlightBandOnlyForActiveItems)
{
    Style style;
    const auto hl = juce::Colour (menuHighlight);

    // Empty text so only the band is drawn: one transparent column at each side, row 1 exactly
    // brighter (0.2), and rows 0 and 31 near brighter (0.1) and darker (0.1), so the band is
    // shaded from top to bottom.
    const auto active = drawItem (style, 200, 32, false, true, true, false, false, {});
    EXPECT_EQ (active.getPixelAt (0, 16).getAlpha(), 0);   // 1 px free at each side
    EXPECT_EQ (active.getPixelAt (199, 16).getAlpha(), 0);
    EXPECT_EQ (active.getPixelAt (100, 1), hl.brighter (0.2f));
    EXPECT_NEAR (active.getPixelAt (100, 0).getRed(), hl.brighter (0.1f).getRed(), 2);
    EXPECT_NEAR (active.getPixelAt (100, 31).getRed(), hl.darker (0.1f).getRed(), 4);

    // A disabled item draws no band at all, even when highlighted.
    const auto disabled = drawItem (style, 200, 32, false, false, true, false, false, {});
    EXPECT_FALSE (anyInkIn (disabled, { 0, 0, 200, 32 }));
}

TEST (Style, ItemTextColoursFollowStateAndOwnColour)
{
    Style style;
    const auto normal = drawItem (style, 200, 32, false, true, false, false, false, "Undo");
    // Text ink is looked for from x 20 to 175 and y 3 to 28; the first 19 columns stay empty for
    // an unticked item.
    EXPECT_TRUE (hasPixelNear (normal, { 20, 3, 156, 26 }, juce::Colour (menuText), 24));
    EXPECT_FALSE (anyInkIn (normal, { 0, 0, 19, 32 }));

    const auto highlighted = drawItem (style, 200, 32, false, true, true, false, false, "Undo");
    EXPECT_TRUE (hasPixelNear (highlighted, { 20, 3, 156, 26 }, juce::Colour (menuHighlightedText), 24));

    // Disabled text is drawn at 60 % of the colour's alpha.
    const auto disabled = drawItem (style, 200, 32, false, false, false, false, false, "Save XML");
    int maxAlpha = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 200; ++x)
            maxAlpha = std::max (maxAlpha, static_cast<int> (disabled.getPixelAt (x, y).getAlpha()));
    // 153 is 60 % of 255; the maximum over the whole image is used because antialiased edges are
    // fainter than the glyphs' cores.
    EXPECT_NEAR (maxAlpha, 153, 2);

    const juce::Colour own (0xff20c040);
    // An item's own colour takes the place of the highlighted text colour.
    const auto coloured = drawItem (style, 200, 32, false, true, true, false, false, "Green", {}, &own);
    EXPECT_TRUE (hasPixelNear (coloured, { 20, 3, 156, 26 }, own, 24));
}

TEST (Style, SubMenuArrowTickAndShortcut)
{
    Style style;
    // The sub-menu arrow lies in the 9 by 8 box at x 185, y 12, near the right end of the 200 px
    // row, with nothing drawn left of x 184.
    const auto withArrow = drawItem (style, 200, 32, false, true, false, false, true, {});
    EXPECT_TRUE (anyInkIn (withArrow, { 185, 12, 9, 8 }));
    EXPECT_FALSE (anyInkIn (withArrow, { 0, 0, 184, 32 }));

    const auto ticked = drawItem (style, 200, 32, false, true, false, true, false, {});
    // The tick lies in the box from x 2 to 14 and y 3 to 14, with nothing drawn from x 16 on.
    EXPECT_TRUE (anyInkIn (ticked, { 2, 3, 13, 12 }));
    EXPECT_FALSE (anyInkIn (ticked, { 16, 0, 184, 32 }));

    // A ticked item's text starts at 38 px.
    const auto tickedText = drawItem (style, 300, 32, false, true, false, true, false, "IIII");
    // "IIII" is narrow, so its ink falls inside the 20 px after its start, while x 16 to 36 must
    // stay empty.
    EXPECT_FALSE (anyInkIn (tickedText, { 16, 0, 21, 32 }));
    EXPECT_TRUE (anyInkIn (tickedText, { 38, 3, 20, 26 }));

    // The shortcut is drawn toward the right end: ink within the last 50 px and none in the left
    // half.
    const auto shortcut = drawItem (style, 200, 32, false, true, false, false, false, {}, "Ctrl+Z");
    EXPECT_FALSE (anyInkIn (shortcut, { 0, 0, 100, 32 }));
    EXPECT_TRUE (anyInkIn (shortcut, { 150, 0, 50, 32 }));
}

TEST (Style, MenuBackgroundIsShadedWithEdges)
{
    Style style;
    juce::Image image (juce::Image::ARGB, 120, 100, true);
    {
        juce::Graphics g (image);
        // At 120 by 100 the middle must match the menu background, the top must be lighter than
        // the bottom, and the top row must be fully opaque.
        style.drawPopupMenuBackground (g, 120, 100);
    }

    const auto bg = juce::Colour (menuBackground);
    const auto mid = image.getPixelAt (60, 30);
    EXPECT_NEAR (mid.getRed(), bg.getRed(), 2);
    EXPECT_NEAR (mid.getGreen(), bg.getGreen(), 2);
    EXPECT_GT (image.getPixelAt (60, 2).getRed(), image.getPixelAt (60, 97).getRed());
    EXPECT_EQ (image.getPixelAt (60, 0).getAlpha(), 255);

    // The bottom row: darkened, then the outline over it.
    const auto shaded = image.getPixelAt (60, 98);
    // The bottom row is expected to be the row above it covered first by a translucent black and
    // then by the translucent outline colour; the side check uses the outline colour alone over an
    // inner pixel.
    const auto expected = shaded.overlaidWith (juce::Colour (0x66000000)).overlaidWith (juce::Colour (0x80634b33));
    EXPECT_NEAR (image.getPixelAt (60, 99).getRed(), expected.getRed(), 3);
    EXPECT_NEAR (image.getPixelAt (60, 99).getGreen(), expected.getGreen(), 3);
    // The sides are outlined too.
    const auto side = image.getPixelAt (30, 50).overlaidWith (juce::Colour (0x80634b33));
    EXPECT_NEAR (image.getPixelAt (0, 50).getRed(), side.getRed(), 3);
}

TEST (Style, UpDownArrowsAndSectionHeaderDraw)
{
    Style style;
    juce::Image image (juce::Image::ARGB, 100, 40, true);
    {
        juce::Graphics g (image);
        // The up arrow in a 100 by 40 strip must put ink in the centre box from x 30 to 69 and y
        // 12 to 23 and leave the top 10 rows empty.
        style.drawPopupMenuUpDownArrow (g, 100, 40, true);
    }
    EXPECT_TRUE (anyInkIn (image, { 30, 12, 40, 12 }));
    EXPECT_FALSE (anyInkIn (image, { 0, 0, 100, 10 }));

    juce::Image header (juce::Image::ARGB, 200, 30, true);
    {
        juce::Graphics g (header);
        // The header leaves its left 8 px empty and draws an underline on row 28 in the header
        // colour at alpha 0.3, starting no further left than x 8.
        style.drawPopupMenuSectionHeader (g, { 0, 0, 200, 30 }, "Header");
    }
    EXPECT_FALSE (anyInkIn (header, { 0, 0, 8, 30 }));
    const auto underline = header.getPixelAt (100, 28);
    const auto expectedUnderline = juce::Colour (menuHeader).withAlpha (0.3f);
    EXPECT_EQ (underline.getAlpha(), expectedUnderline.getAlpha());
    EXPECT_NEAR (underline.getRed(), expectedUnderline.getRed(), 3);
    EXPECT_NEAR (underline.getBlue(), expectedUnderline.getBlue(), 3);
    EXPECT_EQ (header.getPixelAt (7, 28).getAlpha(), 0);
}

TEST (TooltipWindowShared, HasItsDelayAndDrawsTipsInItsThreeColours)
{
    TooltipWindowShared window;
    // The window has no parent and waits 800 ms before showing a tip by itself; the test calls
    // displayTip directly instead and expects the outline colour on the top and bottom rows, the
    // background at x 3 just below the middle, and text-coloured ink inside a 2 px inset.
    EXPECT_EQ (TooltipWindowShared::delayMilliseconds, 800);
    EXPECT_EQ (window.getParentComponent(), nullptr);
    EXPECT_EQ (window.findColour (juce::TooltipWindow::backgroundColourId).getARGB(), TooltipWindowShared::backgroundColour);
    EXPECT_EQ (window.findColour (juce::TooltipWindow::textColourId).getARGB(), TooltipWindowShared::textColour);
    EXPECT_EQ (window.findColour (juce::TooltipWindow::outlineColourId).getARGB(), TooltipWindowShared::outlineColour);

    // Looked at at once: a tip shown by hand goes again at the window's next check of the pointer.
    window.displayTip ({ 200, 200 }, "Toggle between front and back views (Keyboard: V)");
    ASSERT_TRUE (window.isVisible());
    ASSERT_GT (window.getWidth(), 20);

    const auto image = window.createComponentSnapshot (window.getLocalBounds());
    const int w = image.getWidth();
    const int h = image.getHeight();
    EXPECT_EQ (image.getPixelAt (w / 2, 0).getARGB(), TooltipWindowShared::outlineColour);
    EXPECT_EQ (image.getPixelAt (w / 2, h - 1).getARGB(), TooltipWindowShared::outlineColour);
    EXPECT_EQ (image.getPixelAt (3, h / 2 + 1).getARGB(), TooltipWindowShared::backgroundColour);
    EXPECT_TRUE (hasPixelNear (image, { 2, 2, w - 4, h - 4 }, juce::Colour (TooltipWindowShared::textColour), 12));

    window.hideTip();
}

TEST (SharedStyle, EditorsShareOneStyleAndTooltipWindowAndTheLastOneFreesThem)
{
    juce::Component::SafePointer<juce::Component> tips;

    {
        Instance first;
        Instance second;
        // Both editors get the same Style and tooltip window, and the second editor uses the
        // shared Style as its look-and-feel.
        EXPECT_EQ (&first.get().getStyle(), &second.get().getStyle());
        EXPECT_EQ (&first.get().getTooltipWindow(), &second.get().getTooltipWindow());
        EXPECT_EQ (&second.get().getLookAndFeel(), &first.get().getStyle());

        // The Style is looked at through one more holder, which shows how many the editors keep.
        juce::SharedResourcePointer<Style> styleProbe;
        EXPECT_EQ (&styleProbe.get(), &first.get().getStyle());
        // Three holders: one for each open editor and the probe; closing the first editor drops
        // the count to 2 but keeps the tooltip window alive.
        EXPECT_EQ (styleProbe.getReferenceCount(), 3);
        tips = &first.get().getTooltipWindow();

        first.close();
        EXPECT_NE (tips.getComponent(), nullptr);
        EXPECT_EQ (styleProbe.getReferenceCount(), 2);
        EXPECT_EQ (&second.get().getStyle(), &styleProbe.get());

        // Menus still draw with the shared Style.
        juce::Image image (juce::Image::ARGB, 50, 50, true);
        {
            juce::Graphics g (image);
            second.get().getStyle().drawPopupMenuBackground (g, 50, 50);
        }
        // 0x2a is the red of the menu background, so the Style still draws after the first editor
        // has gone.
        EXPECT_NEAR (image.getPixelAt (25, 15).getRed(), 0x2a, 2);

        second.close();
        EXPECT_EQ (styleProbe.getReferenceCount(), 1); // only the probe is left
        // Once the second editor closes, only the probe holds the Style and the tooltip window has
        // been deleted, which the SafePointer shows as null.
        EXPECT_EQ (tips.getComponent(), nullptr);
    }

    EXPECT_EQ (tips.getComponent(), nullptr);

    Instance third;
    // An editor opened after that gets new shared objects with the same colours.
    EXPECT_EQ (third.get().getStyle().findColour (juce::PopupMenu::backgroundColourId).getARGB(), menuBackground);
    EXPECT_EQ (third.get().getTooltipWindow().findColour (juce::TooltipWindow::textColourId).getARGB(),
               TooltipWindowShared::textColour);
}
