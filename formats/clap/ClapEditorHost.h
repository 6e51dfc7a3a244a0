#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace dravolin::clap_client
{

/** The editor's size at scale 1. The window we give the host is always this times its scale,
    whichever editor the processor hands out. */
constexpr int editorWidth = 624;
constexpr int editorHeight = 697;

/** round(624 * scale) x round(697 * scale): CLAP's X11 sizes are physical pixels, and JUCE gives
    an embedded plug-in window on Linux a display scale of 1, so the host's scale is all there is. */
juce::Point<int> editorSizeForScale (double scale) noexcept;

/** JUCE's message loop as one plug-in instance needs it. With the host's timer-support, the host's
    main thread becomes JUCE's message thread and the host's timer drives it. Without it, JUCE runs
    its own private message thread and every GUI call from the host takes the MessageManagerLock.
    Both kinds share JUCE's one loop; switching between them goes only through JUCE's
    HostDrivenEventLoop, which stops and restarts the private thread. */
class MessageLoop
{
public:
    enum class Mode
    {
        hostDriven,
        privateThread
    };

    static std::unique_ptr<MessageLoop> create (Mode mode);

    virtual ~MessageLoop() = default;

    Mode getMode() const noexcept { return mode; }

    /** hostDriven: runs everything that is pending, on the calling (main) thread. privateThread:
        nothing, the private thread runs them. */
    virtual void dispatchPending() = 0;

protected:
    explicit MessageLoop (Mode modeToUse) : mode (modeToUse) {}

private:
    const Mode mode;
};

/** The processor's editor inside a fixed-size window that embeds into the host's X11 window.
    Create, use and destroy it where JUCE's GUI may be touched (the message thread, or under the
    MessageManagerLock). */
class EditorWindow
{
public:
    /** Null when JUCE has no X display or the processor makes no editor. */
    static std::unique_ptr<EditorWindow> create (juce::AudioProcessor& processor, double scale);

    virtual ~EditorWindow() = default;

    virtual void setScale (double scale) = 0;

    /** Makes the window a child of the host's window, visible and synced with the X server at
        once: some hosts never call show(). */
    virtual bool attachTo (unsigned long x11Window) = 0;

    virtual void setShowing (bool shouldShow) = 0;

    /** Sends JUCE's pending X11 requests to the server and waits for them: after show, hide and
        destroy the host may look at its window at once. */
    static void syncWithServer();
};

} // namespace dravolin::clap_client
