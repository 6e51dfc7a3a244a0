#pragma once

// State documents for property tests of the state reader: well-formed states of ours with all the
// things a reader must leave out or refuse mixed in, and those states damaged byte by byte. The same
// seed gives the same documents on every machine (no std:: distributions), and no JUCE is needed, so
// the CLAP host's tests use it as well as the processor's.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace dravolin::test
{

/** splitmix64: small, fast and the same everywhere. */
class StateRandom
{
public:
    explicit StateRandom (std::uint64_t seed) : state (seed) {}

    std::uint64_t next()
    {
        auto z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    /** 0 ... count - 1 (count > 0). */
    std::size_t below (std::size_t count) { return static_cast<std::size_t> (next() % count); }

    bool oneIn (std::size_t count) { return below (count) == 0; }

    template <typename T>
    const T& pick (const std::vector<T>& items) { return items[below (items.size())]; }

private:
    std::uint64_t state;
};

/** The parameters' ids in host order. */
inline const std::vector<std::string>& stateParameterIds()
{
    static const std::vector<std::string> ids = []
    {
        std::vector<std::string> list;
        for (int band = 1; band <= 24; ++band)
            list.push_back (std::string ("band-level-") + (band < 10 ? "0" : "") + std::to_string (band));
        for (const char* id : { "lows", "mids", "highs", "turbo-enabled", "turbo-drive", "the-dial-selector" })
            list.emplace_back (id);
        return list;
    }();

    return ids;
}

class StateGenerator
{
public:
    explicit StateGenerator (std::uint64_t seed) : random (seed) {}

    /** Every other document is well-formed; the rest are such documents damaged. */
    std::string next()
    {
        return (count++ % 2 == 0) ? wellFormed() : damaged (wellFormed());
    }

    /** A well-formed document: a state of ours among all kinds of clutter, a third of the time with
        one flaw that makes it no state of ours. */
    std::string wellFormed()
    {
        enum Flaw { none, root, program, value, twice, depth };
        const auto flaw = random.oneIn (3) ? static_cast<Flaw> (random.below (5) + 1) : none;

        std::string text;

        if (! random.oneIn (3))
            text += random.pick (std::vector<std::string> { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
                                                            "<?xml version='1.0'?>", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n" });
        text += misc();

        const auto rootName = flaw == root ? random.pick (std::vector<std::string> { "dravolin", "DRAVOLIN", "Settings", "d:Dravolin" })
                                           : std::string ("Dravolin");
        text += "<" + rootName;

        if (flaw == program)
            text += attribute ("program", random.pick (std::vector<std::string> { "abc", "-3", "1.5", "", "99999999999" }));
        else if (! random.oneIn (4))
            text += attribute ("program", random.pick (std::vector<std::string> { "", " ", "0" }) + std::to_string (random.below (700)));

        text += foreignAttributes();
        text += ">";

        // Distinct parameters in a random order.
        auto ids = stateParameterIds();
        for (std::size_t i = ids.size(); i > 1; --i)
            std::swap (ids[i - 1], ids[random.below (i)]);
        ids.resize (random.below (ids.size()) + 1);

        if (flaw == twice)
            ids.insert (ids.begin() + static_cast<std::ptrdiff_t> (random.below (ids.size() + 1)), random.pick (ids));

        const auto flawed = random.below (ids.size());

        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            text += clutter (1);
            text += parameter (ids[i], flaw == value && i == flawed);

            if (flaw == depth && i == flawed)
                text += nested (random.below (6) + 16);
        }

        text += clutter (1);
        text += "</" + rootName + ">";
        text += misc();
        return text;
    }

    /** The document with one to four bytes or runs changed, inserted, removed or repeated. */
    std::string damaged (std::string text)
    {
        static const std::vector<std::string> tokens {
            "<", ">", "\"", "'", "/", "=", "&", ";", "</>", "<a>", "</a>", "<!DOCTYPE Dravolin>", "&a;", "&#0;", "&#x110000;",
            "<?p?>", "<!--", "-->", "<![CDATA[", "]]>", std::string ("\0", 1), "\xC1\x81", "\xED\xA0\x80", "\xFF\xFE", "\x80",
            "nan", "inf", "1e999", "Dravolin", "dravolin", " value=\"0\"", " id=\"lows\"", "<PARAM id=\"mids\" value=\"1\"/>",
        };

        for (auto edits = random.below (4) + 1; edits > 0; --edits)
        {
            const auto at = random.below (text.size() + 1);

            switch (random.below (6))
            {
                case 0: if (at < text.size()) text[at] = static_cast<char> (random.below (256)); break;
                case 1: text.insert (at, random.pick (tokens)); break;
                case 2: text.erase (at, random.below (8) + 1); break;
                case 3: text.insert (at, text.substr (random.below (text.size() + 1), random.below (40) + 1)); break;
                case 4: text.resize (at); break;
                default: if (at < text.size()) text[at] = static_cast<char> (text[at] ^ 0x20); break;
            }
        }

        return text;
    }

private:
    std::string attribute (const std::string& name, const std::string& value)
    {
        const auto quote = random.oneIn (5) ? '\'' : '"';
        return std::string (random.oneIn (6) ? "\n  " : " ") + name + "=" + quote + value + quote;
    }

    std::string foreignAttributes()
    {
        std::string text;
        for (auto n = random.oneIn (3) ? random.below (3) + 1 : 0; n > 0; --n)
            text += attribute (random.pick (std::vector<std::string> { "x", "colour", "xmlns", "xmlns:d", "note" }) + std::to_string (n),
                               random.pick (std::vector<std::string> { "1", "nan", "", "&amp;&lt;&#65;&#x42;", "a b", std::string (200, 'z') }));
        return text;
    }

    std::string number (bool flawed)
    {
        if (flawed)
            return random.pick (std::vector<std::string> { "abc", "nan", "inf", "-inf", "1e999", "", "  ", "3dB", "0x10", "1,5" });

        return random.pick (std::vector<std::string> { "", "-", "+", " " })
               + std::to_string (random.below (40)) + random.pick (std::vector<std::string> { "", ".", ".5", ".25", ".0999", "e1", "e-2", "e39" })
               + random.pick (std::vector<std::string> { "", "", " " });
    }

    std::string parameter (const std::string& id, bool flawed)
    {
        const std::string name = random.oneIn (8) ? "Item" : "PARAM";
        std::string text = "<" + name + attribute ("id", id);

        if (flawed || ! random.oneIn (10))
            text += attribute ("value", ! flawed && random.oneIn (20) ? "&#51;" : number (flawed));
        text += foreignAttributes();

        if (! random.oneIn (6))
            return text + "/>";

        return text + ">" + clutter (2) + "</" + name + ">";
    }

    /** What may stand among an element's children (the element at the given depth, the root at 1):
        nothing much, usually, and never anything that makes the document no state of ours. */
    std::string clutter (std::size_t depth)
    {
        switch (random.below (12))
        {
            case 0: return "some text &amp; more";
            case 1: return "<!-- a comment -->";
            case 2: return "<?instruction data?>x";
            case 3: return "<![CDATA[<PARAM id=\"lows\" value=\"5\"/>]]>";
            case 4: return "<PARAM id=\"volume\" value=\"" + number (false) + "\"/>";
            case 5: return "<PARAM value=\"1\"/><foreign/>";
            case 6: return nested (random.below (16 - depth) + 1);
            case 7: return "\r\n\t";
            default: return "";
        }
    }

    /** `levels` elements inside each other, the innermost with an id and a value that are never read.
        Among the children of an element at depth d they reach depth d + levels; a state of ours goes
        no deeper than 16. */
    static std::string nested (std::size_t levels)
    {
        std::string text;
        for (std::size_t i = 1; i < levels; ++i)
            text += "<a>";
        text += "<b id=\"lows\" value=\"5\"/>";
        for (std::size_t i = 1; i < levels; ++i)
            text += "</a>";
        return text;
    }

    std::string misc()
    {
        return random.oneIn (4) ? random.pick (std::vector<std::string> { "<!-- c -->", "<?p q?>", "\n", " \t" }) : std::string();
    }

    StateRandom random;
    std::uint64_t count = 0;
};

} // namespace dravolin::test
