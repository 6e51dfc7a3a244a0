/*
 * Checks the five generated preset units as raw text, before any processor reads them. A table
 * lists each unit's resource names, original file names, count and lookup function in program
 * order. The first test pins the counts and the sort order, and the second pins what a failed
 * lookup returns. The third parses every text, checks its layout and the range and precision of
 * its values, and tallies turbo-drive values across all units into totals asserted at the end. The
 * last test counts the values below -16 in the three aggressive filters.
 */
#include "EdmPresets.h"
#include "GeneralPresets.h"
#include "HipHopPresets.h"
#include "PopPresets.h"
#include "RockPresets.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{

// One generated unit: a name for failure messages, parallel arrays of resource names and file
// names of length size, and a lookup that returns the data and writes its byte count into the int.
struct Unit
{
    const char* name;
    const char* const* names;
    const char* const* files;
    int size;
    std::function<const char* (const char*, int&)> lookup;
};

const std::vector<Unit>& units()
{
    // The order here (EDM, hip-hop, general, pop, rock) is the program order, and expectedSizes in
    // the first test follows it.
    static const std::vector<Unit> all {
        { "EdmPresets", EdmPresets::namedResourceList, EdmPresets::originalFilenames, EdmPresets::namedResourceListSize, EdmPresets::getNamedResource },
        { "HipHopPresets", HipHopPresets::namedResourceList, HipHopPresets::originalFilenames, HipHopPresets::namedResourceListSize, HipHopPresets::getNamedResource },
        { "GeneralPresets", GeneralPresets::namedResourceList, GeneralPresets::originalFilenames, GeneralPresets::namedResourceListSize, GeneralPresets::getNamedResource },
        { "PopPresets", PopPresets::namedResourceList, PopPresets::originalFilenames, PopPresets::namedResourceListSize, PopPresets::getNamedResource },
        { "RockPresets", RockPresets::namedResourceList, RockPresets::originalFilenames, RockPresets::namedResourceListSize, RockPresets::getNamedResource },
    };
    return all;
}

juce::String valueText (const juce::XmlElement& e) { return e.getStringAttribute ("value"); }

// Counts the characters after the first dot, so "-3.25" gives 2, "1.0" gives 1 and "4" gives 0.
int decimals (const juce::String& v)
{
    return v.containsChar ('.') ? v.fromFirstOccurrenceOf (".", false, false).length() : 0;
}

} // namespace

// The sizes must sum to 629, and the file names in each unit must rise strictly under strcmp, a
// byte-wise order that also rules out duplicates.
TEST (PresetUnits, HoldTheGroupSizesInByteWiseFileNameOrder)
{
    const int expectedSizes[] = { 130, 131, 118, 119, 131 };
    int total = 0;

    for (size_t u = 0; u < units().size(); ++u)
    {
        const auto& unit = units()[u];
        EXPECT_EQ (unit.size, expectedSizes[u]) << unit.name;
        total += unit.size;

        for (int i = 1; i < unit.size; ++i)
            EXPECT_LT (std::strcmp (unit.files[i - 1], unit.files[i]), 0) << unit.name << " " << unit.files[i];
    }

    EXPECT_EQ (total, 629);
    EXPECT_STREQ (HipHopPresets::namedResourceList[0], "_808_Anchor_002_xml");
    // Byte-wise order puts "10" between "1" and "2", so the rock variants sit at 121 for 1, 122
    // for 10 and 123 for 2.
    EXPECT_STREQ (RockPresets::namedResourceList[121], "dravolin_rock_variant_1_xml");
    EXPECT_STREQ (RockPresets::namedResourceList[122], "dravolin_rock_variant_10_xml");
    EXPECT_STREQ (RockPresets::namedResourceList[123], "dravolin_rock_variant_2_xml");
}

TEST (PresetUnits, LookupMissesGiveNullAndZero)
{
    struct Case { const char* name; const char* resource; };
    const Case cases[] = {
        { "null", nullptr },
        { "empty", "" },
        { "a file name rather than a resource name", "EDM_Bass_Clear_Defined.xml" },
        { "another unit's resource", "test_xml" },
    };

    for (const auto& c : cases)
    {
        // Starts at 42 to show that a miss writes zero into size, not just leaves it as it was.
        int size = 42;
        EXPECT_EQ (EdmPresets::getNamedResource (c.resource, size), nullptr) << c.name;
        EXPECT_EQ (size, 0) << c.name;
    }
}

