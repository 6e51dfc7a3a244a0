#pragma once

// A small CLAP host for the tests: it loads a .clap file, offers the host extensions the plug-in
// looks for, records every call the plug-in makes back into it, and flags the ones made from the
// wrong thread. It uses no JUCE, so it sees the plug-in exactly as any other host would.

#include <clap/entry.h>
#include <clap/events.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>
#include <clap/plugin-factory.h>
#include <clap/plugin.h>
#include <clap/process.h>
#include <clap/stream.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dravolin::clap_test
{

/** The deliverable and the test build of the plug-in (the latter adds a probe extension). */
const char* pluginPath();
const char* probePluginPath();

constexpr const char* pluginId = "com.quorvane.dravolin";

//==============================================================================
/** One dlopen of a .clap file with its entry initialised; deinit and dlclose on destruction. */
class PluginLibrary
{
public:
    explicit PluginLibrary (const std::string& path, bool initialiseEntry = true);
    ~PluginLibrary();

    PluginLibrary (const PluginLibrary&) = delete;
    PluginLibrary& operator= (const PluginLibrary&) = delete;

    bool isLoaded() const noexcept { return handle != nullptr && entry != nullptr; }
    const std::string& getError() const noexcept { return error; }
    const clap_plugin_entry_t* getEntry() const noexcept { return entry; }
    const clap_plugin_factory_t* getFactory() const;

private:
    void* handle = nullptr;
    const clap_plugin_entry_t* entry = nullptr;
    bool entryInitialised = false;
    std::string error;
};

//==============================================================================
struct HostOptions
{
    bool timerSupport = true;
    bool threadCheck = true;
    bool params = true;
    bool refuseTimers = false;
};

/** Marks the calling thread as the host's audio thread while it lives. */
class ScopedAudioThread
{
public:
    ScopedAudioThread();
    ~ScopedAudioThread();

    ScopedAudioThread (const ScopedAudioThread&) = delete;
    ScopedAudioThread& operator= (const ScopedAudioThread&) = delete;

private:
    bool previous;
};

/** The host side of one plug-in instance. The thread that constructs it is its main thread. */
class TestHost
{
public:
    explicit TestHost (HostOptions options = {});
    ~TestHost();

    TestHost (const TestHost&) = delete;
    TestHost& operator= (const TestHost&) = delete;

    const clap_host_t* get() const noexcept { return &host; }

    /** What the main thread of a host does between other work: the requested on_main_thread call
        and whichever of the plug-in's timers are due. */
    void idle (const clap_plugin_t* plugin);

    /** idle() about every 5 ms for the given time. */
    void runFor (const clap_plugin_t* plugin, std::chrono::milliseconds duration);

    /** Things the plug-in called from a thread CLAP doesn't allow; empty for a well-behaved one. */
    std::vector<std::string> getThreadViolations() const;

    bool isMainThread() const noexcept;

    // What the plug-in asked of the host.
    std::atomic<int> requestFlushCount { 0 };
    std::atomic<int> requestCallbackCount { 0 };
    std::atomic<int> requestRestartCount { 0 };
    std::atomic<int> requestProcessCount { 0 };
    std::atomic<int> registerTimerCount { 0 };
    std::atomic<int> unregisterTimerCount { 0 };
    std::atomic<int> rescanCount { 0 };
    std::atomic<std::uint32_t> lastRescanFlags { 0 };
    std::atomic<int> markDirtyCount { 0 };

    const HostOptions options;

private:
    struct Timer
    {
        std::uint32_t periodMs = 0;
        std::chrono::steady_clock::time_point due;
    };

    void violation (const char* what, const char* rule);
    void requireMainThread (const char* what);
    void requireNotAudioThread (const char* what);

    static TestHost& from (const clap_host_t* host);
    static const void* getExtension (const clap_host_t* host, const char* id);

    clap_host_t host {};
    clap_host_thread_check_t threadCheck {};
    clap_host_timer_support_t timerSupport {};
    clap_host_params_t params {};
    clap_host_state_t state {};
    clap_host_gui_t gui {};
    clap_host_latency_t latency {};
    clap_host_audio_ports_t audioPorts {};

    const std::thread::id mainThread;
    std::atomic<bool> callbackRequested { false };
    std::map<clap_id, Timer> timers;
    clap_id nextTimerId = 1;

    mutable std::mutex violationLock;
    std::vector<std::string> violations;
};

//==============================================================================
/** One plug-in instance, created and initialised; destroyed (after deactivation) on destruction. */
class PluginInstance
{
public:
    PluginInstance (const PluginLibrary& library, TestHost& host, const char* id = pluginId);
    ~PluginInstance();

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

    bool isValid() const noexcept { return plugin != nullptr && initialised; }
    const clap_plugin_t* get() const noexcept { return plugin; }

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    const clap_plugin_params_t* params() const { return extension<clap_plugin_params_t> (CLAP_EXT_PARAMS); }
    const clap_plugin_gui_t* gui() const { return extension<clap_plugin_gui_t> (CLAP_EXT_GUI); }
    const clap_plugin_state_t* state() const { return extension<clap_plugin_state_t> (CLAP_EXT_STATE); }

    bool activate (double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames);
    void deactivate();

    TestHost& host;

private:
    const clap_plugin_t* plugin = nullptr;
    bool initialised = false;
    bool active = false;
};

//==============================================================================
/** A sorted list of input events. */
class InputEvents
{
public:
    InputEvents();

    void addParamValue (clap_id id, void* cookie, double value, std::uint32_t time = 0);
    void addRaw (const clap_event_header_t& header);
    void clear() { events.clear(); }

    const clap_input_events_t* get() const noexcept { return &list; }

private:
    std::vector<std::vector<std::uint8_t>> events;
    clap_input_events_t list {};
};

/** Collects what the plug-in pushes; can refuse pushes beyond a limit. */
class OutputEvents
{
public:
    OutputEvents();

    struct Event
    {
        std::uint16_t type = 0;
        clap_id paramId = CLAP_INVALID_ID;
        double value = 0.0;
        void* cookie = nullptr;
    };

    std::vector<Event> events;
    std::size_t capacity = static_cast<std::size_t> (-1);

    const clap_output_events_t* get() const noexcept { return &list; }

private:
    clap_output_events_t list {};
};

//==============================================================================
/** A thread the host reports as its audio thread; run() executes a job there and waits for it. */
class AudioThread
{
public:
    AudioThread();
    ~AudioThread();

    AudioThread (const AudioThread&) = delete;
    AudioThread& operator= (const AudioThread&) = delete;

    void run (const std::function<void()>& job);

private:
    std::mutex lock;
    std::condition_variable wake;
    std::function<void()> pending;
    bool done = false;
    bool quit = false;
    std::thread thread;
};

//==============================================================================
/** An output stream into memory that accepts at most `chunk` bytes per write, or fails. */
struct MemoryOutput
{
    MemoryOutput();

    std::vector<std::uint8_t> bytes;
    std::uint64_t chunk = static_cast<std::uint64_t> (-1);
    bool fail = false;
    int writes = 0;
    clap_ostream_t stream {};
};

/** An input stream from memory that hands out at most `chunk` bytes per read, or fails after
    `failAfter` bytes. */
struct MemoryInput
{
    explicit MemoryInput (std::vector<std::uint8_t> data);

    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    std::uint64_t chunk = static_cast<std::uint64_t> (-1);
    std::size_t failAfter = static_cast<std::size_t> (-1);
    int reads = 0;
    clap_istream_t stream {};
};

} // namespace dravolin::clap_test
