/*
 * Checks the embedded picture resources against the PNG files they were built from and against
 * what the editor expects of them, then renders all of them onto one contact sheet. A table built
 * once pairs each resource's bytes with its file name, pixel size and the size the editor draws it
 * at. The tests walk that table in order, so it must list the pictures in the same order as the
 * generated unit. The byte-level test parses PNG chunks by hand, the decode tests go through the
 * JUCE image cache, and the last test writes a PNG into the snapshot directory for a person to
 * inspect.
 */
#include "Pictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{

// One embedded picture: its file name, the resource bytes and their length, the pixel size its
// IHDR must declare, and the rectangle at the origin that the editor draws it in.
struct Picture
{
    const char* file;
    const char* data;
    int size;
    int width, height;
    juce::Rectangle<int> drawnAs;   // the size the editor draws it at
};

// Builds a Picture from a bare resource name. The name is stringised with ".png" appended for the
// file, and pasted with _png and _pngSize to reach the generated data and length; blender_back
// gives "blender_back.png", Pictures::blender_back_png and Pictures::blender_back_pngSize.
#define DRAVOLIN_PICTURE(name, w, h, dw, dh) Picture { #name ".png", Pictures::name##_png, Pictures::name##_pngSize, w, h, { 0, 0, dw, dh } }

const std::vector<Picture>& pictures()
{
    // Built on first use and kept for the whole run. The order must match
    // Pictures::originalFilenames, which the first test checks index by index.
    static const std::vector<Picture> all {
        DRAVOLIN_PICTURE (blender_back, 780, 871, 624, 697),
        DRAVOLIN_PICTURE (blender_front, 774, 871, 624, 697),
        DRAVOLIN_PICTURE (eq_dark, 19, 130, 15, 102),
        DRAVOLIN_PICTURE (eq_light, 19, 130, 15, 102),
        DRAVOLIN_PICTURE (front_big_btn_clicked, 151, 43, 120, 32),
        DRAVOLIN_PICTURE (front_big_btn_regular, 151, 43, 120, 32),
        DRAVOLIN_PICTURE (large_knob, 196, 196, 180, 180),
        DRAVOLIN_PICTURE (large_knob_base, 231, 230, 208, 207),
        DRAVOLIN_PICTURE (lid_back, 613, 82, 613, 82),
        DRAVOLIN_PICTURE (lid_front, 613, 82, 613, 82),
        DRAVOLIN_PICTURE (small_knob_00, 47, 47, 34, 34),
        DRAVOLIN_PICTURE (small_knob_01, 48, 47, 34, 34),
        DRAVOLIN_PICTURE (small_knob_02, 47, 47, 34, 34),
        DRAVOLIN_PICTURE (small_knob_03, 47, 47, 34, 34),
        DRAVOLIN_PICTURE (small_knob_base_01, 66, 64, 48, 47),
        DRAVOLIN_PICTURE (small_knob_base_02, 66, 64, 52, 52),
        DRAVOLIN_PICTURE (turbo_off, 75, 32, 64, 27),
        DRAVOLIN_PICTURE (turbo_on, 75, 32, 64, 27),
        DRAVOLIN_PICTURE (wooden_btn_clicked, 84, 30, 76, 26),
        DRAVOLIN_PICTURE (wooden_btn_regular, 92, 33, 76, 26),
    };
    return all;
}

#undef DRAVOLIN_PICTURE

// Reads four bytes as an unsigned big-endian integer, the byte order PNG uses for chunk lengths
// and IHDR fields; bytes 00 00 03 0C give 780.
juce::uint32 bigEndian (const juce::uint8* p)
{
    return (juce::uint32 (p[0]) << 24) | (juce::uint32 (p[1]) << 16) | (juce::uint32 (p[2]) << 8) | juce::uint32 (p[3]);
}

// Decodes through the JUCE image cache rather than doing a fresh decode on each call.
juce::Image decoded (const Picture& p)
{
    return juce::ImageCache::getFromMemory (p.data, p.size);
}

} // namespace

