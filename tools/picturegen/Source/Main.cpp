// picturegen: draws the editor's embedded pictures.
//
//   picturegen <output dir>                          all twenty pictures
//   picturegen --contact-sheet <out.png> <pictures>  preview sheet at the editor's sizes
//   picturegen --zoom <factor> <in.png> <out.png>    blow-up over a checkerboard, for close looks
//   picturegen --crop <x> <y> <w> <h> <in.png> <out.png>

#include "ContactSheet.h"
#include "Pictures.h"
#include "PngChunks.h"

#include <iostream>

namespace
{
// Prints to standard error and returns 1, so callers can hand its result straight back as the
// process exit code.
int fail (const juce::String& message)
{
    std::cerr << message << std::endl;
    return 1;
}

// The file is replaced only when both the encoding and the repacking produce bytes, so a failure
// leaves any existing file as it was.
bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat png;

    if (! png.writeImageToStream (image, encoded))
        return false;

    const auto packed = picturegen::repackPng (encoded.getMemoryBlock());

    if (packed.isEmpty())
        return false;

    return file.replaceWithData (packed.getData(), packed.getSize());
}

// Stops at the first picture that cannot be written, and the pictures written before it stay on
// disk. Each file is reported with its pixel size and its byte size after repacking.
int generate (const juce::File& dir)
{
    // An existing directory counts as success.
    if (! dir.createDirectory())
        return fail ("cannot create " + dir.getFullPathName());

    for (const auto& picture : picturegen::drawAllPictures())
    {
        const auto file = dir.getChildFile (picture.fileName);

        if (! writePng (picture.image, file))
            return fail ("cannot write " + file.getFullPathName());

        std::cout << picture.fileName << "  " << picture.image.getWidth() << "x" << picture.image.getHeight()
                  << "  " << file.getSize() << " bytes" << std::endl;
    }

    return 0;
}

int contactSheet (const juce::File& out, const juce::File& dir)
{
    const auto sheet = picturegen::renderContactSheet (dir);

    if (! sheet.isValid())
        return fail ("no pictures in " + dir.getFullPathName());

    return writePng (sheet, out) ? 0 : fail ("cannot write " + out.getFullPathName());
}

int zoom (int factor, const juce::File& in, const juce::File& out)
{
    const auto src = juce::ImageFileFormat::loadFrom (in);

    // A factor below 1 is rejected with the same message as an unreadable file. This includes the
    // 0 that getIntValue returns for a non-numeric argument.
    if (! src.isValid() || factor < 1)
        return fail ("cannot read " + in.getFullPathName());

    // Over a checkerboard, so translucency is visible.
    juce::Image big (juce::Image::ARGB, src.getWidth() * factor, src.getHeight() * factor, true);
    juce::Graphics g (big);
    // Checker squares are 4 × factor output pixels, which is four source pixels. For example, a
    // 32×32 picture at factor 8 becomes 256×256 with 32-pixel squares.
    g.fillCheckerBoard (big.getBounds().toFloat(), (float) factor * 4.0f, (float) factor * 4.0f,
                        juce::Colour (0xff505050), juce::Colour (0xff606060));
    // Low-quality resampling keeps each source pixel as a sharp factor × factor block instead of
    // blending neighbours.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (src, big.getBounds().toFloat());
    return writePng (big, out) ? 0 : fail ("cannot write " + out.getFullPathName());
}
int crop (juce::Rectangle<int> area, const juce::File& in, const juce::File& out)
{
    const auto src = juce::ImageFileFormat::loadFrom (in);

    if (! src.isValid())
        return fail ("cannot read " + in.getFullPathName());

    return writePng (src.getClippedImage (area), out) ? 0 : fail ("cannot write " + out.getFullPathName());
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    auto file = [] (const juce::String& path) { return juce::File::getCurrentWorkingDirectory().getChildFile (path); };

    // Each mode is chosen by its exact argument count together with the option word. The right
    // option with the wrong count falls through to the usage text.
    if (args.size() == 3 && args[0] == "--contact-sheet")
        return contactSheet (file (args[1]), file (args[2]));

    if (args.size() == 4 && args[0] == "--zoom")
        return zoom (args[1].getIntValue(), file (args[2]), file (args[3]));

    if (args.size() == 7 && args[0] == "--crop")
        return crop ({ args[1].getIntValue(), args[2].getIntValue(), args[3].getIntValue(), args[4].getIntValue() },
                     file (args[5]), file (args[6]));

    // A single argument that does not start with '-' is taken as the output directory. A misspelt
    // option therefore prints the usage text instead of creating a folder named after it.
    if (args.size() == 1 && ! args[0].startsWith ("-"))
        return generate (file (args[0]));

    return fail ("usage: picturegen <output dir>\n"
                 "       picturegen --contact-sheet <out.png> <pictures dir>\n"
                 "       picturegen --zoom <factor> <in.png> <out.png>\n"
                 "       picturegen --crop <x> <y> <w> <h> <in.png> <out.png>");
}
