#pragma once

#include <juce_graphics/juce_graphics.h>

namespace picturegen
{
// Lays the pictures of a directory out the way the editor shows them: both
// views with their controls at the editor's scale, the about picture, and each
// control at the size it is drawn, on the editor's dark background.
juce::Image renderContactSheet (const juce::File& pictureDir);

} // namespace picturegen
