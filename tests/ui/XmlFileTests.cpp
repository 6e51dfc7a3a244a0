/*
 * Tests the editor's saving and loading of the parameter state as an XML file: writeStateTo writes
 * the live parameter tree, and loadStateFrom reads a file and either replaces that state or
 * changes nothing. Each test gets a fresh temp folder and a counter of onStateLoaded calls.
 * snapshot records all 30 values by id. expectRefused checks that a failed load leaves values,
 * undo history, the tree and the counter as they were. expectLoadsBackAsSaved round-trips whatever
 * state is current through a saved file, after moving every parameter away from it. The tests
 * cover the written format, refused and malformed inputs, clamping, partial and foreign files,
 * UTF-16 files, host state blobs and chooser callbacks that run after the editor has closed.
 */
#include "UiTestSupport.h"

#include "common/HostileStates.h"
#include "common/Watchdog.h"
#include "engine/StateDocument.h"
#include "ui/DuduzidAredirorad.h"
#include "ui/PluginView.h"

#include <map>

using namespace dravolin;
using dravolin::test::EditorTest;
using dravolin::test::pumpMessages;

namespace
{
juce::String bandId (int band)
{
    // paddedLeft pads to two digits, so band 3 gives "band-level-03" and band 12 gives
    // "band-level-12".
    return "band-level-" + juce::String (band).paddedLeft ('0', 2);
}

juce::StringArray allIds()
{
    // Lists the 24 bands first, then the six other parameters, for 30 ids in all.
    juce::StringArray ids;
    for (int band = 1; band <= 24; ++band)
        ids.add (bandId (band));
    ids.addArray ({ "lows", "mids", "highs", "turbo-enabled", "turbo-drive", "the-dial-selector" });
    return ids;
}

class XmlFileTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // A random 64-bit hex suffix keeps repeated or parallel runs out of each other's folders.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("dravolin-ui-tests-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        // ASSERT here stops the test before any file is written into a folder that doesn't exist.
        ASSERT_TRUE (folder.createDirectory().wasOk());

        // Lets tests check that a successful load notifies exactly once and that a refused one
        // doesn't notify.
        processor->onStateLoaded = [this] { ++stateLoadedCalls; };
    }

    void TearDown() override
    {
        // Removes every file the test wrote before the editor and processor are torn down.
        folder.deleteRecursively();
        EditorTest::TearDown();
    }

    juce::File write (const juce::String& name, const juce::String& text)
    {
        auto file = folder.getChildFile (name);
        // Writes plain 8-bit text with no byte order mark, and keeps the line endings exactly as
        // given.
        EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
        return file;
    }

    /** A state with distinct values everywhere, set through the Values so the tree holds them. */
    void setDistinctState()
    {
        for (int band = 1; band <= 24; ++band)
            setValue (bandId (band), -12.0 + band * 0.9);
        setValue ("lows", -5.25);
        setValue ("mids", 1.5);
        setValue ("highs", 4.75);
        setValue ("turbo-enabled", true);
        setValue ("turbo-drive", 11.0);
        setValue ("the-dial-selector", 2);
    }

    std::map<juce::String, float> snapshot() const
    {
        // Keyed by id, so a single EXPECT_EQ compares all 30 values and prints which ones differ.
        std::map<juce::String, float> values;
        for (const auto& id : allIds())
            values[id] = value (id);
        return values;
    }

    /** Loading the file must fail and leave every value, the undo history and the tree as they were. */
    void expectRefused (const juce::File& file, const char* what)
    {
        // A load that succeeds clears the undo history, so there has to be an undo step in place
        // to prove that a refused load kept it.
        setValue ("mids", 2.5); // leaves something to undo
        const auto before = snapshot();
        // ValueTree equality checks whether both refer to the same shared tree, so the check below
        // shows the live tree was not swapped for a new one.
        const auto tree = processor->parameterState.state;
        const auto callsBefore = stateLoadedCalls;
        ASSERT_TRUE (processor->undoManager.canUndo());

        EXPECT_FALSE (editor().loadStateFrom (file)) << what;

        EXPECT_EQ (snapshot(), before) << what;
        EXPECT_TRUE (processor->undoManager.canUndo()) << what;
        EXPECT_EQ (processor->parameterState.state, tree) << what;
        EXPECT_EQ (stateLoadedCalls, callsBefore) << what;
    }

    /** Every parameter as far as it goes from where it is now. */
    void setOppositeValues()
    {
        // Sends values below 0.5 to 1 and the rest to 0, so every parameter moves and a round trip
        // has to restore it rather than leave it alone.
        for (auto* parameter : processor->getParameters())
            parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f);
    }

    /** What "Save XML" writes now is in the framework's text format, fits under the limit, and loads
        back to the same values, whatever they were in between. */
    void expectLoadsBackAsSaved (const char* what)
    {
        const auto saved = snapshot();
        const auto file = folder.getChildFile ("saved.xml");
        ASSERT_TRUE (editor().writeStateTo (file)) << what;
        // Loading refuses files larger than maxStateBytes (see HugeFilesAreNotRead), so a saved
        // file must stay under it or it couldn't be loaded back.
        EXPECT_LE (file.getSize(), static_cast<juce::int64> (maxStateBytes)) << what;
        EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << what;

        setOppositeValues();
        ASSERT_TRUE (editor().loadStateFrom (file)) << what;
        EXPECT_EQ (snapshot(), saved) << what;
    }

    juce::File folder;
    int stateLoadedCalls = 0;
};
} // namespace

