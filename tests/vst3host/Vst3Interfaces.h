#pragma once

// A host of our own written directly on the VST3 interfaces, without the framework's hosting layer
// in between: what the plug-in does through these calls is exactly what a host sees of it.

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dravolin::test
{

/** One call the plug-in made on the host's component handler. */
struct HandlerCall
{
    enum class Kind { beginEdit, performEdit, endEdit, restartComponent };

    Kind kind = Kind::performEdit;
    Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;   // the edits only
    Steinberg::Vst::ParamValue value = 0.0;                    // performEdit only
    Steinberg::int32 flags = 0;                                // restartComponent only
    bool onHostThread = false;   // made on the thread that loaded the plug-in

    /** The host's own call into the plug-in that this one arrived inside of, on the host's thread
        (a call back into a host that may hold locks for its call); empty when there was none. */
    std::string insideHostCall;
};

/** One point the plug-in wrote into a block's output parameter changes. */
struct OutputChange
{
    Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
    Steinberg::Vst::ParamValue value = 0.0;
    Steinberg::int32 sampleOffset = 0;
};

struct StereoBuffer
{
    std::vector<float> left, right;
};

/** One instance of a VST3 plug-in, loaded from its module and driven through the raw interfaces:
    component and edit controller created from the factory, initialised, connected to each other,
    the controller given our recording component handler, and the processor set up for stereo
    32-bit audio and active.

    Everything is called on the thread that constructed the object, as a host calls from its UI
    thread; only the plug-in may call back from threads of its own. The component handler notes
    any call that arrives on that thread while it is inside one of its calls into the plug-in
    (reentrantCalls); the host's run loop (runEventLoop, runEventLoopUntilIdle) is no such call. */
class RawVst3Plugin
{
public:
    RawVst3Plugin (const std::string& modulePath, double sampleRate = 48000.0, Steinberg::int32 maxBlockSize = 512);
    ~RawVst3Plugin();

    RawVst3Plugin (const RawVst3Plugin&) = delete;
    RawVst3Plugin& operator= (const RawVst3Plugin&) = delete;

    /** Empty once the plug-in is loaded and active, otherwise the step that failed. */
    const std::string& error() const noexcept { return failure; }

    //==============================================================================
    Steinberg::int32 parameterCount() const;
    std::optional<Steinberg::Vst::ParameterInfo> parameterInfo (Steinberg::int32 index) const;
    std::optional<Steinberg::Vst::ParameterInfo> findParameter (const std::string& title) const;
    std::string titleOf (Steinberg::Vst::ParamID id) const;

    Steinberg::Vst::ParamValue getParamNormalized (Steinberg::Vst::ParamID id) const;
    Steinberg::tresult setParamNormalized (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);

    /** Delivered to the processor with the first block of the next process call. */
    void queueInputChange (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value, Steinberg::int32 sampleOffset = 0);

    /** What a host does when the user sets a parameter on the host's side: the controller hears of
        it at once, the processor through the next block's input parameter changes. */
    void changeParameter (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);

    //==============================================================================
    /** Sends the signal into both input channels, in blocks of at most the block size, and
        returns what comes out. The plug-in's output parameter changes are kept for outputChanges(). */
    StereoBuffer process (const std::vector<float>& input);
    void processSilence (int numBlocks);

    Steinberg::tresult setProcessing (bool shouldProcess);

    //==============================================================================
    std::vector<char> getComponentState() const;

    /** Hands a saved state back as a host does when it opens a project: to the component, then to
        the controller. False if the component refused it. */
    bool restoreState (const std::vector<char>& state);

    //==============================================================================
    /** Creates the editor view and embeds it in an X11 window of the caller's. The editor's frame
        offers the host's run loop, so from then on the plug-in does its UI work (and calls the
        component handler) only inside runEventLoop, on this thread. */
    bool openEditor (unsigned long x11Window);
    void closeEditor();
    Steinberg::ViewRect editorSize() const;

    /** Runs the host's UI loop for the given time, as a host does between its own work. */
    void runEventLoop (std::chrono::milliseconds duration);

    /** Runs the host's UI loop until none of the plug-in's descriptors has anything to read: every
        message the plug-in posted before the call has then been handled. */
    void runEventLoopUntilIdle();

    //==============================================================================
    std::vector<HandlerCall> handlerCalls() const;
    /** The component handler calls that arrived inside one of the host's calls into the plug-in. */
    std::vector<HandlerCall> reentrantCalls() const;
    const std::vector<OutputChange>& outputChanges() const noexcept { return outputLog; }
    void clearRecords();

private:
    class HostApplication;
    class ComponentHandler;
    class InHostCall;
    class ParameterQueue;
    class ParameterChangeList;
    class PlugFrame;

    bool fail (const std::string& step);
    bool load (const std::string& modulePath);
    bool createAndConnect();
    bool startProcessing();
    void unload();

    const double sampleRate;
    const Steinberg::int32 maxBlockSize;
    const std::thread::id hostThread;
    std::string failure;

    // The objects of ours that the plug-in calls.
    Steinberg::IPtr<HostApplication> hostApplication;
    Steinberg::IPtr<ComponentHandler> componentHandler;
    Steinberg::IPtr<ParameterChangeList> inputChanges, blockOutputChanges;
    Steinberg::IPtr<PlugFrame> plugFrame;

    void* module = nullptr;
    bool moduleEntered = false;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
    Steinberg::IPtr<Steinberg::IPlugView> editor;
    bool componentInitialised = false, controllerInitialised = false, connected = false, active = false;

    Steinberg::Vst::ProcessContext processContext {};
    std::vector<OutputChange> outputLog;
};

} // namespace dravolin::test
