#include "ui/Backside.h"

#include "Pictures.h"
#include "engine/Parameters.h"
#include "engine/Processor.h"
#include "ui/DuduzidAredirorad.h"

namespace dravolin
{

namespace
{

// The layout, in pixels. The lower part of the picture carries the controls: a knob row near its
// bottom, and above it the faders with their frequency strip.
constexpr int outerMargin = 10;
constexpr int lowerPartHeight = 320;
constexpr int lowerLeftMargin = 54;
constexpr int knobRowHeight = 72;
constexpr int knobRowLift = 54;
constexpr int dialRowHeight = 52;
constexpr int rangeDialWidth = 52;
constexpr int rangeDialGap = 16;
constexpr int turboRightMargin = 72;
constexpr int turboDialWidth = 52;
constexpr int turboGap = 4;
constexpr int turboButtonWidth = 60;
constexpr int turboButtonInset = 8;
constexpr int faderAreaTopSkip = 90;
constexpr int faderAreaBottomSkip = 64;
constexpr int frequencyStripHeight = 12;
constexpr int faderPitch = 19;
constexpr int faderWidth = 17;
constexpr int frequencyLabelWidth = 25;

/** The band's picture: dark for odd bands, light for even ones, so neighbours can be told apart. */
juce::Image faderFill (int bandIndex)
{
    if (bandIndex % 2 == 0)
        return juce::ImageCache::getFromMemory (Pictures::eq_dark_png, Pictures::eq_dark_pngSize);

    return juce::ImageCache::getFromMemory (Pictures::eq_light_png, Pictures::eq_light_pngSize);
}

} // namespace

//==============================================================================
juce::OwnedArray<BandFader> createBandFaders (juce::AudioProcessorValueTreeState& parameterState)
{
    juce::OwnedArray<BandFader> result;

    for (int i = 0; i < Backside::numBands; ++i)
    {
        auto value = parameterState.getParameterAsValue (makeBandParameterId (i));
        auto* fader = result.add (new BandFader());
        fader->getValueObject().referTo (value);
        fader->faderLookAndFeel.fillImage = faderFill (i);
    }

    return result;
}

juce::String frequencyText (float hz)
{
    if (hz < 1000.0f)
        return juce::String (juce::roundToInt (hz));

    const float kHz = hz / 1000.0f;

    if (kHz < 10.0f)
        return juce::String (static_cast<float> (juce::roundToInt (kHz * 10.0f)) / 10.0f, 1) + "k";

    return juce::String (juce::roundToInt (kHz)) + "k";
}

//==============================================================================
Backside::Backside (Editor& owner)
    : PluginView (owner)
{
    auto& state = processor.parameterState;

    faders = createBandFaders (state);

    for (auto* fader : faders)
        addAndMakeVisible (fader);

    for (int n = 1; n <= numBands && n <= faders.size(); ++n)
        faders[n - 1]->setTooltip ("Band " + juce::String (n) + " ("
                                   + frequencyText (bandCenterFrequencies[static_cast<size_t> (n - 1)])
                                   + "Hz): Adjust gain for this frequency band");

    for (int k = 0; k < numRanges; ++k)
    {
        auto* dial = rangeDials.add (new FreqRangeDial (k, state));
        const auto word = rangeName (k);
        dial->setTooltip (word + " frequency range control: Adjust overall gain for the " + word
                          + " frequency range. Double-click to reset.");
        addAndMakeVisible (dial);
    }

    addTurboControls (turboButton, turboDial);

    // The visualiser follows these two controls only when the user works them here: a turbo
    // change made elsewhere moves the controls through their bindings but reaches the visualiser
    // only at the next turn or click, re-binding or view.
    turboDial->onValueChange = [this] { updateVisualiserTurboDrive (turboDial->getValue()); };

    updateVisualiserTurbo();

    // The click has flipped the toggle state by now.
    turboButton->onClick = [this] { updateVisualiserTurboEnabled (turboButton->getToggleState()); };

    std::unique_ptr<DialLabel> Backside::* const rangeLabels[numRanges] = { &Backside::lowsLabel, &Backside::midsLabel,
                                                                           &Backside::highsLabel };
    for (int k = 0; k < numRanges; ++k)
    {
        auto& label = this->*rangeLabels[k];
        label = std::make_unique<DialLabel> (rangeName (k), [this, k] { resetRangeDial (k); });
        addAndMakeVisible (label.get());
        label->setTooltip (rangeName (k) + " frequency range label - Double-click to reset dial to default value");
    }

    for (int n = 1; n <= numBands; ++n)
    {
        const auto hz = bandCenterFrequencies[static_cast<size_t> (n - 1)];
        auto* label = frequencyLabels.add (new juce::Label ({}, frequencyText (hz)));
        label->setJustificationType (juce::Justification::centred);
        // JUCE 7 has no font options; an empty typeface name would assert, so the default sans
        // serif is named.
        label->setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), "Regular", 9.0f));
        label->setColour (juce::Label::textColourId, juce::Colour (0xffd3d3d3));
        label->setTooltip ("Band " + juce::String (n) + ": " + juce::String (hz, 1) + " Hz center frequency");
        addAndMakeVisible (label);
    }
}

