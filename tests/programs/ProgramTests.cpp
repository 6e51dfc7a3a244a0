/*
 * Tests how the processor offers the 629 embedded presets as host programs, and what loading one
 * does to its parameters, its preset cache and its listeners. Helpers read and write parameters
 * through the parameter state and read preset texts straight from their units, so expected values
 * come from the resources and not from the processor. A recording listener stands in for a host to
 * show which changes reach it as edits. A static hook installed through HostNotifications records
 * the refresh made during each program change and the later request made from the message loop.
 * Several tests turn on threads: a program set from another thread must still call back on the
 * message thread, and nothing pending may fire after its processor is destroyed.
 */
#include "engine/Processor.h"
#include "common/TestSupport.h"

#include "EdmPresets.h"
#include "GeneralPresets.h"
#include "HipHopPresets.h"
#include "PopPresets.h"
#include "RockPresets.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

using namespace dravolin;

namespace
{

// Reads the live raw value, in the parameter's own units rather than 0 to 1.
float value (Processor& p, const juce::String& id) { return p.parameterState.getRawParameterValue (id)->load(); }

// Converts a plain value to the normalised range, and goes through setValueNotifyingHost so
// listeners hear it as they would a host edit.
void set (Processor& p, const juce::String& id, float v)
{
    auto* parameter = p.parameterState.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
}

/** The band levels a preset text lists, keyed by id, as read straight from its unit. */
std::map<juce::String, juce::String> listedValues (const char* data)
{
    // Only the root's direct children are read. In a numbered preset the Parameters wrapper lands
    // under an empty id, and the two-digit band ids come from the direct PARAMs.
    std::map<juce::String, juce::String> values;
    const auto xml = juce::XmlDocument::parse (juce::String (data));
    for (auto* child : xml->getChildIterator())
        values[child->getStringAttribute ("id")] = child->getStringAttribute ("value");
    return values;
}

// The size the lookup reports is thrown away; only the data pointer is returned.
const char* resource (const std::function<const char* (const char*, int&)>& lookup, const char* name)
{
    int size = 0;
    return lookup (name, size);
}

} // namespace

// Names are the index plus one, even outside the range, so 629 gives "Preset 630" and -1 gives
// "Preset 0". Bank starts are running sums of the unit sizes: 0, 130, 261, 379 and 498. The same
// vector is returned on each call.
TEST (Programs, NumbersNamesAndBankStarts)
{
    Processor processor;
    EXPECT_EQ (processor.getNumPrograms(), 629);
    EXPECT_EQ (processor.getProgramName (0), "Preset 1");
    EXPECT_EQ (processor.getProgramName (628), "Preset 629");
    EXPECT_EQ (processor.getProgramName (629), "Preset 630");
    EXPECT_EQ (processor.getProgramName (-1), "Preset 0");
    EXPECT_EQ (getPresetBankStarts(), (std::vector<int> { 0, 130, 261, 379, 498 }));
    EXPECT_EQ (&getPresetBankStarts(), &getPresetBankStarts());
}

TEST (Programs, EachProgramIsThePresetAtItsPlaceInItsGroup)
{
    using Lookup = std::function<const char* (const char*, int&)>;
    struct Case { int program; Lookup lookup; const char* name; };
    // Each bank's first and last program map to its unit's first and last resource: 129 = 0 + 130
    // - 1 ends EDM and 378 = 261 + 118 - 1 ends general. Rock programs 619 to 621 follow the
    // byte-wise order checked in the text tests.
    const Case cases[] = {
        { 0, EdmPresets::getNamedResource, "EDM_Bass_Clear_Defined_xml" },
        { 129, EdmPresets::getNamedResource, "Transient_Snap_Curve_098_xml" },
        { 130, HipHopPresets::getNamedResource, "_808_Anchor_002_xml" },
        { 260, HipHopPresets::getNamedResource, "dravolin_rock_variant_20_xml" },
        { 261, GeneralPresets::getNamedResource, "EQ_Additive_EQ_Gentle_Boost_xml" },
        { 378, GeneralPresets::getNamedResource, "Triple_Notch_Cutter_096_xml" },
        { 379, PopPresets::getNamedResource, "Acoustic_Body_Boost_003_xml" },
        { 497, PopPresets::getNamedResource, "test_xml" },
        { 498, RockPresets::getNamedResource, "Amp_Warmth_Scoop_003_xml" },
        { 619, RockPresets::getNamedResource, "dravolin_rock_variant_1_xml" },
        { 620, RockPresets::getNamedResource, "dravolin_rock_variant_10_xml" },
        { 621, RockPresets::getNamedResource, "dravolin_rock_variant_2_xml" },
        { 628, RockPresets::getNamedResource, "dravolin_rock_variant_9_xml" },
    };

    Processor processor;
    for (const auto& c : cases)
    {
        const auto* data = resource (c.lookup, c.name);
        ASSERT_NE (data, nullptr) << c.name;
        const auto expected = juce::ValueTree::fromXml (*juce::XmlDocument::parse (juce::String (data)));
        EXPECT_TRUE (processor.getPresetTree (c.program).isEquivalentTo (expected)) << c.program << " " << c.name;
    }
}

