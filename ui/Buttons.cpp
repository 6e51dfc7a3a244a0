#include "ui/Buttons.h"

#include "Pictures.h"
#include "engine/Parameters.h"

#include <optional>

namespace dravolin
{

namespace
{

const juce::Colour rangeButtonOnColour { 0xffffa500 };
const juce::Colour turboButtonOnColour { 0xffff0000 };
const juce::Colour lightTextColour { 0xfff5f5f5 };
const juce::Colour darkTextColour { 0xff000000 };
constexpr float rangeButtonTextHeight = 15.0f;

juce::Image picture (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

/** Normal and over share a picture; the down picture also shows while the toggle is on. The
    whole bounds take clicks, including transparent corners of the picture. */
void setButtonPictures (juce::ImageButton& button, const juce::Image& normal,
                        const juce::Image& over, const juce::Image& down)
{
    const juce::Colour noOverlay { 0x00000000 };
    button.setImages (true, true, true,
                      normal, 1.0f, noOverlay,
                      over, 1.0f, noOverlay,
                      down, 1.0f, noOverlay,
                      0.0f);
}

/** The button text, upper-cased and bold, on one line centred over the whole button; with a
    height the font takes it, otherwise the context's current height stays. */
void drawButtonText (juce::Graphics& g, const juce::Button& button, juce::Colour colour,
                     std::optional<float> height)
{
    g.setColour (colour);

    auto font = g.getCurrentFont();
    font.setStyleFlags (juce::Font::bold);

    if (height.has_value() && ! juce::approximatelyEqual (font.getHeight(), *height))
        font.setHeight (*height);

    g.setFont (font);
    g.drawFittedText (button.getButtonText().toUpperCase().trim(), button.getLocalBounds(),
                      juce::Justification::centred, 1, 0.0f);
}

} // namespace

//==============================================================================
FreqRangeButton::FreqRangeButton (int rangeIndexToUse, juce::AudioParameterInt& selector)
    : juce::ImageButton (rangeName (rangeIndexToUse)),
      rangeIndex (rangeIndexToUse),
      selectorParameter (selector)
{
    onClick = [this] { selectThisRange(); };
    setColour (juce::TextButton::buttonOnColourId, rangeButtonOnColour);
    // Listen first, then read: a change landing in between still reaches the toggles through the
    // callback, whereas reading first could miss it for good.
    selectorParameter.addListener (this);
    setToggleState (isSelectedRange(), juce::dontSendNotification);
    setRangeButtonImages();
}

FreqRangeButton::~FreqRangeButton()
{
    // Removing the listener takes the parameter's listener lock, so once it returns no callback
    // is running on this button any more; then no deferred update may reach it either.
    selectorParameter.removeListener (this);
    toggleUpdater.cancelPendingUpdate();
}

void FreqRangeButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                   bool shouldDrawButtonAsDown)
{
    juce::ImageButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    drawButtonText (g, *this,
                    shouldDrawButtonAsDown || getToggleState() ? darkTextColour : lightTextColour,
                    rangeButtonTextHeight);
}

void FreqRangeButton::parameterValueChanged (int, float)
{
    // Toggle states are component state, so they change on the message thread only; from any
    // other thread the update is deferred without waiting (see the class comment).
    if (juce::MessageManager::existsAndIsCurrentThread())
        updateSiblingToggles();
    else
        toggleUpdater.triggerAsyncUpdate();
}

void FreqRangeButton::parameterGestureChanged (int, bool) {}

void FreqRangeButton::reattachSelector()
{
    selectorParameter.removeListener (this);
    selectorParameter.addListener (this);
    setToggleState (isSelectedRange(), juce::dontSendNotification);
}

bool FreqRangeButton::isSelectedRange() const
{
    return selectorParameter.get() == rangeIndex;
}

void FreqRangeButton::selectThisRange()
{
    if (isSelectedRange())
        return;

    const auto& range = selectorParameter.getNormalisableRange();
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (static_cast<float> (rangeIndex)));

    // No gesture around it: a click is a single, complete change. The listener call below also
    // updates the toggles at once, since it runs on the message thread.
    auto& parameter = static_cast<juce::AudioProcessorParameter&> (selectorParameter);
    parameter.setValue (normalised);
    parameter.sendValueChangedMessageToListeners (normalised);
}

void FreqRangeButton::updateSiblingToggles()
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    // Each button updates all range buttons of its parent, so the group shows one selection even
    // before the others have received the change.
    for (auto* child : parent->getChildren())
        if (auto* rangeButton = dynamic_cast<FreqRangeButton*> (child))
            rangeButton->setToggleState (rangeButton->isSelectedRange(), juce::dontSendNotification);
}

void FreqRangeButton::setRangeButtonImages()
{
    const auto regular = picture (Pictures::front_big_btn_regular_png,
                                  Pictures::front_big_btn_regular_pngSize);
    const auto clicked = picture (Pictures::front_big_btn_clicked_png,
                                  Pictures::front_big_btn_clicked_pngSize);
    setButtonPictures (*this, regular, regular, clicked);
}

void FreqRangeButton::ToggleUpdater::handleAsyncUpdate()
{
    owner.updateSiblingToggles();
}

//==============================================================================
PulseButton::PulseButton (const juce::String& buttonText)
    : juce::ImageButton (buttonText)
{
    const auto regular = picture (Pictures::wooden_btn_regular_png, Pictures::wooden_btn_regular_pngSize);
    const auto clicked = picture (Pictures::wooden_btn_clicked_png, Pictures::wooden_btn_clicked_pngSize);
    setButtonPictures (*this, regular, regular, clicked);
}

PulseButton::~PulseButton() = default;

void PulseButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown)
{
    juce::ImageButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    // The style buttons keep the context's text height; only the range buttons fix theirs.
    drawButtonText (g, *this, lightTextColour, std::nullopt);
}

//==============================================================================
TurboButton::TurboButton (juce::AudioProcessorValueTreeState& parameterState)
    : juce::ImageButton ("TURBO")
{
    setButtonText ("TURBO");
    setClickingTogglesState (true);
    setColour (juce::TextButton::buttonOnColourId, turboButtonOnColour);
    bindTurboEnabled (parameterState);

    const auto off = picture (Pictures::turbo_off_png, Pictures::turbo_off_pngSize);
    const auto on = picture (Pictures::turbo_on_png, Pictures::turbo_on_pngSize);
    setButtonPictures (*this, off, off, on);
}

TurboButton::~TurboButton() = default;

void TurboButton::bindTurboEnabled (juce::AudioProcessorValueTreeState& parameterState)
{
    getToggleStateValue().referTo (parameterState.getParameterAsValue (turboEnabledId));
}

} // namespace dravolin
