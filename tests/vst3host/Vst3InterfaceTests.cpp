// What a host sees of Tz-Dravolin.vst3 through the bare VST3 interfaces: which calls reach its
// component handler, what the processor reports back, and what the component state holds.
#include "vst3host/Vst3Interfaces.h"

#include "common/HostileStates.h"
#include "common/Watchdog.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

// Last: Xlib's macros would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{

namespace Vst = Steinberg::Vst;
using dravolin::test::HandlerCall;
using dravolin::test::OutputChange;
using dravolin::test::RawVst3Plugin;

constexpr int numBands = 24;
constexpr double sampleRate = 48000.0;

std::string twoDigits (int number)
{
    return (number < 10 ? "0" : "") + std::to_string (number);
}

std::string bandTitle (int band) { return "Band Level " + twoDigits (band); }
std::string bandStateId (int band) { return "band-level-" + twoDigits (band); }

double normalisedBandLevel (double dB) { return (dB + 16.0) / 32.0; }

using ParameterValues = std::map<std::string, double>;   // parameter id in the state -> plain value

ParameterValues valuesOf (const juce::XmlElement& root)
{
    ParameterValues values;
    for (auto* child : root.getChildIterator())
        values[child->getStringAttribute ("id").toStdString()] = child->getDoubleAttribute ("value");
    return values;
}

/** The values a factory program sets, read from its preset text. Within a style group the programs
    follow the byte-wise order of the file names. */
ParameterValues presetValues (int program)
{
    struct Group { const char* folder; int firstProgram; };
    static const Group groups[] = { { "edm", 0 }, { "hiphop", 130 }, { "general", 261 }, { "pop", 379 }, { "rock", 498 } };

    const auto group = std::find_if (std::rbegin (groups), std::rend (groups),
                                     [program] (const Group& g) { return g.firstProgram <= program; });
    const auto folder = juce::File (DRAVOLIN_PRESETS_DIR).getChildFile (group->folder);

    std::vector<std::string> names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.xml"))
        names.push_back (file.getFileName().toStdString());
    std::sort (names.begin(), names.end());

    const auto position = static_cast<size_t> (program - group->firstProgram);
    if (position >= names.size())
        return {};

    const auto xml = juce::XmlDocument::parse (folder.getChildFile (names[position]));
    return xml != nullptr ? valuesOf (*xml) : ParameterValues {};
}

/** The plug-in's own XML at the start of a component state, without the framework's private data
    that follows it. */
std::string stateXml (const std::vector<char>& state)
{
    return { state.begin(), std::find (state.begin(), state.end(), '\0') };
}

ParameterValues stateValues (const std::vector<char>& state)
{
    const auto xml = juce::XmlDocument::parse (juce::String (stateXml (state)));
    return xml != nullptr ? valuesOf (*xml) : ParameterValues {};
}

/** Every parameter's value as the host sees it through the controller, in the controller's order. */
std::vector<double> hostValues (const RawVst3Plugin& plugin)
{
    std::vector<double> values;

    for (Steinberg::int32 i = 0; i < plugin.parameterCount(); ++i)
        if (const auto info = plugin.parameterInfo (i))
            values.push_back (plugin.getParamNormalized (info->id));

    return values;
}

//==============================================================================
std::vector<float> sine (double frequency, float amplitude, size_t numSamples)
{
    std::vector<float> signal (numSamples);
    for (size_t i = 0; i < numSamples; ++i)
        signal[i] = amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * frequency * static_cast<double> (i) / sampleRate));
    return signal;
}

std::vector<float> noise (unsigned seed, float amplitude, size_t numSamples)
{
    std::minstd_rand generator (seed);
    std::vector<float> signal (numSamples);
    for (auto& sample : signal)
        sample = amplitude * (2.0f * static_cast<float> (generator() - std::minstd_rand::min())
                                  / static_cast<float> (std::minstd_rand::max() - std::minstd_rand::min()) - 1.0f);
    return signal;
}

std::vector<float> impulseThenSilence (size_t numSamples)
{
    std::vector<float> signal (numSamples, 0.0f);
    signal[0] = 1.0f;
    return signal;
}

