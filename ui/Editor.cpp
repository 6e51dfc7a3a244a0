#include "ui/Editor.h"

#include "engine/Processor.h"
#include "engine/StateDocument.h"
#include "ui/AboutOverlay.h"
#include "ui/Backside.h"
#include "ui/DuduzidAredirorad.h"
#include "ui/Frontside.h"
#include "ui/PluginView.h"


namespace dravolin
{


//==============================================================================
Editor::Editor (Processor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      processorRef (processorToEdit)
{
    setLookAndFeel (&style.get());
    setOpaque (true);

    // The first view adopts the visualiser, so it has to exist before the view does.
    visualiser = std::make_unique<DuduzidAredirorad> (*processorRef.vizData);

    view = std::make_unique<Frontside> (*this);
    addAndMakeVisible (view.get(), -1);

    addAndMakeVisible (viewToggleButton, 99999);
    viewToggleButton.setTooltip ("Toggle between front and back views (Keyboard: V)");
    viewToggleButton.onClick = [this] { toggleView(); };

    backgroundImage = view->getBackgroundImage();

    // No limits and not resizable: the editor keeps the views' size.
    setSize (view->getWidth(), view->getHeight());
    setWantsKeyboardFocus (true);
}

Editor::~Editor()
{
    // The view goes first and leaves the visualiser, its child, alive; the look-and-feel is
    // detached while the shared Style still exists.
    view.reset();
    visualiser.reset();
    setLookAndFeel (nullptr);
}

//==============================================================================
void Editor::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2a2a), 0.0f, 0.0f,
                                             juce::Colour (0xff404040), 0.0f, static_cast<float> (getHeight()),
                                             false));
    g.fillAll();
}

void Editor::resized()
{
    if (view->getWidth() == getWidth() && view->getHeight() == getHeight())
        view->resized();
    else
        view->setBounds (0, 0, getWidth(), getHeight());

    // An 18 x 18 square in the top-right corner, 4 px inside the edges.
    const int w = juce::jmax (getWidth() - 8, 0);
    const int h = juce::jmax (getHeight() - 8, 0);
    const int side = juce::jmin (w, 18);
    viewToggleButton.setBounds (4 + w - side, 4, side, juce::jmin (h, 18));

    if (aboutOverlay != nullptr && aboutOverlay->isVisible())
        aboutOverlay->setBounds (getLocalBounds());
}

void Editor::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        showContextMenu ({ e.getScreenX(), e.getScreenY() });
    else
        grabKeyboardFocus();
}

bool Editor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    const int code = key.getKeyCode();
    const auto isLetter = [code] (char upper)
    {
        return code == upper || code == upper - 'A' + 'a';
    };

    auto& state = processorRef.parameterState;

    const auto selectRange = [&state] (int range)
    {
        auto selector = state.getParameterAsValue (dialSelectorId);
        selector = range;
    };

    const auto stepSelectedRange = [this] (float step)
    {
        // The sum is taken in single precision, as the parameter itself holds it; the parameter
        // state keeps the result within the range's limits.
        auto value = processorRef.getSelectedDialValue();
        value = static_cast<double> (static_cast<float> (value.getValue()) + step);
    };

    if (isLetter ('S'))
        selectRange (0);
    else if (isLetter ('D'))
        selectRange (1);
    else if (isLetter ('F'))
        selectRange (2);
    else if (code == juce::KeyPress::upKey)
        stepSelectedRange (0.25f);
    else if (code == juce::KeyPress::downKey)
        stepSelectedRange (-0.25f);
    else if (isLetter ('V') || isLetter ('K'))
        viewToggleButton.triggerClick();
    else if (isLetter ('T'))
    {
        auto turbo = state.getParameterAsValue (turboEnabledId);
        turbo = ! static_cast<bool> (turbo.getValue());
    }
    else if (isLetter ('Z'))
        processorRef.undoManager.undo();
    else
        return false;

    return true;
}

void Editor::toggleView()
{
    // The new view is built while the old one still exists, so it can take the visualiser over.
    std::unique_ptr<PluginView> next;

    if (dynamic_cast<Frontside*> (view.get()) != nullptr)
        next = std::make_unique<Backside> (*this);
    else
        next = std::make_unique<Frontside> (*this);

    view = std::move (next);
    addAndMakeVisible (view.get(), 100);
    viewToggleButton.toFront (false);
    backgroundImage = view->getBackgroundImage();

    resized();
    repaint();

    // Only a component on the screen can take the focus.
    if (isShowing())
        grabKeyboardFocus();
}

//==============================================================================
juce::PopupMenu Editor::createContextMenu()
{
    auto* menuLook = &style.get();

    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLook);
    menu.addItem (aboutItemId, "About Dravolin");
    menu.addSeparator();

    // Save and load are complete, but their items are disabled: the user reaches neither.
    juce::PopupMenu presets;
    presets.setLookAndFeel (menuLook);
    presets.addItem (saveXmlItemId, "Save XML", false);
    presets.addItem (loadXmlItemId, "Load XML", false);
    presets.addSeparator();
    presets.addItem (resetToDefaultItemId, "Reset to Default");
    menu.addSubMenu ("Presets", presets);

    juce::PopupMenu viewMenu;
    viewMenu.setLookAndFeel (menuLook);
    viewMenu.addItem (toggleViewItemId, "Toggle Front/Back View");
    menu.addSubMenu ("View", viewMenu);

    menu.addSeparator();
    menu.addItem (undoItemId, "Undo");
    return menu;
}

