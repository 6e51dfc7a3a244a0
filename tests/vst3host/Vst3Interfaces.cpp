/*
 * Loads a VST3 module straight from its shared library and drives one audio-effect instance of it
 * the way a host would, so tests can watch what the plug-in does. RawVst3Plugin loads the module,
 * creates and connects the component and its controller, and starts processing, all in its
 * constructor; the destructor undoes each step that got as far as succeeding. Host-side objects
 * (application, component handler, parameter change lists, plug frame) are reference-counted
 * HostObjects handed to the plug-in. Every host call into the plug-in is wrapped in an InHostCall,
 * so the component handler can tell which of the plug-in's callbacks arrived re-entrantly, on the
 * host's thread, during that call.
 */
#include "vst3host/Vst3Interfaces.h"

#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/vstspeaker.h>
#include <public.sdk/source/common/memorystream.h>

#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <tuple>
#include <utility>

namespace dravolin::test
{

using namespace Steinberg;

namespace
{

// The SDK's interfaces have no virtual destructors by design: an object is only ever deleted by
// its own release(), never through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

/** Our side of the interfaces the plug-in calls, counted like any COM object: the plug-in may keep
    what we hand it for longer than one instance lives (its factory, shared by all instances in the
    process, keeps the last host context it was given). */
template <typename... Interfaces>
class HostObject : public Interfaces...
{
public:
    virtual ~HostObject() = default;

    // Offers FUnknown first and then each interface in the order they are listed; the first whose
    // IID matches wins. On a match, one reference is added for the caller, who must release it.
    tresult PLUGIN_API queryInterface (const TUID requested, void** object) override
    {
        using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

        void* found = nullptr;
        const auto offer = [&found, requested] (void* candidate, const FUID& candidateIid)
        {
            if (found == nullptr && FUnknownPrivate::iidEqual (requested, candidateIid))
                found = candidate;
        };

        // Every listed interface derives from FUnknown, so a direct cast to FUnknown* is
        // ambiguous; going through the first interface picks one base.
        offer (static_cast<FUnknown*> (static_cast<First*> (this)), FUnknown::iid);
        (offer (static_cast<Interfaces*> (this), Interfaces::iid), ...);

        *object = found;
        if (found == nullptr)
            return kNoInterface;

        addRef();
        return kResultOk;
    }

    // The count starts at 1, so owned() adopts the creator's reference without adding another.
    uint32 PLUGIN_API addRef() override { return ++references; }

    uint32 PLUGIN_API release() override
    {
        // The new count is kept in a local because after delete this no member may be read.
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<uint32> references { 1 };
};

#pragma GCC diagnostic pop

// Copies up to 128 UTF-16 units, stopping at the first zero, and keeps only the low byte of each
// unit.
std::string narrow (const Vst::String128 text)
{
    // Our parameter titles are plain ASCII.
    std::string result;
    for (int i = 0; i < 128 && text[i] != 0; ++i)
        result += static_cast<char> (text[i]);
    return result;
}

// dlsym yields null for a missing symbol, so every caller checks the result before calling it.
template <typename Function>
Function moduleFunction (void* module, const char* name)
{
    return reinterpret_cast<Function> (dlsym (module, name));
}

} // namespace

//==============================================================================
class RawVst3Plugin::HostApplication : public HostObject<Vst::IHostApplication>
{
public:
    // Writes the ASCII name one character per UTF-16 unit, then a terminating zero.
    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        const char* ours = "Dravolin raw VST3 test host";
        size_t i = 0;
        for (; ours[i] != 0; ++i)
            name[i] = static_cast<Vst::TChar> (ours[i]);
        name[i] = 0;
        return kResultOk;
    }

    // The component and the controller are connected directly, so the plug-in never needs a message
    // or attribute list of ours to talk between them.
    tresult PLUGIN_API createInstance (TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
};

//==============================================================================
/** Records every call, from whichever thread the plug-in makes it, and apart those that arrive on
    the host's thread while it is inside one of its own calls into the plug-in. */
class RawVst3Plugin::ComponentHandler : public HostObject<Vst::IComponentHandler>
{
public:
    explicit ComponentHandler (std::thread::id hostThreadToUse) : hostThread (hostThreadToUse) {}

