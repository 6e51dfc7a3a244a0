#pragma once

// State documents that must change nothing wherever state enters the program: the host state of
// every format, the CLAP state stream and "Load XML". Each one is a good document but for the one
// thing named, so what refuses it is that thing.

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

struct HostileState
{
    const char* name;
    std::string bytes;
    /** "Load XML" takes a foreign root; host state takes only its own document. */
    bool takenAsXmlFile = false;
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
        { "foreign root", "<Elsewhere><PARAM id=\"lows\" value=\"3\"/></Elsewhere>", true },
    };
}

} // namespace dravolin::test
