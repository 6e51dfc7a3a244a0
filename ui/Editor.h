#pragma once

#include "engine/Processor.h"
#include "ui/Style.h"
#include "ui/TooltipWindowShared.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace dravolin
{

class AboutOverlay;
class DuduzidAredirorad;
class PluginView;

/** The processor's editor: one of two views (front or back) over a dark gradient, the visualiser
    that the shown view adopts, a small view-toggle button, the keyboard shortcuts, the context
    menu with its XML save and load, and the about overlay. Message thread only. */
class Editor : public juce::AudioProcessorEditor,
               public StateReplacementListener
{
public:
    explicit Editor (Processor& processorToEdit);
    ~Editor() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    /** Replaces the front view by a new back view, or any other view by a new front view. */
    void toggleView();

    /** Opens the context menu asynchronously at a point in screen coordinates. */
    void showContextMenu (juce::Point<int> screenPosition);

    /** Opens the framework's save dialog; the chosen file receives the parameter state as XML. */
    void saveXmlState();

    /** Opens the system's open dialog; the chosen XML file replaces the parameter state. */
    void loadXmlState();

    /** The context menu, built afresh for each showing. */
    juce::PopupMenu createContextMenu();

    /** What picking the context menu item with this id does; 0 and unknown ids do nothing. */
    void performMenuItem (int itemId);

    /** Writes the parameter state to a file as XML: what "Save XML" does once a file is chosen.
        Returns false when nothing was written (no file, or the write failed). */
    bool writeStateTo (const juce::File& file);

    /** Replaces the parameter state by the one in an XML file: what "Load XML" does once a file is
        chosen. A file that can't be used changes nothing and gives false. */
    bool loadStateFrom (const juce::File& file);

    /** The shown view re-binds its controls to the replaced parameter state. */
    void parameterStateReplaced() override;

    /** The view shown now; never null. */
    PluginView* getView() const noexcept { return view.get(); }

    /** The about overlay while it is shown or fading out, otherwise null. */
    AboutOverlay* getAboutOverlay() const noexcept { return aboutOverlay.get(); }

    /** The chooser of the last Save or Load request, or null before the first one. */
    juce::FileChooser* getFileChooser() const noexcept { return fileChooser.get(); }

    juce::TextButton& getViewToggleButton() noexcept { return viewToggleButton; }

    /** The look-and-feel and the tooltip window that this editor shares with every other one. */
    Style& getStyle() const noexcept { return style.get(); }
    TooltipWindowShared& getTooltipWindow() const noexcept { return tooltipWindow.get(); }

    static constexpr int aboutFadeInMilliseconds = 300;
    static constexpr int aboutFadeOutMilliseconds = 250;
    static constexpr int aboutRemovalDelayMilliseconds = 300;

    enum MenuItemIds
    {
        aboutItemId = 1,
        saveXmlItemId = 100,
        loadXmlItemId = 101,
        resetToDefaultItemId = 102,
        toggleViewItemId = 200,
        undoItemId = 400
    };

    // The views reach these two directly.
    Processor& processorRef;
    std::unique_ptr<DuduzidAredirorad> visualiser;

private:
    void showAboutOverlay (bool shouldShow);
    void resetToDefaults();

    juce::SharedResourcePointer<Style> style;
    juce::SharedResourcePointer<TooltipWindowShared> tooltipWindow;
    std::unique_ptr<PluginView> view;
    juce::TextButton viewToggleButton { "F" };
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    juce::Image backgroundImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};

} // namespace dravolin
