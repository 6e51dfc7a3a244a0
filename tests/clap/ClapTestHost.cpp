/*
 * Loads a .clap library with dlopen, finds its clap_entry and factory, and creates one plug-in
 * instance on a TestHost. The TestHost answers the plug-in's callbacks by counting requests and
 * recording calls made from the wrong thread. The main thread is whichever thread constructed the
 * TestHost, and the audio thread is any thread marked by a thread_local flag, which
 * ScopedAudioThread sets and AudioThread holds for its worker. idle() and runFor() deliver
 * on_main_thread and timer calls. InputEvents, OutputEvents, MemoryOutput and MemoryInput put
 * CLAP's C callback tables over in-memory containers through a ctx pointer set to the object's own
 * address.
 */
#include "ClapTestHost.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

namespace dravolin::clap_test
{

// Both paths come from macros the build must define; this file does not compile without them.
const char* pluginPath() { return DRAVOLIN_CLAP_FILE; }
const char* probePluginPath() { return DRAVOLIN_CLAP_PROBE_FILE; }

namespace
{
    // Each thread starts as false, and only ScopedAudioThread changes it. Every TestHost shares
    // it, and is_audio_thread reads it for whichever thread calls.
    thread_local bool isHostAudioThread = false;
}

//==============================================================================
PluginLibrary::PluginLibrary (const std::string& path, bool initialiseEntry)
{
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here. RTLD_LOCAL keeps
    // the plug-in's symbols out of the global namespace.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        const char* message = dlerror();
        error = message != nullptr ? message : "dlopen failed";
        return;
    }

    // clap_entry is a struct exported as data rather than a function, so the symbol's address is
    // used as a pointer to that struct.
    entry = static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry"));

    if (entry == nullptr)
    {
        error = "no clap_entry";
        return;
    }

    if (initialiseEntry)
    {
        entryInitialised = entry->init (path.c_str());

        if (! entryInitialised)
        {
            error = "clap_entry.init failed";
            // Clearing entry makes isLoaded() false and getFactory() return null after a failed
            // init.
            entry = nullptr;
        }
    }
}

PluginLibrary::~PluginLibrary()
{
    // deinit is called only to match an init that succeeded, and it runs before dlclose because
    // its code lives in the library.
    if (entry != nullptr && entryInitialised)
        entry->deinit();

    if (handle != nullptr)
        dlclose (handle);
}

const clap_plugin_factory_t* PluginLibrary::getFactory() const
{
    if (entry == nullptr)
        return nullptr;

    return static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
}

//==============================================================================
ScopedAudioThread::ScopedAudioThread() : previous (isHostAudioThread)
{
    // The old value is saved so that nested scopes on one thread put back the outer scope's state.
    isHostAudioThread = true;
}

ScopedAudioThread::~ScopedAudioThread()
{
    isHostAudioThread = previous;
}

