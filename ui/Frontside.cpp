#include "ui/Frontside.h"

#include "Pictures.h"
#include "engine/Parameters.h"
#include "engine/Processor.h"
#include "ui/DuduzidAredirorad.h"
#include "ui/Editor.h"

namespace dravolin
{

namespace
{

juce::AudioParameterInt& selectorParameterOf (Processor& processor)
{
    // The selector is always part of the layout; only its tree is ever replaced, never the
    // parameter object.
    auto* selector = dynamic_cast<juce::AudioParameterInt*> (processor.parameterState.getParameter (dialSelectorId));
    jassert (selector != nullptr);
    return *selector;
}

/** What each style button chooses from: one style group of the factory programs, or all of them
    for a button without a group. */
struct StyleAction
{
    PulseButton Frontside::*button;
    const char* tooltip;
    int group; // index into getPresetBankStarts() and getPresetGroupSizes(), or -1 for all programs
};

const StyleAction styleActions[] = {
    { &Frontside::pulseButton, "Randomize all presets from all styles", -1 },
    { &Frontside::shredButton, "Rock & Similar styles", 4 },
    { &Frontside::chopButton, "Hip-hop & Similar styles", 1 },
    { &Frontside::blendButton, "Pop & Similar styles", 3 },
    { &Frontside::beatButton, "EDM & Similar styles", 0 },
    { &Frontside::mixButton, "General EQ/Mixing", 2 },
};

// The letters are the editor's keys: S selects lows, D mids and F highs.
const char* const rangeTooltips[] = {
    "Select low frequency range (0Hz - 250Hz) for the main dial control (Keyboard: S)",
    "Select mid frequency range (250Hz - 2kHz) for the main dial control (Keyboard: D)",
    "Select high frequency range (2kHz - 20kHz) for the main dial control (Keyboard: F)",
};

constexpr int dialSize = 180;
constexpr int knobBaseOffset = 14;
constexpr float knobBaseScale = 0.9f;

} // namespace

//==============================================================================
struct Frontside::StateLoadedCallback
{
    // Disarmed by the view's destruction even if the view could not withdraw it.
    juce::Component::SafePointer<Frontside> view;