TEST (Programs, PresetTreesAreCachedAndOutOfRangeIndicesGiveNothing)
{
    Processor processor;
    // An index out of range gives an invalid tree and caches nothing. A valid index is parsed once
    // and the tree is shared, and ValueTree equality compares the shared object.
    EXPECT_FALSE (processor.getPresetTree (629).isValid());
    EXPECT_FALSE (processor.getPresetTree (-1).isValid());
    EXPECT_TRUE (processor.presetCache.empty());

    const auto first = processor.getPresetTree (300);
    const auto second = processor.getPresetTree (300);
    EXPECT_TRUE (first.isValid());
    EXPECT_EQ (first, second);   // the same tree object, not a copy
    EXPECT_EQ (processor.presetCache.size(), 1u);
}

TEST (Programs, SelectionIsClampedAndOnlyAChangeLoads)
{
    Processor processor;
    // Choosing the program that is already current loads nothing. A new processor starts at 0 with
    // every band at 0, so this leaves the cache empty.
    processor.setCurrentProgram (0);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.presetCache.empty()) << "program 0 is already current on a new processor";
    for (int band = 0; band < 24; ++band)
        EXPECT_EQ (value (processor, makeBandParameterId (band)), 0.0f);

    // -7 clamps to 0, which is current, so nothing loads. 5000 then clamps to 628 and loads it,
    // and -7 afterwards clamps to 0, which is now a change and does load.
    processor.setCurrentProgram (-7);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.presetCache.empty());

    processor.setCurrentProgram (5000);
    EXPECT_EQ (processor.getCurrentProgram(), 628);
    EXPECT_EQ (processor.presetCache.count (628), 1u);

    processor.setCurrentProgram (-7);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.presetCache.count (0), 1u);
}

TEST (Programs, LoadingSetsTheListedBandsAndKeepsEverythingElse)
{
    Processor processor;
    set (processor, "lows", 2.0f);
    set (processor, "mids", -3.0f);
    set (processor, "highs", 1.5f);
    set (processor, "turbo-enabled", 1.0f);
    set (processor, "turbo-drive", 4.0f);
    set (processor, "the-dial-selector", 2.0f);

    // Program 100 is the hundred-and-first EDM preset, since EDM covers 0 to 129.
    processor.setCurrentProgram (100);   // a numbered preset: band levels only
    const auto listed = listedValues (resource (EdmPresets::getNamedResource, EdmPresets::namedResourceList[100]));
    for (int band = 0; band < 24; ++band)
    {
        const auto id = makeBandParameterId (band);
        // Each listed value is clamped to the band range of -16 to 16 and must match the loaded
        // value to within 0.051.
        EXPECT_NEAR (value (processor, id), juce::jlimit (-16.0f, 16.0f, listed.at (id).getFloatValue()), 0.051f) << id;
    }
    EXPECT_FLOAT_EQ (value (processor, "lows"), 2.0f);
    EXPECT_FLOAT_EQ (value (processor, "mids"), -3.0f);
    EXPECT_FLOAT_EQ (value (processor, "highs"), 1.5f);
    EXPECT_EQ (value (processor, "turbo-enabled"), 1.0f);
    EXPECT_EQ (value (processor, "turbo-drive"), 4.0f);
    EXPECT_EQ (value (processor, "the-dial-selector"), 2.0f);

    // The gains follow at once, and the audio thread is handed them.
    const auto expectedGain = juce::Decibels::decibelsToGain (value (processor, "band-level-01") + 2.0f);
    EXPECT_NEAR (processor.equalizer.gains[0].load(), expectedGain, expectedGain * 1.0e-5f);
}