TEST_F (XmlFileTest, SaveWritesTheStateAsXmlInTheFrameworkTextFormat)
{
    setDistinctState();
    // writeStateTo uses the path exactly as given, which the check on "saved.xml" below confirms.
    const auto file = folder.getChildFile ("saved"); // no extension is added
    ASSERT_TRUE (editor().writeStateTo (file));
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("saved.xml").exists());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    // The root element sits on its own line straight after the declaration, with CRLF line ends.
    EXPECT_TRUE (text.contains ("\r\n<Dravolin>\r\n")) << text;
    EXPECT_FALSE (text.contains ("<!DOCTYPE"));

    const auto xml = juce::XmlDocument::parse (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Dravolin");
    // One PARAM child for each of the 30 ids in allIds.
    EXPECT_EQ (xml->getNumChildElements(), 30);

    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_TRUE (child->hasAttribute ("id"));
        EXPECT_TRUE (child->hasAttribute ("value"));
    }

    // setDistinctState guarantees both children are present; 1.5 and 11 are exact in binary, so
    // exact equality holds.
    EXPECT_EQ (xml->getChildByAttribute ("id", "mids")->getDoubleAttribute ("value"), 1.5);
    EXPECT_EQ (xml->getChildByAttribute ("id", "turbo-drive")->getDoubleAttribute ("value"), 11.0);
}

TEST_F (XmlFileTest, SaveWithNoFileWritesNothing)
{
    // A default File has no path, so writeStateTo must fail and write nothing.
    EXPECT_FALSE (editor().writeStateTo (juce::File()));
    // A folder that can't be written to fails quietly.
    EXPECT_FALSE (editor().writeStateTo (folder.getChildFile ("missing-folder").getChildFile ("x.xml")));
}

TEST_F (XmlFileTest, SavedFileLoadsBackEveryParameterClearsUndoAndRebindsTheView)
{
    setDistinctState();
    const auto saved = snapshot();
    const auto file = folder.getChildFile ("state.xml");
    ASSERT_TRUE (editor().writeStateTo (file));

    // Everything else now, the visualiser's turbo fields included.
    editor().performMenuItem (Editor::resetToDefaultItemId);
    // The parameter state writes the reset values into its tree at its next periodic write.
    ASSERT_TRUE (test::pumpUntil ([this] { return static_cast<double> (valueObject ("turbo-drive").getValue()) == 0.0; }, 2000));
    // These come after the reset so that both differ from the saved state before the load.
    setValue ("the-dial-selector", 0);
    setValue ("turbo-enabled", false);
    // Re-binding now makes the visualiser show turbo off, so turbo showing on after the load
    // proves that the load re-bound the view.
    editor().getView()->rebindParameters();
    ASSERT_FALSE (editor().visualiser->turboEnabled);
    ASSERT_EQ (editor().visualiser->turboAmount, 0.0f);
    ASSERT_TRUE (processor->undoManager.canUndo());

    bool viewRebound = false;
    // Records the visualiser's state at the moment the callback runs, to show that the view was
    // already re-bound by then.
    processor->onStateLoaded = [this, &viewRebound]
    {
        ++stateLoadedCalls;
        // The view re-binds first, then the callback runs.
        viewRebound = editor().visualiser->turboEnabled && editor().visualiser->turboAmount == 1.0f;
    };

    ASSERT_TRUE (editor().loadStateFrom (file));

    EXPECT_EQ (snapshot(), saved);
    // A successful load clears the undo history.
    EXPECT_FALSE (processor->undoManager.canUndo());
    EXPECT_EQ (stateLoadedCalls, 1);
    EXPECT_TRUE (viewRebound);
    EXPECT_TRUE (editor().visualiser->turboEnabled);
    EXPECT_EQ (editor().visualiser->turboAmount, 1.0f);

    // The new tree is the live state: edits through fresh Values reach the parameters.
    setValue ("mids", -2.0);
    // The value read back shows that new Values bound to the loaded tree drive the parameters.
    EXPECT_EQ (value ("mids"), -2.0f);

    // The processor's cached parameters follow the new state.
    EXPECT_NEAR (processor->equalizer.gains[10].load(), juce::Decibels::decibelsToGain (value (bandId (11)) - 2.0f), 1.0e-5f);
    // Lets queued messages run before the fixture tears down.
    pumpMessages (50);
}

