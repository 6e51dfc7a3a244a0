// Writes pictures of the editor shell for a person to look at: the editor's front and back, the
// about overlay, the context menu (drawn item by item with the Style, and as the framework shows
// it), a tooltip and the visualiser on its own, and the front view with highs and turbo selected
// and its main dial at three gains. Usage: ui_snapshots [output folder]
#include "common/TestSupport.h"
#include "engine/Parameters.h"
#include "engine/Processor.h"
#include "ui/AboutOverlay.h"
#include "ui/Backside.h"
#include "ui/DuduzidAredirorad.h"
#include "ui/Editor.h"
#include "ui/Frontside.h"
#include "ui/Style.h"
#include "ui/TooltipWindowShared.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace juce
{
// The Linux message loop's own single-step dispatcher (see tests/common/TestMain.cpp).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using dravolin::Editor;

void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

bool save (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    const bool ok = out.openedOk() && png.writeImageToStream (image, out);
    std::cout << (ok ? "wrote " : "FAILED to write ") << file.getFullPathName() << " (" << image.getWidth()
              << " x " << image.getHeight() << ")" << std::endl;
    return ok;
}

juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

/** Something like music for the visualiser: a few partials with a slow swell. */
void feedVisualiser (dravolin::DuduzidAredirorad& v, int blocks)
{
    std::vector<float> samples (1024);
    std::vector<float> magnitudes (1024);

    for (int b = 0; b < blocks; ++b)
    {
        for (size_t i = 0; i < samples.size(); ++i)
        {
            const float t = static_cast<float> (b * 1024 + static_cast<int> (i));
            samples[i] = 0.5f * std::sin (t * 0.031f) + 0.2f * std::sin (t * 0.173f) * std::sin (static_cast<float> (b) * 0.2f);
        }

        for (size_t k = 0; k < magnitudes.size(); ++k)
        {
            const float kf = static_cast<float> (k);
            magnitudes[k] = 40.0f / (1.0f + kf * 0.3f) * (1.0f + 0.5f * std::sin (kf * 0.05f + static_cast<float> (b) * 0.3f));
        }

        v.samplesReady (samples.data());
        v.spectrumReady (magnitudes.data());
    }
}

/** One menu drawn the way the Style draws it, with the item at `highlighted` under the pointer. */
juce::Image drawMenu (dravolin::Style& style, const juce::PopupMenu& menu, int highlighted)
{
    std::vector<juce::PopupMenu::Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back (it.getItem());

    const int border = style.getPopupMenuBorderSize();
    int width = 0;
    int height = 0;
    std::vector<int> heights;

    for (const auto& item : items)
    {
        int w = 0, h = 0;
        style.getIdealPopupMenuItemSize (item.text, item.isSeparator, 0, w, h);
        width = std::max (width, w);
        heights.push_back (h);
        height += h;
    }

    width += 2 * border;
    height += 2 * border;

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    style.drawPopupMenuBackground (g, width, height);

    const juce::PopupMenu::Options options;
    int y = border;

    for (size_t i = 0; i < items.size(); ++i)
    {
        const int h = heights[i];
        // Like the framework, each item spans the whole width of the menu, border included.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, y);
        g.reduceClipRegion (0, 0, width, h);
        style.drawPopupMenuItemWithOptions (g, { 0, 0, width, h }, static_cast<int> (i) == highlighted, items[i], options);
        y += h;
    }

    return image;
}

int indexOf (const juce::PopupMenu& menu, const juce::String& text)
{
    int index = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++index)
        if (it.getItem().text == text)
            return index;
    return -1;
}

const juce::PopupMenu* subMenu (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return it.getItem().subMenu.get();
    return nullptr;
}

