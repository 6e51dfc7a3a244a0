// The editor embedded in a host window, on the X server CI provides (Xvfb): sizes, mapping right
// after set_parent, hide/show/destroy, repeated and concurrent GUIs, and hosts without timers.

#include "ClapTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace dravolin::clap_test
{
namespace
{
    // The X server is shared with tests running in parallel, whose windows may vanish while
    // something looks at them: a BadWindow about a window that isn't ours is theirs. Every other
    // error, and any about our windows, counts against the plug-in (JUCE installs no X error
    // handler in a plug-in, so its errors arrive here too).
    int xErrors = 0;
    // Windows the tests own: parents from createParent and every child found by children().
    // Entries are never removed, so a later BadWindow about one still counts.
    std::set<unsigned long> ourWindows;

    // The installed Xlib error handler. ADD_FAILURE records a failure without aborting, and the
    // handler returns 0 in both branches.
    int recordXError (Display*, XErrorEvent* event)
    {
        if (event->error_code == BadWindow && ourWindows.count (event->resourceid) == 0)
            return 0;

        ++xErrors;
        ADD_FAILURE() << "X error " << static_cast<int> (event->error_code) << " on request "
                      << static_cast<int> (event->request_code) << " about " << event->resourceid;
        return 0;
    }

    /** Xvfb resets itself when its last client leaves (a test before this one, in the same
        process), and refuses connections meanwhile: try again for a moment. */
    Display* openDisplay()
    {
        // One attempt first. The retries follow only if it fails.
        auto* display = XOpenDisplay (nullptr);

        // Up to 100 retries at 20 ms intervals, about two seconds. Retries happen only while
        // DISPLAY is set; without it, waiting cannot help. A null result is returned if every
        // attempt fails, and callers assert on get().
        for (int attempt = 0; display == nullptr && attempt < 100 && std::getenv ("DISPLAY") != nullptr; ++attempt)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
            display = XOpenDisplay (nullptr);
        }

        return display;
    }

    /** Our own connection to the X server, as a host has: it owns the parent windows. */
    class HostDisplay
    {
    public:
        // With no display the object stays empty, and the tests assert get() is non-null before
        // using it.
        HostDisplay() : display (openDisplay())
        {
            if (display == nullptr)
                return;

            // XSetErrorHandler replaces the handler for the whole process, so errors on the
            // plug-in's own connection reach recordXError too.
            XSetErrorHandler (recordXError);

            // CI's X server runs no window manager, so atoms every desktop has are missing, and
            // JUCE asks for properties named by them (WM_STATE, when it checks for minimising).
            // Creating them is what the window manager would have done.
            for (const auto* name : { "WM_STATE", "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_CHANGE_STATE",
                                      "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE", "_NET_WM_PING",
                                      "_NET_FRAME_EXTENTS" })
                XInternAtom (display, name, False);

            // Sync so the atoms exist on the server before the plug-in asks for them.
            XSync (display, False);
        }

        // Closes this connection only if one was opened.
        ~HostDisplay()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        // Non-copyable, so the connection is closed exactly once.
        HostDisplay (const HostDisplay&) = delete;
        HostDisplay& operator= (const HostDisplay&) = delete;

        Display* get() const noexcept { return display; }

        // The window is recorded in ourWindows before it is mapped. The final XSync ensures the
        // window exists on the server before its id is handed to the plug-in, which reaches the
        // server over its own connection.
        Window createParent (unsigned width, unsigned height)
        {
            const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, width, height, 0, 0, 0);
            ourWindows.insert (window);
            XMapWindow (display, window);
            XSync (display, False);
            return window;
        }

        // The XSync makes the destruction reach the server before the test goes on.
        void destroy (Window window)
        {
            XDestroyWindow (display, window);
            XSync (display, False);
        }

        // mapState holds an X map state: IsUnmapped, IsUnviewable or IsViewable.
        struct Child
        {
            Window window;
            int width, height, mapState;
        };

        // Lists parent's direct children with their size and map state. XSync first makes this
        // connection's earlier requests take effect. Every child found is added to ourWindows. A
        // child whose attributes cannot be read is left out. If the tree query fails, the result
        // is empty.
        std::vector<Child> children (Window parent)
        {
            XSync (display, False);
            Window root = 0, parentOfParent = 0;
            Window* list = nullptr;
            unsigned count = 0;
            std::vector<Child> result;

            if (XQueryTree (display, parent, &root, &parentOfParent, &list, &count) == 0)
                return result;

            for (unsigned i = 0; i < count; ++i)
            {
                ourWindows.insert (list[i]);
                XWindowAttributes attributes {};

                if (XGetWindowAttributes (display, list[i], &attributes) != 0)
                    result.push_back ({ list[i], attributes.width, attributes.height, attributes.map_state });
            }

            if (list != nullptr)
                XFree (list);

            return result;
        }

    private:
        Display* display;
    };

    // Wraps an X window id as a CLAP X11 window.
    clap_window_t x11Window (Window window)
    {
        clap_window_t result {};
        result.api = CLAP_WINDOW_API_X11;
        result.x11 = window;
        return result;
    }

    /** Idles every host in turn, about every 5 ms. */
    void runHosts (const std::vector<std::pair<TestHost*, const clap_plugin_t*>>& hosts, std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;

        do
        {
            for (const auto& [host, plugin] : hosts)
                host->idle (plugin);

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        } while (std::chrono::steady_clock::now() < end);
    }

    void runHost (TestHost& host, const clap_plugin_t* plugin, std::chrono::milliseconds duration)
    {
        runHosts ({ { &host, plugin } }, duration);
    }

    /** The one child of parent that is viewable, or a child of width 0 when there isn't exactly one. */
    HostDisplay::Child theViewableChild (HostDisplay& display, Window parent)
    {
        HostDisplay::Child found { 0, 0, 0, IsUnmapped };
        int viewable = 0;

        for (const auto& child : display.children (parent))
        {
            if (child.mapState == IsViewable)
            {
                found = child;
                ++viewable;
            }
        }

        return viewable == 1 ? found : HostDisplay::Child { 0, 0, 0, IsUnmapped };
    }

    /** One whole GUI cycle as a host performs it, without ever calling show() before checking. */
    void guiCycle (HostDisplay& display, PluginInstance& instance, double scale, bool hostHasTimers)
    {
        SCOPED_TRACE ("scale " + std::to_string (scale));
        const auto* plugin = instance.get();
        const auto* gui = instance.gui();
        ASSERT_NE (gui, nullptr);

        ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
        // A second create while a GUI exists is refused.
        EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, false)) << "a second GUI on top of the first";

        EXPECT_TRUE (gui->set_scale (plugin, scale));
        // The editor is not resizable, so only its current size is accepted and adjust_size is
        // refused.
        EXPECT_FALSE (gui->can_resize (plugin));

        std::uint32_t width = 0, height = 0;
        ASSERT_TRUE (gui->get_size (plugin, &width, &height));
        // Base size 624 by 697, scaled and rounded. At 2.0 this gives 1248 by 1394. At 1.5, 697 *
        // 1.5 = 1045.5, which lround turns into 1046, with 936 for the width.
        EXPECT_EQ (width, static_cast<std::uint32_t> (std::lround (624 * scale)));
        EXPECT_EQ (height, static_cast<std::uint32_t> (std::lround (697 * scale)));
        EXPECT_TRUE (gui->set_size (plugin, width, height));
        EXPECT_FALSE (gui->set_size (plugin, width + 10, height));
        std::uint32_t adjustedWidth = 1, adjustedHeight = 1;
        EXPECT_FALSE (gui->adjust_size (plugin, &adjustedWidth, &adjustedHeight));

        // The parent is 100 pixels larger each way, so a child matching the editor's size has not
        // simply been stretched to fill its parent.
        const auto parent = display.createParent (width + 100, height + 100);
        const auto window = x11Window (parent);
        ASSERT_TRUE (gui->set_parent (plugin, &window));

        // Mapped at its size right away, before any show().
        const auto rightAway = theViewableChild (display, parent);
        // No host idling has happened yet, so the editor must be mapped and sized during
        // set_parent itself.
        EXPECT_EQ (rightAway.width, static_cast<int> (width));
        EXPECT_EQ (rightAway.height, static_cast<int> (height));

        // And still, after the message loop has had half a second (driven by the host's timer, or
        // by JUCE's own thread for a host without one).
        if (hostHasTimers)
            runHost (instance.host, plugin, std::chrono::milliseconds (500));
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (500));

        // window is non-zero only when exactly one child is viewable.
        const auto child = theViewableChild (display, parent);
        EXPECT_NE (child.window, 0u);
        EXPECT_EQ (child.width, static_cast<int> (width));
        EXPECT_EQ (child.height, static_cast<int> (height));

        // After hide and 50 ms of idling, no child may be viewable.
        EXPECT_TRUE (gui->hide (plugin));
        runHost (instance.host, plugin, std::chrono::milliseconds (50));
        EXPECT_EQ (theViewableChild (display, parent).window, 0u) << "still visible after hide()";

        // show must bring back the same window, so hide only unmapped it.
        EXPECT_TRUE (gui->show (plugin));
        runHost (instance.host, plugin, std::chrono::milliseconds (50));
        EXPECT_EQ (theViewableChild (display, parent).window, child.window);

        // After destroy, not even an unmapped child may remain.
        gui->destroy (plugin);
        runHost (instance.host, plugin, std::chrono::milliseconds (50));
        EXPECT_TRUE (display.children (parent).empty()) << "the editor's window outlived gui.destroy";

        // Called after destroy, when no GUI exists.
        EXPECT_FALSE (gui->show (plugin)) << "show() without a GUI";
        display.destroy (parent);
    }
} // namespace

