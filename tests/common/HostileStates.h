#pragma once

// State documents from outside that the readers must survive, wherever state enters the program: the
// host state of every format, the CLAP state stream and "Load XML". Most must change nothing; each
// of those is a good document but for the one thing named, so what refuses it is that thing. A few
// are well-formed and ours, with things besides our parameters in them: those are taken, the other
// things left out, and must load exactly as the clean document beside them.

#include "common/TextEncodings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dravolin::test
{

/** A whole state of ours that every entry point takes: "lows" at 3 dB, band 5 at -7.5 dB. */
inline std::string goodState()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Dravolin>\n"
           "  <PARAM id=\"lows\" value=\"3\"/>\n"
           "  <PARAM id=\"band-level-05\" value=\"-7.5\"/>\n"
           "</Dravolin>\n";
}

/** goodState's parameters, without the declaration or any blanks. */
inline std::string goodChildren()
{
    return "<PARAM id=\"lows\" value=\"3\"/><PARAM id=\"band-level-05\" value=\"-7.5\"/>";
}

struct HostileState
{
    /** Who takes the document; everybody else refuses it. "Load XML" takes a foreign root, and a host
        state takes our root with none of our parameters. */
    enum class Taken { nowhere, asXmlFile, asHostState, everywhere };

    const char* name;
    std::string bytes;
    Taken taken = Taken::nowhere;
    /** Where taken: the clean document it loads as. */
    std::string loadsAs = {};

    bool takenAsHostState() const { return taken == Taken::asHostState || taken == Taken::everywhere; }
    bool takenAsXmlFile() const { return taken == Taken::asXmlFile || taken == Taken::everywhere; }
};