TEST_F (XmlFileTest, FilesThatCantBeUsedChangeNothing)
{
    expectRefused (folder.getChildFile ("does-not-exist.xml"), "missing file");
    // Passes the folder itself as the file.
    expectRefused (folder, "a folder");
    expectRefused (write ("empty.xml", ""), "empty file");
    expectRefused (write ("text.xml", "this is not XML at all"), "not XML");
    // PARAM is opened but never closed, so the parse fails.
    expectRefused (write ("broken.xml", "<Dravolin><PARAM id=\"mids\" value=\"3\"></Dravolin>"), "broken XML");
    // A declaration with no root element.
    expectRefused (write ("decl.xml", "<?xml version=\"1.0\"?>"), "declaration only");

    juce::MemoryBlock binary;
    // 4096 bytes written byte by byte from the loop counter, which gives data that isn't text.
    for (int i = 0; i < 4096; ++i)
        binary.append (&i, 1);
    auto binaryFile = folder.getChildFile ("binary.xml");
    ASSERT_TRUE (binaryFile.replaceWithData (binary.getData(), binary.getSize()));
    expectRefused (binaryFile, "binary data");
}

TEST_F (XmlFileTest, HugeFilesAreNotRead)
{
    juce::String text ("<Dravolin>\r\n<PARAM id=\"mids\" value=\"3\"/>\r\n");
    const juce::String filler ("<PARAM id=\"something-else\" value=\"1\"/>\r\n");
    juce::MemoryOutputStream out;
    out << text;
    // Filler goes in until the size passes maxStateBytes, so the file is well-formed and names
    // "mids", and only its size can get it refused.
    while (out.getDataSize() <= maxStateBytes)
        out << filler;
    out << "</Dravolin>\r\n";

    auto file = folder.getChildFile ("huge.xml");
    ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
    expectRefused (file, "huge file");
}

TEST_F (XmlFileTest, FilesTheReaderCantTakeSafelyAreRefused)
{
    // Entities that expand into themselves would never end.
    expectRefused (write ("entities.xml",
                          "<?xml version=\"1.0\"?>\n<!DOCTYPE Dravolin [<!ENTITY a \"&a;&a;\">]>\n"
                          "<Dravolin><PARAM id=\"mids\" value=\"&a;\"/></Dravolin>"),
                   "recursive entity");

    // 100000 nested elements follow a valid "mids" entry, so only the nesting depth can be the
    // reason for refusal.
    juce::String deep ("<Dravolin><PARAM id=\"mids\" value=\"3\"/>");
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    for (int i = 0; i < 100000; ++i)
        deep << "</a>";
    deep << "</Dravolin>";
    expectRefused (write ("deep.xml", deep), "deep nesting");
}

TEST_F (XmlFileTest, FilesThatNameNoParameterChangeNothing)
{
    // One id that no parameter has and one PARAM with no id, so nothing would apply.
    expectRefused (write ("unknown.xml", "<Dravolin><PARAM id=\"volume\" value=\"3\"/><PARAM value=\"1\"/></Dravolin>"),
                   "unknown ids only");
    expectRefused (write ("bare.xml", "<Dravolin/>"), "no children");
    expectRefused (write ("other.xml", "<html><body><p>hello</p></body></html>"), "another program's XML");
}

TEST_F (XmlFileTest, ValuesThatAreNotNumbersRefuseTheWholeFile)
{
    // For each bad value, the valid "lows" entry in the same file must not apply either: one
    // unusable value refuses the whole file. "1e999" overflows a double, and "0x10" and "1,5" are
    // not plain decimals.
    for (const char* bad : { "abc", "", "  ", "3dB", "nan", "inf", "-inf", "1e999", "0x10", "1,5" })
    {
        const auto text = juce::String ("<Dravolin><PARAM id=\"lows\" value=\"4\"/><PARAM id=\"mids\" value=\"")
                          + bad + "\"/></Dravolin>";
        expectRefused (write ("nan.xml", text), bad);
    }
}

