// JUCE names its windows' protocols through the atom "WM_PROTOCOLS" without creating it, since a
// window manager normally has. A bare virtual display (Xvfb, no window manager) does not have it
// yet, and the first window these tests put on screen would then end the run with an X error.
// So before JUCE starts, this creates the window-manager atoms that JUCE looks up, and keeps its
// connection open for the whole run, because an X server forgets its atoms when its last client
// leaves. Xlib is loaded the way JUCE loads it, at run time.

#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

namespace
{

class WindowManagerAtoms
{
public:
    WindowManagerAtoms()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;

        library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (library == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using Sync = int (*) (void*, int);

        const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
        const auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));
        const auto sync = reinterpret_cast<Sync> (dlsym (library, "XSync"));

        if (openDisplay == nullptr || internAtom == nullptr || sync == nullptr)
            return;

        display = openDisplay (nullptr);

        if (display == nullptr)
            return;

        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE" })
            internAtom (display, name, 0);

        sync (display, 0);
    }

    WindowManagerAtoms (const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator= (const WindowManagerAtoms&) = delete;

private:
    void* library = nullptr;
    void* display = nullptr;
};

const WindowManagerAtoms windowManagerAtoms;

} // namespace
