/*
 * Tests the About overlay and the editor's About menu item, which fades that overlay in over the
 * whole editor and removes it after a fade-out. The standalone tests build an overlay directly,
 * set its bounds and alpha, and render it to check the pixel layout; a plain one-colour picture
 * can replace the artwork so positions are measured rather than art. The EditorTest cases drive
 * the menu item and pump the message loop so the fades can run, and they use generous pumpUntil
 * timeouts because fade timing depends on the machine. The helpers compute expected blended
 * colours and count bright pixels in a region.
 */
#include "UiTestSupport.h"

#include "ui/AboutOverlay.h"

using namespace dravolin;
using dravolin::test::EditorTest;
using dravolin::test::pumpMessages;
using dravolin::test::pumpUntil;

namespace
{
// Gives the colour of `over` drawn at opacity `alpha` onto `under`. The alpha of `over` is forced
// to 1 so that only the argument sets the mix; for example, black at 0.2125 over white gives a red
// of about 255 × 0.7875 ≈ 201.
juce::Colour blend (juce::Colour under, juce::Colour over, float alpha)
{
    return under.interpolatedWith (over.withAlpha (1.0f), alpha);
}

/** A picture of the real size in one known colour, so the geometry can be checked whatever the artwork. */
juce::Image plainPicture (juce::Colour colour)
{
    // Uses the same 774 × 871 size that the first test expects of the real picture, so the scaled
    // geometry matches the real artwork.
    juce::Image image (juce::Image::ARGB, 774, 871, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// Reads only the red channel, which is enough for white or grey text on a black panel; the area is
// half-open at its right and bottom edges.
int countPixelsBrighterThan (const juce::Image& image, juce::Rectangle<int> area, int level)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getRed() > level)
                ++count;
    return count;
}
} // namespace

TEST (AboutOverlay, StartsVisibleAndTransparentWithItsButton)
{
    AboutOverlay overlay;
    EXPECT_TRUE (overlay.isVisible());
    // The overlay starts visible at alpha 0 so the editor can fade it in, and it takes clicks on
    // itself so nothing behind it receives them.
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    EXPECT_FALSE (overlay.isOpaque());
    bool self = false, children = false;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);
    EXPECT_FALSE (static_cast<bool> (overlay.onClose));

    EXPECT_EQ (overlay.closeButton.getButtonText(), "X");
    EXPECT_EQ (overlay.closeButton.getTooltip(), "Close About Screen");
    EXPECT_EQ (overlay.closeButton.getParentComponent(), &overlay);
    EXPECT_EQ (overlay.closeButton.findColour (juce::TextButton::buttonColourId).getARGB(), 0x80000000u);
    EXPECT_EQ (overlay.closeButton.findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xb2000000u);
    EXPECT_EQ (overlay.closeButton.findColour (juce::TextButton::textColourOffId).getARGB(), 0xffffffffu);
    EXPECT_EQ (overlay.closeButton.findColour (juce::TextButton::textColourOnId).getARGB(), 0xffffffffu);

    ASSERT_TRUE (overlay.picture.isValid());
    EXPECT_EQ (overlay.picture.getWidth(), 774);
    EXPECT_EQ (overlay.picture.getHeight(), 871);
    EXPECT_EQ (overlay.titleFont.getHeight(), 28.0f);
    EXPECT_TRUE (overlay.titleFont.isBold());
    EXPECT_EQ (overlay.bodyFont.getHeight(), 18.0f);
    EXPECT_EQ (overlay.smallFont.getHeight(), 14.0f);
    EXPECT_FALSE (overlay.bodyFont.isBold());

    // Pins the description at 213 characters over four lines, so any edit to the text makes this
    // fail.
    EXPECT_EQ (juce::String (AboutOverlay::descriptionText).length(), 213);
    EXPECT_EQ (juce::StringArray::fromLines (AboutOverlay::descriptionText).size(), 4);
}

TEST (AboutOverlay, CloseButtonOnlyCallsOnClose)
{
    AboutOverlay overlay;
    overlay.setBounds (0, 0, 624, 697);
    // At 624 wide the button's right edge is at 554 + 24 = 578, which leaves 46 pixels to the
    // overlay's edge.
    EXPECT_EQ (overlay.closeButton.getBounds(), juce::Rectangle<int> (554, 50, 24, 24));

    // With no onClose set a click does nothing, and the overlay never hides itself; closing is up
    // to its owner.
    overlay.closeButton.triggerClick();
    pumpMessages (50);
    EXPECT_TRUE (overlay.isVisible());

    int calls = 0;
    overlay.onClose = [&calls] { ++calls; };
    overlay.closeButton.triggerClick();
    pumpMessages (50);
    overlay.closeButton.triggerClick();
    pumpMessages (50);
    EXPECT_EQ (calls, 2);
    EXPECT_TRUE (overlay.isVisible());
}

