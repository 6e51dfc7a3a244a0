/*
 * Tests how the processor saves its parameters and current program as XML host state, and how it
 * takes or refuses state bytes handed back to it. The helpers read every parameter in its own
 * units, set them all from a seed, and save or restore through the host calls. reopensAsSaved
 * saves a processor, then restores that save into a fresh one set to the opposite of every value
 * and a different program, so any value or program the round trip drops shows up as a mismatch.
 * The tests feed in malformed, truncated, hostile, deeply nested and generated documents, and
 * UTF-16 and UTF-32 forms. A refused state must leave the values, the program and the
 * onStateLoaded count unchanged; a taken one must notify exactly once and reopen as saved.
 */
#include "engine/Processor.h"
#include "engine/StateDocument.h"
#include "common/HostileStates.h"
#include "common/StateGenerator.h"
#include "common/TextEncodings.h"
#include "common/TestSupport.h"
#include "common/Watchdog.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace dravolin;

namespace
{

// Each value is the normalised value mapped back into the parameter's own range, in getParameters
// order, so two processors' vectors compare element by element with exact float equality.
std::vector<float> allValues (Processor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter)->convertFrom0to1 (parameter->getValue()));
    return values;
}

void randomise (Processor& p, juce::int64 seed)
{
    // The same seed always gives the same sequence in the same parameter order, so two processors
    // randomised with one seed hold identical values; the hostile-state test relies on this.
    juce::Random random (seed);
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
}

juce::MemoryBlock stateOf (Processor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (Processor& p, const void* data, size_t size)
{
    // setStateInformation takes an int size, so the size_t is narrowed here.
    p.setStateInformation (data, static_cast<int> (size));
}

/** True when the processor took the state. */
bool restored (Processor& p, const std::string& bytes)
{
    // Unlike setStateInformation, which returns nothing, restoreHostState reports whether the
    // state was taken, so callers can tell refusal from a taken state that left values as they
    // were.
    return p.restoreHostState (bytes.data(), bytes.size());
}

/** Every parameter as far as it goes from where the reference has it, and another program. */
void setOppositeOf (Processor& p, Processor& reference)
{
    // Program 0 becomes 1 and every other program becomes 0, so the program always differs from
    // the reference's.
    p.setCurrentProgram (reference.getCurrentProgram() == 0 ? 1 : 0);

    // Below 0.5 goes to 1, otherwise to 0: a reference at 0.3 gives 1.0, at 0.5 or 1.0 gives 0.0,
    // so every normalised value starts away from the reference's.
    for (int i = 0; i < p.getParameters().size(); ++i)
        p.getParameters()[i]->setValueNotifyingHost (reference.getParameters()[i]->getValue() < 0.5f ? 1.0f : 0.0f);
}

/** What reopening a project does with what the processor saves now: the state fits under the limit,
    is taken again, and gives back every value and the program, whatever the reopening processor held. */
testing::AssertionResult reopensAsSaved (Processor& p)
{
    const auto saved = stateOf (p);

    // The size is checked before reopening, so an oversized save fails even when it would restore
    // correctly.
    if (saved.getSize() > maxStateBytes)
        return testing::AssertionFailure() << "saved " << saved.getSize() << " bytes";

    // A fresh processor at the opposite settings, so a parameter or program the restore skips
    // can't match by coincidence with defaults.
    Processor reopened;
    setOppositeOf (reopened, p);

    if (! reopened.restoreHostState (saved.getData(), saved.getSize()))
        return testing::AssertionFailure() << "its own state refused: " << saved.toString();

    if (allValues (reopened) != allValues (p))
        return testing::AssertionFailure() << "other values after reopening " << saved.toString();

    if (reopened.getCurrentProgram() != p.getCurrentProgram())
        return testing::AssertionFailure() << "program " << reopened.getCurrentProgram() << " instead of " << p.getCurrentProgram();

    return testing::AssertionSuccess();
}

} // namespace