void Editor::showContextMenu (juce::Point<int> screenPosition)
{
    const auto options = juce::PopupMenu::Options().withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 });

    // The menu can outlive the editor (a host may close it while the menu is open).
    createContextMenu().showMenuAsync (options, [safeThis = juce::Component::SafePointer<Editor> (this)] (int result)
    {
        if (auto* editor = safeThis.getComponent())
            editor->performMenuItem (result);
    });
}

void Editor::performMenuItem (int itemId)
{
    switch (itemId)
    {
        case aboutItemId:           showAboutOverlay (true); break;
        case saveXmlItemId:         saveXmlState(); break;
        case loadXmlItemId:         loadXmlState(); break;
        case resetToDefaultItemId:  resetToDefaults(); break;
        case toggleViewItemId:      toggleView(); break;
        case undoItemId:            processorRef.undoManager.undo(); break;
        default:                    break;
    }
}

void Editor::resetToDefaults()
{
    // The selector is a choice of what the main dial edits, not a setting of the sound.
    for (auto* parameter : processorRef.getParameters())
    {
        if (dynamic_cast<TheDialSelectorParameter*> (parameter) != nullptr)
            continue;

        const float value = parameter->getDefaultValue();
        parameter->setValue (value);
        parameter->sendValueChangedMessageToListeners (value);
    }
}

//==============================================================================
void Editor::saveXmlState()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Save XML", juce::File(), "*.xml", false, false, this);

    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                              [safeThis = juce::Component::SafePointer<Editor> (this)] (const juce::FileChooser& chooser)
    {
        if (auto* editor = safeThis.getComponent())
            editor->writeStateTo (chooser.getResult());
    });
}

void Editor::loadXmlState()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Load XML", juce::File(), "*.xml", true, false, nullptr);

    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safeThis = juce::Component::SafePointer<Editor> (this)] (const juce::FileChooser& chooser)
    {
        if (auto* editor = safeThis.getComponent())
            editor->loadStateFrom (chooser.getResult());
    });
}

bool Editor::writeStateTo (const juce::File& file)
{
    // A cancelled dialog gives no file.
    if (file.getFullPathName().isEmpty())
        return false;

    const auto xml = processorRef.copyState().createXml();
    if (xml == nullptr)
        return false;

    return xml->writeTo (file);
}

bool Editor::loadStateFrom (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > static_cast<juce::int64> (maxStateBytes))
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    // One byte more than a state may hold, so the reader can tell a file that is too large.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, static_cast<juce::pointer_sized_int> (maxStateBytes + 1));

    // Everything is read and checked before anything changes, so a file is used whole or not at all.
    const auto document = readStateDocument (data.getData(), data.getSize(), StateSource::xmlFile, processorRef.parameterState);
    if (! document.has_value())
        return false;

    // Parameters the file leaves out keep their values; the view re-binds and onStateLoaded runs.
    processorRef.replaceWholeState (document->tree);

    // Filters that ran with the old settings would ring on into the new ones.
    processorRef.equalizer.reset();
    return true;
}

void Editor::parameterStateReplaced()
{
    if (view != nullptr)
        view->rebindParameters();
}

//==============================================================================
void Editor::showAboutOverlay (bool shouldShow)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();

    if (shouldShow)
    {
        // Shown, or still fading out: one overlay at a time.
        if (aboutOverlay != nullptr)
            return;

        aboutOverlay = std::make_unique<AboutOverlay>();
        // The overlay is the editor's child, so its button can't outlive the editor.
        aboutOverlay->onClose = [this] { showAboutOverlay (false); };

        addAndMakeVisible (aboutOverlay.get(), -1);
        aboutOverlay->toFront (true);
        aboutOverlay->setBounds (getLocalBounds());

        if (aboutOverlay->isShowing())
            aboutOverlay->grabKeyboardFocus();

        animator.animateComponent (aboutOverlay.get(), aboutOverlay->getBounds(), 1.0f,
                                   aboutFadeInMilliseconds, false, 0.3, 0.0);
        return;
    }

    if (aboutOverlay == nullptr)
        return;

    animator.animateComponent (aboutOverlay.get(), aboutOverlay->getBounds(), 0.0f,
                               aboutFadeOutMilliseconds, false, 0.0, 0.3);

    // The removal acts only on the editor and the overlay it was scheduled for: the editor may be
    // gone by then, and after a double close and a quick reopen a newer overlay may stand there.
    juce::Timer::callAfterDelay (aboutRemovalDelayMilliseconds,
                                 [safeThis = juce::Component::SafePointer<Editor> (this),
                                  overlay = juce::Component::SafePointer<AboutOverlay> (aboutOverlay.get())]
    {
        auto* editor = safeThis.getComponent();

        if (editor == nullptr || overlay == nullptr || editor->aboutOverlay.get() != overlay.getComponent())
            return;

        juce::Desktop::getInstance().getAnimator().cancelAnimation (overlay.getComponent(), false);
        editor->removeChildComponent (overlay.getComponent());
        editor->aboutOverlay.reset();
    });
}

//==============================================================================
// The processor's editor is made here, beside it, so the engine needs nothing of the editor.
juce::AudioProcessorEditor* Processor::createEditor()
{
    auto* editor = new Editor (*this);
    refreshParameterPointers();
    return editor;
}

} // namespace dravolin