TEST (Programs, IrregularPresetsAndValuesOutsideTheRanges)
{
    Processor processor;
    set (processor, "band-level-24", 7.0f);
    set (processor, "turbo-drive", 9.0f);

    // 363 falls in the general bank (261 to 378). A band a notch cutter does not list keeps its
    // current value.
    processor.setCurrentProgram (363);   // a notch cutter: bands 1 to 23 only
    EXPECT_EQ (value (processor, "band-level-24"), 7.0f);

    // 497 is test.xml, the last pop preset. Its entries without a value reset band 24 and the
    // drive to 0, replacing the 7 and 9 set earlier.
    processor.setCurrentProgram (497);   // lists band 24 and the drive without a value
    EXPECT_EQ (value (processor, "band-level-24"), 0.0f);
    EXPECT_EQ (value (processor, "turbo-drive"), 0.0f);
    EXPECT_NEAR (value (processor, "band-level-03"), 2.6f, 1.0e-5f);

    // 268 is a general preset whose -30 is clamped to the band floor of -16.
    processor.setCurrentProgram (268);   // the aggressive high-pass lists -30
    EXPECT_EQ (value (processor, "band-level-01"), -16.0f);
}

TEST (Programs, TurboDrivesOfPresetsSnapToWholeNumbers)
{
    // Every named preset with a drive other than 0.0, and what it loads as.
    Processor processor;
    int checked = 0;
    for (int program = 0; program < 629; ++program)
    {
        const auto tree = processor.getPresetTree (program);
        const auto drive = tree.getChildWithProperty ("id", "turbo-drive");
        if (! drive.isValid() || ! drive.hasProperty ("value") || static_cast<double> (drive["value"]) == 0.0)
            continue;

        set (processor, "turbo-drive", 10.0f);
        processor.setCurrentProgram (program == 0 ? 1 : 0);
        processor.setCurrentProgram (program);

        const double listed = drive["value"];
        const float expected = listed < 0.45 ? 0.0f : (listed <= 1.2 ? 1.0f : (listed <= 2.0 ? 2.0f : 3.0f));
        EXPECT_EQ (value (processor, "turbo-drive"), expected) << "program " << program << " lists " << listed;
        ++checked;
    }
    // 21 matches the count of drives other than "0.0" in the text tests.
    EXPECT_EQ (checked, 21);
}

// An edit to the current program is written back into its cached tree, which the test waits for by
// pumping messages. "lows" gets an element appended there too, so returning to program 10 restores
// 1.0 over the -2 set while program 20 was current.
TEST (Programs, ASecondSelectionReturnsWhatWasWrittenIntoItsTree)
{
    Processor processor;
    processor.setCurrentProgram (10);
    set (processor, "band-level-05", 4.5f);
    set (processor, "lows", 1.0f);
    ASSERT_TRUE (dravolin::test::pumpUntil ([&] {
        return std::abs (static_cast<double> (processor.getPresetTree (10).getChildWithProperty ("id", "band-level-05")["value"]) - 4.5) < 1.0e-4;
    }));

    processor.setCurrentProgram (20);
    set (processor, "lows", -2.0f);
    processor.setCurrentProgram (10);

    EXPECT_FLOAT_EQ (value (processor, "band-level-05"), 4.5f);
    // "lows" is not in the preset text, but its element was appended to the cached tree.
    EXPECT_FLOAT_EQ (value (processor, "lows"), 1.0f);
}

// Loading a program clears the undo history, so an undo afterwards has nothing to take back and
// the loaded value stays.
TEST (Programs, UndoCannotTakeALoadBack)
{
    Processor processor;
    processor.parameterState.getParameterAsValue ("band-level-02") = 3.0;
    ASSERT_TRUE (processor.undoManager.canUndo());

    processor.setCurrentProgram (50);
    const float loaded = value (processor, "band-level-02");
    EXPECT_FALSE (processor.undoManager.canUndo());
    processor.undoManager.undo();
    EXPECT_EQ (value (processor, "band-level-02"), loaded);
}

// copyState returns a separate tree that already holds a value set just before the call and does
// not see changes made after it.
TEST (Programs, CopyStateIsALockedSnapshotWithPendingValues)
{
    Processor processor;
    set (processor, "band-level-09", -4.2f);
    const auto snapshot = processor.copyState();
    EXPECT_NEAR (static_cast<double> (snapshot.getChildWithProperty ("id", "band-level-09")["value"]), -4.2, 1.0e-5);

    set (processor, "band-level-09", 1.0f);
    EXPECT_NEAR (static_cast<double> (snapshot.getChildWithProperty ("id", "band-level-09")["value"]), -4.2, 1.0e-5);
    EXPECT_NE (snapshot, processor.parameterState.state);
}