    /** On the host's thread only. Returns the call it was inside before. */
    const char* enterHostCall (const char* name)
    {
        // Returns the previous name, so nested calls can restore it. For example, closeEditor
        // inside the destructor sets "closing the editor", then puts back "deactivating and
        // unloading the plug-in".
        return std::exchange (currentHostCall, name);
    }

    void leaveHostCall (const char* previous) { currentHostCall = previous; }

    tresult PLUGIN_API beginEdit (Vst::ParamID id) override
    {
        return record ({ HandlerCall::Kind::beginEdit, id, 0.0, 0, false, {} });
    }

    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
    {
        return record ({ HandlerCall::Kind::performEdit, id, value, 0, false, {} });
    }

    tresult PLUGIN_API endEdit (Vst::ParamID id) override
    {
        return record ({ HandlerCall::Kind::endEdit, id, 0.0, 0, false, {} });
    }

    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        return record ({ HandlerCall::Kind::restartComponent, Vst::kNoParamId, 0.0, flags, false, {} });
    }

    // Returns a copy taken under the lock, so the caller can read it while the plug-in keeps
    // recording from other threads.
    std::vector<HandlerCall> calls() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return log;
    }

    /** Kept for the instance's whole life: clear() leaves them. */
    std::vector<HandlerCall> reentrant() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return reentrantLog;
    }

    // Only the main log is emptied.
    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        log.clear();
    }

private:
    tresult record (HandlerCall call)
    {
        // A call counts as re-entrant only if it comes on the host's thread while currentHostCall
        // is set. Calls from the plug-in's own threads are logged but never marked.
        call.onHostThread = std::this_thread::get_id() == hostThread;

        // Read on the host's thread only, the one thread that writes it.
        if (call.onHostThread && currentHostCall != nullptr)
            call.insideHostCall = currentHostCall;

        const std::lock_guard<std::mutex> lock (mutex);
        log.push_back (call);
        // Anything marked re-entrant goes into both logs.
        if (! call.insideHostCall.empty())
            reentrantLog.push_back (call);
        return kResultOk;
    }

    const std::thread::id hostThread;
    // Null between host calls. It is read and written only on the host's thread, which is why the
    // mutex does not guard it.
    const char* currentHostCall = nullptr;
    mutable std::mutex mutex;
    std::vector<HandlerCall> log, reentrantLog;
};

//==============================================================================
/** The host's thread is inside one of its calls into the plug-in while this lives. */
class RawVst3Plugin::InHostCall
{
public:
    // The handler's current call name is replaced during construction and restored in the
    // destructor. Scopes therefore nest like a stack, and each one must end on the thread that
    // began it.
    InHostCall (ComponentHandler& handlerToUse, const char* name)
        : handler (handlerToUse), previous (handler.enterHostCall (name)) {}

    ~InHostCall() { handler.leaveHostCall (previous); }

    // Copying is disabled because a copy's destructor would restore the previous name a second
    // time.
    InHostCall (const InHostCall&) = delete;
    InHostCall& operator= (const InHostCall&) = delete;

private:
    ComponentHandler& handler;
    const char* const previous;
};

//==============================================================================
class RawVst3Plugin::ParameterQueue : public HostObject<Vst::IParamValueQueue>
{
public:
    explicit ParameterQueue (Vst::ParamID parameter) : id (parameter) {}

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32> (points.size()); }

    // Returns kResultFalse for an index out of range and leaves both outputs untouched.
    tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
    {
        if (index < 0 || static_cast<size_t> (index) >= points.size())
            return kResultFalse;

        sampleOffset = points[static_cast<size_t> (index)].sampleOffset;
        value = points[static_cast<size_t> (index)].value;
        return kResultTrue;
    }

    // Appends without sorting or merging, so the new point's index is the old size: two points,
    // then one more, gives index 2.
    tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override
    {
        index = static_cast<int32> (points.size());
        // Each point carries its queue's parameter id, so appendPointsTo can mix points from all
        // queues into one list.
        points.push_back ({ id, value, sampleOffset });
        return kResultTrue;
    }

    const Vst::ParamID id;
    std::vector<OutputChange> points;
};

