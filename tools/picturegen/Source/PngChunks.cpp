/*
 * Rewrites a PNG byte stream so it keeps only its header, pixel data and end marker, with a
 * physical-size chunk added, and lists the chunk types of a stream. forEachChunk checks the
 * signature and walks the length, type, data and CRC records, handing each one to a callback until
 * IEND. repackPng and listPngChunks are both built on that walk. Stored CRCs are skipped rather
 * than checked, and every chunk written out gets a fresh CRC from zlib.
 */
#include "PngChunks.h"

#include <zlib.h>

namespace picturegen
{
namespace
{
    const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    juce::uint32 readBE (const unsigned char* p)
    {
        // PNG stores numbers big-endian, so the bytes 00 00 01 0D read as 269.
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
    }

    void appendBE (juce::MemoryOutputStream& out, juce::uint32 v)
    {
        const unsigned char b[4] = { (unsigned char) (v >> 24), (unsigned char) (v >> 16),
                                     (unsigned char) (v >> 8), (unsigned char) v };
        out.write (b, 4);
    }

    void appendChunk (juce::MemoryOutputStream& out, const char* type, const unsigned char* data, juce::uint32 size)
    {
        appendBE (out, size);
        out.write (type, 4);

        if (size > 0)
            out.write (data, size);

        // The CRC covers the four type bytes and the data but not the length field, as PNG
        // requires.
        auto crc = crc32 (0L, Z_NULL, 0);
        crc = crc32 (crc, (const Bytef*) type, 4);

        if (size > 0)
            crc = crc32 (crc, (const Bytef*) data, size);

        appendBE (out, (juce::uint32) crc);
    }

    template <typename Fn>
    bool forEachChunk (const juce::MemoryBlock& png, Fn&& fn)
    {
        const auto* bytes = (const unsigned char*) png.getData();
        const size_t size = png.getSize();

        if (size < 8 || memcmp (bytes, signature, 8) != 0)
            return false;

        size_t pos = 8;

        // Each record takes 12 bytes around its data: 4 for the length, 4 for the type and 4 for
        // the CRC. A record whose data would run past the end makes the walk fail.
        while (pos + 12 <= size)
        {
            const auto len = readBE (bytes + pos);

            if (pos + 12 + len > size)
                return false;

            const juce::String type (juce::CharPointer_ASCII ((const char*) bytes + pos + 4), 4);
            // The callback also receives IEND before the walk returns true. Reaching the end of
            // the buffer without IEND counts as failure.
            fn (type, bytes + pos + 8, len);
            pos += 12 + len;

            if (type == "IEND")
                return true;
        }

        return false;
    }
} // namespace

juce::MemoryBlock repackPng (const juce::MemoryBlock& png, juce::uint32 pixelsPerMetre)
{
    juce::MemoryOutputStream out;
    out.write (signature, 8);
    bool sawHeader = false, sawData = false;

    // Any chunk other than IHDR, IDAT and IEND is dropped, so an existing pHYs or text chunk never
    // reaches the output.
    const bool ok = forEachChunk (png, [&] (const juce::String& type, const unsigned char* data, juce::uint32 len)
    {
        if (type == "IHDR")
        {
            appendChunk (out, "IHDR", data, len);

            unsigned char phys[9];
            const juce::uint32 v = pixelsPerMetre;
            // The same density goes in twice, horizontal and then vertical, each as four
            // big-endian bytes.
            for (int i = 0; i < 2; ++i)
            {
                phys[i * 4 + 0] = (unsigned char) (v >> 24);
                phys[i * 4 + 1] = (unsigned char) (v >> 16);
                phys[i * 4 + 2] = (unsigned char) (v >> 8);
                phys[i * 4 + 3] = (unsigned char) v;
            }
            phys[8] = 1; // unit: metre
            appendChunk (out, "pHYs", phys, 9);
            sawHeader = true;
        }
        else if (type == "IDAT")
        {
            appendChunk (out, "IDAT", data, len);
            sawData = true;
        }
        else if (type == "IEND")
        {
            appendChunk (out, "IEND", nullptr, 0);
        }
    });

    // An empty block signals failure, and writePng turns it into a write error without touching
    // the file.
    if (! ok || ! sawHeader || ! sawData)
        return {};

    return out.getMemoryBlock();
}

juce::StringArray listPngChunks (const juce::MemoryBlock& png)
{
    juce::StringArray types;
    // The walk's result is ignored, so after a broken record the list still holds the chunks read
    // before it.
    forEachChunk (png, [&] (const juce::String& type, const unsigned char*, juce::uint32) { types.add (type); });
    return types;
}

} // namespace picturegen