// Every resource must be found, must parse with a Dravolin root, and must keep the layout of its
// kind of file, the band-level id scheme, the value precision and the value ranges; totals across
// all units are checked after the loops.
TEST (PresetTexts, EveryTextIsFoundParsesAndKeepsItsShapePrecisionAndRanges)
{
    int turboValues = 0, turboZeros = 0;
    std::vector<juce::String> turboOthers;
    float lowest = 0.0f, highest = 0.0f;

    for (const auto& unit : units())
    {
        for (int i = 0; i < unit.size; ++i)
        {
            const juce::String file (unit.files[i]);
            SCOPED_TRACE (juce::String (unit.name) + "/" + file);

            int size = 0;
            const char* data = unit.lookup (unit.names[i], size);
            ASSERT_NE (data, nullptr);
            // The reported size must equal the length up to the first NUL, so each text is
            // terminated and holds no embedded zero byte.
            ASSERT_EQ (static_cast<size_t> (size), std::strlen (data));

            const juce::String text { juce::CharPointer_ASCII (data) };
            const auto xml = juce::XmlDocument::parse (text);
            ASSERT_NE (xml, nullptr);
            ASSERT_TRUE (xml->hasTagName ("Dravolin"));

            // A file counts as numbered when the part between the last underscore and the
            // extension is exactly three digits: "Transient_Snap_Curve_098.xml" gives "098" and
            // counts, while "dravolin_rock_variant_10.xml" gives "10" and does not.
            const bool numbered = file.upToLastOccurrenceOf (".", false, false).fromLastOccurrenceOf ("_", false, false).containsOnly ("0123456789")
                                  && file.upToLastOccurrenceOf (".", false, false).fromLastOccurrenceOf ("_", false, false).length() == 3;
            const bool notchCutter = file.startsWith ("Triple_Notch_Cutter");
            const bool testPreset = file == "test.xml";
            const bool rockVariant = file.startsWith ("dravolin_rock_variant_");
            // Notch cutter presets list 23 bands; every other preset lists 24.
            const int bands = notchCutter ? 23 : 24;

            std::vector<const juce::XmlElement*> direct;
            for (auto* child : xml->getChildIterator())
                if (child->hasTagName ("PARAM"))
                    direct.push_back (child);

            // A numbered preset lists its band levels twice: inside Parameters with unpadded ids
            // such as band-level-1, then as direct PARAM children carrying the same values in the
            // same order.
            if (numbered)
            {
                // one line, no declaration, two lists with the same values
                EXPECT_FALSE (text.containsAnyOf ("\r\n"));
                EXPECT_TRUE (text.startsWith ("<Dravolin><Parameters>"));
                auto* inner = xml->getChildByName ("Parameters");
                ASSERT_NE (inner, nullptr);
                ASSERT_EQ (inner->getNumChildElements(), bands);
                ASSERT_EQ (static_cast<int> (direct.size()), bands);
                for (int b = 0; b < bands; ++b)
                {
                    EXPECT_EQ (inner->getChildElement (b)->getStringAttribute ("id"), "band-level-" + juce::String (b + 1));
                    EXPECT_EQ (valueText (*inner->getChildElement (b)), valueText (*direct[static_cast<size_t> (b)]));
                }
                EXPECT_TRUE (text.contains ("\" />"));
            }
            else
            {
                // Every other preset has a declaration and a root on CRLF lines, 28 endings in all
                // with the last after the closing tag, so splitting on LF gives 29 pieces. It has
                // 25 direct PARAMs, the last being turbo-drive.
                const auto lines = juce::StringArray::fromTokens (text, "\n", "");
                EXPECT_EQ (lines.size(), 29) << "28 lines, each ended by CR LF";
                EXPECT_TRUE (text.endsWith ("</Dravolin>\r\n"));
                EXPECT_EQ (text.length() - text.removeCharacters ("\r").length(), 28);
                EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Dravolin>\r\n"));
                ASSERT_EQ (static_cast<int> (direct.size()), 25);
                EXPECT_EQ (direct[24]->getStringAttribute ("id"), "turbo-drive");
            }

            for (int b = 0; b < bands; ++b)
            {
                const auto* e = direct[static_cast<size_t> (b)];
                // Direct PARAMs use two-digit ids, from band-level-01 to band-level-24.
                EXPECT_EQ (e->getStringAttribute ("id"), "band-level-" + juce::String (b + 1).paddedLeft ('0', 2));

                // The 24th band of test.xml has no value attribute, so it is left out of the range
                // and precision checks.
                if (testPreset && b == 23)
                {
                    EXPECT_FALSE (e->hasAttribute ("value"));
                    continue;
                }

                const auto v = valueText (*e);
                const float level = v.getFloatValue();
                lowest = juce::jmin (lowest, level);
                highest = juce::jmax (highest, level);
                EXPECT_GE (level, -30.0f);
                EXPECT_LE (level, 5.3f);

                // A level below -16 may only appear in a file whose name contains "Aggressive";
                // the last test counts how many each such file has.
                if (level < -16.0f)
                {
                    EXPECT_TRUE (file.contains ("Aggressive")) << v;
                }

                if (testPreset)
                    continue;   // full float precision
                if (rockVariant)
                {
                    // Rock variants may use one or two decimals; every other preset except
                    // test.xml must use exactly one.
                    EXPECT_TRUE (decimals (v) == 1 || decimals (v) == 2) << v;
                }
                else
                {
                    EXPECT_EQ (decimals (v), 1) << v;
                }
            }

            // Only presets that are not numbered list turbo-drive. test.xml lists it with no
            // value, and every other one must hold a value from 0 to 2.5.
            if (! numbered)
            {
                if (testPreset)
                {
                    EXPECT_FALSE (direct[24]->hasAttribute ("value"));
                }
                else
                {
                    const auto v = valueText (*direct[24]);
                    ++turboValues;
                    if (v == "0.0")
                        ++turboZeros;
                    else
                        turboOthers.push_back (juce::String (unit.name) + "/" + file + "=" + v);

                    EXPECT_GE (v.getFloatValue(), 0.0f);
                    EXPECT_LE (v.getFloatValue(), 2.5f);
                }
            }
        }
    }

    // The lowest and highest band values across all presets must be exactly -30 and 5.3, so
    // anything that moves either extreme shows up here.
    EXPECT_EQ (lowest, -30.0f);
    EXPECT_EQ (highest, 5.3f);
    // 128 drive values: 107 are "0.0" and 21 are not. Of those 21, 11 are EDM, 9 are rock files
    // starting with Rock_, one is the hip-hop file named here, and 4 have two decimals.
    EXPECT_EQ (turboValues, 128);
    EXPECT_EQ (turboZeros, 107);
    ASSERT_EQ (turboOthers.size(), 21u);

    int edm = 0, rock = 0, hipHop = 0, twoDecimals = 0;
    for (const auto& t : turboOthers)
    {
        edm += t.startsWith ("EdmPresets/") ? 1 : 0;
        rock += t.startsWith ("RockPresets/Rock_") ? 1 : 0;
        hipHop += t.startsWith ("HipHopPresets/Hip-Hop_Warm_Smooth.xml") ? 1 : 0;
        twoDecimals += decimals (t.fromLastOccurrenceOf ("=", false, false)) == 2 ? 1 : 0;
    }
    EXPECT_EQ (edm, 11);
    EXPECT_EQ (rock, 9);
    EXPECT_EQ (hipHop, 1);
    EXPECT_EQ (twoDecimals, 4);
}

// Each aggressive filter has a known number of values below -16, counted over all the root's
// children.
TEST (PresetTexts, AggressiveFiltersAreTheOnlyOnesBelowTheBandRange)
{
    struct Case { const char* resource; int below; };
    const Case cases[] = {
        { "EQ_HighPass_Filter_Aggressive_Cut_xml", 8 },
        { "EQ_LowPass_Filter_Aggressive_Cut_xml", 11 },
        { "EQ_Vintage_LoFi_Aggressive_BandPass_xml", 6 },
    };

    for (const auto& c : cases)
    {
        int size = 0;
        // The lookup result goes straight into juce::String, so these resource names must exist in
        // GeneralPresets.
        const auto xml = juce::XmlDocument::parse (juce::String (GeneralPresets::getNamedResource (c.resource, size)));
        ASSERT_NE (xml, nullptr) << c.resource;
        int below = 0;
        for (auto* child : xml->getChildIterator())
            below += child->getStringAttribute ("value").getFloatValue() < -16.0f ? 1 : 0;
        EXPECT_EQ (below, c.below) << c.resource;
    }
}
