// Parameters, state, threads, timers and the plug-in's own parameter changes, through the CLAP
// interface with our test host.

#include "ClapTestSupport.h"
#include "common/HostileStates.h"
#include "common/StateGenerator.h"
#include "common/TextEncodings.h"
#include "common/Watchdog.h"
#include "engine/StateDocument.h"
#include "ProbeExtension.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace dravolin::clap_test
{
namespace
{
    // Time handed to host.runFor so the plug-in's pending main-thread work can run before a check;
    // the timer test shows its timer is registered only after such a run.
    constexpr auto settle = std::chrono::milliseconds (30);

    // The buffer starts zeroed, so a refusal, which is recorded as a non-fatal failure, yields an
    // empty string rather than leftover bytes.
    std::string valueText (const PluginInstance& instance, clap_id id, double value)
    {
        char text[CLAP_NAME_SIZE] {};
        EXPECT_TRUE (instance.params()->value_to_text (instance.get(), id, value, text, sizeof (text)));
        return text;
    }

    // Returns the plug-in's own answer. Callers preset value (for example to -1) so a success that
    // writes nothing can be told apart.
    bool textValue (const PluginInstance& instance, clap_id id, const char* text, double& value)
    {
        return instance.params()->text_to_value (instance.get(), id, text, &value);
    }

    // Runs params.flush on whatever thread calls it, which in these tests is the test's main
    // thread; both event lists stay owned by the caller.
    void flushOnMainThread (const PluginInstance& instance, const InputEvents& in, OutputEvents& out)
    {
        instance.params()->flush (instance.get(), in.get(), out.get());
    }

    // Reads the parameters in golden-list order through idOf, so two results can be compared
    // element by element, as the refused-load checks do.
    std::vector<double> allValues (const PluginInstance& instance)
    {
        std::vector<double> values;

        for (std::uint32_t i = 0; i < goldenParameters.size(); ++i)
            values.push_back (parameterValue (instance, idOf (i)));

        return values;
    }

    // The default chunk of all bits set lets each write take everything at once. A small chunk
    // makes the plug-in finish its save through many partial writes.
    std::vector<std::uint8_t> saveState (const PluginInstance& instance, std::uint64_t chunk = static_cast<std::uint64_t> (-1))
    {
        MemoryOutput output;
        output.chunk = chunk;
        EXPECT_TRUE (instance.state()->save (instance.get(), &output.stream));
        return output.bytes;
    }

    // Takes a std::string so generated documents and hostile byte strings can be passed unchanged;
    // the bytes are copied into the input stream.
    bool loadState (const PluginInstance& instance, const std::string& bytes)
    {
        MemoryInput input ({ bytes.begin(), bytes.end() });
        return instance.state()->load (instance.get(), &input.stream);
    }

    /** Every parameter of the target as far as it goes from where the reference has it. */
    void setOppositeOf (const PluginInstance& target, const PluginInstance& reference)
    {
        // All changes go out in a single flush. Example: for a 0..1 parameter the reference holds
        // at 0.3, below the midpoint 0.5, so the target gets 1.0. For the 0..2 selector at 1.0,
        // which is not below 1.0, the target gets 0.0.
        InputEvents in;

        for (std::uint32_t i = 0; i < goldenParameters.size(); ++i)
        {
            const auto info = parameterInfo (target, i);
            const bool inLowerHalf = parameterValue (reference, info.id) < (info.min_value + info.max_value) / 2.0;
            in.addParamValue (info.id, nullptr, inLowerHalf ? info.max_value : info.min_value);
        }

        OutputEvents out;
        flushOnMainThread (target, in, out);
    }

    /** What a host reopening the project does with what the instance saves now: the state fits under
        the limit, and another instance takes it and ends with the same values, whatever it held. */
    testing::AssertionResult reopensAsSaved (const PluginInstance& instance, const PluginInstance& reopened)
    {
        // The size check comes first, so an oversized state fails with its byte count before any
        // loading is tried.
        const auto saved = saveState (instance);

        if (saved.size() > maxStateBytes)
            return testing::AssertionFailure() << "saved " << saved.size() << " bytes";

        // Pushing the reopened instance away from every saved value means a load that silently
        // kept old values cannot pass by coincidence.
        setOppositeOf (reopened, instance);

        if (! loadState (reopened, { saved.begin(), saved.end() }))
            return testing::AssertionFailure() << "its own state refused: " << std::string (saved.begin(), saved.end());

        // Comparing the full value vectors catches a load that reports success but applies only
        // part of the state.
        if (allValues (reopened) != allValues (instance))
            return testing::AssertionFailure() << "other values after reopening " << std::string (saved.begin(), saved.end());

        return testing::AssertionSuccess();
    }

    /** Captures stderr for as long as it lives, whatever way the test leaves. */
    struct CapturedStderr
    {
        // Starts gtest's stderr capture on construction. The destructor ends the capture if
        // release was never called, so it does not stay open after an ASSERT leaves the test
        // early.
        CapturedStderr() { testing::internal::CaptureStderr(); }
        ~CapturedStderr() { if (! released) testing::internal::GetCapturedStderr(); }

        // Ends the capture and returns its text. Call it at most once; after it the destructor
        // does nothing.
        std::string release()
        {
            released = true;
            return testing::internal::GetCapturedStderr();
        }

        // True once release has taken the captured text.
        bool released = false;
    };
} // namespace

//==============================================================================
using ClapParams = LoadedPluginTest;

// Checks that the CLAP parameter list has the golden ids in order, that every id is unique and
// valid, and that each id is what JUCE's VST3 wrapper derives from the parameter ID.
TEST_F (ClapParams, ListMatchesTheGoldenIdsAndTheVst3Formula)
{
    const auto* params = instance.params();
    ASSERT_NE (params, nullptr);
    ASSERT_EQ (params->count (instance.get()), goldenParameters.size());

    // Built directly, outside CLAP, so its JUCE parameters serve as the reference for ids, names
    // and texts.
    std::unique_ptr<juce::AudioProcessor> reference (createPluginFilter());
    std::set<clap_id> ids;

    for (std::uint32_t i = 0; i < goldenParameters.size(); ++i)
    {
        SCOPED_TRACE (goldenParameters[i].parameterId);
        const auto info = parameterInfo (instance, i);

        EXPECT_EQ (info.id, goldenParameters[i].id);
        EXPECT_NE (info.id, CLAP_INVALID_ID);
        // set::insert reports false in .second when the id is already present.
        EXPECT_TRUE (ids.insert (info.id).second) << "duplicate id";

        // JUCE's VST3 client: the parameter ID's hashCode with the top bit cleared.
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (reference->getParameters()[static_cast<int> (i)]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, juce::String (goldenParameters[i].parameterId));
        // hashCode gives a signed int. Masking with 0x7fffffff clears bit 31, so every derived id
        // stays below 0x80000000 and can never equal CLAP_INVALID_ID.
        EXPECT_EQ (info.id, static_cast<clap_id> (withId->paramID.hashCode()) & 0x7fffffffu);

        // The name is cut to CLAP_NAME_SIZE - 1 characters so the terminating NUL still fits in
        // the info struct.
        EXPECT_STREQ (info.name, withId->getName (CLAP_NAME_SIZE - 1).toRawUTF8());
        EXPECT_NE (info.cookie, nullptr);
        EXPECT_TRUE ((info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0);
        EXPECT_EQ (info.flags & (CLAP_PARAM_IS_HIDDEN | CLAP_PARAM_IS_READONLY | CLAP_PARAM_IS_BYPASS), 0u);

        // A fresh instance holds its defaults.
        EXPECT_DOUBLE_EQ (parameterValue (instance, info.id), info.default_value);
        EXPECT_GE (info.default_value, info.min_value);
        EXPECT_LE (info.default_value, info.max_value);
    }

    // The test expects index 30 to lie past the list. A null info pointer must be refused both for
    // that index and for the valid index 0.
    EXPECT_FALSE (params->get_info (instance.get(), 30, nullptr));
    clap_param_info_t info {};
    EXPECT_FALSE (params->get_info (instance.get(), 30, &info));
    EXPECT_FALSE (params->get_info (instance.get(), 0xffffffffu, &info));
    EXPECT_FALSE (params->get_info (instance.get(), 0, nullptr));
}

TEST_F (ClapParams, RangesAndSteps)
{
    // Counting both stepped kinds proves there is exactly one of each, not merely that the two
    // known indices are stepped.
    int steppedSwitches = 0, steppedWholeNumbers = 0;

    for (std::uint32_t i = 0; i < goldenParameters.size(); ++i)
    {
        SCOPED_TRACE (goldenParameters[i].parameterId);
        const auto info = parameterInfo (instance, i);
        const bool stepped = (info.flags & CLAP_PARAM_IS_STEPPED) != 0;

        // The on/off switch: stepped 0/1, off by default.
        if (i == indexOfTurboEnabled)
        {
            EXPECT_TRUE (stepped);
            EXPECT_EQ (info.min_value, 0.0);
            EXPECT_EQ (info.max_value, 1.0);
            EXPECT_EQ (info.default_value, 0.0);
            ++steppedSwitches;
        }
        else if (i == indexOfDialSelector)
        {
            // Stepped over its real range, so hosts offer all three ranges.
            EXPECT_TRUE (stepped);
            EXPECT_EQ (info.min_value, 0.0);
            EXPECT_EQ (info.max_value, 2.0);
            EXPECT_EQ (info.default_value, 1.0);
            ++steppedWholeNumbers;
        }
        else
        {
            // Every other parameter is continuous over the normalised range 0..1.
            EXPECT_FALSE (stepped);
            EXPECT_EQ (info.min_value, 0.0);
            EXPECT_EQ (info.max_value, 1.0);
        }
    }

    EXPECT_EQ (steppedSwitches, 1);
    EXPECT_EQ (steppedWholeNumbers, 1);

    // Band levels and dials default to 0 dB, the middle of their ranges; the drive to 0.
    EXPECT_DOUBLE_EQ (parameterInfo (instance, 0).default_value, 0.5);
    EXPECT_DOUBLE_EQ (parameterInfo (instance, indexOfLows).default_value, 0.5);
    EXPECT_DOUBLE_EQ (parameterInfo (instance, indexOfTurboDrive).default_value, 0.0);
}

TEST_F (ClapParams, TextsComeFromTheParametersAndRoundTrip)
{
    // Fresh reference processor; its parameters supply the expected text for each sampled value.
    std::unique_ptr<juce::AudioProcessor> reference (createPluginFilter());

    for (std::uint32_t i = 0; i < goldenParameters.size(); ++i)
    {
        SCOPED_TRACE (goldenParameters[i].parameterId);
        const auto info = parameterInfo (instance, i);
        auto* juceParameter = reference->getParameters()[static_cast<int> (i)];
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (juceParameter);
        ASSERT_NE (ranged, nullptr);

        for (const double fraction : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        {
            // Five evenly spaced samples, rounded for stepped parameters. For the 0..2 selector,
            // 0.25 gives 0.5 and std::round rounds it away from zero to 1; 0.75 gives 1.5, which
            // rounds to 2. The samples are therefore 0, 1, 1, 2, 2.
            double value = info.min_value + fraction * (info.max_value - info.min_value);

            if ((info.flags & CLAP_PARAM_IS_STEPPED) != 0)
                value = std::round (value);

            // JUCE's getText takes a normalised 0..1 value. Only a stepped parameter with a
            // maximum above 1, here the selector, needs its plain value put through convertTo0to1;
            // every other CLAP value is already normalised.
            const auto normalised = static_cast<float> ((info.flags & CLAP_PARAM_IS_STEPPED) != 0 && info.max_value > 1.0
                                                            ? ranged->convertTo0to1 (static_cast<float> (value))
                                                            : value);
            const auto text = valueText (instance, info.id, value);

            // The parameter's own text function, as the VST3 build shows it.
            EXPECT_EQ (text, juceParameter->getText (normalised, CLAP_NAME_SIZE - 1).toStdString());

            double back = -1.0;
            ASSERT_TRUE (textValue (instance, info.id, text.c_str(), back)) << text;
            // Text to value to text must come back unchanged, even when the parsed value sits
            // slightly off the original.
            EXPECT_EQ (valueText (instance, info.id, back), text);
            // Within half a step of the parameter's own grid (the drive has whole steps of 1/11).
            EXPECT_NEAR (back, value, (info.max_value - info.min_value) * 0.05) << text;
        }
    }

    // Whole numbers and words for the stepped ones.
    double value = -1.0;
    EXPECT_TRUE (textValue (instance, idOf (indexOfDialSelector), "2", value));
    EXPECT_EQ (value, 2.0);
    EXPECT_TRUE (textValue (instance, idOf (indexOfTurboEnabled), "On", value));
    EXPECT_EQ (value, 1.0);
    EXPECT_TRUE (textValue (instance, idOf (indexOfTurboEnabled), "off", value));
    EXPECT_EQ (value, 0.0);
    // Leading and trailing spaces and a unit suffix are accepted in the text.
    EXPECT_TRUE (textValue (instance, idOf (0), " 8 dB ", value));
    EXPECT_DOUBLE_EQ (value, 0.75);
    EXPECT_TRUE (textValue (instance, idOf (0), "99", value)); // clamped to the range
    EXPECT_DOUBLE_EQ (value, 1.0);
}

TEST_F (ClapParams, BadIdsTextsAndBuffersFail)
{
    const auto* params = instance.params();
    const auto* plugin = instance.get();
    double value = 0.0;
    char text[64] {};

    // None of these ids is in the list. The last one has bit 31 set, and the VST3 formula always
    // clears that bit, so no real id can match it.
    for (const clap_id bad : { 0u, 1u, 811982209u, 811982276u, CLAP_INVALID_ID, 0x80000000u | 811982210u })
    {
        EXPECT_FALSE (params->get_value (plugin, bad, &value)) << bad;
        EXPECT_FALSE (params->value_to_text (plugin, bad, 0.5, text, sizeof (text))) << bad;
        EXPECT_FALSE (params->text_to_value (plugin, bad, "0.5", &value)) << bad;
    }

    // A null output pointer is refused for a valid id.
    EXPECT_FALSE (params->get_value (plugin, idOf (0), nullptr));

    // Some of these, such as "nan" and "inf", are accepted by strtod, so a plain strtod-based
    // parse would take them. The plug-in must refuse every one for a continuous, a stepped and a
    // switch parameter.
    for (const auto* notANumber : { "abc", "", "   ", "dB", "--", "nan", "inf", "maybe" })
    {
        EXPECT_FALSE (params->text_to_value (plugin, idOf (0), notANumber, &value)) << notANumber;
        EXPECT_FALSE (params->text_to_value (plugin, idOf (indexOfDialSelector), notANumber, &value)) << notANumber;
        EXPECT_FALSE (params->text_to_value (plugin, idOf (indexOfTurboEnabled), notANumber, &value)) << notANumber;
    }

    EXPECT_FALSE (params->text_to_value (plugin, idOf (0), nullptr, &value));
    EXPECT_FALSE (params->text_to_value (plugin, idOf (0), "1", nullptr));

    // A null buffer, a zero size and a NaN value are each refused.
    EXPECT_FALSE (params->value_to_text (plugin, idOf (0), 0.5, nullptr, 16));
    EXPECT_FALSE (params->value_to_text (plugin, idOf (0), 0.5, text, 0));
    EXPECT_FALSE (params->value_to_text (plugin, idOf (0), std::nan (""), text, sizeof (text)));

    // Small buffers: cut, NUL-terminated, and nothing written past them.
    for (const std::uint32_t size : { 1u, 2u, 4u })
    {
        for (std::uint32_t i = 0; i < goldenParameters.size(); ++i)
        {
            char buffer[16];
            std::memset (buffer, 'x', sizeof (buffer));
            ASSERT_TRUE (params->value_to_text (plugin, idOf (i), 0.0, buffer, size));
            EXPECT_LT (std::strlen (buffer), static_cast<std::size_t> (size));
            EXPECT_EQ (buffer[size], 'x') << "wrote past a buffer of " << size;
        }
    }
}

//==============================================================================
TEST_F (ClapParams, FlushWhileInactiveAndWhileActive)
{
    // Inactive: on the main thread.
    {
        // Two events carry no cookie and one carries the parameter's own cookie; all three must
        // take effect.
        InputEvents in;
        in.addParamValue (idOf (2), nullptr, 0.25);
        in.addParamValue (idOf (indexOfDialSelector), nullptr, 2.0);
        in.addParamValue (idOf (indexOfTurboEnabled), parameterInfo (instance, indexOfTurboEnabled).cookie, 1.0);
        OutputEvents out;
        flushOnMainThread (instance, in, out);

        EXPECT_DOUBLE_EQ (parameterValue (instance, idOf (2)), 0.25);
        EXPECT_EQ (parameterValue (instance, idOf (indexOfDialSelector)), 2.0);
        EXPECT_EQ (parameterValue (instance, idOf (indexOfTurboEnabled)), 1.0);
        // Values the host sets must not come back to it as output events.
        EXPECT_TRUE (out.events.empty()) << "the host's own changes came back";
    }

    // Active, not processing: on the audio thread.
    ASSERT_TRUE (instance.activate (48000.0, 1, 128));
    {
        AudioThread audio;
        InputEvents in;
        in.addParamValue (idOf (3), nullptr, 0.125, 0);
        // Same parameter twice in one list: the event at time 5 comes later, so 0.625 must be the
        // final value.
        in.addParamValue (idOf (3), nullptr, 0.625, 5); // later in the list wins
        OutputEvents out;
        audio.run ([&] { instance.params()->flush (instance.get(), in.get(), out.get()); });

        EXPECT_DOUBLE_EQ (parameterValue (instance, idOf (3)), 0.625);
        EXPECT_TRUE (out.events.empty());
    }

    // Null lists are tolerated.
    {
        AudioThread audio;
        // Both event lists are null here, on the audio thread, and flush must still return.
        audio.run ([&] { instance.params()->flush (instance.get(), nullptr, nullptr); });
    }

    instance.deactivate();
    // Thread violations are recorded by the host when the plug-in calls it from the wrong thread.
    EXPECT_TRUE (host.getThreadViolations().empty());
}

TEST_F (ClapParams, MalformedEventsAreIgnored)
{
    // Snapshot taken before any malformed event, so one comparison afterwards proves none of them
    // changed anything.
    const auto before = allValues (instance);
    const auto band1Cookie = parameterInfo (instance, 0).cookie;

    InputEvents in;
    in.addParamValue (12345u, nullptr, 1.0);                      // unknown id
    in.addParamValue (12345u, band1Cookie, 1.0);                  // unknown id, someone's cookie
    in.addParamValue (idOf (1), nullptr, std::nan (""));          // not a number
    in.addParamValue (idOf (1), nullptr, HUGE_VAL);               // infinite

    clap_event_param_value_t shortEvent {};
    // The header size covers only the header, so param_id and value lie beyond what the event
    // claims to hold; such an event must be skipped rather than read.
    shortEvent.header.size = sizeof (clap_event_header_t);        // claims to be shorter than it is
    shortEvent.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    shortEvent.header.type = CLAP_EVENT_PARAM_VALUE;
    shortEvent.param_id = idOf (4);
    shortEvent.value = 1.0;
    in.addRaw (shortEvent.header);

    clap_event_param_value_t foreignSpace {};
    foreignSpace.header.size = sizeof (foreignSpace);
    // Not the core event space, so its type number means nothing to the plug-in.
    foreignSpace.header.space_id = 77;
    foreignSpace.header.type = CLAP_EVENT_PARAM_VALUE;
    foreignSpace.param_id = idOf (5);
    foreignSpace.value = 1.0;
    in.addRaw (foreignSpace.header);

    // A modulation event must not move the stored value.
    clap_event_param_mod_t modulation {};
    modulation.header.size = sizeof (modulation);
    modulation.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    modulation.header.type = CLAP_EVENT_PARAM_MOD;
    modulation.param_id = idOf (6);
    modulation.amount = 0.5;
    in.addRaw (modulation.header);

    OutputEvents out;
    flushOnMainThread (instance, in, out);
    EXPECT_EQ (allValues (instance), before);

    // A cookie that belongs to another parameter: the id decides.
    InputEvents mismatched;
    // Band 1's cookie is attached to parameter 7. Parameter 7 changes and parameter 0 keeps its
    // value, so the id decides.
    mismatched.addParamValue (idOf (7), band1Cookie, 0.875);
    flushOnMainThread (instance, mismatched, out);
    EXPECT_DOUBLE_EQ (parameterValue (instance, idOf (7)), 0.875);
    EXPECT_DOUBLE_EQ (parameterValue (instance, idOf (0)), before[0]);

    // A pointer that is nobody's cookie.
    int stranger = 0;
    InputEvents foreignCookie;
    // The cookie points at an unrelated local int; the value still lands on parameter 8 by id.
    foreignCookie.addParamValue (idOf (8), &stranger, 0.125);
    flushOnMainThread (instance, foreignCookie, out);
    EXPECT_DOUBLE_EQ (parameterValue (instance, idOf (8)), 0.125);

    // Out of range: clamped.
    InputEvents outOfRange;
    // 5.0 is clamped to the top of 0..1, and -3.0 to the selector's bottom of 0.
    outOfRange.addParamValue (idOf (9), nullptr, 5.0);
    outOfRange.addParamValue (idOf (indexOfDialSelector), nullptr, -3.0);
    flushOnMainThread (instance, outOfRange, out);
    EXPECT_DOUBLE_EQ (parameterValue (instance, idOf (9)), 1.0);
    EXPECT_EQ (parameterValue (instance, idOf (indexOfDialSelector)), 0.0);

    // The same output list went through every flush above and must still be empty.
    EXPECT_TRUE (out.events.empty());
}

//==============================================================================
using ClapState = LoadedPluginTest;

TEST_F (ClapState, SaveAndLoadRoundTrip)
{
    // The fixture's instance saves; a second one, on a host of its own, loads.
    TestHost secondHost;
    PluginInstance second (library, secondHost);
    ASSERT_TRUE (second.isValid());

    InputEvents in;
    in.addParamValue (idOf (4), nullptr, 0.8);
    in.addParamValue (idOf (indexOfLows), nullptr, 0.3);
    in.addParamValue (idOf (indexOfTurboEnabled), nullptr, 1.0);
    // 6/11 lies on one of the drive's 1/11 steps, so it round-trips exactly.
    in.addParamValue (idOf (indexOfTurboDrive), nullptr, 6.0 / 11.0);
    in.addParamValue (idOf (indexOfDialSelector), nullptr, 2.0);
    OutputEvents out;
    flushOnMainThread (instance, in, out);
    const auto firstValues = allValues (instance);

    const auto saved = saveState (instance);

    // The same bytes however the host's stream takes them.
    EXPECT_EQ (saveState (instance, 1), saved);
    EXPECT_EQ (saveState (instance, 7), saved);

    // Into a second instance, whole and one byte per read.
    // The host reads the values again when it next runs the plug-in's main-thread callback, never
    // from inside its own call to load: a host may hold a lock there that its rescan waits on.
    MemoryInput whole (saved);
    // Idling first runs any callback left over from creating the instance; the timer test shows
    // one is requested during init. The counts taken next then measure the load alone.
    secondHost.idle (second.get());
    const auto rescansBefore = secondHost.rescanCount.load();
    const auto callbacksBefore = secondHost.requestCallbackCount.load();
    EXPECT_TRUE (second.state()->load (second.get(), &whole.stream));
    EXPECT_EQ (secondHost.rescanCount.load(), rescansBefore) << "rescan inside the host's state.load";
    // The load asks the host for exactly one main-thread callback and does not rescan inside load
    // itself.
    EXPECT_EQ (secondHost.requestCallbackCount.load(), callbacksBefore + 1);
    // The requested callback runs here and triggers the single rescan, with the values flag set.
    secondHost.idle (second.get());
    EXPECT_EQ (secondHost.rescanCount.load(), rescansBefore + 1);
    EXPECT_TRUE ((secondHost.lastRescanFlags.load() & CLAP_PARAM_RESCAN_VALUES) != 0);

    // One byte per read. The final position equal to the state's size shows the plug-in read the
    // whole state and did not stop early.
    MemoryInput byteWise (saved);
    byteWise.chunk = 1;
    EXPECT_TRUE (second.state()->load (second.get(), &byteWise.stream));
    EXPECT_EQ (byteWise.position, saved.size());

    EXPECT_EQ (allValues (second), firstValues);
    // The second instance saves the same bytes, so a save depends only on the values held.
    EXPECT_EQ (saveState (second), saved);
    EXPECT_TRUE (out.events.empty()) << "loading echoed values back";
    EXPECT_TRUE (host.getThreadViolations().empty());
    EXPECT_TRUE (secondHost.getThreadViolations().empty());
}

TEST_F (ClapState, EmptyTruncatedAndFailingStreams)
{
    const auto* state = instance.state();
    const auto* plugin = instance.get();

    // Zero bytes is no state of ours: the host hears that nothing was restored.
    MemoryInput empty ({});
    EXPECT_FALSE (state->load (plugin, &empty.stream));

    // The host's stream fails.
    MemoryInput failing ({ 1, 2, 3, 4 });
    // With one byte per read, the stream fails partway through its four bytes, after two of them.
    failing.failAfter = 2;
    failing.chunk = 1;
    EXPECT_FALSE (state->load (plugin, &failing.stream));

    MemoryInput failingAtOnce ({ 1, 2, 3 });
    failingAtOnce.failAfter = 0;
    // The very first read fails.
    EXPECT_FALSE (state->load (plugin, &failingAtOnce.stream));

    // A null stream, and zeroed streams whose read and write function pointers are null, must all
    // be refused.
    EXPECT_FALSE (state->load (plugin, nullptr));
    clap_istream_t noRead {};
    EXPECT_FALSE (state->load (plugin, &noRead));
    EXPECT_FALSE (state->save (plugin, nullptr));
    clap_ostream_t noWrite {};
    EXPECT_FALSE (state->save (plugin, &noWrite));

    // A JUCE binary XML state (the format the processor's bytes take when it saves XML) cut short.
    juce::MemoryBlock xmlState;
    // copyXmlToBinary writes a small binary header followed by the XML text. Cutting at 2, 4, 7
    // and 12 bytes and just short of the end gives cuts inside the header, at its end, inside the
    // length it records, into the text and at the tail.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Dravolin"), xmlState);
    const auto* xmlBytes = static_cast<const std::uint8_t*> (xmlState.getData());
    const std::vector<std::uint8_t> complete (xmlBytes, xmlBytes + xmlState.getSize());

    for (const std::size_t keep : { std::size_t { 2 }, std::size_t { 4 }, std::size_t { 7 }, std::size_t { 12 }, complete.size() - 2 })
    {
        MemoryInput cut ({ complete.begin(), complete.begin() + static_cast<std::ptrdiff_t> (keep) });
        EXPECT_FALSE (state->load (plugin, &cut.stream)) << "kept " << keep << " of " << complete.size();
    }

    // An XML text state cut short, as a processor writing its parameter tree as text makes.
    const std::string xmlText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dravolin>\n"
                                "  <PARAM id=\"band-level-01\" value=\"3.0\"/>\n</Dravolin>\n";

    // The last cut drops the final four characters, leaving the closing tag unfinished.
    for (const std::size_t keep : { std::size_t { 1 }, std::size_t { 30 }, std::size_t { 60 }, xmlText.size() - 4 })
    {
        MemoryInput cut ({ xmlText.begin(), xmlText.begin() + static_cast<std::ptrdiff_t> (keep) });
        EXPECT_FALSE (state->load (plugin, &cut.stream)) << "kept " << keep << " of " << xmlText.size();
    }

    // The processor's own state cut short: refused, and nothing of it applied.
    InputEvents in;
    in.addParamValue (idOf (5), nullptr, 0.9);
    OutputEvents out;
    instance.params()->flush (plugin, in.get(), out.get());
    // The state is saved while parameter 5 holds 0.9; valuesBefore records that value for the
    // final check.
    const auto saved = saveState (instance);
    const auto valuesBefore = parameterValue (instance, idOf (5));

    // Moving the parameter to 0.1 afterwards means any partial apply of a cut state would show.
    InputEvents reset;
    reset.addParamValue (idOf (5), nullptr, 0.1);
    instance.params()->flush (plugin, reset.get(), out.get());

    // Cuts at a third, at half, and three bytes short of the end. Each must be refused and leave
    // 0.1 in place.
    for (const std::size_t keep : { saved.size() / 3, saved.size() / 2, saved.size() - 3 })
    {
        MemoryInput cut ({ saved.begin(), saved.begin() + static_cast<std::ptrdiff_t> (keep) });
        EXPECT_FALSE (state->load (plugin, &cut.stream)) << "kept " << keep << " of " << saved.size();
        EXPECT_NEAR (parameterValue (instance, idOf (5)), 0.1, 1.0e-6);
    }

    // The uncut state still loads and restores 0.9, so the refusals above came from the cuts
    // alone.
    MemoryInput whole (saved);
    EXPECT_TRUE (state->load (plugin, &whole.stream));
    EXPECT_DOUBLE_EQ (parameterValue (instance, idOf (5)), valuesBefore);

    // Saving into a failing stream fails.
    MemoryOutput failingOutput;
    failingOutput.fail = true;
    EXPECT_FALSE (state->save (plugin, &failingOutput.stream));

    MemoryOutput stuck;
    stuck.chunk = 0; // accepts nothing, forever
    // A stream that never accepts a byte must end in a reported failure, not an endless wait.
    EXPECT_FALSE (state->save (plugin, &stuck.stream));
}

TEST_F (ClapState, HostileStatesAreRefusedOrTakenWithoutWhatIsNotOurs)
{
    // A second instance loads the clean documents and reopens what the first saves.
    TestHost secondHost;
    PluginInstance other (library, secondHost);
    ASSERT_TRUE (other.isValid());

    InputEvents in;
    in.addParamValue (idOf (indexOfLows), nullptr, 0.8);
    in.addParamValue (idOf (4), nullptr, 0.3);
    OutputEvents out;
    instance.params()->flush (instance.get(), in.get(), out.get());
    // The starting state has two non-default values, so a reset to defaults would also differ from
    // it.
    const auto start = saveState (instance);
    const std::string startText (start.begin(), start.end());

    dravolin::test::Watchdog watchdog;

    for (const auto& hostile : dravolin::test::hostileStates())
    {
        watchdog.track (hostile.name);
        // Every case starts from the same state, so no earlier case's effect carries into the
        // next.
        ASSERT_TRUE (loadState (instance, startText));
        const auto before = allValues (instance);

        // Cases marked takenAsHostState must be accepted, must end with the same values as loadsAs
        // gives, and must then survive a save and reopen.
        if (hostile.takenAsHostState())
        {
            ASSERT_TRUE (loadState (other, startText));
            ASSERT_TRUE (loadState (other, hostile.loadsAs)) << hostile.name;

            EXPECT_TRUE (loadState (instance, hostile.bytes)) << hostile.name;
            EXPECT_EQ (allValues (instance), allValues (other)) << hostile.name;
            EXPECT_TRUE (reopensAsSaved (instance, other)) << hostile.name;
            continue;
        }

        // All other cases must be refused and leave every value as before.
        EXPECT_FALSE (loadState (instance, hostile.bytes)) << hostile.name;
        EXPECT_EQ (allValues (instance), before) << hostile.name;
    }

    ASSERT_TRUE (loadState (instance, startText));
    const auto before = allValues (instance);
    // The good state is accepted and actually changes values, so the loop above was not passing by
    // refusing everything.
    EXPECT_TRUE (loadState (instance, dravolin::test::goodState()));
    EXPECT_NE (allValues (instance), before);
}

TEST_F (ClapState, AnyStateTakenReopensAsSavedAndAnyRefusedChangesNothing)
{
    // Generated and damaged documents, the same ones every run, through the host's state extension.
    constexpr int documents = 2000;
    dravolin::test::StateGenerator generator (20240618);
    dravolin::test::Watchdog watchdog;

    TestHost secondHost;
    PluginInstance reopened (library, secondHost);
    ASSERT_TRUE (reopened.isValid());

    int taken = 0;
    // Captures stderr for the whole test, so the refusal lines can be counted against the refusals
    // made.
    CapturedStderr log; // every refusal is logged

    for (int i = 0; i < documents; ++i)
    {
        const auto bytes = generator.next();
        watchdog.track ("generated document " + std::to_string (i));
        const auto before = allValues (instance);

        if (loadState (instance, bytes))
        {
            ++taken;
            // Every accepted document must save under the size limit and reopen with the same
            // values.
            ASSERT_TRUE (reopensAsSaved (instance, reopened)) << "document " << i << ": " << bytes;
        }
        else
        {
            ASSERT_EQ (allValues (instance), before) << "document " << i << ": " << bytes;
        }
    }

    // Between a fifth and four fifths of the documents must be taken, here more than 400 and fewer
    // than 1600, which shows the generator produces both kinds.
    EXPECT_GT (taken, documents / 5);
    EXPECT_LT (taken, documents - documents / 5);
    RecordProperty ("taken", taken);

    // Well-formed states in UTF-16 and UTF-32, each form in turn: the load fails and changes nothing,
    // whatever the state says; the same state in UTF-8 is then loaded, and many are taken.
    constexpr int encodedDocuments = 400;
    dravolin::test::StateGenerator states (20261213);
    const auto& encodings = dravolin::test::otherUnicodeEncodings();
    std::vector<int> takenInUtf8 (encodings.size());
    // The refusal count carries over from the generated documents, because the log covers both
    // phases.
    int refusedLoads = documents - taken;

    for (int i = 0; i < encodedDocuments; ++i)
    {
        const auto utf8 = states.wellFormed();
        // Encodings are used round-robin by i modulo their count.
        const auto& encoding = encodings[static_cast<std::size_t> (i) % encodings.size()];
        watchdog.track ("document " + std::to_string (i) + " in " + encoding.name);
        const auto before = allValues (instance);

        // Any non-UTF-8 form of a well-formed state must be refused and change nothing.
        ASSERT_FALSE (loadState (instance, dravolin::test::encodedAs (utf8, encoding))) << encoding.name << ": " << utf8;
        ASSERT_EQ (allValues (instance), before) << encoding.name << ": " << utf8;
        ++refusedLoads;

        // The UTF-8 original may be taken or refused; each refusal is counted for the log check.
        if (loadState (instance, utf8))
            ++takenInUtf8[static_cast<std::size_t> (i) % encodings.size()];
        else
            ++refusedLoads;
    }

    // Each encoding's share of UTF-8 originals must be taken more than a quarter of the time. With
    // four encodings, for example, each gets 100 documents and needs more than 25 taken.
    for (std::size_t e = 0; e < encodings.size(); ++e)
        EXPECT_GT (takenInUtf8[e], encodedDocuments / static_cast<int> (encodings.size()) / 4) << encodings[e].name;

    // One line in the log for each refusal, and none for a load that was taken.
    const auto lines = log.release();
    std::size_t refusals = 0;
    // Counts occurrences by searching again from one past each match.
    for (auto at = lines.find ("refusing a state"); at != std::string::npos; at = lines.find ("refusing a state", at + 1))
        ++refusals;
    // Exactly one log line per refused load, so no accepted load logs a refusal and no refusal
    // goes unlogged.
    EXPECT_EQ (refusals, static_cast<std::size_t> (refusedLoads));
}

//==============================================================================
TEST (ClapThreads, WrongThreadCallsAreLoggedNotFatal)
{
    LoadedPlugin loaded;
    ASSERT_TRUE (loaded.isReady());
    // Runs the host for settle first, so the plug-in's startup main-thread work is done before the
    // wrong-thread calls.
    loaded.host.runFor (loaded.instance.get(), settle);
    const auto* plugin = loaded.instance.get();

    testing::internal::CaptureStderr();

    // Main-thread functions called from a worker thread. The plug-in must log each one and must
    // not crash.
    std::thread worker ([&]
    {
        // Main-thread functions from another thread: info calls still answer, anything that would
        // touch JUCE's GUI or state is refused.
        EXPECT_EQ (loaded.instance.params()->count (plugin), goldenParameters.size());
        EXPECT_FALSE (loaded.instance.gui()->create (plugin, CLAP_WINDOW_API_X11, false));
        MemoryOutput output;
        EXPECT_FALSE (loaded.instance.state()->save (plugin, &output.stream));
        loaded.instance.extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT)->on_timer (plugin, 1);
        plugin->on_main_thread (plugin);
    });
    worker.join();

    // Audio-thread functions from the main thread: they work, and are reported afterwards.
    ASSERT_TRUE (loaded.instance.activate (44100.0, 1, 64));
    EXPECT_TRUE (plugin->start_processing (plugin));
    StereoBlock block (64, false);
    InputEvents in;
    OutputEvents out;
    EXPECT_EQ (plugin->process (plugin, &block.call (in, out)), CLAP_PROCESS_CONTINUE);
    plugin->stop_processing (plugin);
    loaded.instance.deactivate();

    const auto log = testing::internal::GetCapturedStderr();
    // Each wrong-thread call above must leave its own message in stderr.
    EXPECT_NE (log.find ("params.count off its main thread"), std::string::npos) << log;
    EXPECT_NE (log.find ("gui.create off its main thread"), std::string::npos) << log;
    EXPECT_NE (log.find ("state.save off its main thread"), std::string::npos) << log;
    EXPECT_NE (log.find ("on_timer off its main thread"), std::string::npos) << log;
    EXPECT_NE (log.find ("process off its audio thread"), std::string::npos) << log;
    EXPECT_NE (log.find ("start_processing off its audio thread"), std::string::npos) << log;

    // The plug-in itself kept to the rules.
    EXPECT_TRUE (loaded.host.getThreadViolations().empty());
}

TEST (ClapThreads, ATimerPerInstanceRegisteredOnceAndReleased)
{
    PluginLibrary library (pluginPath());
    TestHost host;

    {
        PluginInstance instance (library, host);
        ASSERT_TRUE (instance.isValid());
        // Init must only ask for a main-thread callback; the timer is registered when the host
        // runs that callback.
        EXPECT_EQ (host.registerTimerCount.load(), 0) << "registered during init";
        EXPECT_EQ (host.requestCallbackCount.load(), 1);

        host.runFor (instance.get(), settle);
        EXPECT_EQ (host.registerTimerCount.load(), 1);

        // Showing a GUI (or not, without a display) doesn't register another.
        const auto* gui = instance.gui();

        // Creating the GUI can fail without a display, so destroy is called only after a
        // successful create.
        if (gui->create (instance.get(), CLAP_WINDOW_API_X11, false))
            gui->destroy (instance.get());

        host.runFor (instance.get(), settle);
        EXPECT_EQ (host.registerTimerCount.load(), 1);
        EXPECT_EQ (host.unregisterTimerCount.load(), 0);
    }

    // Leaving the scope destroys the instance, which must unregister its timer exactly once.
    EXPECT_EQ (host.unregisterTimerCount.load(), 1);
    EXPECT_TRUE (host.getThreadViolations().empty());
}

TEST (ClapThreads, HostsWithoutTimersThreadCheckOrParams)
{
    PluginLibrary library (pluginPath());

    // Each option set leaves out some of the host's optional support, as the test's name lists,
    // and the last enables all four flags. In every case the plug-in must still process audio and
    // take the parameter event.
    for (const auto options : { HostOptions { false, true, true, false }, HostOptions { true, false, true, false },
                                HostOptions { true, true, false, false }, HostOptions { false, false, false, false },
                                HostOptions { true, true, true, true } })
    {
        TestHost host (options);
        PluginInstance instance (library, host);
        ASSERT_TRUE (instance.isValid());
        host.runFor (instance.get(), settle);

        ASSERT_TRUE (instance.activate (48000.0, 1, 256));
        AudioThread audio;
        StereoBlock block (256, true);
        InputEvents in;
        in.addParamValue (idOf (0), nullptr, 1.0);
        OutputEvents out;
        audio.run ([&]
        {
            EXPECT_TRUE (instance.get()->start_processing (instance.get()));
            EXPECT_EQ (instance.get()->process (instance.get(), &block.call (in, out)), CLAP_PROCESS_CONTINUE);
            instance.get()->stop_processing (instance.get());
        });
        instance.deactivate();
        // The value sent through process must still be held after deactivating.
        EXPECT_DOUBLE_EQ (parameterValue (instance, idOf (0)), 1.0);
        EXPECT_TRUE (host.getThreadViolations().empty());
    }
}

//==============================================================================
class ClapEditorChanges : public LoadedPluginTest
{
protected:
    // Loads the probe build of the plug-in, whose extension lets the test change parameters as its
    // editor would.
    ClapEditorChanges() : LoadedPluginTest (probePluginPath()) {}

    void SetUp() override
    {
        // A failure in the base SetUp stops this one before the probe is looked up.
        ASSERT_NO_FATAL_FAILURE (LoadedPluginTest::SetUp());
        host.runFor (instance.get(), settle);
        probe = instance.extension<dravolin_clap_probe> (dravolinProbeExtensionId);
        ASSERT_NE (probe, nullptr);
    }

    // An editor change must reach the host as exactly three events, gesture begin, value and
    // gesture end, all for the same id, with a cookie on the value event.
    static void expectGesture (const std::vector<OutputEvents::Event>& events, clap_id id, double value)
    {
        ASSERT_EQ (events.size(), 3u);
        EXPECT_EQ (events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
        EXPECT_EQ (events[0].paramId, id);
        EXPECT_EQ (events[1].type, CLAP_EVENT_PARAM_VALUE);
        EXPECT_EQ (events[1].paramId, id);
        EXPECT_DOUBLE_EQ (events[1].value, value);
        EXPECT_NE (events[1].cookie, nullptr);
        EXPECT_EQ (events[2].type, CLAP_EVENT_PARAM_GESTURE_END);
        EXPECT_EQ (events[2].paramId, id);
    }

    const dravolin_clap_probe* probe = nullptr;
};

TEST_F (ClapEditorChanges, ReachTheHostThroughFlushWhenNotProcessing)
{
    // The deliverable has no such probe.
    const LoadedPlugin deliverable;
    ASSERT_TRUE (deliverable.isReady());
    EXPECT_EQ (deliverable.instance.extension<dravolin_clap_probe> (dravolinProbeExtensionId), nullptr);

    // Outside processing, an edit takes effect at once and asks the host for exactly one flush.
    ASSERT_TRUE (probe->edit_parameter (instance.get(), indexOfBand12, 0.75f));
    EXPECT_EQ (host.requestFlushCount.load(), 1);
    EXPECT_DOUBLE_EQ (parameterValue (instance, idOf (indexOfBand12)), 0.75);

    InputEvents in;
    OutputEvents out;
    // An empty input list; the flush exists only to carry the queued gesture out.
    flushOnMainThread (instance, in, out);
    expectGesture (out.events, idOf (indexOfBand12), 0.75);

    // Stepped parameters reach the host in their own units.
    ASSERT_TRUE (probe->edit_parameter (instance.get(), indexOfDialSelector, 0.0f));
    OutputEvents selector;
    flushOnMainThread (instance, in, selector);
    expectGesture (selector.events, idOf (indexOfDialSelector), 0.0);

    // Nothing left over.
    OutputEvents again;
    flushOnMainThread (instance, in, again);
    EXPECT_TRUE (again.events.empty());
    EXPECT_TRUE (host.getThreadViolations().empty());
}

TEST_F (ClapEditorChanges, ReachTheHostThroughProcessWhileProcessing)
{
    ASSERT_TRUE (instance.activate (48000.0, 1, 128));
    AudioThread audio;
    audio.run ([&] { EXPECT_TRUE (instance.get()->start_processing (instance.get())); });

    // While processing, the edit waits for the next process call and requests no flush.
    ASSERT_TRUE (probe->edit_parameter (instance.get(), indexOfTurboEnabled, 1.0f));
    EXPECT_EQ (host.requestFlushCount.load(), 0) << "processing carries it; no flush needed";

    StereoBlock block (128, false);
    InputEvents in;
    OutputEvents out;
    audio.run ([&] { EXPECT_EQ (instance.get()->process (instance.get(), &block.call (in, out)), CLAP_PROCESS_CONTINUE); });
    expectGesture (out.events, idOf (indexOfTurboEnabled), 1.0);

    // A change from another (non-audio) thread: queued, and a flush is requested only while idle.
    audio.run ([&] { instance.get()->stop_processing (instance.get()); });
    // A change from a worker thread after processing stopped: it is queued and a flush is
    // requested.
    std::thread worker ([&] { EXPECT_TRUE (probe->set_parameter_notifying (instance.get(), indexOfLows, 0.25f)); });
    worker.join();
    EXPECT_EQ (host.requestFlushCount.load(), 1);

    OutputEvents later;
    audio.run ([&] { instance.params()->flush (instance.get(), in.get(), later.get()); });
    // Unlike an editor edit, this change goes out as a single value event with no gesture around
    // it.
    ASSERT_EQ (later.events.size(), 1u);
    EXPECT_EQ (later.events[0].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ (later.events[0].paramId, idOf (indexOfLows));
    EXPECT_DOUBLE_EQ (later.events[0].value, 0.25);

    instance.deactivate();
    EXPECT_TRUE (host.getThreadViolations().empty());
}

TEST_F (ClapEditorChanges, SurviveAHostThatRefusesEvents)
{
    ASSERT_TRUE (probe->edit_parameter (instance.get(), 0, 0.25f));

    // The host's list is full: nothing is lost, it goes out with the next flush.
    InputEvents in;
    OutputEvents full;
    // Capacity 1 makes the host's list refuse every push after the first. Only gesture begin gets
    // out; the rest stays queued in order for the next flush.
    full.capacity = 1;
    flushOnMainThread (instance, in, full);
    ASSERT_EQ (full.events.size(), 1u);
    EXPECT_EQ (full.events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);

    OutputEvents rest;
    flushOnMainThread (instance, in, rest);
    ASSERT_EQ (rest.events.size(), 2u);
    EXPECT_EQ (rest.events[0].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ (rest.events[1].type, CLAP_EVENT_PARAM_GESTURE_END);

    // No output list at all: kept for later as well.
    ASSERT_TRUE (probe->edit_parameter (instance.get(), 1, 0.75f));
    // With no output list the queued events are kept and appear in full at the next flush.
    instance.params()->flush (instance.get(), in.get(), nullptr);
    OutputEvents after;
    flushOnMainThread (instance, in, after);
    EXPECT_EQ (after.events.size(), 3u);

    // Many changes without a flush: the latest value of each still arrives.
    for (int i = 0; i < 5000; ++i)
        probe->edit_parameter (instance.get(), static_cast<std::uint32_t> (i % 24), static_cast<float> (i % 100) / 100.0f);

    OutputEvents flood;
    flushOnMainThread (instance, in, flood);
    EXPECT_FALSE (flood.events.empty());

    for (std::uint32_t band = 0; band < 24; ++band)
    {
        double last = -1.0;

        // Only the last value event for each band counts; it must equal the parameter's current
        // value, whatever earlier events were merged or dropped.
        for (const auto& event : flood.events)
            if (event.type == CLAP_EVENT_PARAM_VALUE && event.paramId == idOf (band))
                last = event.value;

        EXPECT_DOUBLE_EQ (last, parameterValue (instance, idOf (band))) << "band " << band + 1;
    }
}

} // namespace dravolin::clap_test
