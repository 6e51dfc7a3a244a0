#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <thread>

namespace dravolin
{

/** Stands between the processor and the listeners a format client registers with it (the VST3 edit
    controller, our CLAP client), passing every notification on, with two exceptions:
     - value changes made on a thread inside a ScopedSilence: a program change the host asked for,
       whose values the host reads back itself. Reported one by one they would reach the host as
       edits of the user's, and land after whatever it restores next;
     - values that are not finite numbers, which no parameter takes.
    The listener list is read on any thread (parameter changes arrive on the audio thread too)
    without a lock; only adding, removing and the re-read take one. */
class HostNotifications final : public juce::AudioProcessorListener,
                                private juce::AsyncUpdater
{
public:
    ~HostNotifications() override;

    /** False when every place is taken; the caller then has the framework call the listener itself. */
    bool add (juce::AudioProcessorListener* listener);
    void remove (juce::AudioProcessorListener* listener);

    /** While it lives, value changes made on the thread that made it are not passed on. */
    class ScopedSilence
    {
    public:
        explicit ScopedSilence (HostNotifications& owner);
        ~ScopedSilence();

    private:
        HostNotifications& notifications;
        std::thread::id previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedSilence)
    };

    /** Has every host re-read all parameter values from the processor, without an edit. What the
        format clients show is brought up to date at once; the hosts are asked to read it never
        during the call that asks, since a host changing the program may hold a lock that a call
        back into it waits on for ever. They are asked on the message thread once that call has
        returned, and once for any number of requests before then. */
    void askHostsToRereadValues (juce::AudioProcessor& processor);

    /** How a format client's listener has its host re-read every value, in two steps:
         - refresh brings what the listener shows up to date with the processor, inside the host's
           call; it never calls the host;
         - ask has the host read it all again, later, on the message thread.
        The VST3 deliverable installs one (formats/vst3/); where none is installed, no listener is
        refreshed or asked. */
    struct ValueReread
    {
        void (*refresh) (juce::AudioProcessor& processor, juce::AudioProcessorListener& listener);
        void (*ask) (juce::AudioProcessorListener& listener);
    };

    static void installValueReread (const ValueReread* reread) noexcept;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;

    /** More format clients than ever listen to one processor. */
    static constexpr int capacity = 8;

private:
    template <typename Function>
    void forEachListener (Function&& fn);

    void handleAsyncUpdate() override;

    std::array<std::atomic<juce::AudioProcessorListener*>, capacity> listeners {};
    juce::CriticalSection changeLock; // never taken on the audio thread
    std::atomic<std::thread::id> silencedThread {};
};

} // namespace dravolin
