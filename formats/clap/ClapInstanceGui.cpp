// Instance: the editor in the host's window (the gui extension), and the host's timer that
// drives JUCE's message loop (the timer-support extension).
#include "formats/clap/ClapInstance.h"
#include "formats/clap/ClapInstanceInternal.h"
#include "formats/clap/ClapLog.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace dravolin::clap_client
{

namespace
{
    // Asked of the host as a whole number of milliseconds (16), so JUCE's pending messages are
    // dispatched about sixty times a second.
    constexpr double timerPeriodMs = 16.0;

    // Only an X11 window embedded in the host's is accepted; a null name, any other API or a
    // floating window is refused. is_api_supported and createGui both use it, so they never
    // disagree.
    bool isSupportedGuiApi (const char* api, bool isFloating) noexcept
    {
        return ! isFloating && api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0;
    }
} // namespace

//==============================================================================
bool Instance::createGui (const char* api, bool isFloating)
{
    // Creation needs the main thread and a finished init; a call that fails either check creates
    // nothing.
    if (! isMainThreadCall ("gui.create") || ! initialised)
        return false;

    // A second create without a destroy fails and leaves the existing editor as it is.
    if (! isSupportedGuiApi (api, isFloating) || editorWindow != nullptr)
        return false;

    // A host that never calls on_main_thread still gets JUCE's loop driven once it shows a GUI.
    registerTimerIfNeeded();

    // EditorWindow::create may give null, and then create reports failure through the check below.
    withMessageManager ([this] { editorWindow = EditorWindow::create (*processor, guiScale); });
    return editorWindow != nullptr;
}

void Instance::destroyGui()
{
    // Off the main thread nothing is destroyed; with no editor the call does nothing.
    if (! isMainThreadCall ("gui.destroy"))
        return;

    withMessageManager ([this]
    {
        if (editorWindow != nullptr)
        {
            editorWindow.reset();
            // Reached only when a window was actually destroyed.
            EditorWindow::syncWithServer();
        }
    });
}

bool Instance::setGuiScale (double scale)
{
    if (! isMainThreadCall ("gui.set_scale"))
        return false;

    // NaN, infinities and anything outside 0.25 to 8 are refused and leave the stored scale
    // unchanged.
    if (! std::isfinite (scale) || scale < 0.25 || scale > 8.0)
        return false;

    // Stored even with no editor, so an editor created later starts at this scale.
    guiScale = scale;

    if (editorWindow != nullptr)
        withMessageManager ([this] { editorWindow->setScale (guiScale); });

    return true;
}

bool Instance::getGuiSize (std::uint32_t* width, std::uint32_t* height) const
{
    // Unlike the other gui calls, a wrong thread is only logged here; the size is still given.
    isMainThreadCall ("gui.get_size");

    if (width == nullptr || height == nullptr)
        return false;

    // The size comes from the scale alone, so a host can ask before create or after destroy and
    // get the size the editor would have.
    const auto size = editorSizeForScale (guiScale);
    *width = static_cast<std::uint32_t> (size.x);
    *height = static_cast<std::uint32_t> (size.y);
    return true;
}

bool Instance::setGuiParent (const clap_window_t* window)
{
    if (! isMainThreadCall ("gui.set_parent") || editorWindow == nullptr)
        return false;

    // Beyond a created editor, the parent must be an X11 window with a non-zero id.
    if (window == nullptr || window->api == nullptr || std::strcmp (window->api, CLAP_WINDOW_API_X11) != 0 || window->x11 == 0)
        return false;

    bool attached = false;
    // attached stays false unless attachTo reports success inside the message manager call.
    withMessageManager ([&] { attached = editorWindow->attachTo (window->x11); });
    return attached;
}

bool Instance::showGui (bool shouldShow)
{
    if (! isMainThreadCall (shouldShow ? "gui.show" : "gui.hide") || editorWindow == nullptr)
        return false;

    withMessageManager ([&] { editorWindow->setShowing (shouldShow); });
    return true;
}

//==============================================================================
void Instance::registerTimerIfNeeded()
{
    // Registers at most once, only after init, only if the host offers timer-support, and only
    // while the host drives JUCE's loop; a private message thread needs no timer.
    if (! initialised || timerRegistered || hostTimers == nullptr || messageLoop == nullptr
        || messageLoop->getMode() != MessageLoop::Mode::hostDriven)
        return;

    clap_id id = CLAP_INVALID_ID;

    // On success the id is kept so that onTimer can ignore the host's other timers.
    if (hostTimers->register_timer (host, static_cast<std::uint32_t> (timerPeriodMs), &id))
    {
        timerRegistered = true;
        timerId = id;
        return;
    }

    // Nobody would drive JUCE's loop: fall back to the private message thread. The new loop is
    // taken before the old one goes, so the thread restarts rather than being rebuilt.
    logLine ("the host refused a timer; JUCE's own message thread takes over");
    auto replacement = MessageLoop::create (MessageLoop::Mode::privateThread);
    messageLoop.swap (replacement);
    replacement.reset();
}

void Instance::onTimer (clap_id id)
{
    // Pumping JUCE from any other thread would make that thread JUCE's message thread.
    if (! isMainThreadCall ("on_timer"))
        return;

    // A tick from any other timer id dispatches nothing, but audio-thread violations are still
    // reported below.
    if (timerRegistered && id == timerId && messageLoop != nullptr)
        messageLoop->dispatchPending();

    reportAudioThreadViolations();
}

//==============================================================================
const clap_plugin_gui_t Instance::guiExtension {
    // is_api_supported
    [] (const clap_plugin_t* p, const char* api, bool isFloating)
    {
        return Instance::fromPlugin (p) != nullptr && isSupportedGuiApi (api, isFloating);
    },
    // get_preferred_api
    [] (const clap_plugin_t* p, const char** api, bool* isFloating)
    {
        if (Instance::fromPlugin (p) == nullptr || api == nullptr || isFloating == nullptr)
            return false;

        *api = CLAP_WINDOW_API_X11;
        *isFloating = false;
        return true;
    },
    // create
    [] (const clap_plugin_t* p, const char* api, bool isFloating)
    {
        return callInstance (p, false, [&] (Instance& i) { return i.createGui (api, isFloating); });
    },
    // destroy
    [] (const clap_plugin_t* p) { callInstanceVoid (p, [] (Instance& i) { i.destroyGui(); }); },
    // set_scale
    [] (const clap_plugin_t* p, double scale)
    {
        return callInstance (p, false, [&] (Instance& i) { return i.setGuiScale (scale); });
    },
    // get_size
    [] (const clap_plugin_t* p, std::uint32_t* width, std::uint32_t* height)
    {
        return callInstance (p, false, [&] (Instance& i) { return i.getGuiSize (width, height); });
    },
    // can_resize: the editor has one size per scale
    [] (const clap_plugin_t*) { return false; },
    // get_resize_hints
    [] (const clap_plugin_t* p, clap_gui_resize_hints_t* hints)
    {
        // Zeroed hints claim no resizing abilities, which matches can_resize's false.
        if (Instance::fromPlugin (p) == nullptr || hints == nullptr)
            return false;

        *hints = {};
        return true;
    },
    // adjust_size: nothing to adjust to
    [] (const clap_plugin_t*, std::uint32_t*, std::uint32_t*) { return false; },
    // set_size: only the size we already have
    [] (const clap_plugin_t* p, std::uint32_t width, std::uint32_t height)
    {
        // With no resizing, a set_size succeeds only when it asks for exactly the current size;
        // any other width or height fails.
        return callInstance (p, false, [&] (Instance& i)
        {
            std::uint32_t currentWidth = 0, currentHeight = 0;
            return i.getGuiSize (&currentWidth, &currentHeight) && width == currentWidth && height == currentHeight;
        });
    },
    // set_parent
    [] (const clap_plugin_t* p, const clap_window_t* window)
    {
        return callInstance (p, false, [&] (Instance& i) { return i.setGuiParent (window); });
    },
    // set_transient: no floating windows
    [] (const clap_plugin_t*, const clap_window_t*) { return false; },
    // suggest_title: no floating windows
    [] (const clap_plugin_t*, const char*) {},
    // show
    [] (const clap_plugin_t* p) { return callInstance (p, false, [] (Instance& i) { return i.showGui (true); }); },
    // hide
    [] (const clap_plugin_t* p) { return callInstance (p, false, [] (Instance& i) { return i.showGui (false); }); }
};

// The host's timer callback; an exception in onTimer is caught by callInstanceVoid and only
// logged.
const clap_plugin_timer_support_t Instance::timerExtension {
    [] (const clap_plugin_t* p, clap_id id) { callInstanceVoid (p, [id] (Instance& i) { i.onTimer (id); }); }
};

} // namespace dravolin::clap_client
