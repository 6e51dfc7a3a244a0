/*
 * Exercises the plugin's editor through the shared EditorTest fixture: its built size and child
 * order, its painted background, its key handling, view toggling, context-menu placement and
 * visualiser registration. Each test reaches the editor through editor(), and reads and writes
 * parameters through value() and setValue(). Asynchronous work is driven with pumpMessages or
 * pumpUntil, because button clicks and menus arrive through the message loop. Key presses are
 * built by the local key helper and passed straight to keyPressed, so the keyboard focus plays no
 * part here.
 */
#include "UiTestSupport.h"

#include "ui/AboutOverlay.h"
#include "ui/Backside.h"
#include "ui/DuduzidAredirorad.h"
#include "ui/Frontside.h"

using namespace dravolin;
using dravolin::test::EditorTest;
using dravolin::test::pumpMessages;
using dravolin::test::pumpUntil;

namespace
{
// Builds a key press with no text character, since the third argument is zero. The editor must
// therefore decide from the key code and modifiers alone, which is why upper and lower case
// letters are tested as separate codes.
juce::KeyPress key (int code, int modifiers = 0)
{
    return juce::KeyPress (code, juce::ModifierKeys (modifiers), 0);
}
} // namespace

TEST_F (EditorTest, IsBuiltByTheProcessorAtItsSizeWithTheFrontViewAndTheButton)
{
    auto& e = editor();
    EXPECT_EQ (processor->getActiveEditor(), &e);
    EXPECT_EQ (e.getWidth(), 624);
    EXPECT_EQ (e.getHeight(), 697);
    EXPECT_TRUE (e.isOpaque());
    EXPECT_TRUE (e.getWantsKeyboardFocus());
    EXPECT_FALSE (e.isResizable());

    auto* view = e.getView();
    ASSERT_NE (view, nullptr);
    EXPECT_NE (dynamic_cast<Frontside*> (view), nullptr);
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (0, 0, 624, 697));
    EXPECT_FALSE (view->isOpaque());

    auto& button = e.getViewToggleButton();
    // At width 624 the button keeps 4 px from the top and right edges: 624 - 4 - 18 = 602.
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (602, 4, 18, 18));
    EXPECT_EQ (button.getButtonText(), "F");
    EXPECT_EQ (button.getTooltip(), "Toggle between front and back views (Keyboard: V)");

    // Bottom to top: the view, then the button.
    ASSERT_EQ (e.getNumChildComponents(), 2);
    EXPECT_EQ (e.getChildComponent (0), view);
    EXPECT_EQ (e.getChildComponent (1), &button);

    ASSERT_NE (e.visualiser, nullptr);
    EXPECT_EQ (e.visualiser->getParentComponent(), view);
    // The visualiser is a child of the view, not of the editor, and may reach above it: on the
    // front view its y is -12.
    EXPECT_EQ (e.visualiser->getBounds(), juce::Rectangle<int> (68, -12, 530, 324));

    // The editor's style is its look-and-feel; the menu tests check that popup windows use this
    // same object.
    EXPECT_EQ (&e.getLookAndFeel(), &e.getStyle());
    // No overlay or file chooser exists until something asks for one.
    EXPECT_EQ (e.getAboutOverlay(), nullptr);
    EXPECT_EQ (e.getFileChooser(), nullptr);
}

TEST_F (EditorTest, PaintsAVerticalGradientDarkerAtTheTop)
{
    auto& e = editor();
    juce::Image image (juce::Image::ARGB, 624, 697, true);
    juce::Graphics g (image);
    e.paint (g);

    // The top row must be exactly the dark end of the gradient. The bottom row's red is checked
    // only to within one step of 0x40, to allow for rounding in the interpolation.
    EXPECT_EQ (image.getPixelAt (10, 0).getARGB(), 0xff2a2a2au);
    const auto bottom = image.getPixelAt (10, 696);
    EXPECT_NEAR (bottom.getRed(), 0x40, 1);
    EXPECT_LT (image.getPixelAt (10, 100).getRed(), image.getPixelAt (10, 600).getRed());
}

