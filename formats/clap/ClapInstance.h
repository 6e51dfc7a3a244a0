#pragma once

#include "formats/clap/ClapEditorHost.h"
#include "formats/clap/ClapEventQueue.h"
#include "formats/clap/ClapHeaders.h"
#include "formats/clap/ClapParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace dravolin::clap_client
{

/** The one plug-in this library offers. */
const clap_plugin_descriptor_t& pluginDescriptor() noexcept;

/** Extra extensions a build may add (the test build adds a probe); null in the deliverable. */
using ExtraExtensionLookup = const void* (*) (const char* id);
extern ExtraExtensionLookup extraExtensionLookup;

/** One CLAP plug-in instance around one processor.

    Its definition is spread by concern, each file with the C function tables of the extensions
    it serves: ClapInstance.cpp (creation, threads, init and activation, get_extension),
    ClapInstanceProcess.cpp (the audio thread, audio-ports, latency), ClapInstanceParams.cpp
    (params and parameter events both ways), ClapInstanceState.cpp (state) and
    ClapInstanceGui.cpp (gui, timer-support). */
class Instance final : private juce::AudioProcessorListener
{
public:
    /** Null when the host is unusable or the processor can't be built. Makes no host calls. */
    static const clap_plugin_t* create (const clap_host_t* host);

    /** The instance behind a plugin pointer we handed out, or null. */
    static Instance* fromPlugin (const clap_plugin_t* plugin) noexcept;

    juce::AudioProcessor& getProcessor() noexcept { return *processor; }

    /** Runs fn where JUCE's GUI and message manager may be touched: directly when the host's main
        thread drives JUCE, under the MessageManagerLock when JUCE has its private thread. */
    template <typename Function>
    void withMessageManager (Function&& fn)
    {
        if (needsMessageManagerLock())
        {
            const juce::MessageManagerLock lock;
            fn();
            return;
        }

        fn();
    }

    /** True if called on the host's main thread, or the host can't tell; otherwise logs it. */
    bool isMainThreadCall (const char* function) const;

    ~Instance() override;

private:
    explicit Instance (const clap_host_t* hostToUse);

    // clap_plugin
    bool init();
    bool activate (double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    clap_process_status process (const clap_process_t* process) noexcept;
    const void* getExtension (const char* id) const;
    void onMainThread();

    // process, step by step
    struct HostBuffers
    {
        const clap_audio_buffer_t* input = nullptr; // null when the host gives none: silence goes in
        clap_audio_buffer_t* output = nullptr;
    };

    /** The host's main input and output, or nothing when process() must report an error. */
    static std::optional<HostBuffers> checkHostBuffers (const clap_process_t& process) noexcept;

    /** count frames of the host's input from offset into the scratch buffer; silence for the
        channels the host doesn't give. */
    void copyIn (const clap_audio_buffer_t* input, std::uint32_t offset, std::uint32_t count) noexcept;

    /** The scratch buffer's first count frames through the processor, under its callback lock;
        a suspended processor gives silence. */
    void runBlock (std::uint32_t count) noexcept;

    /** The scratch buffer's first count frames out to the host from offset; silence on output
        channels past the stereo pair. */
    void copyOut (clap_audio_buffer_t& output, std::uint32_t offset, std::uint32_t count) const noexcept;

    // params
    bool getParameterValue (clap_id id, double* value) const;
    bool parameterValueToText (clap_id id, double value, char* display, std::uint32_t size) const;
    bool parameterTextToValue (clap_id id, const char* display, double* value) const;
    void flushParameters (const clap_input_events_t* in, const clap_output_events_t* out) noexcept;

    // state
    bool saveState (const clap_ostream_t* stream);
    bool loadState (const clap_istream_t* stream);

    // gui
    bool createGui (const char* api, bool isFloating);
    void destroyGui();
    bool setGuiScale (double scale);
    bool getGuiSize (std::uint32_t* width, std::uint32_t* height) const;
    bool setGuiParent (const clap_window_t* window);
    bool showGui (bool shouldShow);

    // timer-support
    void onTimer (clap_id id);

    // Host -> processor and processor -> host parameter traffic
    void applyIncomingEvents (const clap_input_events_t* in) noexcept;
    void applyParameterValue (const clap_event_param_value_t& event) noexcept;
    void sendOutgoingEvents (const clap_output_events_t* out) noexcept;
    void queueForHost (const OutgoingEvent& event);
    void markValuePending (std::uint32_t index) noexcept;
    void requestFlushIfIdle();
    /** Has the host read every value and text again from on_main_thread, after the call that
        changed them has returned: a host may hold a lock for that call that its rescan waits on. */
    void requestRescan();

    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;

    // Threads and the event loop
    enum AudioThreadCall : unsigned
    {
        callStartProcessing = 1u << 0,
        callStopProcessing = 1u << 1,
        callReset = 1u << 2,
        callProcess = 1u << 3,
        callFlush = 1u << 4
    };

    void noteAudioThreadCall (AudioThreadCall call) noexcept;
    void reportAudioThreadViolations();
    bool needsMessageManagerLock() const;
    void registerTimerIfNeeded();

    static const clap_plugin_audio_ports_t audioPortsExtension;
    static const clap_plugin_params_t paramsExtension;
    static const clap_plugin_state_t stateExtension;
    static const clap_plugin_latency_t latencyExtension;
    static const clap_plugin_gui_t guiExtension;
    static const clap_plugin_timer_support_t timerExtension;

    //==============================================================================
    // First, so JUCE outlives everything below; the message loop goes before it, the processor
    // before the loop, the editor before the processor.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const clap_host_t* const host;
    clap_plugin_t plugin {};

    const clap_host_thread_check_t* hostThreadCheck = nullptr;
    const clap_host_timer_support_t* hostTimers = nullptr;
    const clap_host_params_t* hostParams = nullptr;

    std::unique_ptr<MessageLoop> messageLoop;
    std::unique_ptr<juce::AudioProcessor> processor;
    ParameterTable parameters;

    OutgoingEventQueue outgoing { 4096 };
    std::mutex producerLock; // serialises the non-audio threads that queue events for the host
    std::unique_ptr<std::atomic<bool>[]> valuePending;
    std::atomic<bool> anyValuePending { false };
    std::atomic<bool> flushRequested { false };
    std::atomic<bool> rescanPending { false };

    std::unique_ptr<EditorWindow> editorWindow;
    double guiScale = 1.0;

    bool initialised = false;
    bool active = false;
    std::atomic<bool> processing { false };
    int blockSize = 0;
    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer midi;

    bool timerRegistered = false;
    clap_id timerId = CLAP_INVALID_ID;
    std::atomic<unsigned> audioThreadViolations { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Instance)
};

} // namespace dravolin::clap_client