inline std::vector<HostileState> hostileStates()
{
    const auto good = goodState();
    const auto withLowsValue = [&good] (const std::string& value)
    {
        auto text = good;
        text.replace (text.find ("\"3\""), 3, "\"" + value + "\"");
        return text;
    };

    std::string deep = "<Dravolin><PARAM id=\"lows\" value=\"3\"/>";
    for (int i = 0; i < 50000; ++i)
        deep += "<a>";
    for (int i = 0; i < 50000; ++i)
        deep += "</a>";
    deep += "</Dravolin>";

    std::string oversized = "<Dravolin><PARAM id=\"lows\" value=\"3\"/>";
    while (oversized.size() <= (1u << 20))
        oversized += "<PARAM id=\"something-else\" value=\"1\"/>";
    oversized += "</Dravolin>";

    std::string randomBytes (300, '\0');
    std::uint32_t seed = 7;
    for (auto& byte : randomBytes)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char> (seed >> 24);
    }

    const auto rootEnd = good.find ("</Dravolin>");
    const auto withRootEnd = [&good, rootEnd] (const std::string& end)
    {
        return good.substr (0, rootEnd) + end + "\n";
    };

    // Rows a to g are what a fuzzer found in the hand-written check that once stood in front of the
    // framework's recursive XML parser.
    std::string mispairedQuotes = "<Dravolin><a x\"/>";
    for (int i = 0; i < 40000; ++i)
        mispairedQuotes += "<a>";
    mispairedQuotes += "<a y=\"/></Dravolin>";

    std::string manyForeignElements;
    for (int i = 0; i < 140000; ++i)
        manyForeignElements += "<x/>";

    // Just under the size limit, nearly all of it one attribute that is not ours.
    const std::string attributeHead = "<Dravolin x=\"", attributeTail = "\">" + goodChildren() + "</Dravolin>";
    const auto withLongAttribute = [&attributeHead, &attributeTail] (std::size_t totalBytes)
    {
        return attributeHead + std::string (totalBytes - attributeHead.size() - attributeTail.size(), 'a') + attributeTail;
    };
    const auto longAttribute = withLongAttribute (1048573);

    std::string seventeenLevels = "<Dravolin>" + goodChildren();
    for (int i = 0; i < 15; ++i)
        seventeenLevels += "<a>";
    seventeenLevels += "<a/>";
    for (int i = 0; i < 15; ++i)
        seventeenLevels += "</a>";
    seventeenLevels += "</Dravolin>";

    // A host state is ours and so UTF-8; "Load XML" reads whatever encoding the parser knows.
    const std::string bandOne = "<Dravolin><PARAM id=\"band-level-01\" value=\"5\"/></Dravolin>";
    const std::string declaredUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string latin1Good = "<Dravolin x=\"caf\xE9\">" + goodChildren() + "</Dravolin>";

    using Taken = HostileState::Taken;

    return {
        { "empty", "" },
        { "random bytes", randomBytes },
        { "deep nesting", deep },
        { "cut short after a child", good.substr (0, good.find ("  <PARAM id=\"band-level-05\"")) },
        { "cut short inside the closing tag", good.substr (0, rootEnd + 5) },
        { "cut short inside an element", good.substr (0, good.find ("value=\"-7.5\"") + 8) },
        { "oversized", oversized },
        { "entity declarations", "<?xml version=\"1.0\"?>\n<!DOCTYPE Dravolin [<!ENTITY a \"&a;&a;\">]>\n"
                                 "<Dravolin><PARAM id=\"lows\" value=\"&a;\"/></Dravolin>" },
        { "an undeclared entity", withLowsValue ("&a;") },
        { "non-numeric value", withLowsValue ("abc") },
        { "nan value", withLowsValue ("nan") },
        { "inf value", withLowsValue ("inf") },
        { "-inf value", withLowsValue ("-inf") },
        { "a value too large for a float", withLowsValue ("1e999") },
        { "a second root", good + "<Dravolin><PARAM id=\"lows\" value=\"1\"/></Dravolin>" },
        { "text after the root", good + "trailing words" },
        { "foreign root", "<Elsewhere><PARAM id=\"lows\" value=\"3\"/></Elsewhere>", Taken::asXmlFile,
          "<Dravolin><PARAM id=\"lows\" value=\"3\"/></Dravolin>" },

        { "a: an instruction followed by text", "<Dravolin><?p?>x</Dravolin>", Taken::asHostState, "<Dravolin/>" },
        { "a: an instruction followed by text beside our parameters",
          "<Dravolin><?p?>x" + goodChildren() + "</Dravolin>", Taken::everywhere, good },
        { "b: quotes paired unlike the parser, then deep nesting", mispairedQuotes },
        { "c: a value given twice", "<Dravolin><PARAM id=\"band-level-01\" value=\"5\" value=\"0\"/></Dravolin>" },
        { "c: a value given twice, the second nan", "<Dravolin><PARAM id=\"band-level-01\" value=\"5\" value=\"nan\"/></Dravolin>" },
        { "c: a parameter listed twice", withRootEnd ("  <PARAM id=\"lows\" value=\"1\"/>\n</Dravolin>") },
        { "c: a parameter listed twice under another element name", withRootEnd ("<Item id=\"lows\" value=\"3\"/></Dravolin>") },
        { "d: our root name in lower case", "<dravolin>" + goodChildren() + "</dravolin>", Taken::asXmlFile, good },
        { "d: our root name in upper case", "<DRAVOLIN>" + goodChildren() + "</DRAVOLIN>", Taken::asXmlFile, good },
        { "e: many foreign elements", "<Dravolin>" + manyForeignElements + "</Dravolin>", Taken::asHostState, "<Dravolin/>" },
        { "e: many foreign elements beside our parameters",
          "<Dravolin>" + goodChildren() + manyForeignElements + "</Dravolin>", Taken::everywhere, good },
        { "e: one long foreign attribute", longAttribute, Taken::everywhere, good },
        { "e: one long foreign attribute, 1 MiB in all", withLongAttribute (1 << 20), Taken::everywhere, good },
        { "e: one long foreign attribute, a byte over 1 MiB", withLongAttribute ((1 << 20) + 1) },
        { "f: seventeen levels, the last self-closing", seventeenLevels },
        { "g: an overlong UTF-8 form", "<Dravolin x\xC1\x81=\"1\"/>" },
        { "g: an overlong UTF-8 form beside our parameters", "<Dravolin x\xC1\x81=\"1\">" + goodChildren() + "</Dravolin>" },
        { "g: an encoded surrogate", "<Dravolin x=\"\xED\xA0\x80\">" + goodChildren() + "</Dravolin>" },

        { "an empty end tag", withRootEnd ("</>") },
        { "a mismatched end tag", withRootEnd ("</Elsewhere>") },
        { "attributes with no blank between them", "<Dravolin><PARAM id=\"lows\"value=\"3\"/></Dravolin>" },
        { "bytes after a NUL that follows the root", good + std::string ("\0<Elsewhere/>", 13) },
        { "a document type declaration", "<!DOCTYPE Dravolin>" + good.substr (good.find ("<Dravolin>")) },
        { "a program that is no number", "<Dravolin program=\"abc\">" + goodChildren() + "</Dravolin>", Taken::asXmlFile, good },
        { "a program of ten digits", "<Dravolin program=\"0000000001\">" + goodChildren() + "</Dravolin>", Taken::asXmlFile, good },
        { "a parameter not ours whose value is no number",
          "<Dravolin><PARAM id=\"volume\" value=\"loud\"/>" + goodChildren() + "</Dravolin>", Taken::asXmlFile, good },
        { "XML's predefined entities and character references", "<Dravolin x=\"&amp;&lt;&gt;&quot;&apos;\">"
          "<PARAM id=\"lows\" value=\"&#51;\"/><PARAM id=\"band-level-05\" value=\"-7.&#x35;\"/></Dravolin>",
          Taken::everywhere, good },

        { "not UTF-8: UTF-16LE without a mark", encodedAs (bandOne, utf16LE), Taken::asXmlFile, bandOne },
        { "not UTF-8: UTF-16BE without a mark", encodedAs (bandOne, utf16BE), Taken::asXmlFile, bandOne },
        { "not UTF-8: UTF-16LE without a mark, declared UTF-8", encodedAs (declaredUtf8 + bandOne, utf16LE) },
        { "not UTF-8: UTF-16BE without a mark, declared UTF-8", encodedAs (declaredUtf8 + bandOne, utf16BE) },
        { "not UTF-8: our bare root in UTF-16LE", encodedAs ("<Dravolin/>", utf16LE) },
        { "not UTF-8: UTF-16LE with a mark", encodedAs (bandOne, utf16LEWithMark), Taken::asXmlFile, bandOne },
        { "not UTF-8: UTF-16BE with a mark", encodedAs (bandOne, utf16BEWithMark), Taken::asXmlFile, bandOne },
        { "not UTF-8: UTF-32LE without a mark", encodedAs (bandOne, utf32LE) },
        { "not UTF-8: UTF-32BE without a mark", encodedAs (bandOne, utf32BE) },
        { "not UTF-8: UTF-32LE with a mark", encodedAs (bandOne, utf32LEWithMark) },
        { "not UTF-8: UTF-32BE with a mark", encodedAs (bandOne, utf32BEWithMark) },
        { "not UTF-8: Latin-1", latin1Good },
        { "not UTF-8: Latin-1 declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + latin1Good,
          Taken::asXmlFile, good },
    };
}

} // namespace dravolin::test
