// The plug-in as a host sees it before any GUI: the file, its entry, factory and descriptor, a
// headless instance, and loading and unloading the library repeatedly. Runs without DISPLAY (see
// CMakeLists.txt), and is the program scripts/asan.sh runs under AddressSanitizer.

#include "ClapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace dravolin::clap_test
{
namespace
{
    // Runs nm on the library and keeps the first space-separated field of each output line, which
    // in POSIX format is the symbol name. If the pipe can't be opened the list comes back empty,
    // and the caller's ASSERT_FALSE then reports that as a failure.
    std::vector<std::string> definedDynamicSymbols (const std::string& path)
    {
        std::vector<std::string> symbols;
        const auto command = "nm -D --defined-only --format=posix '" + path + "'";
        auto* pipe = popen (command.c_str(), "r");

        if (pipe == nullptr)
            return symbols;

        char line[1024];

        while (std::fgets (line, sizeof (line), pipe) != nullptr)
        {
            const std::string text (line);
            // For a line with no space, find returns npos and substr keeps the whole line.
            symbols.push_back (text.substr (0, text.find (' ')));
        }

        pclose (pipe);
        return symbols;
    }

    /** Activates, processes a few blocks with a parameter change, deactivates. */
    void exerciseAudio (PluginInstance& instance)
    {
        // The last argument, 256, equals the frame count of every block processed below, so no
        // process() call asks for more frames than activation allowed.
        ASSERT_TRUE (instance.activate (48000.0, 1, 256));
        const auto* plugin = instance.get();

        // This thread plays the host's audio thread meanwhile.
        const ScopedAudioThread audioThread;
        // start_processing comes after activate and inside the ScopedAudioThread scope, since CLAP
        // makes it an audio-thread call.
        ASSERT_TRUE (plugin->start_processing (plugin));

        // Fixed seeds give left and right different noise, and the same noise in every round.
        const auto left = makeNoise (256, 1), right = makeNoise (256, 2);
        // Separate output buffers, so the input stays unchanged and all four blocks process the
        // same audio.
        StereoBlock audio (256, false);
        audio.setInput (left.data(), right.data());

        InputEvents in;
        // Queued for the first block only: in.clear() after each call leaves blocks two to four
        // with no events, so the jump to 1.0 is heard once and the rest run at the settled value.
        in.addParamValue (idOf (4) /* band-level-05 */, nullptr, 1.0);
        OutputEvents out;

        for (int block = 0; block < 4; ++block)
        {
            // call() reuses one clap_process_t and re-points its event lists each time.
            EXPECT_EQ (plugin->process (plugin, &audio.call (in, out)), CLAP_PROCESS_CONTINUE);
            in.clear();
        }

        // Only the left output of the last block is checked; a NaN or infinity left behind by the
        // parameter jump would fail here.
        for (std::uint32_t i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (audio.outputChannel (0)[i]));

        // Deactivation is left to the caller, which may still use the instance afterwards.
        plugin->stop_processing (plugin);
    }

    // Reports whether the path appears as a substring of any line in /proc/self/maps, that is,
    // whether some mapping of this process still comes from that file.
    bool isMapped (const std::string& path)
    {
        std::ifstream maps ("/proc/self/maps");
        std::string line;

        while (std::getline (maps, line))
            if (line.find (path) != std::string::npos)
                return true;

        return false;
    }
} // namespace

TEST (ClapHeadless, RunsWithoutADisplay)
{
    // getenv returns null only when the variable is unset, so a DISPLAY set to an empty string
    // still fails.
    EXPECT_EQ (std::getenv ("DISPLAY"), nullptr) << "this program is meant to run with DISPLAY unset";
}

TEST (ClapHeadless, FileIsAClapModuleExportingOnlyClapEntry)
{
    const std::string path = pluginPath();
    ASSERT_GE (path.size(), 5u);
    EXPECT_EQ (path.substr (path.size() - 5), ".clap");
    // The path must end in ".clap" and sit inside a CLAP directory under the product's file name.
    EXPECT_NE (path.find ("/CLAP/Tz-Dravolin.clap"), std::string::npos) << path;

    const auto symbols = definedDynamicSymbols (path);
    ASSERT_FALSE (symbols.empty()) << "nm found no dynamic symbols in " << path;
    // Comparing the whole list means any second exported symbol fails, not only a missing
    // clap_entry.
    EXPECT_EQ (symbols, std::vector<std::string> { "clap_entry" });

    PluginLibrary library (path);
    ASSERT_TRUE (library.isLoaded()) << library.getError();
}

TEST (ClapHeadless, EntryVersionInitDeinitAndFactoryIds)
{
    // The test calls the entry's init and deinit itself below.
    PluginLibrary library (pluginPath(), false);
    ASSERT_NE (library.getEntry(), nullptr) << library.getError();

    const auto* entry = library.getEntry();
    EXPECT_TRUE (clap_version_is_compatible (entry->clap_version));
    EXPECT_EQ (entry->clap_version.major, 1u);

    // init, deinit, then init again: the entry must accept a second init, and the deinit at the
    // end balances it.
    ASSERT_TRUE (entry->init (pluginPath()));
    entry->deinit();
    ASSERT_TRUE (entry->init (pluginPath()));

    // Only the plug-in factory id answers; unknown, draft, empty and null ids all get null.
    EXPECT_NE (entry->get_factory (CLAP_PLUGIN_FACTORY_ID), nullptr);
    EXPECT_EQ (entry->get_factory ("clap.plugin-factory.nonexistent"), nullptr);
    EXPECT_EQ (entry->get_factory ("clap.preset-discovery-factory/draft-2"), nullptr);
    EXPECT_EQ (entry->get_factory (""), nullptr);
    EXPECT_EQ (entry->get_factory (nullptr), nullptr);

    entry->deinit();
}

TEST (ClapHeadless, Descriptor)
{
    PluginLibrary library (pluginPath());
    const auto* factory = library.getFactory();
    ASSERT_NE (factory, nullptr);

    ASSERT_EQ (factory->get_plugin_count (factory), 1u);
    // Indices 1 and 0xffffffff are past the single plug-in and must yield null.
    EXPECT_EQ (factory->get_plugin_descriptor (factory, 1), nullptr);
    EXPECT_EQ (factory->get_plugin_descriptor (factory, 0xffffffffu), nullptr);

    const auto* descriptor = factory->get_plugin_descriptor (factory, 0);
    ASSERT_NE (descriptor, nullptr);
    EXPECT_TRUE (clap_version_is_compatible (descriptor->clap_version));
    EXPECT_STREQ (descriptor->id, "com.quorvane.dravolin");
    EXPECT_STREQ (descriptor->name, "Dravolin");
    EXPECT_STREQ (descriptor->vendor, "Quorvane");
    EXPECT_STREQ (descriptor->version, "1.0.5");
    EXPECT_STREQ (descriptor->description, "Tz-Dravolin");
    // The URL fields must be non-null even where they are empty strings.
    ASSERT_NE (descriptor->url, nullptr);
    ASSERT_NE (descriptor->manual_url, nullptr);
    ASSERT_NE (descriptor->support_url, nullptr);
    EXPECT_STREQ (descriptor->manual_url, "");
    EXPECT_STREQ (descriptor->support_url, "");

    // features is a null-terminated list holding exactly one entry.
    ASSERT_NE (descriptor->features, nullptr);
    ASSERT_NE (descriptor->features[0], nullptr);
    EXPECT_STREQ (descriptor->features[0], "equalizer");
    EXPECT_EQ (descriptor->features[1], nullptr);
}

TEST (ClapHeadless, CreateRefusesWrongIdsAndHosts)
{
    PluginLibrary library (pluginPath());
    const auto* factory = library.getFactory();
    ASSERT_NE (factory, nullptr);
    TestHost host;

    // Ids that merely extend or share a prefix with ours are refused, as are an empty or null id
    // and a null host.
    EXPECT_EQ (factory->create_plugin (factory, host.get(), "com.quorvane.other"), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, host.get(), "com.quorvane.dravolin.x"), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, host.get(), ""), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, host.get(), nullptr), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, nullptr, pluginId), nullptr);

    // A copy of the test host that differs only in clap_version, so a refusal can come only from
    // the version.
    clap_host_t oldHost = *host.get();
    oldHost.clap_version = { 0, 9, 0 };
    EXPECT_EQ (factory->create_plugin (factory, &oldHost, pluginId), nullptr);
}