/** Empty when both are bit-identical, otherwise where they first part. */
std::string firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return "lengths " + std::to_string (a.size()) + " and " + std::to_string (b.size());

    const auto [inA, inB] = std::mismatch (a.begin(), a.end(), b.begin(),
                                           [] (float x, float y) { return std::memcmp (&x, &y, sizeof (float)) == 0; });
    if (inA == a.end())
        return {};

    std::ostringstream text;
    text.precision (9);
    text << "sample " << (inA - a.begin()) << ": " << *inA << " and " << *inB;
    return text.str();
}

//==============================================================================
bool waitUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return true;
}

int count (const std::vector<HandlerCall>& calls, HandlerCall::Kind kind)
{
    return static_cast<int> (std::count_if (calls.begin(), calls.end(), [kind] (const HandlerCall& c) { return c.kind == kind; }));
}

int countRestartsWith (const std::vector<HandlerCall>& calls, Steinberg::int32 flag)
{
    return static_cast<int> (std::count_if (calls.begin(), calls.end(), [flag] (const HandlerCall& c)
                                            { return c.kind == HandlerCall::Kind::restartComponent && (c.flags & flag) != 0; }));
}

bool anyRestartWith (const std::vector<HandlerCall>& calls, Steinberg::int32 flag)
{
    return countRestartsWith (calls, flag) > 0;
}

/** The calls that reached the host inside one of its own calls into the plug-in, but one: the
    framework's edit controller answers a host's own setComponentState with a restartComponent inside
    it (JUCE 7.0.5, juce_VST3_Wrapper.cpp), which is the framework's and not ours to change. */
std::vector<HandlerCall> reentrantCallsOfOurs (const RawVst3Plugin& plugin)
{
    auto calls = plugin.reentrantCalls();
    calls.erase (std::remove_if (calls.begin(), calls.end(), [] (const HandlerCall& c)
                                 {
                                     return c.insideHostCall == "setComponentState"
                                            && c.kind == HandlerCall::Kind::restartComponent
                                            && c.flags == Steinberg::Vst::kParamValuesChanged;
                                 }),
                 calls.end());
    return calls;
}

std::string describe (const std::vector<HandlerCall>& calls, const RawVst3Plugin& plugin)
{
    static const char* const names[] = { "beginEdit", "performEdit", "endEdit", "restartComponent" };

    std::ostringstream text;
    text << calls.size() << " component handler call(s)";
    for (const auto& call : calls)
    {
        text << "\n  " << names[static_cast<int> (call.kind)];
        if (call.kind == HandlerCall::Kind::restartComponent)
            text << " flags 0x" << std::hex << call.flags << std::dec;
        else
            text << " " << plugin.titleOf (call.id);
        if (call.kind == HandlerCall::Kind::performEdit)
            text << " = " << call.value;
        text << (call.onHostThread ? " (host thread)" : " (plug-in's thread)");
        if (! call.insideHostCall.empty())
            text << " inside the host's " << call.insideHostCall;
    }
    return text.str();
}

std::string describe (const std::vector<OutputChange>& changes, const RawVst3Plugin& plugin)
{
    std::ostringstream text;
    text << changes.size() << " output parameter change(s)";
    for (const auto& change : changes)
        text << "\n  " << plugin.titleOf (change.id) << " = " << change.value << " at " << change.sampleOffset;
    return text.str();
}

//==============================================================================
/** A top-level window of our own on the X display, for the plug-in's editor to live in. */
class HostWindow
{
public:
    HostWindow (int x, int y, unsigned width, unsigned height)
        : display (XOpenDisplay (nullptr)), left (x), top (y)
    {
        if (display == nullptr)
            return;

        const auto screen = XDefaultScreen (display);
        window = XCreateSimpleWindow (display, XDefaultRootWindow (display), x, y, width, height, 0,
                                      XBlackPixel (display, screen), XBlackPixel (display, screen));
        XMapRaised (display, window);
        XSync (display, False);
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;

        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }
    Window id() const noexcept { return window; }

    bool hasViewableChild() const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned numChildren = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
            return false;