// Serves as both the input change list and the output change list of a process block. A queue is
// found or created for each parameter id.
class RawVst3Plugin::ParameterChangeList : public HostObject<Vst::IParameterChanges>
{
public:
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32> (queues.size()); }

    // Returns a borrowed pointer with no added reference. The list keeps the queue alive until
    // clear().
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        if (index < 0 || static_cast<size_t> (index) >= queues.size())
            return nullptr;

        return queues[static_cast<size_t> (index)].get();
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        // The index is the found position, or the list's size if the id is new, which is where
        // push_back then puts it. With queues for ids 5 and 7, asking for 7 gives index 1 and
        // asking for 9 gives 2.
        const auto existing = std::find_if (queues.begin(), queues.end(), [id] (const auto& queue) { return queue->id == id; });
        index = static_cast<int32> (existing - queues.begin());

        if (existing != queues.end())
            return existing->get();

        queues.push_back (owned (new ParameterQueue (id)));
        return queues.back().get();
    }

    // Points are grouped queue by queue in creation order, not sorted by sample offset.
    void appendPointsTo (std::vector<OutputChange>& destination) const
    {
        for (const auto& queue : queues)
            destination.insert (destination.end(), queue->points.begin(), queue->points.end());
    }

    // Releases every queue, so any queue pointer the plug-in still holds from the last block must
    // not be used afterwards.
    void clear() { queues.clear(); }

private:
    std::vector<IPtr<ParameterQueue>> queues;
};

//==============================================================================
/** The host window's side of the editor: it lets the editor resize itself, and it offers the
    host's UI loop, which the plug-in then uses instead of a thread of its own. */
class RawVst3Plugin::PlugFrame : public HostObject<IPlugFrame, Linux::IRunLoop>
{
public:
    // Passes the requested size straight back to the view's onSize. No host window is resized.
    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        if (view == nullptr || newSize == nullptr)
            return kInvalidArgument;

        return view->onSize (newSize);
    }

    // The same handler may be registered more than once, and each registration is polled.
    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return kInvalidArgument;

        eventHandlers.push_back ({ handler, fd });
        return kResultTrue;
    }

    // Removes every registration of that handler, whatever its descriptor.
    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        eventHandlers.erase (std::remove_if (eventHandlers.begin(), eventHandlers.end(),
                                             [handler] (const auto& entry) { return entry.first == handler; }),
                             eventHandlers.end());
        return kResultTrue;
    }

    // A zero interval is refused. The first firing is due one interval after registration.
    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        if (handler == nullptr || milliseconds == 0)
            return kInvalidArgument;

        const std::chrono::milliseconds interval (milliseconds);
        timers.push_back ({ handler, interval, std::chrono::steady_clock::now() + interval });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const Timer& t) { return t.handler == handler; }),
                      timers.end());
        return kResultTrue;
    }

    /** Runs the loop for the given time: the plug-in hears of each of its descriptors that has
        something to read, and of each timer that is due. */
    void run (std::chrono::milliseconds duration)
    {
        // A do-while runs at least one pass even for a zero duration. Each pass waits up to 5 ms
        // on the descriptors and then fires due timers, so a timer's real period is rounded up to
        // the pass length.
        const auto end = std::chrono::steady_clock::now() + duration;

        do
        {
            dispatchReadable (5);

            const auto now = std::chrono::steady_clock::now();
            for (size_t i = 0; i < timers.size(); ++i)
            {
                if (timers[i].due > now)
                    continue;

                // The next due time counts from now, not from the missed time, so a late timer
                // fires once and then does not catch up. Interval 16 ms, due at 100 ms, seen at
                // 103 ms: next due at 119 ms.
                timers[i].due = now + timers[i].interval;
                // Timers are walked by index and timers.size() is re-read each step, so a timer
                // registered inside onTimer still falls within the loop.
                timers[i].handler->onTimer();
            }
        }
        while (std::chrono::steady_clock::now() < end);
    }

    /** Runs the loop until no descriptor has anything to read, without waiting for any. */
    void runUntilIdle()
    {
        // Poll with a zero timeout until nothing is readable. Timers are not run here.
        while (dispatchReadable (0))
        {
        }
    }