// Only embedded X11 is supported. Floating windows, other window APIs and a null API are refused,
// both in is_api_supported and in create.
TEST (ClapGui, ApiAndPreferences)
{
    LoadedPlugin loaded;
    ASSERT_TRUE (loaded.isReady());
    const auto* plugin = loaded.instance.get();
    const auto* gui = loaded.instance.gui();

    EXPECT_TRUE (gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (gui->is_api_supported (plugin, CLAP_WINDOW_API_WAYLAND, false));
    EXPECT_FALSE (gui->is_api_supported (plugin, CLAP_WINDOW_API_WAYLAND, true));
    EXPECT_FALSE (gui->is_api_supported (plugin, CLAP_WINDOW_API_WIN32, false));
    EXPECT_FALSE (gui->is_api_supported (plugin, CLAP_WINDOW_API_COCOA, false));
    EXPECT_FALSE (gui->is_api_supported (plugin, nullptr, false));

    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (gui->get_preferred_api (plugin, &api, &floating));
    EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE (floating);

    EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_WAYLAND, false));
    EXPECT_FALSE (gui->create (plugin, nullptr, true));

    // Sizes can be asked before create; odd scales are refused.
    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    // At scale 1 the size is 624 by 697 even before create.
    EXPECT_EQ (width, 624u);
    EXPECT_EQ (height, 697u);
    EXPECT_TRUE (gui->set_scale (plugin, 2.0));
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    EXPECT_EQ (width, 1248u);
    EXPECT_EQ (height, 1394u);

    // Zero, negative, NaN, infinite and 100.0 scales are each refused.
    for (const double bad : { 0.0, -1.0, std::nan (""), HUGE_VAL, 100.0 })
        EXPECT_FALSE (gui->set_scale (plugin, bad)) << bad;

    // A null width pointer makes get_size fail.
    EXPECT_FALSE (gui->get_size (plugin, nullptr, &height));
    EXPECT_FALSE (gui->set_transient (plugin, nullptr));
    // suggest_title returns nothing, so it is only called.
    gui->suggest_title (plugin, "ignored");

    // Calls that need a GUI, without one.
    clap_window_t window = x11Window (1);
    // Window id 1 is never examined, because no GUI exists and set_parent is refused.
    EXPECT_FALSE (gui->set_parent (plugin, &window));
    EXPECT_FALSE (gui->show (plugin));
    EXPECT_FALSE (gui->hide (plugin));
    gui->destroy (plugin);
}