TEST_F (EditorTest, ButtonFollowsTheTopRightCornerOnOtherSizes)
{
    auto& e = editor();
    e.setSize (20, 12);
    // On a 20 x 12 editor the button keeps its 4 px margins and shrinks to fit: width 20 - 4 - 4 =
    // 12 and height 12 - 4 - 4 = 4.
    EXPECT_EQ (e.getViewToggleButton().getBounds(), juce::Rectangle<int> (4, 4, 12, 4));
    EXPECT_EQ (e.getView()->getBounds(), juce::Rectangle<int> (0, 0, 20, 12));
    e.setSize (624, 697);
    EXPECT_EQ (e.getViewToggleButton().getBounds(), juce::Rectangle<int> (602, 4, 18, 18));
}

TEST_F (EditorTest, SelectorLettersWorkInBothCases)
{
    auto& e = editor();
    // Each letter sets the selector to a fixed value in either case: s gives 0, d gives 1 and f
    // gives 2.
    const std::pair<int, float> cases[] { { 's', 0.0f }, { 'd', 1.0f }, { 'f', 2.0f }, { 'S', 0.0f }, { 'F', 2.0f }, { 'D', 1.0f } };

    for (const auto& [code, expected] : cases)
    {
        EXPECT_TRUE (e.keyPressed (key (code))) << static_cast<char> (code);
        EXPECT_EQ (value ("the-dial-selector"), expected) << static_cast<char> (code);
    }
}

TEST_F (EditorTest, KeysWithShiftCtrlOrAltAreRefusedAndChangeNothing)
{
    auto& e = editor();
    const int modifiers[] { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                            juce::ModifierKeys::altModifier };
    const int codes[] { 's', 'S', 'd', 'f', 'v', 'V', 'k', 't', 'T', 'z', 'Z',
                        juce::KeyPress::upKey, juce::KeyPress::downKey };

    // Starting away from the defaults makes any change caused by a refused press visible.
    setValue ("the-dial-selector", 1.0f);
    setValue ("mids", 1.0f);

    for (int m : modifiers)
        for (int code : codes)
            EXPECT_FALSE (e.keyPressed (key (code, m))) << code << " with " << m;

    // Pumping lets any asynchronous click from a V press arrive before the view type is checked.
    pumpMessages (50);
    EXPECT_EQ (value ("the-dial-selector"), 1.0f);
    EXPECT_EQ (value ("mids"), 1.0f);
    EXPECT_EQ (value ("turbo-enabled"), 0.0f);
    EXPECT_NE (dynamic_cast<Frontside*> (e.getView()), nullptr);

    // Mouse buttons held are no reason to refuse a key.
    EXPECT_TRUE (e.keyPressed (key ('s', juce::ModifierKeys::leftButtonModifier)));
    EXPECT_EQ (value ("the-dial-selector"), 0.0f);
}

TEST_F (EditorTest, UnlistedKeysAreRefused)
{
    auto& e = editor();
    for (int code : std::initializer_list<int> { 'a', 'x', 'q', '1', ' ', juce::KeyPress::leftKey, juce::KeyPress::returnKey })
        EXPECT_FALSE (e.keyPressed (key (code))) << code;
}

TEST_F (EditorTest, UpAndDownStepTheSelectedRangeAndTheParameterClamps)
{
    auto& e = editor();
    // Selector 1 picks mids, 0 picks lows and 2 picks highs, as the later steps show. Each key
    // moves only the selected parameter, by 0.25.
    setValue ("the-dial-selector", 1.0f);
    setValue ("mids", 5.9f);

    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::upKey)));
    // 5.9 + 0.25 in single precision is written, and the parameter keeps its limit.
    EXPECT_DOUBLE_EQ (static_cast<double> (valueObject ("mids").getValue()), static_cast<double> (5.9f + 0.25f));
    EXPECT_EQ (value ("mids"), 6.0f);
    EXPECT_EQ (value ("lows"), 0.0f);
    EXPECT_EQ (value ("highs"), 0.0f);

    setValue ("the-dial-selector", 0.0f);
    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::downKey)));
    // From 0, one down step gives -0.25 and a second gives -0.5; mids stays at its limit because
    // only the selected range moves.
    EXPECT_FLOAT_EQ (value ("lows"), -0.25f);
    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::downKey)));
    EXPECT_FLOAT_EQ (value ("lows"), -0.5f);
    EXPECT_EQ (value ("mids"), 6.0f);

    setValue ("the-dial-selector", 2.0f);
    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::upKey)));
    EXPECT_FLOAT_EQ (value ("highs"), 0.25f);
}