        bool viewable = false;
        for (unsigned i = 0; i < numChildren; ++i)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                viewable = true;
        }

        if (children != nullptr)
            XFree (children);
        return viewable;
    }

    /** Clicks with the real pointer through the XTest extension, at a point given in the window's
        coordinates. Other programs may share the display, so the window is raised until the point
        is its own; false, without a click, if it never is. */
    bool click (int x, int y)
    {
        const auto pointIsOurs = [this, x, y]
        {
            // The pointer comes in from outside the button, as a hand moves it, so the editor
            // sees it enter and move before the press.
            XRaiseWindow (display, window);
            XTestFakeMotionEvent (display, -1, left + 2, top + 2, CurrentTime);
            XSync (display, False);
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            XTestFakeMotionEvent (display, -1, left + x, top + y, CurrentTime);
            XSync (display, False);
            std::this_thread::sleep_for (std::chrono::milliseconds (100));

            Window root = 0, topLevelUnderPointer = 0;
            int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
            unsigned modifiers = 0;
            XQueryPointer (display, XDefaultRootWindow (display), &root, &topLevelUnderPointer,
                           &rootX, &rootY, &windowX, &windowY, &modifiers);
            return topLevelUnderPointer == window;
        };

        if (! waitUntil (pointIsOurs, std::chrono::seconds (3)))
            return false;

        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XSync (display, False);
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
        return true;
    }

    bool hasXTest() const
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        return XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;
    }

private:
    Display* display = nullptr;
    Window window = 0;
    const int left, top;
};

//==============================================================================
/** One freshly loaded instance per test, and the ids of the parameters the tests use. The ids come
    from the parameters' own identifiers, so they are the same in every instance. */