// Three full cycles on one instance, the last at scale 2.0.
TEST (ClapGui, EmbedsMappedAtItsSizeTwice)
{
    HostDisplay display;
    ASSERT_NE (display.get(), nullptr) << "no X display: run the tests under xvfb-run";

    LoadedPlugin loaded;
    ASSERT_TRUE (loaded.isReady());
    runHost (loaded.host, loaded.instance.get(), std::chrono::milliseconds (30));

    guiCycle (display, loaded.instance, 1.0, true);
    guiCycle (display, loaded.instance, 1.0, true);
    guiCycle (display, loaded.instance, 2.0, true);

    // One timer registration across three GUI cycles, so creating a GUI again does not register
    // another timer.
    EXPECT_EQ (loaded.host.registerTimerCount.load(), 1);
    EXPECT_TRUE (loaded.host.getThreadViolations().empty());
    // xErrors is file-wide, so it includes any error recorded since the process started.
    EXPECT_EQ (xErrors, 0);
}

// Each bad parent is refused: null, window id 0, the Win32 API, and a null API. The root window
// supplies a real id, so in the last two cases only the API field is wrong.
TEST (ClapGui, RefusesBadParents)
{
    HostDisplay display;
    ASSERT_NE (display.get(), nullptr);

    LoadedPlugin loaded;
    ASSERT_TRUE (loaded.isReady());
    const auto* plugin = loaded.instance.get();
    const auto* gui = loaded.instance.gui();

    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->set_parent (plugin, nullptr));

    clap_window_t zero = x11Window (0);
    EXPECT_FALSE (gui->set_parent (plugin, &zero));

    clap_window_t wrongApi = x11Window (DefaultRootWindow (display.get()));
    wrongApi.api = CLAP_WINDOW_API_WIN32;
    EXPECT_FALSE (gui->set_parent (plugin, &wrongApi));

    clap_window_t noApi = x11Window (DefaultRootWindow (display.get()));
    noApi.api = nullptr;
    EXPECT_FALSE (gui->set_parent (plugin, &noApi));

    gui->destroy (plugin);
    runHost (loaded.host, plugin, std::chrono::milliseconds (30));
}

