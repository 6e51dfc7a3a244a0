#pragma once

namespace dravolin::clap_client
{

/** Writes one line to stderr, marked as coming from this plug-in. Hosts without a log of their
    own show stderr, which is where a user reporting a misbehaving host will look.
    Never call this from the audio thread: it formats and writes. */
void logLine (const char* format, ...) __attribute__ ((format (printf, 1, 2)));

} // namespace dravolin::clap_client
