#pragma once

// The few letters the artwork needs, drawn as our own geometric strokes, so the
// logotype and the switch labels never depend on which fonts a build machine
// happens to have installed.

#include <juce_graphics/juce_graphics.h>

namespace picturegen
{
struct LetteringStyle
{
    float capHeight = 20.0f; // height of capitals; lower case x-height is 0.7 of it
    float weight = 3.0f;     // stroke width in pixels
    float tracking = 2.0f;   // extra space between letters in pixels
};

// Outline of the text, its baseline's left end at (0, 0).  Supported letters:
// D F N O a i l n o r v (enough for the product name and the switch labels).
juce::Path letteringPath (const juce::String& text, const LetteringStyle& style);

// The same, centred on (cx, cy) by the box of capitals/ascenders and baseline.
juce::Path letteringPathCentred (const juce::String& text, const LetteringStyle& style, float cx, float cy);

} // namespace picturegen