TEST (AboutOverlay, ShowsNothingAtAlphaZero)
{
    AboutOverlay overlay;
    overlay.setBounds (0, 0, 624, 697);
    // At alpha 0 every sampled pixel is the plain white the render composites onto.
    const auto image = test::render (overlay);

    for (int y = 0; y < 697; y += 7)
        for (int x = 0; x < 624; x += 7)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0xffffffffu) << x << "," << y;
}

TEST (AboutOverlay, PanelFollowsTheSquareOfTheAlphaAndTextTheAlpha)
{
    AboutOverlay overlay;
    overlay.setBounds (0, 0, 624, 697);
    const juce::Colour pictureColour (0xffc02020);
    overlay.picture = plainPicture (pictureColour);

    overlay.setAlpha (1.0f);
    auto image = test::render (overlay);
    // Panel at 0.85 black over white; outside the panel the white shows.
    EXPECT_NEAR (image.getPixelAt (50, 400).getRed(), juce::roundToInt (255 * 0.15), 2);
    EXPECT_EQ (image.getPixelAt (20, 400).getARGB(), 0xffffffffu);
    EXPECT_EQ (image.getPixelAt (300, 20).getARGB(), 0xffffffffu);
    // The grey outline runs along the panel's edge, half a pixel either side of it.
    EXPECT_GT (image.getPixelAt (300, 40).getRed(), 60);
    EXPECT_LT (image.getPixelAt (300, 40).getRed(), 200);

    // The picture: 240 x 270 at (192, 180).
    EXPECT_NEAR (image.getPixelAt (312, 315).getRed(), pictureColour.getRed(), 3);
    EXPECT_NEAR (image.getPixelAt (193, 181).getRed(), pictureColour.getRed(), 3);
    EXPECT_NEAR (image.getPixelAt (430, 448).getRed(), pictureColour.getRed(), 3);
    // Two pixels left of the picture's x = 192 edge and two below its bottom at 180 + 270 = 450,
    // so only the panel shows there.
    EXPECT_NEAR (image.getPixelAt (190, 300).getRed(), 38, 2);
    EXPECT_NEAR (image.getPixelAt (300, 452).getRed(), 38, 2);

    // White title text in the title row; the rows beside it stay panel black.
    EXPECT_GT (countPixelsBrighterThan (image, { 60, 60, 504, 50 }, 200), 50);
    // The leftmost 180 pixels of the same band stay at panel darkness, so the title sits clear of
    // the left edge.
    EXPECT_EQ (countPixelsBrighterThan (image, { 60, 60, 180, 50 }, 60), 0);

    overlay.setAlpha (0.5f);
    image = test::render (overlay);
    // Uses the alpha the component kept rather than 0.5. At 0.5 the panel mix is 0.85 × 0.25 =
    // 0.2125, a red of about 201; the picture at 0.5 over white gives (255 + 192) / 2 ≈ 224.
    const float a = overlay.getAlpha();
    const auto expected = blend (juce::Colours::white, juce::Colours::black, 0.85f * a * a);
    EXPECT_NEAR (image.getPixelAt (50, 400).getRed(), expected.getRed(), 3);
    EXPECT_NEAR (image.getPixelAt (312, 315).getRed(),
                 blend (juce::Colours::white, pictureColour, a).getRed(), 4);
}

TEST (AboutOverlay, ANarrowOverlayDrawsThePictureAtHalfTheContentWidth)
{
    AboutOverlay overlay;
    // 400 wide gives a content width of 280, so the picture is 140 wide. Its height is 140 × 871 /
    // 774 ≈ 157, and it is centred at x = (400 − 140) / 2 = 130, spanning 130–270 and 180–337.
    overlay.setBounds (0, 0, 400, 697);
    const juce::Colour pictureColour (0xffc02020);
    overlay.picture = plainPicture (pictureColour);
    overlay.setAlpha (1.0f);
    const auto image = test::render (overlay);

    // Content 280 wide: picture 140 x 157 at (130, 180).
    EXPECT_NEAR (image.getPixelAt (131, 181).getRed(), pictureColour.getRed(), 3);
    EXPECT_NEAR (image.getPixelAt (268, 335).getRed(), pictureColour.getRed(), 3);
    EXPECT_NEAR (image.getPixelAt (128, 200).getRed(), 38, 2);
    EXPECT_NEAR (image.getPixelAt (200, 339).getRed(), 38, 2);
}

TEST (AboutOverlay, WithoutAPictureTheDescriptionMovesUp)
{
    AboutOverlay overlay;
    overlay.setBounds (0, 0, 624, 697);
    overlay.setAlpha (1.0f);
    // An empty image is not valid, which is the case in which paint skips the picture.
    overlay.picture = {};
    const auto image = test::render (overlay);

    // The description now centres in (80, 160, 464, 477): its text reaches the rows the picture had.
    EXPECT_GT (countPixelsBrighterThan (image, { 80, 300, 464, 200 }, 200), 50);
}

TEST (AboutOverlay, ShortOverlaysPaintWithoutTrouble)
{
    AboutOverlay overlay;
    overlay.setAlpha (1.0f);
    // Includes zero, tiny, short and narrow sizes where the panel insets leave little or no room;
    // the only expectation is that painting completes.
    for (auto size : { juce::Point<int> { 0, 0 }, { 10, 10 }, { 200, 130 }, { 624, 200 }, { 130, 697 } })
    {
        overlay.setSize (size.x, size.y);
        test::render (overlay);
    }
}

