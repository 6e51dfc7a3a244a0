/*
 * Declares the picture-drawing functions and the Picture record, which pairs a file name with its
 * drawn image; drawAllPictures gathers them all for Main's generate to write.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace picturegen
{
struct Picture
{
    // A bare file name, which generate joins to the output directory.
    juce::String fileName;
    juce::Image image;
};

// Controls.cpp
juce::Image drawLargeKnob();
juce::Image drawLargeKnobBase();
juce::Image drawSmallKnob (int width, juce::Colour dot, unsigned seed);
juce::Image drawSmallKnobBase (bool turboVariant);
juce::Image drawEqBar (bool light);
juce::Image drawRangeButton (bool clicked);
juce::Image drawTurboSwitch (bool on);
juce::Image drawWoodenButton (bool clicked);
juce::Image drawLid (bool back);

// Blender.cpp
juce::Image drawBlender (bool back);

// Every picture of the product, in file-name order.
std::vector<Picture> drawAllPictures();

} // namespace picturegen