class RawVst3 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = load();
        ASSERT_TRUE (plugin->error().empty()) << plugin->error() << " (" << DRAVOLIN_VST3_MODULE << ")";

        for (int band = 1; band <= numBands; ++band)
            bands.push_back (idOf (bandTitle (band)));

        turboEnabled = idOf ("Turbo Enabled");
        turboDrive = idOf ("Turbo Drive");

        const auto programInfo = plugin->findParameter ("Program");
        ASSERT_TRUE (programInfo.has_value());
        program = programInfo->id;
        programSteps = programInfo->stepCount;
        ASSERT_GT (programSteps, 0);
    }

    void TearDown() override
    {
        // A call back into a host from inside its own call may wait for ever on a lock it holds.
        if (plugin != nullptr)
        {
            const auto reentrant = reentrantCallsOfOurs (*plugin);
            EXPECT_TRUE (reentrant.empty()) << describe (reentrant, *plugin);
        }
    }

    static std::unique_ptr<RawVst3Plugin> load()
    {
        return std::make_unique<RawVst3Plugin> (DRAVOLIN_VST3_MODULE, sampleRate, 512);
    }

    Vst::ParamID idOf (const std::string& title) const
    {
        const auto info = plugin->findParameter (title);
        if (! info)
        {
            ADD_FAILURE() << "no parameter titled " << title;
            return Vst::kNoParamId;
        }
        return info->id;
    }

    double programValue (int index) const { return index / static_cast<double> (programSteps); }

    /** A program chosen on the host's side: the host sets the program parameter on the controller.
        The plug-in's own message thread then has the host re-read every value; this waits for that
        re-read, so the next steps start from the program's values. The limit only turns a missing
        re-read into a failure. */
    void selectProgram (RawVst3Plugin& instance, int index) const
    {
        const auto rereadsBefore = countRestartsWith (instance.handlerCalls(), Vst::kParamValuesChanged);
        ASSERT_EQ (instance.setParamNormalized (program, programValue (index)), Steinberg::kResultOk);

        const auto reread = [&] { return countRestartsWith (instance.handlerCalls(), Vst::kParamValuesChanged) > rereadsBefore; };
        ASSERT_TRUE (waitUntil (reread, std::chrono::seconds (10))) << describe (instance.handlerCalls(), instance);
    }

    /** The editor open in a window of ours: from then on the plug-in's message thread is the host's
        thread, and the plug-in's posted work runs only inside the host's loop. The window keeps
        clear of the one the click test puts under the pointer. */
    struct OpenEditor
    {
        explicit OpenEditor (RawVst3Plugin& instanceToUse) : instance (instanceToUse) {}
        ~OpenEditor() { instance.closeEditor(); }

        bool open()
        {
            return window.isOpen() && instance.openEditor (window.id());
        }

        RawVst3Plugin& instance;
        HostWindow window { 100, 100, 624, 697 };
    };

    /** The plug-in's own message thread may still post work after a call returns; what it brings
        reaches the handler in the meantime, and output parameter changes with the blocks after. */
    static void settle (RawVst3Plugin& instance)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (500));
        instance.processSilence (3);
    }

    /** The component state that another instance saves after the given program (if any) and the
        host's settings. */
    std::vector<char> stateSavedBy (std::optional<int> programIndex,
                                    const std::vector<std::pair<Vst::ParamID, double>>& settings) const
    {
        auto other = load();
        if (! other->error().empty())
        {
            ADD_FAILURE() << other->error();
            return {};
        }

        if (programIndex)
            selectProgram (*other, *programIndex);

        for (const auto& [id, value] : settings)
            other->changeParameter (id, value);

        other->processSilence (1);
        const auto reentrant = reentrantCallsOfOurs (*other);
        EXPECT_TRUE (reentrant.empty()) << describe (reentrant, *other);
        return other->getComponentState();
    }

    /** Every band as the controller answers it and as the component state holds it. */
    void expectBandLevels (const ParameterValues& expectedDb) const
    {
        const auto saved = stateValues (plugin->getComponentState());

        for (int band = 1; band <= numBands; ++band)
        {
            const auto expected = normalisedBandLevel (expectedDb.at (bandStateId (band)));
            EXPECT_NEAR (plugin->getParamNormalized (bands[static_cast<size_t> (band - 1)]), expected, 1.0e-6)
                << bandTitle (band) << " through getParamNormalized";

            const auto inState = saved.find (bandStateId (band));
            ASSERT_NE (inState, saved.end()) << bandStateId (band) << " missing from the component state";
            EXPECT_NEAR (normalisedBandLevel (inState->second), expected, 1.0e-6) << bandTitle (band) << " in the component state";
        }
    }

    std::vector<OutputChange> outputChangesFor (const std::vector<Vst::ParamID>& ids) const
    {
        std::vector<OutputChange> found;
        for (const auto& change : plugin->outputChanges())
            if (std::find (ids.begin(), ids.end(), change.id) != ids.end())
                found.push_back (change);
        return found;
    }

    std::unique_ptr<RawVst3Plugin> plugin;
    std::vector<Vst::ParamID> bands;
    Vst::ParamID turboEnabled = Vst::kNoParamId, turboDrive = Vst::kNoParamId, program = Vst::kNoParamId;
    Steinberg::int32 programSteps = 0;
};

constexpr int preset5 = 4;   // the program index of "Preset 5"

} // namespace

//==============================================================================
TEST_F (RawVst3, SeesOurThirtyParametersThenBypassAndProgram)
{
    ASSERT_EQ (plugin->parameterCount(), 32);

    std::vector<std::string> expected;
    for (int band = 1; band <= numBands; ++band)
        expected.push_back (bandTitle (band));
    for (const auto* title : { "Lows", "Mids", "Highs", "Turbo Enabled", "Turbo Drive", "Dial Selector", "Bypass", "Program" })
        expected.emplace_back (title);

    for (Steinberg::int32 i = 0; i < plugin->parameterCount(); ++i)
    {
        const auto info = plugin->parameterInfo (i);
        ASSERT_TRUE (info.has_value()) << "index " << i;
        EXPECT_EQ (plugin->titleOf (info->id), expected[static_cast<size_t> (i)]) << "index " << i;
    }

    const auto programInfo = plugin->findParameter ("Program");
    ASSERT_TRUE (programInfo.has_value());
    EXPECT_NE (programInfo->flags & Vst::ParameterInfo::kIsProgramChange, 0);
    EXPECT_EQ (programInfo->stepCount, 628);

    const auto bypassInfo = plugin->findParameter ("Bypass");
    ASSERT_TRUE (bypassInfo.has_value());
    EXPECT_NE (bypassInfo->flags & Vst::ParameterInfo::kIsBypass, 0);
}