// On the message thread the callback runs inside setCurrentProgram. From another thread the
// parameters change at once, but the callback waits until messages are pumped, here for up to 2000
// ms.
TEST (Programs, OnStateLoadedRunsOnTheMessageThreadEvenForAHostThreadChange)
{
    Processor processor;
    std::vector<bool> calls;
    processor.onStateLoaded = [&calls] { calls.push_back (juce::MessageManager::existsAndIsCurrentThread()); };

    processor.setCurrentProgram (5);
    ASSERT_EQ (calls, (std::vector<bool> { true }));

    std::thread host ([&] { processor.setCurrentProgram (6); });
    host.join();

    // The parameters changed on the host's thread; the editor's part waits for the message thread.
    EXPECT_EQ (calls.size(), 1u);
    EXPECT_EQ (processor.getCurrentProgram(), 6);
    EXPECT_TRUE (dravolin::test::pumpUntil ([&] { return calls.size() == 2; }, 2000));
    EXPECT_EQ (calls, (std::vector<bool> { true, true }));
}

// The processor is destroyed while a callback from a host-thread change is still pending; pumping
// afterwards must not run it.
TEST (Programs, APendingNotificationDiesWithItsProcessor)
{
    bool called = false;
    {
        Processor processor;
        processor.onStateLoaded = [&called] { called = true; };
        std::thread host ([&] { processor.setCurrentProgram (7); });
        host.join();
    }
    dravolin::test::pumpMessages (50);
    EXPECT_FALSE (called);
}

namespace
{
/** Stands in for a format client: what the processor tells the host about its parameters. */
struct HostRecorder : juce::AudioProcessorListener
{
    // Runs on whatever thread changed the parameter, hence the lock around the vector.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        changes.emplace_back (index, newValue);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Returns the changes so far and empties the list in one locked step, so each call sees only
    // what happened since the one before.
    std::vector<std::pair<int, float>> taken()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return std::exchange (changes, {});
    }

    std::mutex mutex;
    std::vector<std::pair<int, float>> changes;
};

class ProgramHost : public ::testing::Test
{
protected:
    // Registers the recorder after the processor exists and removes it in TearDown, before either
    // member is destroyed.
    void SetUp() override { processor.addListener (&host); }
    void TearDown() override { processor.removeListener (&host); }

    Processor processor;
    HostRecorder host;
};
} // namespace

// Programs the host sets, on either thread, report no parameter change even after copyState and a
// full drain of messages, though the bands did move. A later set is reported once, and
// band-level-02 is expected at parameter index 1.
TEST_F (ProgramHost, AProgramTheHostChoosesReachesItAsNoEditOnAnyThread)
{
    // Nothing the program load changes may come back to the host as an edit of the user's, now or
    // later: the host reads the values itself, and a late edit would land over what it restores.
    processor.setCurrentProgram (42);
    std::thread hostThread ([&] { processor.setCurrentProgram (43); });
    hostThread.join();
    processor.copyState();
    dravolin::test::drainMessages();

    EXPECT_EQ (processor.getCurrentProgram(), 43);
    float moved = 0.0f;
    for (int band = 0; band < 24; ++band)
        moved += std::abs (value (processor, makeBandParameterId (band)));
    EXPECT_GT (moved, 0.0f);
    EXPECT_TRUE (host.taken().empty());

    // Values the host or the user change afterwards still reach it.
    set (processor, "band-level-02", 5.0f);
    const auto after = host.taken();
    ASSERT_EQ (after.size(), 1u);
    EXPECT_EQ (after[0].first, 1);
}

TEST_F (ProgramHost, AProgramPickedInTheEditorReachesTheHostAsEdits)
{
    // A program chosen in the editor reports each band it moved from 0 and nothing else. Comparing
    // indices with band numbers relies on band n being parameter index n.
    processor.setCurrentProgramFromEditor (5);
    EXPECT_EQ (processor.getCurrentProgram(), 5);

    std::set<int> changed;
    for (const auto& [index, newValue] : host.taken())
        changed.insert (index);

    // Every band the preset moved away from its default, and no other parameter.
    std::set<int> moved;
    for (int band = 0; band < 24; ++band)
        if (value (processor, makeBandParameterId (band)) != 0.0f)
            moved.insert (band);

    EXPECT_FALSE (moved.empty());
    EXPECT_EQ (changed, moved);
}