/** The cascade as a user sees it: main menu with "Presets" open, its sub-menu, and the View one. */
juce::Image drawContextMenu (Editor& editor)
{
    auto& style = editor.getStyle();
    const auto menu = editor.createContextMenu();
    const auto* presets = subMenu (menu, "Presets");
    const auto* view = subMenu (menu, "View");

    const auto main = drawMenu (style, menu, indexOf (menu, "Presets"));
    const auto presetsImage = presets != nullptr ? drawMenu (style, *presets, indexOf (*presets, "Reset to Default")) : juce::Image();
    const auto viewImage = view != nullptr ? drawMenu (style, *view, -1) : juce::Image();

    const int gap = 16;
    const int width = gap + main.getWidth() + presetsImage.getWidth() + gap + viewImage.getWidth() + gap;
    const int height = gap + std::max (main.getHeight(), 32 * 2 + presetsImage.getHeight()) + gap;

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2a2a), 0.0f, 0.0f,
                                             juce::Colour (0xff404040), 0.0f, static_cast<float> (height), false));
    g.fillAll();

    g.drawImageAt (main, gap, gap);
    // The sub-menu opens beside its item, as the framework places it.
    const int presetsTop = gap + 3 + 32 + 10 - 3;
    g.drawImageAt (presetsImage, gap + main.getWidth(), presetsTop);
    g.drawImageAt (viewImage, gap + main.getWidth() + presetsImage.getWidth() + gap, gap);
    return image;
}

juce::Image captureLiveMenu (Editor& editor)
{
    editor.showContextMenu (editor.localPointToGlobal (juce::Point<int> { 200, 200 }));
    pump (300);

    juce::Image image;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            image = snapshot (*c);

    juce::PopupMenu::dismissAllActiveMenus();
    pump (100);
    return image;
}

/** The back view with its controls away from their defaults: a curve over the faders, the range
    dials turned and turbo on, whole and with its control panel enlarged. The editor is left on its
    front view with the parameters as they were. */
bool saveBackViewWithSettings (Editor& editor, const juce::File& folder)
{
    auto& processor = editor.processorRef;
    const auto saved = processor.copyState();
    auto& state = processor.parameterState;

    const auto set = [&state] (const juce::String& id, double value)
    {
        auto v = state.getParameterAsValue (id);
        v = value;
    };

    for (int i = 0; i < 24; ++i)
        set (dravolin::makeBandParameterId (i), 14.0 * std::cos (static_cast<double> (i) * 0.3) - 2.0);

    set ("lows", 4.0);
    set ("mids", -3.0);
    set ("highs", 6.0);
    set ("turbo-enabled", true);
    set ("turbo-drive", 8.0);

    if (dynamic_cast<dravolin::Backside*> (editor.getView()) == nullptr)
        editor.toggleView();
    pump (100);

    bool ok = save (snapshot (editor), folder.getChildFile ("back_view_settings.png"));
    ok = save (editor.createComponentSnapshot ({ 40, 430, 520, 220 }, true, 2.0f),
               folder.getChildFile ("back_view_panel.png"))
         && ok;

    editor.toggleView();
    processor.replaceWholeState (saved);
    pump (50);
    return ok;
}

void setParameter (dravolin::Processor& processor, const char* id, double value)
{
    auto v = processor.parameterState.getParameterAsValue (id);
    v = value;
}

/** The front view with another range and turbo on, and its main dial at the minimum, at 0 dB and
    at the maximum, side by side with the knob base around it. */