TEST_F (EditorTest, AboutFadesTheOverlayInOverTheWholeEditor)
{
    auto& e = editor();
    e.setVisible (true);
    e.performMenuItem (Editor::aboutItemId);
    auto* overlay = e.getAboutOverlay();
    ASSERT_NE (overlay, nullptr);

    EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 624, 697));
    // As the last child the overlay is on top. The editor has wired onClose, and alpha below 0.5
    // shows the fade has only just begun.
    EXPECT_EQ (e.getChildComponent (e.getNumChildComponents() - 1), overlay);
    EXPECT_TRUE (static_cast<bool> (overlay->onClose));
    EXPECT_LT (overlay->getAlpha(), 0.5f);

    EXPECT_TRUE (pumpUntil ([overlay] { return overlay->getAlpha() >= 1.0f; }, 2000));

    // Every point of the editor lands on the overlay or its button.
    for (auto p : { juce::Point<int> { 1, 1 }, { 610, 10 }, { 300, 300 }, { 100, 690 }, { 565, 60 } })
    {
        auto* hit = e.getComponentAt (p);
        // 565,60 lies inside the button's 554–578 × 50–74 bounds; every other point must hit the
        // overlay itself.
        EXPECT_TRUE (hit == overlay || hit == &overlay->closeButton) << p.toString();
    }

    e.setSize (624, 697);
    EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 624, 697));
}

TEST_F (EditorTest, ClosingRemovesTheOverlayAfterTheFadeAndAboutWorksAgain)
{
    auto& e = editor();
    e.setVisible (true);
    e.performMenuItem (Editor::aboutItemId);
    auto* overlay = e.getAboutOverlay();
    ASSERT_TRUE (pumpUntil ([overlay] { return overlay->getAlpha() >= 1.0f; }, 2000));

    // Timing from the click means the elapsed time covers the whole fade-out; 280 allows 20 ms of
    // slack on the 300 ms fade.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    overlay->closeButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([overlay] { return overlay->getAlpha() < 1.0f; }, 1000));

    // Fading out: still there, still taking clicks, About does nothing.
    e.performMenuItem (Editor::aboutItemId);
    EXPECT_EQ (e.getAboutOverlay(), overlay);
    EXPECT_EQ (e.getComponentAt (juce::Point<int> { 300, 300 }), overlay);

    // Not before the 300 ms fade has run; how much later depends on the machine.
    ASSERT_TRUE (pumpUntil ([&e] { return e.getAboutOverlay() == nullptr; }, 10000));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_GE (elapsed, 280.0);
    // Only the overlay is removed; the editor's other two children stay.
    EXPECT_EQ (e.getNumChildComponents(), 2);

    e.performMenuItem (Editor::aboutItemId);
    ASSERT_NE (e.getAboutOverlay(), nullptr);
    EXPECT_LT (e.getAboutOverlay()->getAlpha(), 1.0f);
    EXPECT_TRUE (pumpUntil ([&e] { return e.getAboutOverlay()->getAlpha() >= 1.0f; }, 2000));
}

TEST_F (EditorTest, ASecondCloseDuringTheFadeIsHarmless)
{
    auto& e = editor();
    e.performMenuItem (Editor::aboutItemId);
    // The SafePointer becomes null once the overlay is deleted, so the second onClose below runs
    // only if the overlay still exists.
    juce::Component::SafePointer<AboutOverlay> overlay (e.getAboutOverlay());
    ASSERT_NE (overlay, nullptr);
    overlay->onClose();
    pumpMessages (100);

    // Still fading unless the machine stalled for the whole fade.
    if (overlay != nullptr)
        overlay->onClose();

    ASSERT_TRUE (pumpUntil ([&e] { return e.getAboutOverlay() == nullptr; }, 2000));

    // Reopened quickly: the second close's removal must not take the new overlay away.
    e.performMenuItem (Editor::aboutItemId);
    auto* second = e.getAboutOverlay();
    ASSERT_NE (second, nullptr);
    // Pumping 500 ms covers any removal still pending from the second close, which must leave the
    // new overlay in place.
    pumpMessages (500);
    EXPECT_EQ (e.getAboutOverlay(), second);
}

TEST_F (EditorTest, TheRemovalAfterTheEditorIsGoneDoesNothing)
{
    editor().performMenuItem (Editor::aboutItemId);
    pumpMessages (50);
    editor().getAboutOverlay()->onClose();
    // The editor is destroyed while its removal is pending; the test passes as long as that
    // pending step finds no editor and does nothing.
    closeEditor();
    pumpMessages (600);

    // And while still fading in.
    openEditor();
    editor().performMenuItem (Editor::aboutItemId);
    // The editor is closed again, this time during the fade-in, with no close requested.
    closeEditor();
    pumpMessages (400);
    SUCCEED();
}