TEST_F (ProgramHost, ListenersComeAndGoAndNeverHearANonFiniteValue)
{
    // Adding the same listener twice still gives it one call per change. The NaN value is not
    // passed on, so each listener hears only the 0.5 change, and a removed listener hears nothing
    // more.
    HostRecorder second;
    processor.addListener (&second);
    processor.addListener (&second); // once is enough

    auto* drive = processor.parameterState.getParameter ("turbo-drive");
    drive->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    drive->setValueNotifyingHost (0.5f);

    EXPECT_EQ (host.taken().size(), 1u);
    EXPECT_EQ (second.taken().size(), 1u);

    processor.removeListener (&second);
    drive->setValueNotifyingHost (0.25f);
    EXPECT_EQ (host.taken().size(), 1u);
    EXPECT_TRUE (second.taken().empty());
}

TEST_F (ProgramHost, ListenersPastTheForwardedOnesStillHearEveryChange)
{
    std::vector<std::unique_ptr<HostRecorder>> more;
    // Registers HostNotifications::capacity + 2 extra listeners; each must hear every change until
    // it is removed, and after that only the fixture's recorder hears the second change.
    for (int i = 0; i < HostNotifications::capacity + 2; ++i)
        processor.addListener (more.emplace_back (std::make_unique<HostRecorder>()).get());

    processor.parameterState.getParameter ("lows")->setValueNotifyingHost (0.75f);
    for (auto& listener : more)
        EXPECT_EQ (listener->taken().size(), 1u);

    for (auto& listener : more)
        processor.removeListener (listener.get());

    processor.parameterState.getParameter ("lows")->setValueNotifyingHost (0.25f);
    for (auto& listener : more)
        EXPECT_TRUE (listener->taken().empty());
    EXPECT_EQ (host.taken().size(), 2u);
}

namespace
{
/** A format's re-read that only notes what it was asked to do, for whom, and where. */
struct Rereads
{
    // Records the listener and the program that is current at the moment of the refresh.
    static void refresh (juce::AudioProcessor& processor, juce::AudioProcessorListener& listener)
    {
        refreshed.push_back ({ &listener, processor.getCurrentProgram() });
    }

    // Records the listener and whether the request came on the message thread.
    static void ask (juce::AudioProcessorListener& listener)
    {
        asked.push_back (&listener);
        askedOnMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
    }

    // Installs the recording hook for this object's lifetime. The destructor uninstalls it and
    // clears the static records, so each test starts from empty lists.
    Rereads() { HostNotifications::installValueReread (&recording); }
    ~Rereads()
    {
        HostNotifications::installValueReread (nullptr);
        refreshed.clear();
        asked.clear();
        askedOnMessageThread.clear();
    }

    static constexpr HostNotifications::ValueReread recording { refresh, ask };
    static inline std::vector<std::pair<juce::AudioProcessorListener*, int>> refreshed;   // and the program then
    static inline std::vector<juce::AudioProcessorListener*> asked;
    static inline std::vector<bool> askedOnMessageThread;
};
} // namespace

// Each program change refreshes each listener at once with the new program current, on whichever
// thread made the change. The request is not made then, but once from the message loop for both
// changes together.
TEST_F (ProgramHost, AProgramChangeRefreshesTheHostsAtOnceAndAsksThemOnceFromTheMessageLoop)
{
    const Rereads rereads;
    using Refreshes = std::vector<std::pair<juce::AudioProcessorListener*, int>>;

    // Inside the host's calls, on the message thread and on one of its own.
    processor.setCurrentProgram (42);
    EXPECT_EQ (Rereads::refreshed, (Refreshes { { &host, 42 } }));

    std::thread hostThread ([&] { processor.setCurrentProgram (43); });
    hostThread.join();
    EXPECT_EQ (Rereads::refreshed, (Refreshes { { &host, 42 }, { &host, 43 } }));
    EXPECT_TRUE (Rereads::asked.empty());

    dravolin::test::drainMessages();
    EXPECT_EQ (Rereads::asked, (std::vector<juce::AudioProcessorListener*> { &host }));
    EXPECT_EQ (Rereads::askedOnMessageThread, (std::vector<bool> { true }));
}

TEST (Programs, APendingRereadDiesWithItsProcessor)
{
    // The processor is destroyed before messages are drained: its one refresh is recorded, but the
    // pending request never runs.
    const Rereads rereads;
    HostRecorder host;

    {
        Processor processor;
        processor.addListener (&host);
        processor.setCurrentProgram (7);
    }

    dravolin::test::drainMessages();
    EXPECT_EQ (Rereads::refreshed.size(), 1u);
    EXPECT_TRUE (Rereads::asked.empty());
}