TEST (HostState, SavesTheParameterStateAsXmlAndRestoresEveryParameter)
{
    Processor source;
    randomise (source, 11);
    const auto saved = stateOf (source);

    const auto xml = juce::XmlDocument::parse (saved.toString());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Dravolin"));
    // One child element per parameter; the processor has 30 parameters.
    EXPECT_EQ (xml->getNumChildElements(), 30);

    Processor target;
    // The target starts away from the source, and no restore step may leave anything for the undo
    // manager to undo afterwards.
    target.parameterState.getParameterAsValue ("band-level-01") = 5.0;
    int notifications = 0;
    // Counts state-loaded callbacks; a taken state must fire it exactly once.
    target.onStateLoaded = [&notifications] { ++notifications; };

    restore (target, saved.getData(), saved.getSize());

    EXPECT_EQ (allValues (target), allValues (source));
    EXPECT_FALSE (target.undoManager.canUndo());
    EXPECT_EQ (notifications, 1);

    // The gains follow the restored levels at once.
    const auto level = target.parameterState.getRawParameterValue ("band-level-05")->load();
    const auto lows = target.parameterState.getRawParameterValue ("lows")->load();
    const auto expected = juce::Decibels::decibelsToGain (level + lows);
    EXPECT_NEAR (target.equalizer.gains[4].load(), expected, expected * 1.0e-5f + 1.0e-6f);

    // Saving again gives the same bytes.
    EXPECT_EQ (stateOf (target), saved);
}

TEST (HostState, AStateWhoseTreeCameFromAnotherRootStillRestores)
{
    Processor source;
    randomise (source, 12);
    // The tree keeps the source's properties and children under a root of another type, and the
    // save must still restore.
    auto foreign = juce::ValueTree ("SomethingElse");
    foreign.copyPropertiesAndChildrenFrom (source.copyState(), nullptr);
    source.parameterState.replaceState (foreign);

    const auto saved = stateOf (source);
    Processor target;
    restore (target, saved.getData(), saved.getSize());
    EXPECT_EQ (allValues (target), allValues (source));
}

TEST (HostState, ATreeListingAParameterTwiceStillSavesAStateThatReopens)
{
    // The reader refuses a parameter listed twice, so the writer lists each once, whatever the tree.
    Processor source;
    auto tree = source.copyState();
    // A second PARAM for "lows", with value 4, is appended after the original one.
    juce::ValueTree second ("PARAM");
    second.setProperty ("id", "lows", nullptr);
    second.setProperty ("value", 4.0, nullptr);
    tree.appendChild (second, nullptr);
    source.replaceWholeState (tree);

    EXPECT_TRUE (reopensAsSaved (source));
}

TEST (HostState, BadBytesChangeNothing)
{
    Processor other;
    randomise (other, 13);
    const auto good = stateOf (other).toString();

    // Each case is restored onto the same target in turn; the text is converted to UTF-8 and its
    // byte size passed explicitly. "1e999" overflows to infinity; the binary case's length of 5
    // keeps its trailing NUL.
    const std::vector<std::pair<const char*, juce::String>> cases {
        { "empty", "" },
        { "not XML", "hello, this is not a state" },
        { "binary", juce::String::fromUTF8 ("\x01\x02\xff\xfe\x00", 5) },
        { "another root", good.replace ("Dravolin", "Elsewhere") },
        { "a value that is no number", good.replace ("id=\"lows\" value=\"", "id=\"lows\" value=\"abc") },
        { "an infinite value", "<Dravolin><PARAM id=\"lows\" value=\"1e999\"/></Dravolin>" },
        { "unclosed root", "<Dravolin><PARAM id=\"lows\" value=\"3\"/>" },
    };

    Processor target;
    randomise (target, 14);
    const auto before = allValues (target);
    int notifications = 0;
    target.onStateLoaded = [&notifications] { ++notifications; };

    for (const auto& [name, text] : cases)
    {
        const auto utf8 = text.toStdString();
        restore (target, utf8.data(), utf8.size());
        EXPECT_EQ (allValues (target), before) << name;
    }

    // A null pointer with a size, a zero size and a negative size must be ignored; the final
    // notification count shows none of them loaded anything.
    target.setStateInformation (nullptr, 100);
    target.setStateInformation (good.toRawUTF8(), 0);
    target.setStateInformation (good.toRawUTF8(), -5);

    // Every truncation that cuts off the end of the root element.
    const auto utf8 = good.toStdString();
    const auto end = utf8.find ("</Dravolin>");
    ASSERT_NE (end, std::string::npos);
    // Lengths run up to end + 9, so the longest prefix stops one byte into the closing tag's name,
    // short of "</Dravolin"; ASSERT stops at the first prefix that changed values.
    for (size_t length = 0; length < end + 10; ++length)
    {
        restore (target, utf8.data(), length);
        ASSERT_EQ (allValues (target), before) << "truncated to " << length << " bytes";
    }

    // Across every bad case and every truncation, not one notification.
    EXPECT_EQ (notifications, 0);
}

