#pragma once

#include "ui/Buttons.h"
#include "ui/Dials.h"
#include "ui/PluginView.h"

#include <functional>
#include <memory>

namespace dravolin
{

/** The editor's front view: the blender seen from the front, with the visualiser in its jar, the
    main dial for the gain of one range, the three range buttons that choose that range, six style
    buttons that each load a random factory program, and the turbo switch and drive.

    The main dial is built anew whenever the selector changes, bound to the range then selected.
    Selector changes reach the view as Value notifications, so the rebuild always runs from the
    message loop, never from inside the dial's own mouse handling. Message thread only. */
class Frontside : public PluginView,
                  public juce::Value::Listener
{
public:
    /** The large knob in the middle of the front. Shift+click toggles the MIDI-learn record and
        leaves the value alone; a double click puts the range back to 0 dB. */
    class Dial : public juce::Slider
    {
    public:
        explicit Dial (Frontside& ownerView);
        ~Dial() override;

        void mouseDown (const juce::MouseEvent& e) override;

        Frontside& owner;
        /** The dial's own, installed for its whole life. */
        std::unique_ptr<KnobImageLookAndFeel> knobLookAndFeel;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dial)
    };

    explicit Frontside (Editor& owner);
    ~Frontside() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    juce::Image getBackgroundImage() override;
    void rebindParameters() override;

    void valueChanged (juce::Value& value) override;

    /** The program that a style button loads for a click at the given millisecond counter value:
        the first number of a generator seeded with it, scaled to the group. Clicks within the
        same millisecond therefore load the same program. */
    static int pickProgram (juce::int64 seed, int firstProgram, int programCount);

    //==============================================================================
    // The controls, in the order in which they are declared; public, like the editor's own parts,
    // so that the editor's tests can reach the very components a user sees.

    /** Drawn under the main dial. */
    juce::Image knobBaseImage;
    std::unique_ptr<FreqRangeButton> lowsButton, midsButton, highsButton;
    /** Never null once the view is built, and always the topmost child. */
    std::unique_ptr<Dial> dial;
    juce::Value dialSelectorValue;
    PulseButton pulseButton { "PULSE" }, shredButton { "Shred" }, chopButton { "Chop" }, blendButton { "Blend" },
        beatButton { "Beat" }, mixButton { "Mix" }, saveButton { "Save" }, loadButton { "Load" };
    std::unique_ptr<TurboButton> turboButton;
    std::unique_ptr<TurboDial> turboDial;
    juce::Label turboLabel { "TURBO", "TURBO" };
    juce::Value turboEnabledValue;
    juce::Value turboDriveValue;

    /** The clock a style click reads its seed from: the millisecond counter. A test sets a clock of
        its own, so that a click loads a program it knows. */
    std::function<juce::uint32()> clickClock = [] { return juce::Time::getMillisecondCounter(); };

private:
    /** What the view installs as the processor's onStateLoaded; it reaches the view only while
        the view exists. */
    struct StateLoadedCallback;

    int selectedRange() const;
    void rebuildDial();
    void loadRandomProgram (int firstProgram, int programCount);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Frontside)
};

} // namespace dravolin
