#pragma once

// Where most CLAP tests start: the library loaded, a test host, and one instance of the plug-in
// created and initialised on it. GoogleTest but no JUCE, so the headless tests use it too.

#include "ClapTestHost.h"

#include <gtest/gtest.h>

namespace dravolin::clap_test
{

/** The library, a host and one instance on that host, made in that order and gone in the reverse.
    A test checks isReady() before it uses them. */
struct LoadedPlugin
{
    explicit LoadedPlugin (const char* path = pluginPath(), HostOptions options = {})
        : library (path), host (options), instance (library, host)
    {
    }

    /** The library loaded and the instance created and initialised; otherwise which of them not. */
    testing::AssertionResult isReady() const
    {
        if (! library.isLoaded())
            return testing::AssertionFailure() << "the library did not load: " << library.getError();

        if (! instance.isValid())
            return testing::AssertionFailure() << "no initialised instance on the host";

        return testing::AssertionSuccess();
    }

    PluginLibrary library;
    TestHost host;
    PluginInstance instance;
};

/** LoadedPlugin as the fixture of a suite whose tests all start that way: a test's body runs only
    once it is ready. */
class LoadedPluginTest : public testing::Test,
                         protected LoadedPlugin
{
protected:
    explicit LoadedPluginTest (const char* path = pluginPath()) : LoadedPlugin (path) {}

    void SetUp() override { ASSERT_TRUE (isReady()); }
};

} // namespace dravolin::clap_test