//==============================================================================
TestHost::TestHost (HostOptions optionsToUse)
    : options (optionsToUse), mainThread (std::this_thread::get_id())
{
    host.clap_version = CLAP_VERSION;
    // Every callback gets its TestHost back from host_data through from(), so this object must
    // stay at its address while the plug-in holds the clap_host_t.
    host.host_data = this;
    host.name = "Dravolin test host";
    host.vendor = "Quorvane";
    host.url = "";
    host.version = "1.0";
    host.get_extension = &TestHost::getExtension;

    host.request_restart = [] (const clap_host_t* h) { ++from (h).requestRestartCount; };
    host.request_process = [] (const clap_host_t* h) { ++from (h).requestProcessCount; };
    // Many requests made before the next idle() add to the count but lead to one on_main_thread
    // call: three requests give a count of 3 and one call.
    host.request_callback = [] (const clap_host_t* h)
    {
        auto& self = from (h);
        ++self.requestCallbackCount;
        self.callbackRequested = true;
    };

    threadCheck.is_main_thread = [] (const clap_host_t* h) { return from (h).isMainThread(); };
    threadCheck.is_audio_thread = [] (const clap_host_t*) { return isHostAudioThread; };

    timerSupport.register_timer = [] (const clap_host_t* h, std::uint32_t periodMs, clap_id* id)
    {
        auto& self = from (h);
        // A call from the wrong thread is recorded and then still carried out.
        self.requireMainThread ("timer_support.register_timer");
        ++self.registerTimerCount;

        // The call is counted even when it is refused or has no id to fill.
        if (self.options.refuseTimers || id == nullptr)
            return false;

        // A period of 0 is clamped to 1 ms, and the first due time is one period after
        // registration.
        const auto period = std::max<std::uint32_t> (periodMs, 1);
        *id = self.nextTimerId++;
        self.timers[*id] = { period, std::chrono::steady_clock::now() + std::chrono::milliseconds (period) };
        return true;
    };

    timerSupport.unregister_timer = [] (const clap_host_t* h, clap_id id)
    {
        auto& self = from (h);
        self.requireMainThread ("timer_support.unregister_timer");
        ++self.unregisterTimerCount;
        // This is true only if the id was registered, so unregistering the same id twice gives
        // false the second time.
        return self.timers.erase (id) == 1;
    };

    params.rescan = [] (const clap_host_t* h, clap_param_rescan_flags flags)
    {
        auto& self = from (h);
        self.requireMainThread ("params.rescan");
        ++self.rescanCount;
        self.lastRescanFlags = flags;
    };

    params.clear = [] (const clap_host_t* h, clap_id, clap_param_clear_flags)
    {
        from (h).requireMainThread ("params.clear");
    };

    params.request_flush = [] (const clap_host_t* h)
    {
        auto& self = from (h);
        // Any thread but the audio thread may call this, so it does not check for the main thread.
        self.requireNotAudioThread ("params.request_flush");
        ++self.requestFlushCount;
    };

    state.mark_dirty = [] (const clap_host_t* h)
    {
        auto& self = from (h);
        self.requireMainThread ("state.mark_dirty");
        ++self.markDirtyCount;
    };

    // The GUI callbacks refuse every request and record nothing.
    gui.resize_hints_changed = [] (const clap_host_t*) {};
    gui.request_resize = [] (const clap_host_t*, std::uint32_t, std::uint32_t) { return false; };
    gui.request_show = [] (const clap_host_t*) { return false; };
    gui.request_hide = [] (const clap_host_t*) { return false; };
    gui.closed = [] (const clap_host_t*, bool) {};

    latency.changed = [] (const clap_host_t* h) { from (h).requireMainThread ("latency.changed"); };

    audioPorts.is_rescan_flag_supported = [] (const clap_host_t* h, std::uint32_t)
    {
        from (h).requireMainThread ("audio_ports.is_rescan_flag_supported");
        return false;
    };

    audioPorts.rescan = [] (const clap_host_t* h, std::uint32_t) { from (h).requireMainThread ("audio_ports.rescan"); };
}

TestHost::~TestHost() = default;

TestHost& TestHost::from (const clap_host_t* host)
{
    return *static_cast<TestHost*> (host->host_data);
}

const void* TestHost::getExtension (const clap_host_t* h, const char* id)
{
    auto& self = from (h);

    if (id == nullptr)
        return nullptr;

    // Thread-check, timer support and params can each be withheld through HostOptions, so a test
    // can see how the plug-in manages without them. The other four extensions are offered whenever
    // they are asked for.
    if (std::strcmp (id, CLAP_EXT_THREAD_CHECK) == 0)
        return self.options.threadCheck ? &self.threadCheck : nullptr;

    if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return self.options.timerSupport ? &self.timerSupport : nullptr;

    if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)
        return self.options.params ? &self.params : nullptr;

    if (std::strcmp (id, CLAP_EXT_STATE) == 0)        return &self.state;
    if (std::strcmp (id, CLAP_EXT_GUI) == 0)          return &self.gui;
    if (std::strcmp (id, CLAP_EXT_LATENCY) == 0)      return &self.latency;
    if (std::strcmp (id, CLAP_EXT_AUDIO_PORTS) == 0)  return &self.audioPorts;

    return nullptr;
}

bool TestHost::isMainThread() const noexcept
{
    return std::this_thread::get_id() == mainThread;
}

void TestHost::violation (const char* what, const char* rule)
{
    // Violations may come from any thread, so they are recorded under the lock. They are also
    // printed so they show even when a test does not check them.
    const std::lock_guard<std::mutex> guard (violationLock);
    violations.push_back (std::string (what) + " " + rule);
    std::fprintf (stderr, "[test host] thread violation: %s %s\n", what, rule);
}

void TestHost::requireMainThread (const char* what)
{
    if (! isMainThread())
        violation (what, "called off the main thread");
}

void TestHost::requireNotAudioThread (const char* what)
{
    if (isHostAudioThread)
        violation (what, "called from the audio thread");
}