TEST_F (EditorTest, UpAndDownWithNoValidRangeSelectedChangeNothing)
{
    auto& e = editor();
    // The parameter keeps to its range, but the state's tree can hold anything.
    setValue ("the-dial-selector", 7.0);
    // Both keys are still reported as handled, even though no range matches a selector value of 7.
    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::upKey)));
    EXPECT_TRUE (e.keyPressed (key (juce::KeyPress::downKey)));
    EXPECT_EQ (value ("lows"), 0.0f);
    EXPECT_EQ (value ("mids"), 0.0f);
    EXPECT_EQ (value ("highs"), 0.0f);
}

TEST_F (EditorTest, TTogglesTurboAndZUndoes)
{
    auto& e = editor();
    // T flips turbo-enabled between 0 and 1, in either case.
    EXPECT_TRUE (e.keyPressed (key ('t')));
    EXPECT_EQ (value ("turbo-enabled"), 1.0f);
    EXPECT_TRUE (e.keyPressed (key ('T')));
    EXPECT_EQ (value ("turbo-enabled"), 0.0f);

    // Clearing the history first limits the following undo to the s and t presses.
    processor->undoManager.clearUndoHistory();
    EXPECT_TRUE (e.keyPressed (key ('s')));
    EXPECT_TRUE (e.keyPressed (key ('t')));
    EXPECT_EQ (value ("the-dial-selector"), 0.0f);
    EXPECT_EQ (value ("turbo-enabled"), 1.0f);

    // Nothing begins a transaction, so one undo takes back everything since the last one.
    EXPECT_TRUE (e.keyPressed (key ('z')));
    // A single undo puts the selector back to 1, its value before the s press, and turbo back to
    // 0.
    EXPECT_EQ (value ("the-dial-selector"), 1.0f);
    EXPECT_EQ (value ("turbo-enabled"), 0.0f);

    processor->undoManager.clearUndoHistory();
    // With the history cleared, Z finds nothing to undo and the selector stays at 1.
    EXPECT_TRUE (e.keyPressed (key ('Z')));
    EXPECT_EQ (value ("the-dial-selector"), 1.0f);
}

TEST_F (EditorTest, VAndKToggleTheViewThroughTheButton)
{
    auto& e = editor();
    // Each pair holds a key and whether the front view is expected afterwards. The view
    // alternates, so the expected side flips on every press.
    const std::pair<int, bool> cases[] { { 'v', false }, { 'V', true }, { 'k', false }, { 'K', true } };

    for (const auto& [code, front] : cases)
    {
        EXPECT_TRUE (e.keyPressed (key (code)));
        // The click is delivered asynchronously, as the button's flash is.
        const bool frontAfter = front;
        EXPECT_TRUE (pumpUntil ([&e, frontAfter]
                                { return (dynamic_cast<Frontside*> (e.getView()) != nullptr) == frontAfter; },
                                2000))
            << static_cast<char> (code);
    }
}

TEST_F (EditorTest, TogglingTwiceGivesANewFrontViewWithTheVisualiserAndTheButtonOnTop)
{
    auto& e = editor();
    // The mark shows whether the later front view is the same object. Its absence after two
    // toggles proves that a new Frontside was built.
    e.getView()->getProperties().set ("first", true);

    e.toggleView();
    auto* back = dynamic_cast<Backside*> (e.getView());
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (e.visualiser->getParentComponent(), back);
    // On the back view the visualiser sits at x 30 rather than 68, so each view lays it out for
    // itself.
    EXPECT_EQ (e.visualiser->getBounds(), juce::Rectangle<int> (30, -12, 530, 324));
    // After the swap the button stays topmost, and the editor still has just two children.
    EXPECT_EQ (e.getChildComponent (e.getNumChildComponents() - 1), &e.getViewToggleButton());
    EXPECT_EQ (e.getNumChildComponents(), 2);

    e.toggleView();
    auto* front = dynamic_cast<Frontside*> (e.getView());
    ASSERT_NE (front, nullptr);
    EXPECT_FALSE (front->getProperties().contains ("first"));
    EXPECT_EQ (front->getBounds(), juce::Rectangle<int> (0, 0, 624, 697));
    EXPECT_EQ (e.visualiser->getParentComponent(), front);
    EXPECT_EQ (e.visualiser->getBounds(), juce::Rectangle<int> (68, -12, 530, 324));
    EXPECT_EQ (e.getNumChildComponents(), 2);
    EXPECT_EQ (e.getChildComponent (0), front);
    EXPECT_EQ (e.getChildComponent (1), &e.getViewToggleButton());
    EXPECT_EQ (e.getWidth(), 624);
    EXPECT_EQ (e.getHeight(), 697);
}