private:
    /** Waits at most the given time for a descriptor to have something to read, then hands each
        that has to its handler. False when none had. */
    bool dispatchReadable (int timeoutMilliseconds)
    {
        // The pollfd list is a snapshot taken before polling, so descriptors registered during
        // dispatch are seen only on the next call.
        std::vector<pollfd> descriptors;
        for (const auto& entry : eventHandlers)
            descriptors.push_back ({ entry.second, POLLIN, 0 });

        // An error from poll counts as nothing readable. With no descriptors, poll just waits out
        // the timeout.
        if (poll (descriptors.data(), descriptors.size(), timeoutMilliseconds) <= 0)
            return false;

        for (const auto& descriptor : descriptors)
        {
            // Errors and hang-ups are passed on as well, so the handler can notice a closed
            // descriptor.
            if ((descriptor.revents & (POLLIN | POLLERR | POLLHUP)) == 0)
                continue;

            // A callback may register or unregister handlers, so each is looked up afresh.
            const auto handlers = eventHandlers;
            for (const auto& [handler, fd] : handlers)
                if (fd == descriptor.fd)
                    handler->onFDIsSet (fd);
        }

        return true;
    }

    struct Timer
    {
        Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };

    std::vector<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> eventHandlers;
    std::vector<Timer> timers;
};

//==============================================================================
RawVst3Plugin::RawVst3Plugin (const std::string& modulePath, double sampleRateToUse, int32 maxBlockSizeToUse)
    : sampleRate (sampleRateToUse),
      maxBlockSize (maxBlockSizeToUse),
      hostThread (std::this_thread::get_id()),
      hostApplication (owned (new HostApplication())),
      componentHandler (owned (new ComponentHandler (hostThread))),
      inputChanges (owned (new ParameterChangeList())),
      blockOutputChanges (owned (new ParameterChangeList())),
      plugFrame (owned (new PlugFrame()))
{
    // The whole load counts as one host call, so callbacks the plug-in makes while initialising
    // are logged as re-entrant under this name.
    const InHostCall call (*componentHandler, "loading and activating the plug-in");

    // A failing step leaves its message in failure and skips the later steps. The object is still
    // constructed, and the destructor undoes only what succeeded.
    if (load (modulePath) && createAndConnect())
        startProcessing();
}

RawVst3Plugin::~RawVst3Plugin()
{
    const InHostCall call (*componentHandler, "deactivating and unloading the plug-in");
    // unload checks each step's flag, so it also copes with a plug-in whose construction stopped
    // part way.
    unload();
}

// Returns false so that callers can write return fail(...).
bool RawVst3Plugin::fail (const std::string& step)
{
    failure = step;
    return false;
}

bool RawVst3Plugin::load (const std::string& modulePath)
{
    // RTLD_NOW resolves every symbol at load time, so unresolved symbols fail here with dlerror's
    // text. RTLD_LOCAL keeps the module's symbols out of the global namespace.
    module = dlopen (modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return fail (std::string ("dlopen: ") + dlerror());

    using EntryFunction = bool (*) (void*);
    using FactoryFunction = IPluginFactory* (PLUGIN_API*) ();

    auto entry = moduleFunction<EntryFunction> (module, "ModuleEntry");
    if (entry == nullptr)
        return fail ("the module exports no ModuleEntry");

    if (! entry (module))
        return fail ("ModuleEntry refused");

    // Set only after ModuleEntry succeeds, since unload calls ModuleExit only when this flag is
    // true.
    moduleEntered = true;

    auto getFactory = moduleFunction<FactoryFunction> (module, "GetPluginFactory");
    if (getFactory == nullptr)
        return fail ("the module exports no GetPluginFactory");

    // owned() adopts the reference GetPluginFactory returns, so resetting factory later releases
    // it.
    factory = owned (getFactory());
    if (factory == nullptr)
        return fail ("GetPluginFactory returned nothing");

    // Only IPluginFactory3 accepts a host context, so older factories simply never get one.
    if (FUnknownPtr<IPluginFactory3> factory3 { factory })
        factory3->setHostContext (hostApplication.get());

    return true;
}

bool RawVst3Plugin::createAndConnect()
{
    std::optional<PClassInfo> effectClass;

    // Takes the first class in the audio-effect category. Any later effect classes are ignored.
    for (int32 i = 0; i < factory->countClasses() && ! effectClass; ++i)
    {
        PClassInfo info;
        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            effectClass = info;
    }

    if (! effectClass)
        return fail ("the factory offers no audio effect class");

    void* object = nullptr;
    if (factory->createInstance (effectClass->cid, Vst::IComponent::iid, &object) != kResultOk || object == nullptr)
        return fail ("creating the component");

    // createInstance handed over one reference, which owned() takes without adding another.
    component = owned (static_cast<Vst::IComponent*> (object));

    if (component->initialize (hostApplication.get()) != kResultOk)
        return fail ("initialising the component");

    // Each initialised flag lets unload call terminate only on objects whose initialize succeeded.
    componentInitialised = true;

    processor = FUnknownPtr<Vst::IAudioProcessor> { component };
    if (processor == nullptr)
        return fail ("the component is no IAudioProcessor");

    TUID controllerClass;
    // Only kResultTrue is accepted here, unlike the kResultOk checks elsewhere.
    if (component->getControllerClassId (controllerClass) != kResultTrue)
        return fail ("the component names no controller class");

    object = nullptr;
    if (factory->createInstance (controllerClass, Vst::IEditController::iid, &object) != kResultOk || object == nullptr)
        return fail ("creating the edit controller");

    controller = owned (static_cast<Vst::IEditController*> (object));

    if (controller->initialize (hostApplication.get()) != kResultOk)
        return fail ("initialising the edit controller");

    controllerInitialised = true;
    // The handler is set after initialize, so performEdit and related callbacks reach this host
    // from then on.
    controller->setComponentHandler (componentHandler.get());

    componentConnection = FUnknownPtr<Vst::IConnectionPoint> { component };
    controllerConnection = FUnknownPtr<Vst::IConnectionPoint> { controller };

    // If either side lacks IConnectionPoint, the two are left unconnected and the step still
    // succeeds, with connected left false.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        if (componentConnection->connect (controllerConnection) != kResultOk
            || controllerConnection->connect (componentConnection) != kResultOk)
            return fail ("connecting the component and the controller");

        connected = true;
    }

    return true;
}