std::vector<std::string> TestHost::getThreadViolations() const
{
    const std::lock_guard<std::mutex> guard (violationLock);
    // The list is returned as a copy taken under the lock, so the caller can read it while other
    // threads keep appending.
    return violations;
}

void TestHost::idle (const clap_plugin_t* plugin)
{
    if (plugin == nullptr)
        return;

    // The flag is cleared before the call, so a request made during on_main_thread is kept for the
    // next idle() rather than lost.
    if (callbackRequested.exchange (false))
        plugin->on_main_thread (plugin);

    if (timers.empty())
        return;

    const auto* timerExtension = static_cast<const clap_plugin_timer_support_t*> (
        plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));

    // Without the plug-in's timer extension the timers are not advanced; they stay due.
    if (timerExtension == nullptr)
        return;

    const auto now = std::chrono::steady_clock::now();
    std::vector<clap_id> due;

    // Due ids are collected first and called afterwards, because on_timer may register or
    // unregister timers and change the map. The next due time is now plus the period, so a late
    // idle fires each timer once: a 100 ms timer checked 250 ms late fires once and is next due
    // 100 ms later.
    for (auto& [id, timer] : timers)
    {
        if (timer.due <= now)
        {
            due.push_back (id);
            timer.due = now + std::chrono::milliseconds (timer.periodMs);
        }
    }

    for (const auto id : due)
        timerExtension->on_timer (plugin, id);
}

void TestHost::runFor (const clap_plugin_t* plugin, std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;

    while (std::chrono::steady_clock::now() < end)
    {
        idle (plugin);
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    // One last idle after the deadline means runFor with zero duration still idles once.
    idle (plugin);
}

//==============================================================================
PluginInstance::PluginInstance (const PluginLibrary& library, TestHost& hostToUse, const char* id)
    : host (hostToUse)
{
    const auto* factory = library.getFactory();

    // If the library did not load there is no factory, the instance stays null and isValid() is
    // false.
    if (factory == nullptr)
        return;

    plugin = factory->create_plugin (factory, host.get(), id);

    // A plug-in whose init fails is still non-null, so the destructor destroys it.
    if (plugin != nullptr)
        initialised = plugin->init (plugin);
}

PluginInstance::~PluginInstance()
{
    if (plugin == nullptr)
        return;

    // CLAP requires deactivation before destroy; deactivate() does nothing unless an activation
    // succeeded.
    deactivate();
    plugin->destroy (plugin);
}

bool PluginInstance::activate (double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames)
{
    // The result is kept so that deactivate() calls the plug-in only after activation succeeded.
    active = plugin->activate (plugin, sampleRate, minFrames, maxFrames);
    return active;
}

void PluginInstance::deactivate()
{
    if (active)
        plugin->deactivate (plugin);

    active = false;
}

//==============================================================================
InputEvents::InputEvents()
{
    list.ctx = this;
    list.size = [] (const clap_input_events_t* l)
    {
        return static_cast<std::uint32_t> (static_cast<const InputEvents*> (l->ctx)->events.size());
    };
    // get() returns events in the order they were added and does no sorting, so callers add them
    // in time order. An index past the end gives null.
    list.get = [] (const clap_input_events_t* l, std::uint32_t index) -> const clap_event_header_t*
    {
        const auto& stored = static_cast<const InputEvents*> (l->ctx)->events;

        if (index >= stored.size())
            return nullptr;

        return reinterpret_cast<const clap_event_header_t*> (stored[index].data());
    };
}

void InputEvents::addParamValue (clap_id id, void* cookie, double value, std::uint32_t time)
{
    clap_event_param_value_t event {};
    event.header.size = sizeof (event);
    event.header.time = time;
    event.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    event.header.type = CLAP_EVENT_PARAM_VALUE;
    event.param_id = id;
    event.cookie = cookie;
    // In CLAP, -1 in these fields is a wildcard, so the value applies to the whole parameter
    // rather than to a note, port, channel or key.
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    addRaw (event.header);
}

void InputEvents::addRaw (const clap_event_header_t& header)
{
    // Stored with 8-byte alignment, as a host's event arena would be.
    std::vector<std::uint8_t> storage (header.size + 8);
    // header.size bytes are copied starting at the header, so the header must begin a complete
    // event of that size.
    std::memcpy (storage.data(), &header, header.size);
    events.push_back (std::move (storage));
}

OutputEvents::OutputEvents()
{
    list.ctx = this;
    list.try_push = [] (const clap_output_events_t* l, const clap_event_header_t* header)
    {
        auto& self = *static_cast<OutputEvents*> (l->ctx);

        // The default capacity never refuses a push; a smaller capacity makes pushes fail once
        // that many events are held, for testing a full queue.
        if (header == nullptr || self.events.size() >= self.capacity)
            return false;

        Event event;
        event.type = header->type;

        // Only parameter value and gesture events are decoded, and only when the size covers the
        // whole struct; any other event is kept with its type alone. Copying with memcpy avoids
        // reading through a possibly misaligned cast.
        if (header->type == CLAP_EVENT_PARAM_VALUE && header->size >= sizeof (clap_event_param_value_t))
        {
            clap_event_param_value_t value;
            std::memcpy (&value, header, sizeof (value));
            event.paramId = value.param_id;
            event.value = value.value;
            event.cookie = value.cookie;
        }
        else if ((header->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header->type == CLAP_EVENT_PARAM_GESTURE_END)
                 && header->size >= sizeof (clap_event_param_gesture_t))
        {
            clap_event_param_gesture_t gesture;
            std::memcpy (&gesture, header, sizeof (gesture));
            event.paramId = gesture.param_id;
        }

        self.events.push_back (event);
        return true;
    };
}

//==============================================================================
AudioThread::AudioThread()
{
    thread = std::thread ([this]
    {
        // The worker stays marked as the audio thread for its whole life, so every job sees
        // is_audio_thread return true.
        const ScopedAudioThread audio;
        std::unique_lock<std::mutex> guard (lock);

        for (;;)
        {
            wake.wait (guard, [this] { return quit || pending != nullptr; });

            // quit is checked before pending, so it takes priority over a waiting job.
            if (quit)
                return;

            auto job = std::move (pending);
            pending = nullptr;
            // The lock is released while the job runs, so the destructor can take the lock during
            // that time.
            guard.unlock();
            job();
            guard.lock();
            done = true;
            wake.notify_all();
        }
    });
}

AudioThread::~AudioThread()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // quit is set under the lock, so the worker cannot miss it between checking its predicate
        // and waiting.
        quit = true;
    }

    wake.notify_all();
    thread.join();
}