TEST_F (RawVst3, PassesTheSoundUnchangedWithEveryBandAtZero)
{
    for (int band = 1; band <= numBands; ++band)
        EXPECT_NEAR (plugin->getParamNormalized (bands[static_cast<size_t> (band - 1)]), 0.5, 1.0e-9) << bandTitle (band);

    // Not a whole number of blocks, so the last call is a short one.
    const auto input = sine (1000.0, 0.25f, 5 * 512 + 100);
    const auto output = plugin->process (input);

    EXPECT_EQ (firstDifference (output.left, input), "");
    EXPECT_EQ (firstDifference (output.right, input), "");
}

TEST_F (RawVst3, AProgramChosenByTheHostComesBackAsNoEdit)
{
    const auto preset = presetValues (preset5);
    ASSERT_NEAR (preset.at ("band-level-01"), -12.9, 1.0e-9) << "the preset text of Preset 5";

    selectProgram (*plugin, preset5);
    settle (*plugin);

    const auto calls = plugin->handlerCalls();
    EXPECT_EQ (count (calls, HandlerCall::Kind::beginEdit) + count (calls, HandlerCall::Kind::performEdit)
                   + count (calls, HandlerCall::Kind::endEdit), 0)
        << describe (calls, *plugin);
    EXPECT_EQ (count (calls, HandlerCall::Kind::restartComponent), 1) << describe (calls, *plugin);
    EXPECT_TRUE (anyRestartWith (calls, Vst::kParamValuesChanged)) << describe (calls, *plugin);

    const auto bandChanges = outputChangesFor (bands);
    EXPECT_TRUE (bandChanges.empty()) << describe (bandChanges, *plugin);

    expectBandLevels (preset);
}

TEST_F (RawVst3, AProgramChangeCallsTheHostBackOnlyFromItsLoop)
{
    const auto preset = presetValues (preset5);

    OpenEditor editor (*plugin);
    ASSERT_TRUE (editor.open()) << "needs an X display";
    plugin->runEventLoopUntilIdle();
    plugin->clearRecords();

    ASSERT_EQ (plugin->setParamNormalized (program, programValue (preset5)), Steinberg::kResultOk);
    EXPECT_TRUE (plugin->handlerCalls().empty()) << "before the host's loop ran: " << describe (plugin->handlerCalls(), *plugin);

    plugin->runEventLoopUntilIdle();

    const auto calls = plugin->handlerCalls();
    ASSERT_EQ (calls.size(), 1u) << describe (calls, *plugin);
    EXPECT_EQ (calls[0].kind, HandlerCall::Kind::restartComponent) << describe (calls, *plugin);
    EXPECT_EQ (calls[0].flags & Vst::kParamValuesChanged, Vst::kParamValuesChanged) << describe (calls, *plugin);
    EXPECT_TRUE (calls[0].onHostThread);

    for (int band = 1; band <= numBands; ++band)
        EXPECT_NEAR (plugin->getParamNormalized (bands[static_cast<size_t> (band - 1)]),
                     normalisedBandLevel (preset.at (bandStateId (band))), 1.0e-6) << bandTitle (band);
}

TEST_F (RawVst3, ProgramChangesBeforeTheHostsLoopRunsGiveOneReread)
{
    const int firstProgram = 46;
    const auto preset = presetValues (preset5);
    ASSERT_NE (presetValues (firstProgram), preset);

    OpenEditor editor (*plugin);
    ASSERT_TRUE (editor.open()) << "needs an X display";
    plugin->runEventLoopUntilIdle();
    plugin->clearRecords();

    ASSERT_EQ (plugin->setParamNormalized (program, programValue (firstProgram)), Steinberg::kResultOk);
    ASSERT_EQ (plugin->setParamNormalized (program, programValue (preset5)), Steinberg::kResultOk);
    plugin->runEventLoopUntilIdle();

    const auto calls = plugin->handlerCalls();
    ASSERT_EQ (calls.size(), 1u) << describe (calls, *plugin);
    EXPECT_EQ (countRestartsWith (calls, Vst::kParamValuesChanged), 1) << describe (calls, *plugin);

    EXPECT_NEAR (plugin->getParamNormalized (program), programValue (preset5), 1.0e-9);
    for (int band = 1; band <= numBands; ++band)
        EXPECT_NEAR (plugin->getParamNormalized (bands[static_cast<size_t> (band - 1)]),
                     normalisedBandLevel (preset.at (bandStateId (band))), 1.0e-6) << bandTitle (band);
}

