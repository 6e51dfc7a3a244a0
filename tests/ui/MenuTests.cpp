/*
 * Checks the editor's context menu: its structure item by item, its style and height when drawn,
 * picking items through a real menu window, and the effect of each result passed to
 * performMenuItem. The local helpers flatten a PopupMenu into Entry records, so structure can be
 * compared by id, text and flags without opening a window. Only the tests that call showOnDesktop
 * open real menus, and they end with dismissMenus so that no menu window outlives the test.
 */
#include "UiTestSupport.h"

#include "ui/AboutOverlay.h"
#include "ui/Backside.h"
#include "ui/Frontside.h"

#include <vector>

using namespace dravolin;
using dravolin::test::EditorTest;
using dravolin::test::pumpMessages;
using dravolin::test::pumpUntil;

namespace
{
// A copy of the fields of one menu item that the tests compare. hasSubMenu records only whether a
// submenu exists, not the submenu itself.
struct Entry
{
    bool separator;
    int id;
    juce::String text;
    bool enabled;
    bool ticked;
    bool hasSubMenu;
};

// Walks only the top level of the menu; the items of a submenu are reached through subMenuOf.
std::vector<Entry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<Entry> entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back ({ item.isSeparator, item.itemID, item.text, item.isEnabled, item.isTicked,
                             item.subMenu != nullptr });
    }
    return entries;
}

// Returns the submenu of the first item whose text matches. It returns null when no item matches
// or when the matching item has no submenu.
const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& name)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == name)
            return it.getItem().subMenu.get();
    return nullptr;
}

// Every entry checked here must be unticked and must not be a separator; the text is streamed with
// each failure to name the item.
void expectEntry (const Entry& e, int id, const char* text, bool enabled)
{
    EXPECT_FALSE (e.separator) << text;
    EXPECT_EQ (e.id, id) << text;
    EXPECT_EQ (e.text, text);
    EXPECT_EQ (e.enabled, enabled) << text;
    EXPECT_FALSE (e.ticked) << text;
}

// Band numbers are padded to two digits, so band 5 gives band-level-05 and band 24 gives
// band-level-24.
juce::String bandId (int band)
{
    return "band-level-" + juce::String (band).paddedLeft ('0', 2);
}

/** Walks the keyboard through the open menu: down to the first item, then picks it. */
bool pickFirstItemOfOpenMenu()
{
    auto windows = test::findMenuWindows();
    if (windows.isEmpty())
        return false;

    auto* window = windows.getFirst();
    // Down highlights the first item and return picks it. The helper returns false only when no
    // menu window is open, so callers can tell whether the keys were sent.
    window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    window->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    return true;
}
} // namespace

TEST_F (EditorTest, ContextMenuHasItsItemsIdsEnabledFlagsAndSubMenus)
{
    const auto menu = editor().createContextMenu();
    const auto top = entriesOf (menu);

    // The six top-level entries are About, a separator, Presets, View, a separator and Undo.
    ASSERT_EQ (top.size(), 6u);
    expectEntry (top[0], 1, "About Dravolin", true);
    EXPECT_TRUE (top[1].separator);
    EXPECT_TRUE (top[2].hasSubMenu);
    EXPECT_EQ (top[2].text, "Presets");
    EXPECT_TRUE (top[3].hasSubMenu);
    EXPECT_EQ (top[3].text, "View");
    EXPECT_TRUE (top[4].separator);
    expectEntry (top[5], 400, "Undo", true);

    const auto* presets = subMenuOf (menu, "Presets");
    ASSERT_NE (presets, nullptr);
    const auto presetEntries = entriesOf (*presets);
    ASSERT_EQ (presetEntries.size(), 4u);
    // Save and Load are listed but disabled.
    expectEntry (presetEntries[0], 100, "Save XML", false);
    expectEntry (presetEntries[1], 101, "Load XML", false);
    EXPECT_TRUE (presetEntries[2].separator);
    expectEntry (presetEntries[3], 102, "Reset to Default", true);

    const auto* viewMenu = subMenuOf (menu, "View");
    ASSERT_NE (viewMenu, nullptr);
    const auto viewEntries = entriesOf (*viewMenu);
    ASSERT_EQ (viewEntries.size(), 1u);
    expectEntry (viewEntries[0], 200, "Toggle Front/Back View", true);

    // Undo stays enabled with nothing to undo.
    processor->undoManager.clearUndoHistory();
    // Index 5 is the Undo entry.
    EXPECT_TRUE (entriesOf (editor().createContextMenu())[5].enabled);
}