Backside::~Backside()
{
    // The controls with callbacks into this view go first, while the arrays they reach still
    // exist; the arrays follow as members, then the base, which leaves the visualiser alive.
    turboButton.reset();
    turboDial.reset();
    lowsLabel.reset();
    midsLabel.reset();
    highsLabel.reset();
}

void Backside::resetRangeDial (int rangeIndex)
{
    if (rangeIndex < rangeDials.size())
        if (auto* dial = rangeDials[rangeIndex])
            dial->setValue (0.0, juce::sendNotificationAsync);
}

//==============================================================================
void Backside::resized()
{
    // The jar of the back picture sits here whatever the view's size; the visualiser reaches
    // above the view's top edge.
    if (visualiser != nullptr)
        visualiser->setBounds (30, -12, 530, 324);

    const juce::Rectangle<int> area (outerMargin, outerMargin,
                                     juce::jmax (0, getWidth() - 2 * outerMargin),
                                     juce::jmax (0, getHeight() - 2 * outerMargin));

    auto faderArea = area;
    faderArea = faderArea.removeFromBottom (lowerPartHeight);

    const int margin = juce::jmin (lowerLeftMargin, area.getWidth());
    const int x0 = outerMargin + margin;
    const int w0 = area.getWidth() - margin;

    // The knob row sits a little above the bottom of the lower part; what is above it is for the
    // faders.
    const auto knobStrip = faderArea.removeFromBottom (knobRowHeight);
    juce::Rectangle<int> knobRow (x0, knobStrip.getY() - knobRowLift, w0, knobStrip.getHeight());

    const auto dialRow = knobRow.removeFromTop (dialRowHeight);
    const auto labelRow = knobRow;

    {
        auto row = dialRow;

        for (auto* dial : rangeDials)
        {
            dial->setBounds (row.removeFromLeft (rangeDialWidth));
            row.removeFromLeft (rangeDialGap);
        }
    }

    {
        auto row = labelRow;
        DialLabel* const labels[] = { lowsLabel.get(), midsLabel.get(), highsLabel.get() };

        for (int k = 0; k < juce::jmin (numRanges, rangeDials.size()); ++k)
        {
            if (auto* label = labels[k])
            {
                label->setBounds (row.removeFromLeft (rangeDialWidth));
                row.removeFromLeft (rangeDialGap);
            }
        }
    }

    {
        auto row = dialRow;
        row.removeFromRight (turboRightMargin);
        const auto dialBounds = row.removeFromRight (turboDialWidth);
        row.removeFromRight (turboGap);
        const auto switchStrip = row.removeFromRight (turboButtonWidth);

        if (turboDial != nullptr)
            turboDial->setBounds (dialBounds);

        if (turboButton != nullptr)
            turboButton->setBounds (switchStrip.getX(), switchStrip.getY() + turboButtonInset, switchStrip.getWidth(),
                                    juce::jmax (0, dialRow.getHeight() - 2 * turboButtonInset));
    }

    faderArea.removeFromTop (faderAreaTopSkip);
    faderArea.removeFromBottom (faderAreaBottomSkip);
    const auto frequencyStrip = faderArea.removeFromBottom (frequencyStripHeight);

    for (int i = 0; i < faders.size(); ++i)
        faders[i]->setBounds (x0 + 1 + faderPitch * i, faderArea.getY(), faderWidth, faderArea.getHeight());

    // Each label is wider than its fader and centred under it, so neighbours overlap a little.
    for (int i = 0; i < juce::jmin (numBands, frequencyLabels.size()); ++i)
        frequencyLabels[i]->setBounds (x0 - 3 + faderPitch * i, frequencyStrip.getY(), frequencyLabelWidth,
                                       frequencyStripHeight);
}

juce::Image Backside::getBackgroundImage()
{
    return juce::ImageCache::getFromMemory (Pictures::blender_back_png, Pictures::blender_back_pngSize);
}

void Backside::rebindParameters()
{
    PluginView::rebindParameters();

    // Values of the replaced tree no longer follow the parameters: every control is pointed at
    // a fresh one of the current tree.
    auto& state = processor.parameterState;

    for (int i = 0; i < faders.size(); ++i)
        bindSlider (*faders[i], state.getParameterAsValue (makeBandParameterId (i)));

    for (int k = 0; k < juce::jmin (numRanges, rangeDials.size()); ++k)
        if (auto* dial = rangeDials[k])
            bindSlider (*dial, state.getParameterAsValue (rangeParameterId (k)));

    if (turboButton != nullptr)
        turboButton->bindTurboEnabled (state);

    if (turboDial != nullptr)
        bindSlider (*turboDial, state.getParameterAsValue (turboDriveId));

    updateVisualiserTurbo();
}

} // namespace dravolin