bool RawVst3Plugin::startProcessing()
{
    // Processing is set up in the order the VST3 host sequence requires: sample size and setup,
    // then bus arrangements and bus activation, then setActive, and only then setProcessing.
    if (processor->canProcessSampleSize (Vst::kSample32) != kResultTrue)
        return fail ("32-bit processing refused");

    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlockSize, sampleRate };
    if (processor->setupProcessing (setup) != kResultOk)
        return fail ("setupProcessing");

    // One stereo input bus and one stereo output bus. process() always passes two channels on
    // each.
    Vst::SpeakerArrangement inputs = Vst::SpeakerArr::kStereo, outputs = Vst::SpeakerArr::kStereo;
    if (processor->setBusArrangements (&inputs, 1, &outputs, 1) != kResultTrue)
        return fail ("stereo bus arrangement refused");

    if (component->activateBus (Vst::kAudio, Vst::kInput, 0, true) != kResultOk
        || component->activateBus (Vst::kAudio, Vst::kOutput, 0, true) != kResultOk)
        return fail ("activating the main buses");

    if (component->setActive (true) != kResultOk)
        return fail ("setActive");

    // Set before setProcessing is tried, so unload still deactivates the component even if that
    // call fails.
    active = true;

    const auto processing = processor->setProcessing (true);
    // Plug-ins that do not implement setProcessing answer kNotImplemented, which is accepted.
    if (processing != kResultOk && processing != kNotImplemented)
        return fail ("setProcessing");

    // The transport stands still, as while a project is being set up or edited.
    processContext.sampleRate = sampleRate;
    // Zero means no state flag is set, so the playing bit is clear. The sample positions still
    // advance in process().
    processContext.state = 0;
    return true;
}

// Teardown runs in reverse order: editor, processing and activation, connection, controller,
// component, then the references. ModuleExit and dlclose come last, because releasing the
// plug-in's objects runs code inside the module.
void RawVst3Plugin::unload()
{
    closeEditor();

    if (active)
    {
        processor->setProcessing (false);
        component->setActive (false);
        active = false;
    }

    if (connected)
    {
        controllerConnection->disconnect (componentConnection);
        componentConnection->disconnect (controllerConnection);
        connected = false;
    }

    if (controllerInitialised)
    {
        // The handler is cleared before terminate, so the controller stops holding this host's
        // handler.
        controller->setComponentHandler (nullptr);
        controller->terminate();
        controllerInitialised = false;
    }

    if (componentInitialised)
    {
        component->terminate();
        componentInitialised = false;
    }

    componentConnection = nullptr;
    controllerConnection = nullptr;
    controller = nullptr;
    processor = nullptr;
    component = nullptr;
    factory = nullptr;

    if (moduleEntered)
    {
        // ModuleExit is optional. Its result is ignored because the module is closed either way.
        if (auto exit = moduleFunction<bool (*)()> (module, "ModuleExit"))
            exit();

        moduleEntered = false;
    }

    if (module != nullptr)
    {
        dlclose (module);
        module = nullptr;
    }
}