TEST_F (EditorTest, TheButtonTogglesTheView)
{
    auto& e = editor();
    e.getViewToggleButton().triggerClick();
    EXPECT_TRUE (pumpUntil ([&e] { return dynamic_cast<Backside*> (e.getView()) != nullptr; }, 2000));
}

TEST_F (EditorTest, TogglingWhileTheAboutOverlayIsShownPutsTheViewInFrontOfIt)
{
    auto& e = editor();
    // aboutItemId runs the About action directly, without opening a menu.
    e.performMenuItem (Editor::aboutItemId);
    auto* overlay = e.getAboutOverlay();
    ASSERT_NE (overlay, nullptr);

    e.keyPressed (key ('v'));
    ASSERT_TRUE (pumpUntil ([&e] { return dynamic_cast<Backside*> (e.getView()) != nullptr; }, 2000));

    EXPECT_EQ (e.getAboutOverlay(), overlay);
    // The new view is added above the overlay, so the overlay lies hidden behind it while the
    // button stays on top.
    EXPECT_LT (e.getIndexOfChildComponent (overlay), e.getIndexOfChildComponent (e.getView()));
    EXPECT_EQ (e.getChildComponent (e.getNumChildComponents() - 1), &e.getViewToggleButton());

    // While it exists, About shows nothing new.
    e.performMenuItem (Editor::aboutItemId);
    EXPECT_EQ (e.getAboutOverlay(), overlay);
}

TEST_F (EditorTest, PopupClicksOnTheEditorTheViewOrTheVisualiserOpenTheMenuThere)
{
    // The editor must be on the desktop before menu windows can open. Its offset makes screen
    // coordinates differ from local ones.
    showOnDesktop ({ 100, 100 });
    auto& e = editor();

    // A left click on the editor itself must open nothing.
    e.mouseDown (test::makeClick (e, { 300, 400 }, false));
    pumpMessages (100);
    EXPECT_TRUE (test::findMenuWindows().isEmpty());

    juce::Component* targets[] { &e, e.getView(), e.visualiser.get() };

    for (auto* target : targets)
    {
        const juce::Point<int> local { 200, 150 };
        const auto screen = target->localPointToGlobal (local);
        // The last argument marks a popup click. On each of the three targets the menu must then
        // appear within a few pixels of the clicked point, in screen coordinates.
        target->mouseDown (test::makeClick (*target, local, true));

        ASSERT_TRUE (pumpUntil ([] { return ! test::findMenuWindows().isEmpty(); }, 3000)) << target->getName();
        auto* window = test::findMenuWindows().getFirst();
        const auto bounds = window->getScreenBounds();
        EXPECT_NEAR (bounds.getX(), screen.x, 4);
        EXPECT_NEAR (bounds.getY(), screen.y, 4);
        EXPECT_EQ (&window->getLookAndFeel(), &e.getStyle());
        // Menus are dismissed before the next target, so that findMenuWindows sees only the new
        // one.
        test::dismissMenus();
    }

    // A left click on the view or the visualiser opens nothing.
    e.getView()->mouseDown (test::makeClick (*e.getView(), { 10, 500 }, false));
    e.visualiser->mouseDown (test::makeClick (*e.visualiser, { 10, 10 }, false));
    pumpMessages (100);
    EXPECT_TRUE (test::findMenuWindows().isEmpty());
}

TEST_F (EditorTest, ClosingLeavesTheVisualiserUnregistered)
{
    // The open editor's visualiser is the one listener on the processor's visualisation data.
    // Closing must remove it, and reopening must add exactly one again.
    EXPECT_EQ (processor->vizData->listeners.size(), 1u);
    closeEditor();
    EXPECT_TRUE (processor->vizData->listeners.empty());
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
    openEditor();
    EXPECT_EQ (processor->vizData->listeners.size(), 1u);
}
