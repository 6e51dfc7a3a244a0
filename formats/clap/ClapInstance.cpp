// Instance: creation and destruction, the plug-in's own function table, which thread the host
// calls from, init, activation, and the extensions handed to the host.
#include "formats/clap/ClapInstance.h"
#include "formats/clap/ClapInstanceInternal.h"
#include "formats/clap/ClapLog.h"

#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace dravolin::clap_client
{

// Consulted by getExtension only for ids it does not handle itself; null adds nothing.
ExtraExtensionLookup extraExtensionLookup = nullptr;

namespace
{
    // Instances alive in this library, to hand JUCE back to the main thread before the last one
    // shuts JUCE down.
    std::atomic<int> liveInstances { 0 };

    constexpr int largestBlock = 8192; // longer host blocks are split

    // Names one bit of the violation mask for the log; these bit values must match the ones
    // noteAudioThreadCall ORs in.
    const char* audioThreadCallName (unsigned bit) noexcept
    {
        switch (bit)
        {
            case 1u << 0: return "start_processing";
            case 1u << 1: return "stop_processing";
            case 1u << 2: return "reset";
            case 1u << 3: return "process";
            case 1u << 4: return "params.flush (while active)";
            default: return "an audio-thread function";
        }
    }
} // namespace

//==============================================================================
const clap_plugin_t* Instance::create (const clap_host_t* host)
{
    // A null or incompatible host gets no plug-in at all.
    if (host == nullptr || ! clap_version_is_compatible (host->clap_version))
        return nullptr;

    // The constructor throws when no processor is made; catching everything keeps exceptions from
    // crossing into the host's C code.
    try
    {
        auto* instance = new Instance (host);
        // The host holds the embedded plugin struct, and its plugin_data points back here so that
        // destroy can delete the instance.
        return &instance->plugin;
    }
    catch (...)
    {
        logLine ("the processor could not be created");
        return nullptr;
    }
}

Instance* Instance::fromPlugin (const clap_plugin_t* plugin) noexcept
{
    // Every callback goes through this check, so a struct carrying another descriptor is treated
    // as no instance: false, an error status or nothing.
    if (plugin == nullptr || plugin->plugin_data == nullptr || plugin->desc != &pluginDescriptor())
        return nullptr;

    return static_cast<Instance*> (plugin->plugin_data);
}

Instance::Instance (const clap_host_t* hostToUse)
    : host (hostToUse)
{
    // JUCE 7.0.5 has no CLAP wrapper type, and claiming another format's would mislead the
    // processor, so it is created as "undefined".
    processor = juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_Undefined);

    if (processor == nullptr)
        throw std::runtime_error ("no processor");

    plugin.desc = &pluginDescriptor();
    plugin.plugin_data = this;

    plugin.init = [] (const clap_plugin_t* p) { return callInstance (p, false, [] (Instance& i) { return i.init(); }); };

    plugin.destroy = [] (const clap_plugin_t* p)
    {
        if (auto* instance = fromPlugin (p))
        {
            // The result is only logged; the instance is deleted on any thread.
            instance->isMainThreadCall ("destroy");
            delete instance;
        }
    };

    plugin.activate = [] (const clap_plugin_t* p, double rate, std::uint32_t minFrames, std::uint32_t maxFrames)
    {
        return callInstance (p, false, [&] (Instance& i) { return i.activate (rate, minFrames, maxFrames); });
    };

    plugin.deactivate = [] (const clap_plugin_t* p) { callInstanceVoid (p, [] (Instance& i) { i.deactivate(); }); };

    plugin.start_processing = [] (const clap_plugin_t* p)
    {
        auto* instance = fromPlugin (p);
        return instance != nullptr && instance->startProcessing();
    };

    plugin.stop_processing = [] (const clap_plugin_t* p)
    {
        if (auto* instance = fromPlugin (p))
            instance->stopProcessing();
    };

    plugin.reset = [] (const clap_plugin_t* p)
    {
        if (auto* instance = fromPlugin (p))
            instance->reset();
    };

    plugin.process = [] (const clap_plugin_t* p, const clap_process_t* process) -> clap_process_status
    {
        auto* instance = fromPlugin (p);
        return instance != nullptr ? instance->process (process) : CLAP_PROCESS_ERROR;
    };

    plugin.get_extension = [] (const clap_plugin_t* p, const char* id) -> const void*
    {
        auto* instance = fromPlugin (p);
        return instance != nullptr ? instance->getExtension (id) : nullptr;
    };

    plugin.on_main_thread = [] (const clap_plugin_t* p) { callInstanceVoid (p, [] (Instance& i) { i.onMainThread(); }); };

    // Counted last, so a constructor that throws never raises the count.
    ++liveInstances;
}

