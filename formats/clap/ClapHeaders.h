#pragma once

// The CLAP headers come from Debian's dpf-source package, which has no umbrella clap.h: every
// header the client uses is included here once, so the rest of the client sees one set.
#include <clap/entry.h>
#include <clap/events.h>
#include <clap/id.h>
#include <clap/plugin-factory.h>
#include <clap/plugin-features.h>
#include <clap/plugin.h>
#include <clap/process.h>
#include <clap/stream.h>
#include <clap/string-sizes.h>
#include <clap/version.h>

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>
