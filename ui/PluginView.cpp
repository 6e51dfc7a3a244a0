#include "ui/PluginView.h"

#include "engine/Processor.h"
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
    if (visualiser == nullptr)
        return;

    auto& state = processor.parameterState;
    visualiser->turboEnabled = static_cast<bool> (state.getParameterAsValue ("turbo-enabled").getValue());
    visualiser->turboAmount = static_cast<float> (static_cast<double> (state.getParameterAsValue ("turbo-drive").getValue()))
                              / 11.0f;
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