// Two instances from one loaded library, each with its own host.
TEST (ClapGui, TwoInstancesWithEditorsOpenAtOnce)
{
    HostDisplay display;
    ASSERT_NE (display.get(), nullptr);

    PluginLibrary library (pluginPath());
    TestHost firstHost, secondHost;
    PluginInstance first (library, firstHost), second (library, secondHost);
    ASSERT_TRUE (first.isValid());
    ASSERT_TRUE (second.isValid());

    const std::vector<std::pair<TestHost*, const clap_plugin_t*>> hosts { { &firstHost, first.get() },
                                                                          { &secondHost, second.get() } };
    // Both hosts are idled before either editor is created.
    runHosts (hosts, std::chrono::milliseconds (30));

    std::vector<Window> parents;

    for (auto* instance : { &first, &second })
    {
        ASSERT_TRUE (instance->gui()->create (instance->get(), CLAP_WINDOW_API_X11, false));
        ASSERT_TRUE (instance->gui()->set_scale (instance->get(), 1.0));
        // Both parents are larger than the editor, which at scale 1 is 624 by 697.
        parents.push_back (display.createParent (700, 750));
        const auto window = x11Window (parents.back());
        ASSERT_TRUE (instance->gui()->set_parent (instance->get(), &window));
    }

    runHosts (hosts, std::chrono::milliseconds (500));

    for (const auto parent : parents)
    {
        const auto child = theViewableChild (display, parent);
        EXPECT_EQ (child.width, 624);
        EXPECT_EQ (child.height, 697);
    }

    // Audio keeps running in one while both editors are open.
    ASSERT_TRUE (first.activate (48000.0, 1, 256));
    AudioThread audio;
    StereoBlock block (256, false);
    InputEvents in;
    in.addParamValue (idOf (indexOfBand12), nullptr, 0.9);
    OutputEvents out;
    audio.run ([&]
    {
        EXPECT_TRUE (first.get()->start_processing (first.get()));
        EXPECT_EQ (first.get()->process (first.get(), &block.call (in, out)), CLAP_PROCESS_CONTINUE);
        first.get()->stop_processing (first.get());
    });
    // Both hosts are idled after the audio block, before the first instance is deactivated.
    runHosts (hosts, std::chrono::milliseconds (100));
    first.deactivate();

    // The first closes while the second stays open, then the second.
    first.gui()->destroy (first.get());
    // The first editor's window is gone, while the second is still viewable at its size.
    runHosts (hosts, std::chrono::milliseconds (100));
    EXPECT_TRUE (display.children (parents[0]).empty());
    EXPECT_EQ (theViewableChild (display, parents[1]).width, 624);

    second.gui()->destroy (second.get());
    runHosts (hosts, std::chrono::milliseconds (50));
    EXPECT_TRUE (display.children (parents[1]).empty());

    for (const auto parent : parents)
        display.destroy (parent);

    EXPECT_TRUE (firstHost.getThreadViolations().empty());
    EXPECT_TRUE (secondHost.getThreadViolations().empty());
    EXPECT_EQ (xErrors, 0);
}