TEST (HostState, HostileStatesAreRefusedOrTakenWithoutWhatIsNotOurs)
{
    test::Watchdog watchdog;

    for (const auto& hostile : dravolin::test::hostileStates())
    {
        // Names the case being run, for the watchdog to report.
        watchdog.track (hostile.name);

        Processor target;
        randomise (target, 17);
        // Set before restoring, so that a taken hostile state must be seen leaving program 300 in
        // place.
        target.setCurrentProgram (300);
        const auto before = allValues (target);
        int notifications = 0;
        target.onStateLoaded = [&notifications] { ++notifications; };

        if (hostile.takenAsHostState())
        {
            // A second processor with the same seed and program loads loadsAs, the form the
            // hostile bytes should be taken as; the target must end with its exact values.
            Processor clean;
            randomise (clean, 17);
            clean.setCurrentProgram (300);
            ASSERT_TRUE (restored (clean, hostile.loadsAs)) << hostile.name;

            EXPECT_TRUE (restored (target, hostile.bytes)) << hostile.name;
            EXPECT_EQ (allValues (target), allValues (clean)) << hostile.name;
            EXPECT_EQ (target.getCurrentProgram(), 300) << hostile.name;
            EXPECT_EQ (notifications, 1) << hostile.name;
            EXPECT_TRUE (reopensAsSaved (target)) << hostile.name;
            continue;
        }

        // The host path via setStateInformation is tried as well after restoreHostState refuses,
        // and neither may change values, program or the notification count.
        EXPECT_FALSE (restored (target, hostile.bytes)) << hostile.name;
        target.setStateInformation (hostile.bytes.data(), static_cast<int> (hostile.bytes.size()));
        EXPECT_EQ (allValues (target), before) << hostile.name;
        EXPECT_EQ (target.getCurrentProgram(), 300) << hostile.name;
        EXPECT_EQ (notifications, 0) << hostile.name;
    }

    // The table's documents are refused for what they carry, not for being ours.
    Processor target;
    // A well-formed state is still taken by a fresh processor, so the refusals above come from
    // what the hostile documents carry.
    EXPECT_TRUE (restored (target, dravolin::test::goodState()));
    EXPECT_FLOAT_EQ (target.parameterState.getRawParameterValue ("lows")->load(), 3.0f);
}

TEST (HostState, SixteenLevelsOfElementsAreTakenSeventeenAreNot)
{
    // For 17 levels, the root is level 1 and the chain of 15 opened <a> elements plus the closing
    // <a/> reaches level 17; for 16, one fewer.
    const auto nested = [] (int levels)
    {
        // The root is the first level, our parameters the second.
        std::string text = "<Dravolin><PARAM id=\"lows\" value=\"3\"/>";
        for (int i = 2; i < levels; ++i)
            text += "<a>";
        text += "<a/>";
        for (int i = 2; i < levels; ++i)
            text += "</a>";
        return text + "</Dravolin>";
    };

    Processor target;
    EXPECT_FALSE (restored (target, nested (17)));
    // The refused document leaves lows at a fresh processor's 0.
    EXPECT_FLOAT_EQ (target.parameterState.getRawParameterValue ("lows")->load(), 0.0f);
    EXPECT_TRUE (restored (target, nested (16)));
    EXPECT_FLOAT_EQ (target.parameterState.getRawParameterValue ("lows")->load(), 3.0f);
}