    void operator()() const
    {
        if (auto* front = view.getComponent())
            front->valueChanged (front->dialSelectorValue);
    }
};

//==============================================================================
Frontside::Frontside (Editor& owner)
    : PluginView (owner)
{
    auto& state = processor.parameterState;
    auto& selector = selectorParameterOf (processor);

    lowsButton = std::make_unique<FreqRangeButton> (0, selector);
    midsButton = std::make_unique<FreqRangeButton> (1, selector);
    highsButton = std::make_unique<FreqRangeButton> (2, selector);

    int range = 0;
    for (auto* button : { lowsButton.get(), midsButton.get(), highsButton.get() })
    {
        button->setTooltip (rangeTooltips[range++]);
        addAndMakeVisible (button);
    }

    dialSelectorValue.referTo (state.getParameterAsValue (dialSelectorId));
    dialSelectorValue.addListener (this);

    for (const auto& action : styleActions)
    {
        auto& button = this->*(action.button);
        const auto group = static_cast<size_t> (action.group);
        const int firstProgram = action.group < 0 ? 0 : getPresetBankStarts()[group];
        const int count = action.group < 0 ? processor.getNumPrograms() : getPresetGroupSizes()[group];

        addAndMakeVisible (button);
        button.setTooltip (action.tooltip);
        button.onClick = [this, firstProgram, count] { loadRandomProgram (firstProgram, count); };
    }

    addTurboControls (turboButton, turboDial);

    addAndMakeVisible (turboLabel);
    turboLabel.setJustificationType (juce::Justification::centred);
    turboLabel.setTooltip ("Turbo mode status indicator");

    turboEnabledValue.referTo (state.getParameterAsValue (turboEnabledId));
    turboDriveValue.referTo (state.getParameterAsValue (turboDriveId));
    turboEnabledValue.addListener (this);
    turboDriveValue.addListener (this);

    addAndMakeVisible (saveButton);
    saveButton.setTooltip ("Save current EQ settings to XML file");
    saveButton.onClick = [this] { editor.saveXmlState(); };

    addAndMakeVisible (loadButton);
    loadButton.setTooltip ("Load EQ settings from XML file");
    loadButton.onClick = [this] { editor.loadXmlState(); };

    // Builds the main dial and lays everything out, Save and Load included while still visible.
    valueChanged (dialSelectorValue);

    // After a program or file load the main dial is built again on the new state. A newer front
    // view takes this over; the back view installs nothing.
    processor.onStateLoaded = StateLoadedCallback { this };

    knobBaseImage = juce::ImageCache::getFromMemory (Pictures::large_knob_base_png, Pictures::large_knob_base_pngSize);

    // The XML files stay reachable only from code: nothing shows these two again.
    saveButton.setVisible (false);
    loadButton.setVisible (false);
}

Frontside::~Frontside()
{
    // The processor outlives the view; a later state load must not call into a view that is gone.
    // A callback that a newer front view (or anyone else) installed since is left alone.
    if (auto* installed = processor.onStateLoaded.target<StateLoadedCallback>())
        if (installed->view.getComponent() == this)
            processor.onStateLoaded = nullptr;

    dialSelectorValue.removeListener (this);
    turboEnabledValue.removeListener (this);
    turboDriveValue.removeListener (this);
    turboDial.reset();
}

//==============================================================================
void Frontside::paint (juce::Graphics& g)
{
    PluginView::paint (g);

    if (dial == nullptr)
        return;

    // The base is a little larger than the knob and set around it, above the background and
    // beneath every control.
    const int width = juce::roundToInt (static_cast<float> (knobBaseImage.getWidth()) * knobBaseScale);
    const int height = juce::roundToInt (static_cast<float> (knobBaseImage.getHeight()) * knobBaseScale);
    g.drawImageWithin (knobBaseImage, dial->getX() - knobBaseOffset, dial->getY() - knobBaseOffset, width, height,
                       juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop),
                       false);
}

void Frontside::resized()
{
    const int b = juce::jmax (0, getWidth() - 20);
    const int a = juce::jmax (0, getHeight() - 20);

    // The jar of the front picture sits here; the visualiser reaches above the view's top edge.
    if (visualiser != nullptr)
        visualiser->setBounds (68, -12, 530, 324);

    if (dial == nullptr)
        return;

    dial->setBounds (312, a - 204, dialSize, dialSize);

    // The range buttons stack upwards from 75 pixels above the column's foot.
    juce::Rectangle<int> column (92, 10, juce::jmin (b, 120), a);
    column.removeFromBottom (75);
    highsButton->setBounds (column.removeFromBottom (32));
    column.removeFromBottom (4);
    midsButton->setBounds (column.removeFromBottom (32));
    column.removeFromBottom (4);
    lowsButton->setBounds (column.removeFromBottom (32));

    turboDial->setBounds (dial->getRight() + 22, dial->getBottom() - 128, 52, 52);
    turboButton->setBounds (b - 96, a - 86, 64, 40);
    turboLabel.setBounds (turboButton->getX(), turboButton->getY() - 16, turboButton->getWidth(), 24);

    const int stripHeight = juce::jmin (a, 320);
    const int styleTop = a - stripHeight + 98;
    int slot = 0;

    for (const auto& action : styleActions)
        (this->*(action.button)).setBounds (94 + 79 * slot++, styleTop, 76, 26);

    // Hidden for good after construction, so they keep the places they received then.
    if (saveButton.isVisible() && loadButton.isVisible())
    {
        juce::Rectangle<int> strip (10, a - stripHeight + 10, b, stripHeight);
        auto row = strip.removeFromBottom (juce::jmin (strip.getHeight(), 24));
        row.removeFromLeft (4);
        loadButton.setBounds (row.removeFromRight (70));
        row.removeFromRight (4);
        saveButton.setBounds (row.removeFromRight (70));
    }
}

juce::Image Frontside::getBackgroundImage()
{
    return juce::ImageCache::getFromMemory (Pictures::blender_front_png, Pictures::blender_front_pngSize);
}

