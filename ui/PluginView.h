#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace dravolin
{

class DuduzidAredirorad;
class Editor;
class Processor;
class TurboButton;
class TurboDial;

/** What the front and back views share: the adopted visualiser, the background picture painted in
    two halves around the children, the context menu on a popup click, and the re-binding step that
    follows a replacement of the parameter state. */
class PluginView : public juce::Component
{
public:
    ~PluginView() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;

    /** The view's whole background picture. */
    virtual juce::Image getBackgroundImage() = 0;

    /** Re-attaches the view to the parameter state after the state was replaced as a whole (an XML
        load or a program load). Subclasses re-point their controls and call this first. */
    virtual void rebindParameters();

    /** The size of every view, and so of the editor. */
    static constexpr int viewWidth = 624;
    static constexpr int viewHeight = 697;

protected:
    explicit PluginView (Editor& owner);

    /** Draws the upper or the lower half of the background picture over that half of the view. */
    void drawPictureHalf (juce::Graphics& g, bool upperHalf);

    /** The one way turbo settings reach the visualiser, if there is one: both from fresh Values,
        or one of them as a control of the view has just set it. */
    void updateVisualiserTurbo();
    void updateVisualiserTurboEnabled (bool enabled);
    void updateVisualiserTurboDrive (double drive);

    /** Makes the turbo switch and dial that both views show, with their tips, and adds them. */
    void addTurboControls (std::unique_ptr<TurboButton>& button, std::unique_ptr<TurboDial>& dial);

    /** Points a slider at a parameter's Value without writing anything back into it. A slider
        rounds what it is given to its own step and writes the rounded number back, and through a
        parameter's Value that write would land in the undo history. */
    static void bindSlider (juce::Slider& slider, const juce::Value& value);

    DuduzidAredirorad* visualiser = nullptr; // the editor's, not owned
    Editor& editor;
    Processor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginView)
};

} // namespace dravolin