TEST (HostState, ATakenStateKeepsNothingButOurParametersEachWithOneValue)
{
    const std::string text = "<?xml version=\"1.0\"?><!-- saved by hand -->\n"
                             "<Dravolin program=\"7\" colour=\"red\">text<?p q?>"
                             "<PARAM id=\"lows\" value=\" 2.5 \" note=\"x\"><a id=\"mids\" value=\"4\"/></PARAM>"
                             "<Item id=\"highs\" value=\"-1e39\"/>"
                             "<PARAM id=\"band-level-03\"/>"
                             "<PARAM id=\"volume\" value=\"12\"/><PARAM value=\"1\"/><![CDATA[more text]]><foreign/>"
                             "</Dravolin>";

    Processor target;
    // band-level-03 is moved off its default first, so reading 0 after the restore shows the
    // default was applied to a PARAM without a value.
    target.parameterState.getParameter ("band-level-03")->setValueNotifyingHost (1.0f);
    // Calls the reader directly to inspect the tree it builds, before anything reaches the
    // parameters.
    const auto document = readStateDocument (text.data(), text.size(), StateSource::host, target.parameterState);
    ASSERT_TRUE (document.has_value());
    EXPECT_EQ (document->program, 7);

    // The reader's tree: our parameters, in the document's order, a finite float value each, the
    // default where none was given; nothing else at all.
    const auto& tree = document->tree;
    EXPECT_EQ (tree.getType().toString(), "Dravolin");
    EXPECT_EQ (tree.getNumProperties(), 0);
    ASSERT_EQ (tree.getNumChildren(), 3);

    // The Item element with id highs is kept as a PARAM, its −1e39 clamped to the lowest finite
    // float. " 2.5 " parses despite its spaces. The nested mids element, the volume element, the
    // id-less PARAM and everything else are dropped.
    const std::pair<const char*, double> expected[] { { "lows", 2.5 },
                                                      { "highs", -static_cast<double> (std::numeric_limits<float>::max()) },
                                                      { "band-level-03", 0.0 } };
    for (int i = 0; i < 3; ++i)
    {
        const auto child = tree.getChild (i);
        EXPECT_EQ (child.getType().toString(), "PARAM");
        EXPECT_EQ (child.getNumProperties(), 2);
        EXPECT_EQ (child.getNumChildren(), 0);
        EXPECT_EQ (child.getProperty ("id").toString(), expected[i].first);
        EXPECT_EQ (static_cast<double> (child.getProperty ("value")), expected[i].second) << expected[i].first;
    }

    ASSERT_TRUE (restored (target, text));
    EXPECT_FLOAT_EQ (target.parameterState.getRawParameterValue ("lows")->load(), 2.5f);
    // The clamped value lands at −6 in the live parameter.
    EXPECT_FLOAT_EQ (target.parameterState.getRawParameterValue ("highs")->load(), -6.0f);
    EXPECT_FLOAT_EQ (target.parameterState.getRawParameterValue ("band-level-03")->load(), 0.0f);

    // The live state holds our 30 parameters and nothing else, so the next save is as small as ever.
    const auto live = target.copyState();
    EXPECT_EQ (live.getNumProperties(), 0);
    EXPECT_EQ (live.getNumChildren(), 30);
    // The save stays under 4096 bytes despite the extra content read.
    EXPECT_LT (stateOf (target).getSize(), 4096u);

    // And the save holds the program and the 30 parameters, each with its id and value, and nothing else:
    // no text, comment or instruction of what was read, no attribute or element that is not ours.
    const auto saved = stateOf (target).toString();
    EXPECT_FALSE (saved.contains ("<!--") || saved.contains ("<?p") || saved.contains ("text") || saved.contains ("CDATA")) << saved;
    const auto xml = juce::parseXML (saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Dravolin");
    ASSERT_EQ (xml->getNumAttributes(), 1) << saved;
    EXPECT_EQ (xml->getAttributeName (0), "program");
    EXPECT_EQ (xml->getIntAttribute ("program"), 7);
    ASSERT_EQ (xml->getNumChildElements(), 30) << saved;

    // A set of ids, so 30 entries means no parameter was written twice.
    std::set<juce::String> ids;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM") << saved;
        EXPECT_EQ (child->getNumAttributes(), 2) << saved;
        EXPECT_EQ (child->getNumChildElements(), 0) << saved;
        EXPECT_TRUE (child->hasAttribute ("value")) << saved;
        ids.insert (child->getStringAttribute ("id"));
    }

    EXPECT_EQ (ids.size(), 30u) << saved;
}

