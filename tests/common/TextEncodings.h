#pragma once

// A UTF-8 document put into the other Unicode encodings a state could arrive in: UTF-16 and UTF-32 in
// either byte order, with or without a byte-order mark. No JUCE, so the CLAP host's tests use it too.

#include <cstdint>
#include <string>
#include <vector>

namespace dravolin::test
{

struct TextEncoding
{
    const char* name;
    int unitBytes; // 2 or 4
    bool littleEndian;
    bool withMark;
};

inline constexpr TextEncoding utf16LE { "UTF-16LE", 2, true, false };
inline constexpr TextEncoding utf16BE { "UTF-16BE", 2, false, false };
inline constexpr TextEncoding utf16LEWithMark { "UTF-16LE with a mark", 2, true, true };
inline constexpr TextEncoding utf16BEWithMark { "UTF-16BE with a mark", 2, false, true };
inline constexpr TextEncoding utf32LE { "UTF-32LE", 4, true, false };
inline constexpr TextEncoding utf32BE { "UTF-32BE", 4, false, false };
inline constexpr TextEncoding utf32LEWithMark { "UTF-32LE with a mark", 4, true, true };
inline constexpr TextEncoding utf32BEWithMark { "UTF-32BE with a mark", 4, false, true };

/** Every form test documents are put into, in a fixed order. */
inline const std::vector<TextEncoding>& otherUnicodeEncodings()
{
    static const std::vector<TextEncoding> encodings { utf16LE, utf16BE, utf16LEWithMark, utf16BEWithMark,
                                                       utf32LE, utf32BE, utf32LEWithMark, utf32BEWithMark };
    return encodings;
}

/** The code points of well-formed UTF-8 text; a UTF-8 byte-order mark at the start is dropped, as the
    other encoding brings its own. */
inline std::vector<std::uint32_t> codePointsOf (const std::string& utf8)
{
    std::vector<std::uint32_t> points;
    std::size_t i = utf8.compare (0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;

    while (i < utf8.size())
    {
        const auto lead = static_cast<unsigned char> (utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);

        for (int k = 1; k < length && i + static_cast<std::size_t> (k) < utf8.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char> (utf8[i + static_cast<std::size_t> (k)]) & 0x3Fu);

        points.push_back (point);
        i += static_cast<std::size_t> (length);
    }

    return points;
}

/** The text (well-formed UTF-8) in the given encoding. */
inline std::string encodedAs (const std::string& utf8, const TextEncoding& encoding)
{
    std::string bytes;

    const auto putUnit = [&bytes, &encoding] (std::uint32_t unit)
    {
        for (int k = 0; k < encoding.unitBytes; ++k)
        {
            const int shift = 8 * (encoding.littleEndian ? k : encoding.unitBytes - 1 - k);
            bytes += static_cast<char> ((unit >> shift) & 0xFFu);
        }
    };

    if (encoding.withMark)
        putUnit (0xFEFF);

    for (const auto point : codePointsOf (utf8))
    {
        if (encoding.unitBytes == 2 && point > 0xFFFF)
        {
            putUnit (0xD800 + ((point - 0x10000) >> 10));
            putUnit (0xDC00 + ((point - 0x10000) & 0x3FF));
        }
        else
        {
            putUnit (point);
        }
    }

    return bytes;
}

} // namespace dravolin::test