//==============================================================================
int32 RawVst3Plugin::parameterCount() const
{
    const InHostCall call (*componentHandler, "getParameterCount");
    // Returns 0 when no controller was created.
    return controller != nullptr ? controller->getParameterCount() : 0;
}

std::optional<Vst::ParameterInfo> RawVst3Plugin::parameterInfo (int32 index) const
{
    const InHostCall call (*componentHandler, "getParameterInfo");
    Vst::ParameterInfo info {};
    if (controller == nullptr || controller->getParameterInfo (index, info) != kResultOk)
        return std::nullopt;

    return info;
}

std::optional<Vst::ParameterInfo> RawVst3Plugin::findParameter (const std::string& title) const
{
    // A linear scan that returns the first parameter whose ASCII title matches exactly.
    // parameterCount() is called again on every pass.
    for (int32 i = 0; i < parameterCount(); ++i)
        if (auto info = parameterInfo (i); info && narrow (info->title) == title)
            return info;

    return std::nullopt;
}

std::string RawVst3Plugin::titleOf (Vst::ParamID id) const
{
    for (int32 i = 0; i < parameterCount(); ++i)
        if (auto info = parameterInfo (i); info && info->id == id)
            return narrow (info->title);

    // Falls back to the id as text, for example "parameter 42", when no parameter has that id.
    return "parameter " + std::to_string (id);
}

Vst::ParamValue RawVst3Plugin::getParamNormalized (Vst::ParamID id) const
{
    const InHostCall call (*componentHandler, "getParamNormalized");
    return controller->getParamNormalized (id);
}

tresult RawVst3Plugin::setParamNormalized (Vst::ParamID id, Vst::ParamValue value)
{
    const InHostCall call (*componentHandler, "setParamNormalized");
    return controller->setParamNormalized (id, value);
}

// The point waits in inputChanges and reaches the plug-in with the next processed block. Repeated
// calls for one id add points to the same queue.
void RawVst3Plugin::queueInputChange (Vst::ParamID id, Vst::ParamValue value, int32 sampleOffset)
{
    int32 index = 0;
    if (auto* queue = inputChanges->addParameterData (id, index))
        queue->addPoint (sampleOffset, value, index);
}

// The controller is updated at once, and the same value is queued for the processor's next block.
void RawVst3Plugin::changeParameter (Vst::ParamID id, Vst::ParamValue value)
{
    setParamNormalized (id, value);
    queueInputChange (id, value);
}

//==============================================================================
StereoBuffer RawVst3Plugin::process (const std::vector<float>& input)
{
    // Output is as long as input, and the mono input is fed to both channels. Empty input makes no
    // process call, so queued input changes stay queued.
    StereoBuffer output { std::vector<float> (input.size()), std::vector<float> (input.size()) };
    // Input is cut into blocks of at most maxBlockSize. With 1000 samples and a block size of 256,
    // the plug-in gets 256, 256, 256 and 232, each written at offset start in the output.
    const auto block = static_cast<size_t> (maxBlockSize);

    for (size_t start = 0; start < input.size(); start += block)
    {
        const auto numSamples = std::min (block, input.size() - start);

        // Each channel has its own copy: the plug-in may work in place on what it is given.
        std::vector<float> left (input.begin() + static_cast<std::ptrdiff_t> (start),
                                 input.begin() + static_cast<std::ptrdiff_t> (start + numSamples));
        std::vector<float> right (left);
        float* inputChannels[] = { left.data(), right.data() };
        // The plug-in writes straight into the returned buffers, at this block's offset.
        float* outputChannels[] = { output.left.data() + start, output.right.data() + start };

        Vst::AudioBusBuffers inputBus, outputBus;
        inputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputChannels;
        outputBus.numChannels = 2;
        outputBus.channelBuffers32 = outputChannels;

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = static_cast<int32> (numSamples);
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = inputChanges.get();
        data.outputParameterChanges = blockOutputChanges.get();
        data.processContext = &processContext;

        {
            const InHostCall call (*componentHandler, "process");
            processor->process (data);
        }

        // Output changes are collected after each block and then cleared, so outputLog keeps them
        // in block order.
        blockOutputChanges->appendPointsTo (outputLog);
        blockOutputChanges->clear();
        // Input changes are dropped after the first block, so queued changes reach that block
        // only.
        inputChanges->clear();
        // Both sample positions advance by the block length, so the next block's context continues
        // where this one ended.
        processContext.projectTimeSamples += static_cast<Vst::TSamples> (numSamples);
        processContext.continousTimeSamples += static_cast<Vst::TSamples> (numSamples);
    }

    return output;
}