TEST (HostState, AnyStateTakenReopensAsSavedAndAnyRefusedChangesNothing)
{
    // Generated and damaged documents, the same ones every run. Whatever the reader takes, the
    // project saved next must reopen exactly as it was; whatever it refuses must leave everything.
    constexpr int documents = 3000;
    // A fixed seed, so the same documents are generated every run.
    test::StateGenerator generator (20240617);
    test::Watchdog watchdog;

    Processor target;
    int notifications = 0;
    target.onStateLoaded = [&notifications] { ++notifications; };
    int taken = 0;

    for (int i = 0; i < documents; ++i)
    {
        const auto bytes = generator.next();
        watchdog.track ("generated document " + std::to_string (i));

        // Snapshots taken before each document, since the target carries over whatever the
        // previous documents left.
        const auto before = allValues (target);
        const auto programBefore = target.getCurrentProgram();
        const auto notificationsBefore = notifications;

        if (restored (target, bytes))
        {
            ++taken;
            ASSERT_EQ (notifications, notificationsBefore + 1) << bytes;
            ASSERT_TRUE (reopensAsSaved (target)) << "document " << i << ": " << bytes;
        }
        else
        {
            ASSERT_EQ (allValues (target), before) << "document " << i << ": " << bytes;
            ASSERT_EQ (target.getCurrentProgram(), programBefore) << bytes;
            ASSERT_EQ (notifications, notificationsBefore) << bytes;
        }
    }

    // Both answers were put to the test often enough.
    EXPECT_GT (taken, documents / 5);
    EXPECT_LT (taken, documents - documents / 5);
    // Records the count as a property in the test's XML output.
    RecordProperty ("taken", taken);

    // Well-formed states in UTF-16 and UTF-32, each form in turn: refused, changing nothing, whatever
    // the state says; the same state in UTF-8 is then loaded, and many are taken.
    constexpr int encodedDocuments = 400;
    test::StateGenerator states (20261212);
    const auto& encodings = test::otherUnicodeEncodings();
    std::vector<int> takenInUtf8 (encodings.size());

    for (int i = 0; i < encodedDocuments; ++i)
    {
        const auto utf8 = states.wellFormed();
        // Encodings are cycled by index, so each gets an equal share of the 400 documents.
        const auto& encoding = encodings[static_cast<std::size_t> (i) % encodings.size()];
        watchdog.track ("document " + std::to_string (i) + " in " + encoding.name);

        const auto before = allValues (target);
        const auto programBefore = target.getCurrentProgram();
        const auto notificationsBefore = notifications;

        ASSERT_FALSE (restored (target, test::encodedAs (utf8, encoding))) << encoding.name << ": " << utf8;
        ASSERT_EQ (allValues (target), before) << encoding.name << ": " << utf8;
        ASSERT_EQ (target.getCurrentProgram(), programBefore) << encoding.name << ": " << utf8;
        ASSERT_EQ (notifications, notificationsBefore) << encoding.name << ": " << utf8;

        // The same document in UTF-8 is then restored and counted for the encoding it was just
        // tried in.
        if (restored (target, utf8))
            ++takenInUtf8[static_cast<std::size_t> (i) % encodings.size()];
    }

    for (std::size_t e = 0; e < encodings.size(); ++e)
        EXPECT_GT (takenInUtf8[e], encodedDocuments / static_cast<int> (encodings.size()) / 4) << encodings[e].name;
}