bool saveFrontViewSnapshots (Editor& editor, dravolin::Processor& processor, const juce::File& folder)
{
    if (dynamic_cast<dravolin::Frontside*> (editor.getView()) == nullptr)
        editor.toggleView();

    auto* front = dynamic_cast<dravolin::Frontside*> (editor.getView());
    if (front == nullptr)
        return false;

    setParameter (processor, "the-dial-selector", 2);
    setParameter (processor, "highs", -3.5);
    setParameter (processor, "turbo-enabled", 1);
    setParameter (processor, "turbo-drive", 8);
    // The dial is rebuilt, and the switch and the visualiser follow, from the message loop.
    pump (200);
    feedVisualiser (*editor.visualiser, 60);

    bool ok = save (snapshot (editor), folder.getChildFile ("front_highs_turbo.png"));

    const juce::Rectangle<int> knobArea (290, 451, 224, 224);
    const double gains[] = { -6.0, 0.0, 6.0 };
    juce::Image strip (juce::Image::ARGB, knobArea.getWidth() * 3, knobArea.getHeight(), true);

    {
        juce::Graphics g (strip);
        int x = 0;

        for (const auto gain : gains)
        {
            setParameter (processor, "highs", gain);
            pump (100);
            const auto whole = snapshot (editor);
            g.drawImageAt (whole.getClippedImage (knobArea), x, 0);
            x += knobArea.getWidth();
        }
    }

    ok = save (strip, folder.getChildFile ("front_main_dial.png")) && ok;

    // Back to what the other pictures show.
    setParameter (processor, "the-dial-selector", 1);
    setParameter (processor, "highs", 0.0);
    setParameter (processor, "turbo-enabled", 0);
    setParameter (processor, "turbo-drive", 0);
    pump (100);
    return ok;
}

int run (const juce::File& folder)
{
    if (! folder.createDirectory().wasOk())
    {
        std::cerr << "can't create " << folder.getFullPathName() << std::endl;
        return 1;
    }

    auto processor = std::make_unique<dravolin::Processor>();
    std::unique_ptr<juce::AudioProcessorEditor> holder (processor->createEditorIfNeeded());
    auto* editor = dynamic_cast<Editor*> (holder.get());
    if (editor == nullptr)
        return 1;

    editor->setTopLeftPosition (80, 80);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    pump (100);

    feedVisualiser (*editor->visualiser, 120);

    bool ok = save (snapshot (*editor), folder.getChildFile ("editor_front.png"));

    editor->toggleView();
    pump (50);
    ok = save (snapshot (*editor), folder.getChildFile ("editor_back.png")) && ok;
    editor->toggleView();

    editor->performMenuItem (Editor::aboutItemId);
    pump (600);
    if (auto* overlay = editor->getAboutOverlay())
    {
        overlay->setAlpha (1.0f);
        ok = save (snapshot (*editor), folder.getChildFile ("about_overlay.png")) && ok;
    }
    else
    {
        ok = false;
    }
    editor->getAboutOverlay()->onClose();
    pump (500);

    ok = save (drawContextMenu (*editor), folder.getChildFile ("context_menu.png")) && ok;

    const auto live = captureLiveMenu (*editor);
    ok = live.isValid() && save (live, folder.getChildFile ("context_menu_live.png")) && ok;

    auto& tips = editor->getTooltipWindow();
    // Taken at once: a tip shown by hand goes again at the window's next check of the pointer.
    tips.displayTip (editor->getViewToggleButton().getScreenBounds().getCentre(),
                     editor->getViewToggleButton().getTooltip());
    ok = save (snapshot (tips), folder.getChildFile ("tooltip.png")) && ok;
    tips.hideTip();

    // The visualiser alone, over the editor's gradient: the views' pictures cover it until the
    // artwork's jar is translucent.
    {
        dravolin::DuduzidAredirorad v (*processor->vizData);
        v.setSize (530, 324);
        v.turboEnabled = true;
        v.turboAmount = 0.6f;
        feedVisualiser (v, 150);

        juce::Image image (juce::Image::ARGB, 530, 324, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2a2a), 0.0f, 0.0f,
                                                 juce::Colour (0xff404040), 0.0f, 324.0f, false));
        g.fillAll();
        v.paintEntireComponent (g, true);
        ok = save (image, folder.getChildFile ("visualiser.png")) && ok;
    }

    ok = saveBackViewWithSettings (*editor, folder) && ok;
    ok = saveFrontViewSnapshots (*editor, *processor, folder) && ok;

    processor->editorBeingDeleted (holder.get());
    holder.reset();
    processor.reset();
    pump (50);
    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    dravolin::test::ignoreXErrors();
    const juce::File folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                       : juce::File::getCurrentWorkingDirectory().getChildFile ("snapshots");
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        result = run (folder);
        juce::DeletedAtShutdown::deleteAll();
    }
    return result;
}