void RawVst3Plugin::processSilence (int numBlocks)
{
    // Feeds exactly numBlocks full blocks of zeros. With 4 blocks of 256, that is 1024 samples and
    // four process calls.
    process (std::vector<float> (static_cast<size_t> (numBlocks * maxBlockSize), 0.0f));
}

tresult RawVst3Plugin::setProcessing (bool shouldProcess)
{
    const InHostCall call (*componentHandler, "setProcessing");
    return processor->setProcessing (shouldProcess);
}

//==============================================================================
std::vector<char> RawVst3Plugin::getComponentState() const
{
    const InHostCall call (*componentHandler, "getState");
    MemoryStream stream;
    // Returns an empty vector if getState fails or writes nothing.
    if (component->getState (&stream) != kResultOk || stream.getData() == nullptr)
        return {};

    return { stream.getData(), stream.getData() + stream.getSize() };
}

bool RawVst3Plugin::restoreState (const std::vector<char>& state)
{
    // Each side reads a stream of its own from the start, as from a project file.
    auto forComponent = state, forController = state;
    // These streams wrap the copies' memory in place, so the copies must outlive the streams.
    MemoryStream componentStream (forComponent.data(), static_cast<TSize> (forComponent.size()));
    MemoryStream controllerStream (forController.data(), static_cast<TSize> (forController.size()));

    {
        const InHostCall call (*componentHandler, "setState");
        if (component->setState (&componentStream) != kResultOk)
            return false;
    }

    // A controller may answer kNotImplemented after taking what it needs (the SDK's base class
    // does), so only the component's answer counts.
    const InHostCall call (*componentHandler, "setComponentState");
    controller->setComponentState (&controllerStream);
    return true;
}

//==============================================================================
bool RawVst3Plugin::openEditor (unsigned long x11Window)
{
    // Only one editor at a time: a second open, or a plug-in without a controller, returns false.
    const InHostCall call (*componentHandler, "opening the editor");

    if (editor != nullptr || controller == nullptr)
        return false;

    editor = owned (controller->createView (Vst::ViewType::kEditor));

    if (editor == nullptr)
        return false;

    // The view must accept an X11 window id. The frame is set before attached, so the editor can
    // resize and use the host's run loop while it attaches.
    if (editor->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue
        || editor->setFrame (plugFrame.get()) != kResultOk
        || editor->attached (reinterpret_cast<void*> (x11Window), kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        // On any failure the frame is cleared before the view is released.
        editor->setFrame (nullptr);
        editor = nullptr;
        return false;
    }

    return true;
}

void RawVst3Plugin::closeEditor()
{
    if (editor == nullptr)
        return;

    const InHostCall call (*componentHandler, "closing the editor");

    // Calls are made in the reverse of opening: removed first, then the frame is cleared, then the
    // reference is dropped.
    editor->removed();
    editor->setFrame (nullptr);
    editor = nullptr;
}

ViewRect RawVst3Plugin::editorSize() const
{
    const InHostCall call (*componentHandler, "getSize");
    // ViewRect starts at zero, so with no editor the result is an empty rectangle.
    ViewRect size;
    if (editor != nullptr)
        editor->getSize (&size);
    return size;
}

void RawVst3Plugin::runEventLoop (std::chrono::milliseconds duration)
{
    // Runs the plug-in's timers and descriptor handlers on the calling thread, outside any
    // InHostCall. Callbacks made there count as on the host's thread but are not re-entrant.
    plugFrame->run (duration);
}

void RawVst3Plugin::runEventLoopUntilIdle()
{
    plugFrame->runUntilIdle();
}

//==============================================================================
std::vector<HandlerCall> RawVst3Plugin::handlerCalls() const
{
    return componentHandler->calls();
}

std::vector<HandlerCall> RawVst3Plugin::reentrantCalls() const
{
    return componentHandler->reentrant();
}

void RawVst3Plugin::clearRecords()
{
    // Only the main handler log and the output changes are cleared. The re-entrant log is kept.
    componentHandler->clear();
    outputLog.clear();
}

} // namespace dravolin::test