void AudioThread::run (const std::function<void()>& job)
{
    std::unique_lock<std::mutex> guard (lock);
    // done is reset before the job is posted, so an earlier completion cannot end this wait. run()
    // blocks until the worker sets done.
    done = false;
    pending = job;
    wake.notify_all();
    wake.wait (guard, [this] { return done; });
}

//==============================================================================
MemoryOutput::MemoryOutput()
{
    stream.ctx = this;
    stream.write = [] (const clap_ostream_t* s, const void* buffer, std::uint64_t size) -> std::int64_t
    {
        auto& self = *static_cast<MemoryOutput*> (s->ctx);
        ++self.writes;

        if (self.fail)
            return -1;

        // A write takes at most chunk bytes: writing 10 bytes with a chunk of 4 stores 4 and
        // returns 4, and the caller must write the rest again. Failed attempts are also counted in
        // writes.
        const auto count = std::min (size, self.chunk);
        const auto* data = static_cast<const std::uint8_t*> (buffer);
        self.bytes.insert (self.bytes.end(), data, data + count);
        return static_cast<std::int64_t> (count);
    };
}

MemoryInput::MemoryInput (std::vector<std::uint8_t> data) : bytes (std::move (data))
{
    stream.ctx = this;
    stream.read = [] (const clap_istream_t* s, void* buffer, std::uint64_t size) -> std::int64_t
    {
        auto& self = *static_cast<MemoryInput*> (s->ctx);
        ++self.reads;

        // failAfter is checked before reading, so one read may cross it. With 10 bytes, a chunk of
        // 4 and failAfter 6, the reads return 4, then 4 (position 8), then -1.
        if (self.position >= self.failAfter)
            return -1;

        // Once everything has been read, available is 0 and the read returns 0, which marks the
        // end of the stream.
        const auto available = static_cast<std::uint64_t> (self.bytes.size() - self.position);
        const auto count = static_cast<std::size_t> (std::min ({ size, self.chunk, available }));
        if (count > 0)
            std::memcpy (buffer, self.bytes.data() + self.position, count);

        self.position += count;
        return static_cast<std::int64_t> (count);
    };
}

} // namespace dravolin::clap_test