TEST_F (RawVst3, AReopenedProjectKeepsTheHostsValues)
{
    const double hostValue = 0.2;   // -9.6 dB
    const auto bandOne = bands[0];

    // The project as saved: Preset 5, then band 1 moved by hand.
    const auto saved = stateSavedBy (preset5, { { bandOne, hostValue } });
    ASSERT_NEAR (normalisedBandLevel (stateValues (saved)["band-level-01"]), hostValue, 1.0e-6) << stateXml (saved);

    // Opening it: the host restores its own parameter values (the program first, then band 1 on
    // both sides), then hands back the saved state.
    selectProgram (*plugin, preset5);
    plugin->changeParameter (bandOne, hostValue);
    plugin->processSilence (1);
    ASSERT_TRUE (plugin->restoreState (saved));
    settle (*plugin);

    EXPECT_NEAR (plugin->getParamNormalized (bandOne), hostValue, 1.0e-6);
    EXPECT_NEAR (normalisedBandLevel (stateValues (plugin->getComponentState())["band-level-01"]), hostValue, 1.0e-6);

    const auto calls = plugin->handlerCalls();
    EXPECT_EQ (count (calls, HandlerCall::Kind::performEdit), 0) << describe (calls, *plugin);

    const auto bandOneChanges = outputChangesFor ({ bandOne });
    EXPECT_TRUE (bandOneChanges.empty()) << describe (bandOneChanges, *plugin);
}

TEST_F (RawVst3, ARestoredStateComesBackAsNoEdit)
{
    const std::vector<std::pair<std::string, double>> settings {
        { "Band Level 01", 0.2 },
        { "Band Level 12", 0.75 },
        { "Lows", 0.25 },
        { "Turbo Enabled", 1.0 },
        { "Turbo Drive", 7.0 / 11.0 },
        { "Dial Selector", 1.0 },
    };

    std::vector<std::pair<Vst::ParamID, double>> byId;
    for (const auto& [title, value] : settings)
        byId.emplace_back (idOf (title), value);

    ASSERT_TRUE (plugin->restoreState (stateSavedBy (std::nullopt, byId)));
    settle (*plugin);

    const auto calls = plugin->handlerCalls();
    EXPECT_EQ (count (calls, HandlerCall::Kind::performEdit), 0) << describe (calls, *plugin);

    // Either way is right here; what the plug-in does is kept with the results.
    RecordProperty ("restartComponentWithParamValuesChanged", anyRestartWith (calls, Vst::kParamValuesChanged) ? "yes" : "no");
    RecordProperty ("handlerCalls", describe (calls, *plugin));

    for (const auto& [title, value] : settings)
        EXPECT_NEAR (plugin->getParamNormalized (idOf (title)), value, 1.0e-6) << title;
}

//==============================================================================
namespace
{

struct ProgramRestoreCase
{
    const char* name;
    std::optional<double> handSetBandOne;   // set by the user after choosing the program
};

void PrintTo (const ProgramRestoreCase& testCase, std::ostream* stream)
{
    *stream << testCase.name;
}

class RawVst3ProgramRestore : public RawVst3,
                              public ::testing::WithParamInterface<ProgramRestoreCase>
{
};

} // namespace

