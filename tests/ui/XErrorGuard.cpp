// A test program is not a JUCE application, so JUCE installs no X error handler of its own, and
// Xlib's default handler ends the process on the first error. A bare virtual display without a
// window manager answers some of JUCE's window hints with such errors (atoms that only a window
// manager creates), all of them harmless. The standalone program installs JUCE's handler, which
// ignores them the same way; hosts install their own.
#include <X11/Xlib.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

[[maybe_unused]] const auto installed = XSetErrorHandler (ignoreXError);
} // namespace