TEST_F (XmlFileTest, OutOfRangeValuesAreClampedByTheParameters)
{
    // Each value lies outside its parameter's range, as the checks below show: bands at ±16,
    // "lows" at -6, "turbo-drive" at 11, the selector at 2. The spaces around " 2.5 " are
    // tolerated.
    const auto file = write ("range.xml",
                             "<Dravolin>"
                             "<PARAM id=\"band-level-01\" value=\"99\"/>"
                             "<PARAM id=\"band-level-02\" value=\"-1e6\"/>"
                             "<PARAM id=\"lows\" value=\"-50\"/>"
                             "<PARAM id=\"mids\" value=\" 2.5 \"/>"
                             "<PARAM id=\"turbo-drive\" value=\"40\"/>"
                             "<PARAM id=\"turbo-enabled\" value=\"7\"/>"
                             "<PARAM id=\"the-dial-selector\" value=\"9\"/>"
                             "</Dravolin>");
    ASSERT_TRUE (editor().loadStateFrom (file));

    EXPECT_EQ (value ("band-level-01"), 16.0f);
    EXPECT_EQ (value ("band-level-02"), -16.0f);
    EXPECT_EQ (value ("lows"), -6.0f);
    EXPECT_EQ (value ("mids"), 2.5f);
    EXPECT_EQ (value ("turbo-drive"), 11.0f);
    // A boolean given 7 clamps to on, 1.0.
    EXPECT_EQ (value ("turbo-enabled"), 1.0f);
    EXPECT_EQ (value ("the-dial-selector"), 2.0f);
    EXPECT_EQ (stateLoadedCalls, 1);
}

