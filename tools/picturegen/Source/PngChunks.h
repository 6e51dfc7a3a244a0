#pragma once

#include <juce_core/juce_core.h>

namespace picturegen
{
// Re-packs a PNG so that it holds exactly IHDR, pHYs, IDAT..., IEND: the
// encoder adds an sBIT chunk we don't want shipped, and the product's pictures
// carry their physical size (2834 pixels per metre, i.e. 72 dpi) and nothing
// else.  Returns an empty block if the input isn't a well-formed PNG.
juce::MemoryBlock repackPng (const juce::MemoryBlock& png, juce::uint32 pixelsPerMetre = 2834);

// Lists the chunk types of a PNG in file order, for the self-check.
juce::StringArray listPngChunks (const juce::MemoryBlock& png);

} // namespace picturegen
