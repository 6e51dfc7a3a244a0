#include "engine/Processor.h"
#include "common/HostileStates.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace dravolin;

namespace
{

std::vector<float> allValues (Processor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter)->convertFrom0to1 (parameter->getValue()));
    return values;
}

void randomise (Processor& p, juce::int64 seed)
{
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
    p.setStateInformation (data, static_cast<int> (size));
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
    EXPECT_EQ (xml->getNumChildElements(), 30);

    Processor target;
    target.parameterState.getParameterAsValue ("band-level-01") = 5.0;
    int notifications = 0;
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
    auto foreign = juce::ValueTree ("SomethingElse");
    foreign.copyPropertiesAndChildrenFrom (source.copyState(), nullptr);
    source.parameterState.replaceState (foreign);

    const auto saved = stateOf (source);
    Processor target;
    restore (target, saved.getData(), saved.getSize());
    EXPECT_EQ (allValues (target), allValues (source));
}

TEST (HostState, BadBytesChangeNothing)
{
    Processor other;
    randomise (other, 13);
    const auto good = stateOf (other).toString();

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

    target.setStateInformation (nullptr, 100);
    target.setStateInformation (good.toRawUTF8(), 0);
    target.setStateInformation (good.toRawUTF8(), -5);

    // Every truncation that cuts off the end of the root element.
    const auto utf8 = good.toStdString();
    const auto end = utf8.find ("</Dravolin>");
    ASSERT_NE (end, std::string::npos);
    for (size_t length = 0; length < end + 10; ++length)
    {
        restore (target, utf8.data(), length);
        ASSERT_EQ (allValues (target), before) << "truncated to " << length << " bytes";
    }

    EXPECT_EQ (notifications, 0);
}

TEST (HostState, FuzzedBytesNeverCrashAndNeverHalfApply)
{
    Processor other;
    randomise (other, 15);
    const auto good = stateOf (other);
    juce::Random random (16);

    Processor target;
    for (int round = 0; round < 3000; ++round)
    {
        juce::MemoryBlock bytes;
        if (round % 2 == 0)
        {
            bytes.setSize (static_cast<size_t> (random.nextInt (300)));
            random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        }
        else
        {
            bytes = good;
            auto* data = static_cast<char*> (bytes.getData());
            for (int flips = random.nextInt (6) + 1; --flips >= 0;)
                data[random.nextInt (static_cast<int> (bytes.getSize()))] = static_cast<char> (random.nextInt (256));
            bytes.setSize (static_cast<size_t> (random.nextInt (static_cast<int> (bytes.getSize()) + 1)));
        }

        const auto before = allValues (target);
        target.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));

        // Whatever was taken, it was taken whole: a readable "Dravolin" document or nothing.
        const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()),
                                                                            static_cast<int> (bytes.getSize())));
        if (xml == nullptr || ! xml->hasTagName ("Dravolin"))
        {
            ASSERT_EQ (allValues (target), before) << "round " << round;
        }
    }
}

TEST (HostState, HostileStatesChangeNothingAndReportFailure)
{
    Processor target;
    randomise (target, 17);
    const auto before = allValues (target);
    int notifications = 0;
    target.onStateLoaded = [&notifications] { ++notifications; };

    for (const auto& hostile : dravolin::test::hostileStates())
    {
        EXPECT_FALSE (target.restoreHostState (hostile.bytes.data(), hostile.bytes.size())) << hostile.name;
        target.setStateInformation (hostile.bytes.data(), static_cast<int> (hostile.bytes.size()));
        EXPECT_EQ (allValues (target), before) << hostile.name;
    }

    EXPECT_EQ (notifications, 0);

    // The table's documents are refused for what they carry, not for being ours.
    const auto good = dravolin::test::goodState();
    EXPECT_TRUE (target.restoreHostState (good.data(), good.size()));
    EXPECT_FLOAT_EQ (target.parameterState.getRawParameterValue ("lows")->load(), 3.0f);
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

    for (const char* program : { "abc", "-3", "1.5", "", "99999999999" })
    {
        const auto text = juce::String ("<Dravolin program=\"") + program + "\"><PARAM id=\"lows\" value=\"3\"/></Dravolin>";
        const auto utf8 = text.toStdString();
        EXPECT_FALSE (target.restoreHostState (utf8.data(), utf8.size())) << program;
        EXPECT_EQ (allValues (target), before) << program;
    }

    // A number past the last program names the last one, as a host's program change would.
    const std::string high = "<Dravolin program=\"5000\"><PARAM id=\"lows\" value=\"3\"/></Dravolin>";
    EXPECT_TRUE (target.restoreHostState (high.data(), high.size()));
    EXPECT_EQ (target.getCurrentProgram(), 628);
}

TEST (HostState, NoValueInTheStateIsEverANonFiniteNumber)
{
    Processor processor;
    processor.parameterState.getParameter ("turbo-drive")->setValueNotifyingHost (6.0f / 11.0f);

    // A parameter never takes NaN; a Value of the state tree written directly still could hold it.
    processor.parameterState.getParameter ("lows")->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    processor.parameterState.getParameterAsValue ("turbo-drive") = std::numeric_limits<double>::quiet_NaN();

    const auto saved = stateOf (processor).toString();
    EXPECT_FALSE (saved.containsIgnoreCase ("nan")) << saved;
    EXPECT_FALSE (saved.containsIgnoreCase ("inf")) << saved;

    Processor target;
    restore (target, saved.toRawUTF8(), saved.getNumBytesAsUTF8());
    EXPECT_FLOAT_EQ (target.parameterState.getRawParameterValue ("turbo-drive")->load(), 6.0f);
    EXPECT_FLOAT_EQ (target.parameterState.getRawParameterValue ("lows")->load(), 0.0f);
}