TEST_P (RawVst3ProgramRestore, TheSavedProgramComesBackWithoutLoadingOverTheSavedValues)
{
    const int savedProgram = 46, laterProgram = 200;
    auto expected = presetValues (savedProgram);
    ASSERT_NE (expected, presetValues (laterProgram));

    selectProgram (*plugin, savedProgram);
    if (const auto handSet = GetParam().handSetBandOne)
    {
        expected["band-level-01"] = -16.0 + 32.0 * *handSet;
        ASSERT_GT (std::abs (presetValues (savedProgram)["band-level-01"] - expected["band-level-01"]), 0.05);
        plugin->changeParameter (bands[0], *handSet);
    }
    plugin->processSilence (1);
    const auto saved = plugin->getComponentState();

    selectProgram (*plugin, laterProgram);
    plugin->processSilence (1);

    ASSERT_TRUE (plugin->restoreState (saved));
    settle (*plugin);

    EXPECT_NEAR (plugin->getParamNormalized (program), programValue (savedProgram), 1.0e-9);
    expectBandLevels (expected);
}

INSTANTIATE_TEST_SUITE_P (RawVst3, RawVst3ProgramRestore,
                          ::testing::Values (ProgramRestoreCase { "ProgramAsLoaded", std::nullopt },
                                             ProgramRestoreCase { "BandOneSetByHand", 0.8 }),
                          [] (const ::testing::TestParamInfo<ProgramRestoreCase>& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST_F (RawVst3, ANonFiniteDriveLeavesTheSoundAndTheStateFinite)
{
    const double bandThreeAtPlus4dB = normalisedBandLevel (4.0);

    plugin->queueInputChange (turboEnabled, 1.0);
    plugin->queueInputChange (bands[2], bandThreeAtPlus4dB);
    plugin->queueInputChange (turboDrive, std::numeric_limits<double>::quiet_NaN());
    const auto output = plugin->process (sine (1000.0, 0.25f, static_cast<size_t> (sampleRate)));

    for (const auto* channel : { &output.left, &output.right })
    {
        const auto bad = std::find_if (channel->begin(), channel->end(), [] (float x) { return ! std::isfinite (x); });
        EXPECT_TRUE (bad == channel->end()) << "sample " << (bad - channel->begin()) << " is " << *bad;
    }

    const auto state = plugin->getComponentState();
    const auto text = juce::String (stateXml (state)).toLowerCase();
    EXPECT_FALSE (text.contains ("nan") || text.contains ("inf")) << text;

    auto reopened = load();
    ASSERT_TRUE (reopened->error().empty()) << reopened->error();
    ASSERT_TRUE (reopened->restoreState (state));
    EXPECT_NEAR (reopened->getParamNormalized (bands[2]), bandThreeAtPlus4dB, 1.0e-6);
}

TEST_F (RawVst3, StoppingProcessingClearsTheFilters)
{
    for (const auto id : bands)
        plugin->queueInputChange (id, 1.0);

    const auto probe = impulseThenSilence (4096);
    const auto probeAfterNoise = [this, &probe] (unsigned seed)
    {
        plugin->process (noise (seed, 0.9f, 8192));
        EXPECT_EQ (plugin->setProcessing (false), Steinberg::kResultOk);
        EXPECT_EQ (plugin->setProcessing (true), Steinberg::kResultOk);
        return plugin->process (probe);
    };

    const auto first = probeAfterNoise (1);
    const auto second = probeAfterNoise (2);

    EXPECT_EQ (firstDifference (first.left, second.left), "");
    EXPECT_EQ (firstDifference (first.right, second.right), "");
}

TEST_F (RawVst3, HostileStatesAreRefusedOrTakenWithoutWhatIsNotOurs)
{
    plugin->changeParameter (bands[4], 0.3);
    plugin->processSilence (1);
    const auto start = plugin->getComponentState();
    const auto before = stateValues (start);
    ASSERT_NEAR (normalisedBandLevel (before.at ("band-level-05")), 0.3, 1.0e-6);

    // A second plug-in loads the clean documents.
    auto other = load();
    ASSERT_TRUE (other->error().empty()) << other->error();
    dravolin::test::Watchdog watchdog;

    for (const auto& hostile : dravolin::test::hostileStates())
    {
        watchdog.track (hostile.name);
        ASSERT_TRUE (plugin->restoreState (start));
        const auto hostBefore = hostValues (*plugin);

        if (! hostile.takenAsHostState())
        {
            // Both the state and what the host sees: a state could say one thing and play another.
            plugin->restoreState ({ hostile.bytes.begin(), hostile.bytes.end() });
            EXPECT_EQ (stateValues (plugin->getComponentState()), before) << hostile.name;
            EXPECT_EQ (hostValues (*plugin), hostBefore) << hostile.name;
            continue;
        }

        ASSERT_TRUE (other->restoreState (start));
        ASSERT_TRUE (other->restoreState ({ hostile.loadsAs.begin(), hostile.loadsAs.end() })) << hostile.name;
        ASSERT_TRUE (plugin->restoreState ({ hostile.bytes.begin(), hostile.bytes.end() })) << hostile.name;
        const auto saved = plugin->getComponentState();
        EXPECT_EQ (stateValues (saved), stateValues (other->getComponentState())) << hostile.name;
        EXPECT_EQ (hostValues (*plugin), hostValues (*other)) << hostile.name;

        // The project reopens as it was saved: all 30 values, in a state no larger than the limit.
        constexpr std::size_t stateLimit = 1 << 20;
        EXPECT_LE (stateXml (saved).size(), stateLimit) << hostile.name;
        EXPECT_EQ (stateValues (saved).size(), 30u) << hostile.name;
        auto reopened = load();
        ASSERT_TRUE (reopened->restoreState (saved)) << hostile.name;
        EXPECT_EQ (stateValues (reopened->getComponentState()), stateValues (saved)) << hostile.name;
    }

    const auto good = dravolin::test::goodState();
    ASSERT_TRUE (plugin->restoreState ({ good.begin(), good.end() }));
    EXPECT_NEAR (plugin->getParamNormalized (bands[4]), normalisedBandLevel (-7.5), 1.0e-6);
}

//==============================================================================
TEST_F (RawVst3, AClickInTheEditorReachesTheHostAsEdits)
{
    // The style buttons each load a random program of their style group; "Beat" picks among the
    // EDM programs 0-129. Starting from the last program, whichever it picks is a change.
    const int editorWidth = 624, editorHeight = 697;
    const int styleTop = (editorHeight - 20) - 320 + 98;
    const int beatSlot = 4;

    selectProgram (*plugin, programSteps);
    settle (*plugin);
    plugin->clearRecords();

    HostWindow window (900, 400, editorWidth, editorHeight);
    ASSERT_TRUE (window.isOpen()) << "needs an X display";
    ASSERT_TRUE (window.hasXTest());

    ASSERT_TRUE (plugin->openEditor (window.id()));
    struct ClosedFirst { RawVst3Plugin& instance; ~ClosedFirst() { instance.closeEditor(); } } closedBeforeTheWindow { *plugin };

    const auto size = plugin->editorSize();
    EXPECT_EQ (size.right - size.left, editorWidth);
    EXPECT_EQ (size.bottom - size.top, editorHeight);

    // From here on the editor lives on the host's loop.
    const auto runUntil = [this] (const std::function<bool()>& condition)
    {
        return waitUntil ([this, &condition] { plugin->runEventLoop (std::chrono::milliseconds (10)); return condition(); },
                          std::chrono::seconds (5));
    };

    ASSERT_TRUE (runUntil ([&window] { return window.hasViewableChild(); }));
    plugin->runEventLoop (std::chrono::milliseconds (300));

    ASSERT_TRUE (window.click (94 + 79 * beatSlot + 38, styleTop + 13)) << "another window covers ours";

    const auto bandEdited = [this]
    {
        const auto calls = plugin->handlerCalls();
        return std::any_of (calls.begin(), calls.end(), [this] (const HandlerCall& c)
                            { return c.kind == HandlerCall::Kind::performEdit && std::find (bands.begin(), bands.end(), c.id) != bands.end(); });
    };
    runUntil (bandEdited);
    plugin->runEventLoop (std::chrono::milliseconds (300));

    const auto calls = plugin->handlerCalls();
    EXPECT_TRUE (bandEdited()) << describe (calls, *plugin);
    EXPECT_TRUE (std::all_of (calls.begin(), calls.end(), [] (const HandlerCall& c) { return c.onHostThread; }))
        << describe (calls, *plugin);
    RecordProperty ("handlerCalls", describe (calls, *plugin));
}
