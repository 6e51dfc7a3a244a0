#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace dravolin::test
{

/** Puts a picture of our own in the image cache in place of an embedded one, for as long as it
    lives. Controls fetch their pictures by data pointer, so they then get this one: tests can
    tell which picture a control uses, and where it lands, without depending on the artwork. */
class PictureOverride
{
public:
    PictureOverride (const char* pictureData, juce::Image replacement);
    ~PictureOverride();

    /** False when the cache still handed out the embedded picture (someone held on to it). */
    bool isInEffect() const;

    juce::Image image;

private:
    juce::int64 hashCode;

    JUCE_DECLARE_NON_COPYABLE (PictureOverride)
};

/** A transparent picture of the given size. */
juce::Image clearPicture (int width, int height);
/** A picture of the given size filled with one colour. */
juce::Image filledPicture (int width, int height, juce::Colour colour);

/** The component painted on its own into a transparent ARGB image of its size. */
juce::Image renderAlone (juce::Component& component);

/** Where a single mark drawn by the component lands, as an angle clockwise from 12 o'clock about
    the component's centre, in degrees from 0 to 360; empty when nothing is drawn. */
std::optional<double> markAngle (juce::Component& component);
/** The distance between two angles in degrees, the short way round. */
double angleBetween (double a, double b);

/** Number of pixels in the row with an alpha above zero. */
int countVisibleInRow (const juce::Image& image, int row);
/** Number of pixels in the whole image with an alpha above zero. */
int countVisible (const juce::Image& image);

/** Shows a component as its own window, and takes it off the screen again when destroyed. */
class ShownOnDesktop
{
public:
    explicit ShownOnDesktop (juce::Component& component);
    ~ShownOnDesktop();

private:
    juce::Component::SafePointer<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE (ShownOnDesktop)
};

/** Presses, drags and releases through a window's peer, as the windowing system would, on a
    clock of its own so that double clicks are double clicks whatever the machine's speed.

    It is a pen rather than the mouse: JUCE asks the X server where the mouse is (a button only
    clicks while the mouse is over it), and test programs running side by side share one display,
    so a mouse moved by one would disturb another. A pen's press is judged by the position it is
    given. (Touch would too, but JUCE offers no touch input on Linux.) */
class Pointer
{
public:
    /** The window must be on the desktop (see ShownOnDesktop). */
    explicit Pointer (juce::Component& window);

    void press (juce::Component& target, juce::Point<float> position, juce::ModifierKeys extra = {});
    void drag (juce::Component& target, juce::Point<float> position);
    void release (juce::Component& target, juce::Point<float> position);

    /** Press and release in the middle of the target. */
    void click (juce::Component& target);
    /** Lets this much time pass on the pointer's clock. */
    void wait (int milliseconds);

    static juce::Point<float> centreOf (const juce::Component& target);

private:
    void send (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods);

    juce::Component& window;
    juce::int64 time;
};

/** Counts the host notifications a processor sends for one of its parameters. */
class HostNotificationCounter : public juce::AudioProcessorListener
{
public:
    HostNotificationCounter (juce::AudioProcessor& processor, int parameterIndex);
    ~HostNotificationCounter() override;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;

    int count() const { return notifications; }

private:
    juce::AudioProcessor& processor;
    const int watchedIndex;
    int notifications = 0;

    JUCE_DECLARE_NON_COPYABLE (HostNotificationCounter)
};

/** The processor's "the-dial-selector" parameter. */
juce::AudioParameterInt& selectorOf (juce::AudioProcessorValueTreeState& state);

/** Moves the selector round its three ranges as fast as it can, as host automation on the audio
    thread would, until stopped. */
class SelectorAutomation
{
public:
    explicit SelectorAutomation (juce::AudioParameterInt& selectorToMove);
    ~SelectorAutomation();

    void finish();

    /** True when the thread made that many more changes within the time while the calling
        (message) thread ran no messages: no change ever waits for the message thread. */
    bool keepsGoing (int moreChanges, int timeoutMilliseconds) const;

private:
    juce::AudioParameterInt& selector;
    std::atomic<bool> stop { false };
    std::atomic<int> changes { 0 };
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (SelectorAutomation)
};

} // namespace dravolin::test
