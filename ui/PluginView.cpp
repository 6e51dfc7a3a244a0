#include "ui/PluginView.h"

#include "engine/Processor.h"
#include "ui/Buttons.h"
#include "ui/Dials.h"
#include "ui/DuduzidAredirorad.h"
#include "ui/Editor.h"

namespace dravolin
{

PluginView::PluginView (Editor& owner)
    : editor (owner),
      processor (owner.processorRef)
{
    // The editor's gradient shows wherever the picture leaves pixels uncovered or translucent.
    setOpaque (false);

    visualiser = owner.visualiser.get();

    if (visualiser != nullptr)
    {
        // Taking it as a child removes it from the view that showed it until now.
        addAndMakeVisible (visualiser);
        updateVisualiserTurbo();
    }

    setSize (viewWidth, viewHeight);
}

PluginView::~PluginView() = default;

void PluginView::updateVisualiserTurbo()
{
    auto& state = processor.parameterState;
    updateVisualiserTurboEnabled (static_cast<bool> (state.getParameterAsValue (turboEnabledId).getValue()));
    updateVisualiserTurboDrive (state.getParameterAsValue (turboDriveId).getValue());
}

void PluginView::updateVisualiserTurboEnabled (bool enabled)
{
    if (visualiser != nullptr)
        visualiser->turboEnabled = enabled;
}

void PluginView::updateVisualiserTurboDrive (double drive)
{
    // The visualiser takes the drive as a share of its maximum.
    if (visualiser != nullptr)
        visualiser->turboAmount = static_cast<float> (drive) / static_cast<float> (turboDriveSpan.maximum);
}

void PluginView::addTurboControls (std::unique_ptr<TurboButton>& button, std::unique_ptr<TurboDial>& dial)
{
    button = std::make_unique<TurboButton> (processor.parameterState);
    button->setTooltip ("Enable/disable turbo mode for enhanced EQ processing (Keyboard: T)");
    addAndMakeVisible (button.get());

    dial = std::make_unique<TurboDial> (processor.parameterState);
    dial->setTooltip ("Turbo drive control: Adjusts the intensity of turbo processing (0-11)");
    addAndMakeVisible (dial.get());
}

void PluginView::bindSlider (juce::Slider& slider, const juce::Value& value)
{
    // A detached copy takes the rounding first; the parameter's Value then matches what the slider
    // already shows, so the slider leaves it alone.
    slider.getValueObject().referTo (juce::Value (value.getValue()));
    slider.getValueObject().referTo (value);
}

void PluginView::rebindParameters()
{
    updateVisualiserTurbo();
}

void PluginView::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        editor.showContextMenu ({ e.getScreenX(), e.getScreenY() });
}

void PluginView::paint (juce::Graphics& g)
{
    // The lower half of the picture goes beneath the controls...
    drawPictureHalf (g, false);
}

void PluginView::paintOverChildren (juce::Graphics& g)
{
    // ...and the upper half over them: its jar is translucent, so the visualiser shows inside it.
    drawPictureHalf (g, true);
}

void PluginView::drawPictureHalf (juce::Graphics& g, bool upperHalf)
{
    const auto picture = getBackgroundImage();
    if (! picture.isValid())
        return;

    // Both halves are stretched on their own, with integer halves of the view and the picture.
    const int h = getHeight() / 2;
    const int ih = picture.getHeight() / 2;
    g.drawImage (picture, 0, upperHalf ? 0 : h, getWidth(), h, 0, upperHalf ? 0 : ih, picture.getWidth(), ih);
}

} // namespace dravolin