TEST (HostState, RecordsTheCurrentProgramAndRestoresItWithoutItsPreset)
{
    Processor source;
    source.setCurrentProgram (46);
    source.parameterState.getParameter ("band-level-01")->setValueNotifyingHost (0.2f);
    const auto saved = stateOf (source);

    const auto xml = juce::XmlDocument::parse (saved.toString());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("program"), "46");

    Processor target;
    target.setCurrentProgram (200);
    // The target starts at program 200; after the restore, band-level-01 still holds the saved
    // 0.2, so setting program 46 does not load that program's preset over the restored values.
    restore (target, saved.getData(), saved.getSize());

    EXPECT_EQ (target.getCurrentProgram(), 46);
    EXPECT_EQ (allValues (target), allValues (source));
    EXPECT_NEAR (target.parameterState.getParameter ("band-level-01")->getValue(), 0.2f, 1.0e-6f);

    // The number is the host state's, not the parameter state's: it is not in the tree.
    EXPECT_FALSE (target.copyState().hasProperty ("program"));
    EXPECT_EQ (stateOf (target), saved);
}

TEST (HostState, AStateWithoutAProgramLeavesTheCurrentProgram)
{
    Processor source;
    randomise (source, 18);
    // The tree's XML carries no program attribute, so program 300 must stay in place.
    const auto xml = source.copyState().createXml(); // what "Save XML" writes
    const auto text = xml->toString().toStdString();

    Processor target;
    target.setCurrentProgram (300);
    EXPECT_TRUE (target.restoreHostState (text.data(), text.size()));
    EXPECT_EQ (target.getCurrentProgram(), 300);
    EXPECT_EQ (allValues (target), allValues (source));
}

TEST (HostState, ARecordedProgramThatIsNoNumberRefusesTheState)
{
    Processor target;
    randomise (target, 19);
    const auto before = allValues (target);

    // Refused: letters, a negative, a fraction, an empty string, an exponent, hex, ten digits with
    // leading zeros, and eleven digits.
    for (const char* program : { "abc", "-3", "1.5", "", "1e2", "0x10", "0000000046", "99999999999" })
    {
        const auto text = juce::String ("<Dravolin program=\"") + program + "\"><PARAM id=\"lows\" value=\"3\"/></Dravolin>";
        const auto utf8 = text.toStdString();
        EXPECT_FALSE (target.restoreHostState (utf8.data(), utf8.size())) << program;
        EXPECT_EQ (allValues (target), before) << program;
    }

    // A number past the last program names the last one, as a host's program change would.
    const std::string high = "<Dravolin program=\"5000\"><PARAM id=\"lows\" value=\"3\"/></Dravolin>";
    EXPECT_TRUE (target.restoreHostState (high.data(), high.size()));
    // 5000 is clamped to 628, the last program.
    EXPECT_EQ (target.getCurrentProgram(), 628);

    // Nine digits are still a number, leading zeros and all.
    const std::string nineDigits = "<Dravolin program=\"000000046\"><PARAM id=\"lows\" value=\"3\"/></Dravolin>";
    EXPECT_TRUE (target.restoreHostState (nineDigits.data(), nineDigits.size()));
    EXPECT_EQ (target.getCurrentProgram(), 46);
}

TEST (HostState, NoValueInTheStateIsEverANonFiniteNumber)
{
    Processor processor;
    // The normalised 6/11 is the value 6 in turbo-drive's range, as the restored value below
    // shows.
    processor.parameterState.getParameter ("turbo-drive")->setValueNotifyingHost (6.0f / 11.0f);

    // A parameter never takes NaN; a Value of the state tree written directly still could hold it.
    processor.parameterState.getParameter ("lows")->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    // The NaN is written into the tree's Value, bypassing the parameter; the restored 6 shows the
    // save carried turbo-drive's value of 6, not the NaN.
    processor.parameterState.getParameterAsValue ("turbo-drive") = std::numeric_limits<double>::quiet_NaN();

    const auto saved = stateOf (processor).toString();
    EXPECT_FALSE (saved.containsIgnoreCase ("nan")) << saved;
    EXPECT_FALSE (saved.containsIgnoreCase ("inf")) << saved;

    Processor target;
    restore (target, saved.toRawUTF8(), saved.getNumBytesAsUTF8());
    EXPECT_FLOAT_EQ (target.parameterState.getRawParameterValue ("turbo-drive")->load(), 6.0f);
    // lows comes back as 0.0 after NaN was set through setValueNotifyingHost.
    EXPECT_FLOAT_EQ (target.parameterState.getRawParameterValue ("lows")->load(), 0.0f);
}