Instance::~Instance()
{
    // Covers a host that destroys an active instance without deactivating it first.
    if (active)
        deactivate();

    // The host's timer stops first, so it cannot call into an instance that is being torn down.
    if (timerRegistered && hostTimers != nullptr)
        hostTimers->unregister_timer (host, timerId);

    timerRegistered = false;

    // The private message thread may be inside one of the processor's timers: the editor and the
    // processor go while it is held off.
    withMessageManager ([this]
    {
        if (editorWindow != nullptr)
        {
            editorWindow.reset();
            // The host may look at its window as soon as destroy returns, so the X server must
            // already have the window gone.
            EditorWindow::syncWithServer();
        }

        if (processor != nullptr)
        {
            // The processor stops notifying this instance before it is destroyed.
            processor->removeListener (this);
            processor.reset();
        }
    });

    // Violations caught up to now are logged while the instance can still log them.
    reportAudioThreadViolations();
    messageLoop.reset();

    // The last instance shuts JUCE down (juceInitialiser, after this body) on the calling thread.
    if (--liveInstances == 0)
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

//==============================================================================
bool Instance::isMainThreadCall (const char* function) const
{
    // Without the host's thread-check, every call counts as a main-thread call. Only onMainThread
    // acts on a false result; the other callers just log it.
    if (hostThreadCheck == nullptr || hostThreadCheck->is_main_thread == nullptr)
        return true;

    if (hostThreadCheck->is_main_thread (host))
        return true;

    logLine ("the host called %s off its main thread", function);
    return false;
}

void Instance::noteAudioThreadCall (AudioThreadCall call) noexcept
{
    // Logged later from the main thread: the audio thread doesn't format or write.
    if (hostThreadCheck != nullptr && hostThreadCheck->is_audio_thread != nullptr
        && ! hostThreadCheck->is_audio_thread (host))
        audioThreadViolations.fetch_or (call);
}

void Instance::reportAudioThreadViolations()
{
    // Taking and clearing the mask in one exchange keeps a violation raised during the report for
    // the next report.
    const auto violations = audioThreadViolations.exchange (0);

    // The loop stops once bit passes the mask, or once it shifts out to 0. Example: a mask of
    // 0b1001 logs start_processing and then process.
    for (unsigned bit = 1; bit != 0 && bit <= violations; bit <<= 1)
        if ((violations & bit) != 0)
            logLine ("the host called %s off its audio thread", audioThreadCallName (bit));
}

bool Instance::needsMessageManagerLock() const
{
    // Only the private-thread mode needs the lock, and only when the calling thread does not
    // already hold it; in host-driven mode the host's main thread is JUCE's message thread.
    return messageLoop != nullptr
        && messageLoop->getMode() == MessageLoop::Mode::privateThread
        && ! juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager();
}

//==============================================================================
bool Instance::init()
{
    isMainThreadCall ("init");

    // A repeated init succeeds without redoing any step.
    if (initialised)
        return true;

    const auto lookup = [this] (const char* id) -> const void*
    {
        // A host without get_extension leaves all three pointers null.
        return host->get_extension != nullptr ? host->get_extension (host, id) : nullptr;
    };

    hostThreadCheck = static_cast<const clap_host_thread_check_t*> (lookup (CLAP_EXT_THREAD_CHECK));
    hostTimers = static_cast<const clap_host_timer_support_t*> (lookup (CLAP_EXT_TIMER_SUPPORT));
    hostParams = static_cast<const clap_host_params_t*> (lookup (CLAP_EXT_PARAMS));

    // Timer support that lacks either function counts as absent, so the private message thread is
    // chosen.
    if (hostTimers != nullptr && (hostTimers->register_timer == nullptr || hostTimers->unregister_timer == nullptr))
        hostTimers = nullptr;

    // One stereo input, one stereo output, whatever the processor would otherwise prefer.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());

    if (! processor->setBusesLayout (layout))
    {
        logLine ("the processor refused a stereo in, stereo out layout");
        return false;
    }

    processor->setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    processor->setNonRealtime (false);

    if (! parameters.build (*processor))
        return false;

    // Sized only after build, when the parameter count is known.
    valuePending = std::make_unique<std::atomic<bool>[]> (parameters.size());
    // Added after the last step that can fail.
    processor->addListener (this);

    messageLoop = MessageLoop::create (hostTimers != nullptr ? MessageLoop::Mode::hostDriven
                                                             : MessageLoop::Mode::privateThread);
    initialised = true;

    // The timer is registered from on_main_thread, not here: some hosts refuse timers during init.
    if (host->request_callback != nullptr)
        host->request_callback (host);

    return true;
}

bool Instance::activate (double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames)
{
    isMainThreadCall ("activate");

    // Refused before init or while already active.
    if (! initialised || active)
        return false;

    // Refuses a NaN, infinite or non-positive rate, a maximum of 0 frames and a minimum above the
    // maximum.
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0 || maxFrames < 1 || minFrames > maxFrames)
        return false;

    // Example: maxFrames 512 gives 512, and maxFrames 20000 gives 8192.
    blockSize = static_cast<int> (std::min<std::uint32_t> (maxFrames, largestBlock));
    scratch.setSize (2, blockSize);
    scratch.clear();
    midi.clear();

    // The processor gets the rate and block size before prepareToPlay runs.
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    active = true;
    return true;
}