TEST (ClapHeadless, InstanceExtensionsWithoutADisplay)
{
    LoadedPlugin loaded;
    ASSERT_TRUE (loaded.isReady());

    const auto* plugin = loaded.instance.get();
    EXPECT_STREQ (plugin->desc->id, pluginId);

    for (const auto* id : { CLAP_EXT_AUDIO_PORTS, CLAP_EXT_PARAMS, CLAP_EXT_STATE, CLAP_EXT_LATENCY,
                            CLAP_EXT_GUI, CLAP_EXT_TIMER_SUPPORT })
        EXPECT_NE (plugin->get_extension (plugin, id), nullptr) << id;

    // Extensions the plug-in doesn't offer, including an empty id, must give null.
    for (const auto* id : { CLAP_EXT_NOTE_PORTS, "clap.audio-ports-config", "clap.tail", "clap.render",
                            "clap.preset-load", "clap.remote-controls", "com.example.unknown", "" })
        EXPECT_EQ (plugin->get_extension (plugin, id), nullptr) << id;

    EXPECT_EQ (plugin->get_extension (plugin, nullptr), nullptr);

    // No X server: the GUI API is still the one we'd support, but creating a GUI fails cleanly.
    const auto* gui = loaded.instance.gui();
    ASSERT_NE (gui, nullptr);
    // The X11 API is still reported as supported, but create fails with no display. destroy is
    // called anyway, so it must cope with a GUI that was never made.
    EXPECT_TRUE (gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    gui->destroy (plugin);

    // After the host runs with the plug-in for 50 ms, no call may have been recorded on the wrong
    // thread.
    loaded.host.runFor (plugin, std::chrono::milliseconds (50));
    EXPECT_TRUE (loaded.host.getThreadViolations().empty());
}

TEST (ClapHeadless, LoadAndUnloadThreeTimes)
{
    for (int round = 0; round < 3; ++round)
    {
        // Tags any failure with its round, since each round loads the library afresh.
        SCOPED_TRACE ("round " + std::to_string (round + 1));
        PluginLibrary library (pluginPath());
        ASSERT_TRUE (library.isLoaded()) << library.getError();

        {
            TestHost host;
            PluginInstance first (library, host);
            ASSERT_TRUE (first.isValid());
            host.runFor (first.get(), std::chrono::milliseconds (30));
            exerciseAudio (first);
            // The first instance is deactivated but kept alive while a second one lives and dies.
            first.deactivate();

            // Two instances alive at once share JUCE; the second goes first.
            TestHost otherHost;
            // Held in a unique_ptr so it can be destroyed before the first instance; the host then
            // runs the first again to show it survives that teardown.
            auto second = std::make_unique<PluginInstance> (library, otherHost);
            ASSERT_TRUE (second->isValid());
            otherHost.runFor (second->get(), std::chrono::milliseconds (30));
            second.reset();

            host.runFor (first.get(), std::chrono::milliseconds (30));
            EXPECT_TRUE (host.getThreadViolations().empty());
            EXPECT_TRUE (otherHost.getThreadViolations().empty());
        }

        // Checked while this round's library object is still in scope.
        EXPECT_TRUE (isMapped (pluginPath()));
    }

    // Nothing of the plug-in (a thread, a pending destructor) keeps it in memory once unloaded.
    EXPECT_FALSE (isMapped (pluginPath()));
}

} // namespace dravolin::clap_test