void Frontside::rebindParameters()
{
    PluginView::rebindParameters();

    for (auto* button : { lowsButton.get(), midsButton.get(), highsButton.get() })
        button->reattachSelector();

    auto& state = processor.parameterState;

    // Each re-pointing below calls valueChanged at once: the first rebuilds the main dial on the
    // new tree, the turbo ones refresh the visualiser.
    dialSelectorValue.referTo (state.getParameterAsValue (dialSelectorId));
    bindSlider (*dial, state.getParameterAsValue (rangeParameterId (selectedRange())));

    turboButton->bindTurboEnabled (state);
    bindSlider (*turboDial, state.getParameterAsValue (turboDriveId));

    turboEnabledValue.referTo (state.getParameterAsValue (turboEnabledId));
    turboDriveValue.referTo (state.getParameterAsValue (turboDriveId));
}

void Frontside::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (dialSelectorValue))
    {
        rebuildDial();
    }
    else if (value.refersToSameSourceAs (turboEnabledValue))
    {
        updateVisualiserTurbo();
    }
    else if (value.refersToSameSourceAs (turboDriveValue))
    {
        updateVisualiserTurboDrive (value.getValue());
    }
}

//==============================================================================
int Frontside::pickProgram (juce::int64 seed, int firstProgram, int programCount)
{
    juce::Random random (seed);
    return firstProgram + random.nextInt (programCount);
}

int Frontside::selectedRange() const
{
    // A fractional selector is truncated, as the parameter state's tree may hold any number.
    return static_cast<int> (dialSelectorValue.getValue());
}

void Frontside::rebuildDial()
{
    // The old dial goes here. This runs from a Value notification or a re-binding, never from the
    // dial's own mouse handling, so no dial is destroyed while it handles an event.
    dial = std::make_unique<Dial> (*this);
    dial->setRange (rangeDialSpan.minimum, rangeDialSpan.maximum, rangeDialSpan.step);

    // A selector outside 0-2 gives an empty Value: the dial then turns without editing anything.
    bindSlider (*dial, processor.parameterState.getParameterAsValue (rangeParameterId (selectedRange())));
    dial->setTooltip ("Main EQ control: Adjust the gain for the " + rangeName (selectedRange())
                      + " frequency range. Double-click to reset to default value. Shift+click to enable MIDI learn. "
                        "Arrow keys: up/down to adjust value.");

    addAndMakeVisible (dial.get());
    resized();
}

void Frontside::loadRandomProgram (int firstProgram, int programCount)
{
    // The program load re-binds this view and calls onStateLoaded, so the controls need nothing
    // more from here. It is the user's own pick, so the host hears its values as the user's edits.
    processor.setCurrentProgramFromEditor (pickProgram (static_cast<juce::int64> (clickClock()), firstProgram, programCount));
}

//==============================================================================
Frontside::Dial::Dial (Frontside& ownerView)
    : owner (ownerView)
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 10, 10);
    knobLookAndFeel = std::make_unique<KnobImageLookAndFeel>();
    setLookAndFeel (knobLookAndFeel.get());
}

Frontside::Dial::~Dial()
{
    // The slider lets go of the look-and-feel before it is destroyed.
    setLookAndFeel (nullptr);
    knobLookAndFeel.reset();
}

void Frontside::Dial::mouseDown (const juce::MouseEvent& e)
{
    // Shift wins over everything, double clicks included: it only flips the learn record, and the
    // target is the drive whichever range the dial edits. Nothing reads the record: the processor
    // takes no MIDI.
    if (e.mods.isShiftDown())
    {
        auto& learn = owner.processor.midiLearn;
        learn.learning.store (learn.learning.load() == 0 ? 1 : 0);
        learn.learnParameterId = turboDriveId;
        return;
    }

    // Exactly two: the third click of a fast triple click is an ordinary click again. The value
    // object, and so the range's parameter, changes at once; the slider's listeners hear later.
    if (e.getNumberOfClicks() == 2)
    {
        setValue (0.0, juce::sendNotificationAsync);
        return;
    }

    juce::Slider::mouseDown (e);
}

} // namespace dravolin