TEST_F (XmlFileTest, MissingValuesTakeTheDefaultAndUnlistedParametersKeepTheirs)
{
    setValue (bandId (3), 5.0);
    setValue (bandId (4), -7.0);
    setValue ("highs", 3.0);

    // band-level-03 has no value, so it takes its default of 0. band-level-04 is not listed, so it
    // keeps -7. "volume" is unknown, and the element nested inside a PARAM is not read as a
    // parameter, so "highs" stays at 3.
    const auto file = write ("partial.xml",
                             "<Dravolin>"
                             "<PARAM id=\"band-level-03\"/>"
                             "<PARAM id=\"volume\" value=\"12\"/>"
                             "<PARAM id=\"mids\" value=\"-1.25\"><nested id=\"highs\" value=\"-6\"/></PARAM>"
                             "</Dravolin>");
    ASSERT_TRUE (editor().loadStateFrom (file));

    EXPECT_EQ (value (bandId (3)), 0.0f);
    EXPECT_EQ (value (bandId (4)), -7.0f);
    EXPECT_EQ (value ("mids"), -1.25f);
    EXPECT_EQ (value ("highs"), 3.0f);
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (XmlFileTest, HostileFilesAreRefusedOrTakenWithoutWhatIsNotOurs)
{
    // The watchdog is given the name of each case in turn.
    test::Watchdog watchdog;

    for (const auto& hostile : test::hostileStates())
    {
        watchdog.track (hostile.name);
        auto file = folder.getChildFile ("hostile.xml");
        ASSERT_TRUE (file.replaceWithData (hostile.bytes.data(), hostile.bytes.size()));

        // Cases that are not taken as XML files must be refused with nothing changed.
        if (! hostile.takenAsXmlFile())
        {
            expectRefused (file, hostile.name);
            continue;
        }

        // Both loads start from the same distinct state, so the snapshot of the clean equivalent
        // is the reference for the other file.
        setDistinctState();
        ASSERT_TRUE (editor().loadStateFrom (write ("clean.xml", hostile.loadsAs))) << hostile.name;
        const auto clean = snapshot();

        setDistinctState();
        EXPECT_TRUE (editor().loadStateFrom (file)) << hostile.name;
        EXPECT_EQ (snapshot(), clean) << hostile.name;
        // What the accepted file left must also survive a save and a reload.
        expectLoadsBackAsSaved (hostile.name);
    }
}

TEST_F (XmlFileTest, AUtf16FileWithAByteOrderMarkIsStillRead)
{
    // As a Windows editor saves "Unicode" text: UTF-16 with its mark, declared so, a name beyond ASCII.
    const auto file = folder.getChildFile ("utf16.xml");
    // The two true flags write UTF-16 with a byte order mark.
    ASSERT_TRUE (file.replaceWithText (juce::String::fromUTF8 ("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                                               "<Einstellungen name=\"F\xC3\xBCr Stra\xC3\x9F" "e\">\r\n"
                                                               "  <PARAM id=\"mids\" value=\"2.5\"/>\r\n"
                                                               "  <PARAM id=\"band-level-01\" value=\"-4\"/>\r\n"
                                                               "</Einstellungen>\r\n"),
                                       true, true, nullptr));

    juce::MemoryBlock raw;
    ASSERT_TRUE (file.loadFileAsData (raw));
    ASSERT_GE (raw.getSize(), 4u);
    // FF FE is the little-endian UTF-16 byte order mark.
    ASSERT_EQ (static_cast<unsigned char> (raw[0]), 0xFF);
    ASSERT_EQ (static_cast<unsigned char> (raw[1]), 0xFE);
    ASSERT_EQ (raw[3], 0); // "<" in UTF-16LE

    ASSERT_TRUE (editor().loadStateFrom (file));
    EXPECT_EQ (value ("mids"), 2.5f);
    EXPECT_EQ (value ("band-level-01"), -4.0f);
    EXPECT_EQ (stateLoadedCalls, 1);
    expectLoadsBackAsSaved ("a UTF-16 file");
}

TEST_F (XmlFileTest, AHostStateLoadsAsAFileWithoutItsProgram)
{
    setDistinctState();
    // The program is part of the host state, but loading it as a file must not change the current
    // program (checked at 399).
    processor->setCurrentProgram (12);
    setValue ("mids", 1.5);
    juce::MemoryBlock hostState;
    processor->getStateInformation (hostState);
    const auto saved = snapshot();

    processor->setCurrentProgram (30);
    const auto file = folder.getChildFile ("host-state.xml");
    ASSERT_TRUE (file.replaceWithData (hostState.getData(), hostState.getSize()));
    ASSERT_TRUE (editor().loadStateFrom (file));

    EXPECT_EQ (snapshot(), saved);
    EXPECT_EQ (processor->getCurrentProgram(), 30);

    // What "Save XML" writes afterwards is the parameter state alone.
    const auto written = folder.getChildFile ("written.xml");
    ASSERT_TRUE (editor().writeStateTo (written));
    // After a host blob is loaded, saving writes the plug-in's own root element, not the host
    // wrapper.
    EXPECT_TRUE (written.loadFileAsString().contains ("\r\n<Dravolin>\r\n"));
}

TEST_F (XmlFileTest, AForeignRootWithKnownIdsApplies)
{
    // The root name is unknown and the "highs" element is not called PARAM, but both known ids
    // apply. The root's type is kept (419).
    const auto file = write ("foreign.xml",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- hand-made -->\n"
                             "<Settings>"
                             "<PARAM id=\"mids\" value=\"2.5\"/>"
                             "<Item id=\"highs\" value=\"-3\"/>"
                             "</Settings>");
    ASSERT_TRUE (editor().loadStateFrom (file));

    EXPECT_EQ (value ("mids"), 2.5f);
    EXPECT_EQ (value ("highs"), -3.0f);
    EXPECT_EQ (processor->parameterState.state.getType().toString(), "Settings");

    // The element named otherwise became a "PARAM" child, so later edits still reach the parameter.
    setValue ("highs", 1.0);
    EXPECT_EQ (value ("highs"), 1.0f);
}

TEST_F (XmlFileTest, TheSharedStepAfterAReplacementWorksWithAndWithoutAnEditor)
{
    setValue ("turbo-enabled", true);
    // notifyStateReplaced re-binds an open editor's view and runs onStateLoaded.
    processor->notifyStateReplaced();
    EXPECT_EQ (stateLoadedCalls, 1);
    EXPECT_TRUE (editor().visualiser->turboEnabled);

    closeEditor();
    // With no editor open, only the callback runs.
    processor->notifyStateReplaced();
    EXPECT_EQ (stateLoadedCalls, 2);

    processor->onStateLoaded = nullptr;
    // With neither an editor nor a callback, the call must still return normally.
    processor->notifyStateReplaced();
}

TEST_F (XmlFileTest, ChooserCallbacksAfterTheEditorIsGoneDoNothing)
{
    // Opens both choosers on screen, then closes the editor while they may still be pending. Later
    // chooser callbacks must change no value and fire no load notification.
    showOnDesktop();
    editor().saveXmlState();
    ASSERT_NE (editor().getFileChooser(), nullptr);
    pumpMessages (100);

    editor().loadXmlState();
    ASSERT_NE (editor().getFileChooser(), nullptr);
    pumpMessages (100);

    const auto before = snapshot();
    closeEditor();
    pumpMessages (200);
    EXPECT_EQ (snapshot(), before);
    EXPECT_EQ (stateLoadedCalls, 0);
}