// The unit must hold exactly twenty resources whose original file names line up with the table, so
// an index into either one names the same picture.
TEST (Pictures, TheUnitHoldsTwentyInFileNameOrder)
{
    ASSERT_EQ (Pictures::namedResourceListSize, 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (juce::String (Pictures::originalFilenames[i]), pictures()[static_cast<size_t> (i)].file);
}

TEST (Pictures, EachIsAnRgbaPngWithOnlyAPhysicalSizeChunkBesidesTheRequiredOnes)
{
    for (const auto& p : pictures())
    {
        SCOPED_TRACE (p.file);
        // The embedded length must equal the size of the source file on disk, so the resource is
        // the whole file with nothing trimmed or added.
        EXPECT_EQ (static_cast<juce::int64> (p.size), juce::File (DRAVOLIN_PICTURES_DIR).getChildFile (p.file).getSize());

        const auto* bytes = reinterpret_cast<const juce::uint8*> (p.data);
        ASSERT_EQ (std::memcmp (bytes, "\x89PNG\r\n\x1a\n", 8), 0);

        juce::StringArray chunks;
        // Walks the chunks from just after the eight-byte signature. Each chunk is a 4-byte
        // length, a 4-byte type, the body and a 4-byte CRC, hence the step of 12 plus the length.
        // The loop stops once fewer than eight bytes remain for a header.
        for (size_t pos = 8; pos + 8 <= static_cast<size_t> (p.size);)
        {
            const auto length = bigEndian (bytes + pos);
            const juce::String type (reinterpret_cast<const char*> (bytes + pos + 4), 4);
            // Only a change of type is recorded, so a run of several IDAT chunks collapses to one
            // entry and the final check does not depend on how the image data was split.
            if (chunks.isEmpty() || chunks[chunks.size() - 1] != type)
                chunks.add (type);

            const auto* body = bytes + pos + 8;
            if (type == "IHDR")
            {
                EXPECT_EQ (static_cast<int> (bigEndian (body)), p.width);
                EXPECT_EQ (static_cast<int> (bigEndian (body + 4)), p.height);
                // IHDR body layout: width at offset 0, height at 4, bit depth at 8, colour type at
                // 9, compression and filter at 10 and 11, and the interlace method at 12.
                EXPECT_EQ (body[8], 8) << "bit depth";
                EXPECT_EQ (body[9], 6) << "colour type RGBA";
                EXPECT_EQ (body[12], 0) << "not interlaced";
            }
            else if (type == "pHYs")
            {
                // pHYs holds pixels per unit for x, then for y, then a unit byte; both axes must
                // be 2834.
                EXPECT_EQ (bigEndian (body), 2834u);
                EXPECT_EQ (bigEndian (body + 4), 2834u);
                EXPECT_EQ (body[8], 1) << "unit: metre";
            }

            pos += 12 + length;
        }

        // Any other ancillary chunk, such as text, gamma or a colour profile, would break this
        // exact sequence.
        EXPECT_EQ (chunks.joinIntoString (" "), "IHDR pHYs IDAT IEND");
    }
}

// Every picture must decode to its declared size with a fully transparent one-pixel border on all
// four edges.
TEST (Pictures, EachDecodesOnceToItsPixelSizeWithATransparentMargin)
{
    for (const auto& p : pictures())
    {
        SCOPED_TRACE (p.file);
        const auto image = decoded (p);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), p.width);
        EXPECT_EQ (image.getHeight(), p.height);

        // The cache keys on the data pointer: asking again gives the very same image.
        EXPECT_EQ (decoded (p).getPixelData(), image.getPixelData());

        // ASSERT stops at the first edge pixel that is not transparent, so one bad picture gives
        // one failure instead of one per pixel.
        for (int x = 0; x < p.width; ++x)
        {
            ASSERT_EQ (image.getPixelAt (x, 0).getAlpha(), 0) << "top, x " << x;
            ASSERT_EQ (image.getPixelAt (x, p.height - 1).getAlpha(), 0) << "bottom, x " << x;
        }
        for (int y = 0; y < p.height; ++y)
        {
            ASSERT_EQ (image.getPixelAt (0, y).getAlpha(), 0) << "left, y " << y;
            ASSERT_EQ (image.getPixelAt (p.width - 1, y).getAlpha(), 0) << "right, y " << y;
        }
    }
}

