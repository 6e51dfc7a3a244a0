// Test programs are not standalone applications, so JUCE leaves Xlib's error handling as it finds
// it, as a plug-in must: Xlib's default handler ends the process on any X error. The test
// programs share one virtual display and come and go in parallel, and some X errors are part of
// that (a window asked about just as its owner closed it; on a display without window manager,
// the window-manager atoms JUCE names are missing). So the tests ignore X errors, as JUCE does
// in a standalone application. Xlib is loaded the way JUCE loads it, at run time.

#include "common/TestSupport.h"

#include <dlfcn.h>

namespace
{
int ignoreXError (void*, void*)
{
    return 0;
}
} // namespace

namespace dravolin::test
{

void ignoreXErrors()
{
    if (auto* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL))
    {
        using Handler = int (*) (void*, void*);
        using SetErrorHandler = Handler (*) (Handler);

        if (const auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (library, "XSetErrorHandler")))
            setErrorHandler (ignoreXError);
    }
}

} // namespace dravolin::test