// The instance is destroyed inside the inner scope while its editor is still parented. Its windows
// and its timer must go with it.
TEST (ClapGui, DestroyingTheInstanceWithItsEditorOpen)
{
    HostDisplay display;
    ASSERT_NE (display.get(), nullptr);

    PluginLibrary library (pluginPath());
    TestHost host;
    // The parent is created before the instance and outlives it, so its children can be inspected
    // afterwards.
    const auto parent = display.createParent (700, 750);

    {
        PluginInstance instance (library, host);
        ASSERT_TRUE (instance.isValid());
        runHost (host, instance.get(), std::chrono::milliseconds (30));
        ASSERT_TRUE (instance.gui()->create (instance.get(), CLAP_WINDOW_API_X11, false));
        const auto window = x11Window (parent);
        ASSERT_TRUE (instance.gui()->set_parent (instance.get(), &window));
        runHost (host, instance.get(), std::chrono::milliseconds (100));
        EXPECT_EQ (theViewableChild (display, parent).width, 624);
        // No gui.destroy: the host forgot it.
    }

    // With the instance destroyed, the editor window is gone and the timer has been unregistered
    // exactly once.
    EXPECT_TRUE (display.children (parent).empty());
    EXPECT_EQ (host.unregisterTimerCount.load(), 1);
    display.destroy (parent);
    EXPECT_EQ (xErrors, 0);
}

// Without timer support nothing is registered. During the half-second wait the cycle sleeps
// instead of idling, though hide, show and destroy still idle the host. The 1.5 cycle expects 936
// by 1046.
TEST (ClapGui, HostWithoutTimerSupportCompletesTheCycle)
{
    HostDisplay display;
    ASSERT_NE (display.get(), nullptr);

    HostOptions options;
    options.timerSupport = false;
    LoadedPlugin loaded (pluginPath(), options);
    ASSERT_TRUE (loaded.isReady());
    runHost (loaded.host, loaded.instance.get(), std::chrono::milliseconds (30));

    guiCycle (display, loaded.instance, 1.0, false);
    guiCycle (display, loaded.instance, 1.5, false);

    EXPECT_EQ (loaded.host.registerTimerCount.load(), 0);
    EXPECT_TRUE (loaded.host.getThreadViolations().empty());
    EXPECT_EQ (xErrors, 0);
}

// The plug-in asks for a timer once and is refused. The cycle must still complete with the
// half-second wait spent asleep.
TEST (ClapGui, HostRefusingTimersCompletesTheCycle)
{
    HostDisplay display;
    ASSERT_NE (display.get(), nullptr);

    HostOptions options;
    options.refuseTimers = true;
    LoadedPlugin loaded (pluginPath(), options);
    ASSERT_TRUE (loaded.isReady());
    runHost (loaded.host, loaded.instance.get(), std::chrono::milliseconds (30));

    guiCycle (display, loaded.instance, 1.0, false);
    EXPECT_EQ (loaded.host.registerTimerCount.load(), 1);
    EXPECT_TRUE (loaded.host.getThreadViolations().empty());
    EXPECT_EQ (xErrors, 0);
}

} // namespace dravolin::clap_test