// Checks the alpha of both blender images in three bands: rows 0 to 352 are never fully opaque,
// the glass has a median alpha between 70 and 120, and from row 353 down the middle is fully
// opaque.
TEST (Pictures, BlendersAreGlassAboveTheCollarAndSolidFromIt)
{
    for (const auto* name : { "blender_front.png", "blender_back.png" })
    {
        SCOPED_TRACE (name);
        // The result of find_if is dereferenced without a check against end(), so both names must
        // stay in the table.
        const auto& p = *std::find_if (pictures().begin(), pictures().end(), [name] (const Picture& q) { return juce::String (q.file) == name; });
        const auto image = decoded (p);
        const int centre = p.width / 2;

        int maxAboveCollar = 0;
        // Rows 0 to 352 inclusive lie above the collar. The highest alpha there must pass 200 for
        // the rims and handle, yet stay under 255.
        for (int y = 0; y <= 352; ++y)
            for (int x = 0; x < p.width; ++x)
                maxAboveCollar = juce::jmax (maxAboveCollar, static_cast<int> (image.getPixelAt (x, y).getAlpha()));
        EXPECT_GT (maxAboveCollar, 200) << "rims and handle";
        EXPECT_LT (maxAboveCollar, 255);

        // The jar's glass, where the visualiser shows through: mostly about 92 across the jar.
        for (int y : { 60, 150, 250 })
        {
            std::vector<int> alphas;
            // Samples 301 pixels centred on the middle column; for blender_back the centre is 390,
            // so x runs from 240 to 540. The median ignores opaque rims that would pull up a mean.
            for (int x = centre - 150; x <= centre + 150; ++x)
                alphas.push_back (image.getPixelAt (x, y).getAlpha());
            // nth_element sorts only partially, putting at index 150 the value a full sort would
            // place there, which is all the median needs.
            std::nth_element (alphas.begin(), alphas.begin() + static_cast<long> (alphas.size() / 2), alphas.end());
            const int median = alphas[alphas.size() / 2];
            EXPECT_GT (median, 70) << "row " << y;
            EXPECT_LT (median, 120) << "row " << y;
        }

        // From the collar's top down the blender is opaque across its middle.
        for (int y : { 353, 400, 500, 700, 850 })
            for (int dx : { -150, 0, 150 })
                EXPECT_EQ (image.getPixelAt (centre + dx, y).getAlpha(), 255) << "row " << y << " column " << centre + dx;
    }
}

// Lays out every picture at its drawn size with a caption and writes the sheet as a PNG to the
// snapshot directory. The only check on the output is that the file is larger than 10000 bytes.
TEST (Pictures, ContactSheetAtTheSizesTheEditorDrawsThem)
{
    const int margin = 16;
    const int width = 1400;

    // Lay the pictures out in rows, each at the size it is drawn at, with room for its caption.
    const juce::Font captionFont (11.0f);
    auto caption = [] (const Picture& p)
    {
        return juce::String (p.file) + " " + juce::String (p.drawnAs.getWidth()) + "x" + juce::String (p.drawnAs.getHeight());
    };

    std::vector<juce::Rectangle<int>> places;
    int x = margin, y = margin + 20, rowHeight = 0;
    for (const auto& p : pictures())
    {
        auto area = p.drawnAs;
        // A cell is as wide as the picture or its caption plus 4 pixels, whichever is wider, so a
        // caption never runs into the next cell.
        const int cellWidth = juce::jmax (area.getWidth(), captionFont.getStringWidth (caption (p)) + 4);
        // Wraps when the cell plus a right margin would pass the sheet width. The next row starts
        // below the tallest picture so far, plus 36 pixels for captions and spacing.
        if (x + cellWidth + margin > width)
        {
            x = margin;
            y += rowHeight + 36;
            rowHeight = 0;
        }
        places.push_back (area.withPosition (x, y));
        x += cellWidth + margin;
        rowHeight = juce::jmax (rowHeight, area.getHeight());
    }

    // The height is the last row's top plus its tallest picture plus 40 for its captions and
    // bottom margin, taken from the y and rowHeight the layout loop leaves behind.
    juce::Image sheet (juce::Image::RGB, width, y + rowHeight + 40, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff1c1c1e));
    g.setColour (juce::Colours::lightgrey);
    g.setFont (14.0f);
    g.drawText ("Dravolin pictures at the sizes the editor draws them", margin, 4, width, 16, juce::Justification::left);

    for (size_t i = 0; i < pictures().size(); ++i)
    {
        const auto& p = pictures()[i];
        const auto place = places[i];
        // stretchToFit scales each picture from its pixel size to its drawnAs rectangle, so
        // blender_back goes from 780x871 to 624x697.
        g.drawImage (decoded (p), place.toFloat(), juce::RectanglePlacement::stretchToFit);
        g.setFont (captionFont);
        g.drawText (caption (p), place.getX(), place.getBottom() + 2, captionFont.getStringWidth (caption (p)) + 4, 14,
                    juce::Justification::left);
    }

    const auto file = juce::File (DRAVOLIN_SNAPSHOT_DIR).getChildFile ("pictures-contact-sheet.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // The old sheet is deleted first because FileOutputStream appends to an existing file instead
    // of replacing it.
    file.deleteFile();
    {
        // The inner scope closes the stream, so its contents are flushed before the file size is
        // read.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }
    EXPECT_GT (file.getSize(), 10000);
}
