#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace dravolin
{

/** One of the front view's "Lows", "Mids" and "Highs" buttons. It sets the dial selector when
    clicked and shows the selected range as its toggle state.

    Selector changes can arrive on any thread (host automation, even the audio thread) while the
    parameter holds its listener lock, and the message thread takes that same lock when a button
    goes away. So a change off the message thread never waits for the message thread: it only
    triggers this button's own asynchronous update, which the button cancels when it is destroyed,
    and which reads the selector's latest value when it runs. */
class FreqRangeButton : public juce::ImageButton,
                        public juce::AudioProcessorParameter::Listener
{
public:
    FreqRangeButton (int rangeIndex, juce::AudioParameterInt& selectorParameter);
    ~FreqRangeButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    /** Listens to the selector afresh and shows its current value; the front view calls it after
        the parameter state has been replaced. */
    void reattachSelector();

    /** 0 lows, 1 mids, 2 highs. */
    const int rangeIndex;
    /** Owned by the processor, which outlives the editor and its buttons. */
    juce::AudioParameterInt& selectorParameter;

private:
    struct ToggleUpdater : public juce::AsyncUpdater
    {
        explicit ToggleUpdater (FreqRangeButton& ownerButton) : owner (ownerButton) {}
        void handleAsyncUpdate() override;
        FreqRangeButton& owner;
    };

    bool isSelectedRange() const;
    void selectThisRange();
    void updateSiblingToggles();
    void setRangeButtonImages();

    ToggleUpdater toggleUpdater { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FreqRangeButton)
};

/** A wooden button with an upper-cased text: the front view's style buttons and its hidden
    Save and Load buttons. */
class PulseButton : public juce::ImageButton
{
public:
    explicit PulseButton (const juce::String& buttonText);
    ~PulseButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PulseButton)
};

/** The turbo switch of both views; its toggle state is the "turbo-enabled" parameter. Only its
    picture shows: the switch picture carries its own wording. */
class TurboButton : public juce::ImageButton
{
public:
    explicit TurboButton (juce::AudioProcessorValueTreeState& parameterState);
    ~TurboButton() override;

    /** Makes the toggle state follow "turbo-enabled" of the given state's current tree; needed
        again after the tree has been replaced, since a value of the old tree no longer follows
        the parameter. */
    void bindTurboEnabled (juce::AudioProcessorValueTreeState& parameterState);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TurboButton)
};

} // namespace dravolin
