// Tests that need the display's keyboard focus or the pointer. They run one at a time (see
// CMakeLists.txt): windows of tests running beside them would take the focus away.
#include "UiTestSupport.h"

#include "ui/AboutOverlay.h"
#include "ui/Backside.h"
#include "ui/TooltipWindowShared.h"

using namespace dravolin;
using dravolin::test::EditorTest;
using dravolin::test::pumpMessages;
using dravolin::test::pumpUntil;

namespace
{
bool hasPixelNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour target, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - target.getRed()) <= tolerance
                && std::abs (p.getGreen() - target.getGreen()) <= tolerance
                && std::abs (p.getBlue() - target.getBlue()) <= tolerance)
                return true;
        }
    return false;
}

/** Without a window manager nobody gives a window the focus; tips show only for the program in
    front, and keys go only to the focused window. */
void takeFocus (juce::Component& window)
{
    window.getPeer()->grabFocus();
    pumpUntil ([&window] { return window.getPeer()->isFocused(); }, 2000);
}
} // namespace

TEST_F (EditorTest, TipsShowAfterThePointerRestsOnAControl)
{
    showOnDesktop();
    auto& e = editor();
    auto& button = e.getViewToggleButton();
    auto* peer = e.getPeer();
    ASSERT_NE (peer, nullptr);
    takeFocus (e);

    // The pointer's moves are handed to the window as the display would: from outside the button
    // onto its centre, where it rests.
    const auto move = [peer] (juce::Point<int> p)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };
    move ({ 300, 300 });
    pumpMessages (100);
    move (button.getBounds().getCentre());
    const auto rested = juce::Time::getMillisecondCounter();

    auto& tips = e.getTooltipWindow();
    const bool shown = pumpUntil ([&tips] { return tips.isVisible(); }, 10000);
    const auto waited = juce::Time::getMillisecondCounter() - rested;

    ASSERT_TRUE (shown);
    EXPECT_GE (waited, 700u); // 800 ms, give or take the window's own 123 ms polling

    const auto image = tips.createComponentSnapshot (tips.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, 0).getARGB(), TooltipWindowShared::outlineColour);
    EXPECT_EQ (image.getPixelAt (3, image.getHeight() / 2 + 1).getARGB(), TooltipWindowShared::backgroundColour);
    EXPECT_TRUE (hasPixelNear (image, image.getBounds().reduced (2), juce::Colour (TooltipWindowShared::textColour), 12));
    tips.hideTip();
}

TEST_F (EditorTest, KeysReachTheEditorThroughTheOverlay)
{
    showOnDesktop();
    auto& e = editor();
    takeFocus (e);
    ASSERT_TRUE (e.getPeer()->isFocused());

    e.performMenuItem (Editor::aboutItemId);
    auto* overlay = e.getAboutOverlay();
    ASSERT_NE (overlay, nullptr);
    ASSERT_TRUE (pumpUntil ([overlay] { return overlay->hasKeyboardFocus (true); }, 2000));

    // The overlay handles no keys of its own; they go on to the editor.
    auto* peer = e.getPeer();
    EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress ('t')));
    EXPECT_EQ (value ("turbo-enabled"), 1.0f);
    EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress ('v')));
    EXPECT_TRUE (pumpUntil ([&e] { return dynamic_cast<Backside*> (e.getView()) != nullptr; }, 2000));
    EXPECT_FALSE (peer->handleKeyPress (juce::KeyPress ('t', juce::ModifierKeys::shiftModifier, 'T')));
    EXPECT_EQ (value ("turbo-enabled"), 1.0f);
}

TEST_F (EditorTest, ALeftClickOnTheEditorTakesTheKeyboardFocus)
{
    showOnDesktop();
    auto& e = editor();
    takeFocus (e);
    e.getViewToggleButton().grabKeyboardFocus();
    e.mouseDown (test::makeClick (e, { 300, 690 }, false));
    EXPECT_TRUE (e.hasKeyboardFocus (false));
}
