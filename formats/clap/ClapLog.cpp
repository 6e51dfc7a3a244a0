#include "formats/clap/ClapLog.h"

#include <cstdarg>
#include <cstdio>

namespace dravolin::clap_client
{

void logLine (const char* format, ...)
{
    char text[512];

    va_list args;
    va_start (args, format);
    std::vsnprintf (text, sizeof (text), format, args);
    va_end (args);

    // One fprintf per line keeps lines from two instances from interleaving mid-line.
    std::fprintf (stderr, "[Tz-Dravolin CLAP] %s\n", text);
}

} // namespace dravolin::clap_client