void Instance::deactivate()
{
    isMainThreadCall ("deactivate");

    if (! active)
        return;

    processor->releaseResources();
    active = false;
    // Processing also ends, so the host must start processing again after the next activate.
    processing = false;
    reportAudioThreadViolations();
}

const void* Instance::getExtension (const char* id) const
{
    if (id == nullptr)
        return nullptr;

    // These pointers are members, so they stay valid for as long as the instance lives.
    if (std::strcmp (id, CLAP_EXT_AUDIO_PORTS) == 0)    return &audioPortsExtension;
    if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)         return &paramsExtension;
    if (std::strcmp (id, CLAP_EXT_STATE) == 0)          return &stateExtension;
    if (std::strcmp (id, CLAP_EXT_LATENCY) == 0)        return &latencyExtension;
    if (std::strcmp (id, CLAP_EXT_GUI) == 0)            return &guiExtension;
    if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0)  return &timerExtension;

    // Unknown ids fall through to the extra lookup, or to null when there is none.
    if (extraExtensionLookup != nullptr)
        return extraExtensionLookup (id);

    return nullptr;
}

void Instance::onMainThread()
{
    // Off the main thread this call does nothing at all.
    if (! isMainThreadCall ("on_main_thread"))
        return;

    registerTimerIfNeeded();

    // The flag is cleared before the rescan, so a request raised during the rescan waits for the
    // next call; only values and texts are rescanned.
    if (rescanPending.exchange (false) && hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (host, CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT);

    reportAudioThreadViolations();
}

} // namespace dravolin::clap_client