TEST_F (EditorTest, ContextMenuAndItsSubMenusDrawWithTheStyle)
{
    showOnDesktop();
    auto& e = editor();
    e.showContextMenu (e.localPointToGlobal (juce::Point<int> { 50, 50 }));
    ASSERT_TRUE (pumpUntil ([] { return ! test::findMenuWindows().isEmpty(); }, 3000));

    auto* window = test::findMenuWindows().getFirst();
    // The open window uses the editor's style object itself.
    EXPECT_EQ (&window->getLookAndFeel(), &e.getStyle());

    // Six items: four of 32 px, two separators of 10 px, inside a border of 3 px.
    EXPECT_EQ (window->getHeight(), 4 * 32 + 2 * 10 + 2 * 3);
    test::dismissMenus();
}

TEST_F (EditorTest, PickingAboutInTheRealMenuShowsTheOverlay)
{
    showOnDesktop();
    auto& e = editor();
    e.showContextMenu ({ 300, 300 });
    ASSERT_TRUE (pumpUntil ([] { return ! test::findMenuWindows().isEmpty(); }, 3000));
    // The first item of the top menu is About, so picking it must create the overlay.
    ASSERT_TRUE (pickFirstItemOfOpenMenu());

    EXPECT_TRUE (pumpUntil ([&e] { return e.getAboutOverlay() != nullptr; }, 3000));
}

TEST_F (EditorTest, AMenuResultAfterTheEditorIsGoneDoesNothing)
{
    showOnDesktop();
    editor().showContextMenu ({ 300, 300 });
    ASSERT_TRUE (pumpUntil ([] { return ! test::findMenuWindows().isEmpty(); }, 3000));

    // The editor is destroyed while its menu window is still showing.
    closeEditor();
    pumpMessages (20);

    // The menu may still be up; picking from it must not reach the editor that is gone.
    if (pickFirstItemOfOpenMenu())
        pumpMessages (200);

    test::dismissMenus();
    EXPECT_EQ (processor->getActiveEditor(), nullptr);

    // A fresh editor works as before.
    openEditor();
    // Calling performMenuItem directly confirms that the new editor responds.
    editor().performMenuItem (Editor::aboutItemId);
    EXPECT_NE (editor().getAboutOverlay(), nullptr);
}

TEST_F (EditorTest, ResetToDefaultLeavesTheSelector)
{
    // Every parameter that the reset touches is moved away from its default, and so is the
    // selector, to show that the reset leaves the selector alone.
    setValue ("the-dial-selector", 2.0);
    for (int band = 1; band <= 24; ++band)
        setValue (bandId (band), 3.0);
    setValue ("lows", 2.0);
    setValue ("mids", -4.0);
    setValue ("highs", 5.5);
    setValue ("turbo-enabled", true);
    setValue ("turbo-drive", 7.0);

    editor().performMenuItem (Editor::resetToDefaultItemId);

    EXPECT_EQ (value ("the-dial-selector"), 2.0f);
    for (int band = 1; band <= 24; ++band)
        EXPECT_EQ (value (bandId (band)), 0.0f) << band;
    EXPECT_EQ (value ("lows"), 0.0f);
    EXPECT_EQ (value ("mids"), 0.0f);
    EXPECT_EQ (value ("highs"), 0.0f);
    EXPECT_EQ (value ("turbo-enabled"), 0.0f);
    EXPECT_EQ (value ("turbo-drive"), 0.0f);

    // The band gains follow the parameters' own reactions.
    for (int band = 0; band < 24; ++band)
        EXPECT_EQ (processor->equalizer.gains[static_cast<size_t> (band)].load(), 1.0f);

    // The parameter state hears of it too, at its next write-back.
    EXPECT_TRUE (pumpUntil ([this] { return static_cast<double> (valueObject ("band-level-05").getValue()) == 0.0; }, 2000));
}

TEST_F (EditorTest, ToggleAndUndoItemsAndOtherResults)
{
    auto& e = editor();
    e.performMenuItem (Editor::toggleViewItemId);
    EXPECT_NE (dynamic_cast<Backside*> (e.getView()), nullptr);
    e.performMenuItem (Editor::toggleViewItemId);
    EXPECT_NE (dynamic_cast<Frontside*> (e.getView()), nullptr);

    processor->undoManager.clearUndoHistory();
    setValue ("mids", 3.0);
    e.performMenuItem (Editor::undoItemId);
    EXPECT_EQ (value ("mids"), 0.0f);
    e.performMenuItem (Editor::undoItemId); // nothing left: nothing happens

    // None of these ids matches an item, including 103, 201 and 401, which sit next to real ids.
    // The checks below confirm that no overlay, chooser, parameter change or view change followed.
    for (int result : { 0, -1, 2, 99, 103, 201, 401, 100000 })
        e.performMenuItem (result);

    EXPECT_EQ (value ("mids"), 0.0f);
    EXPECT_EQ (e.getAboutOverlay(), nullptr);
    EXPECT_EQ (e.getFileChooser(), nullptr);
    EXPECT_NE (dynamic_cast<Frontside*> (e.getView()), nullptr);
}
