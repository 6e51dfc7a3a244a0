/*
 * Sets up the shared tooltip window: the constructor gives it its delay, puts the three colours on
 * both the window and its own look-and-feel, and makes that look-and-feel current; the destructor
 * detaches it again before the member goes.
 */
#include "ui/TooltipWindowShared.h"

namespace dravolin
{

TooltipWindowShared::TooltipWindowShared()
    : juce::TooltipWindow (nullptr)
{
    setMillisecondsBeforeTipAppears (delayMilliseconds);

    const std::pair<int, juce::uint32> colours[] { { juce::TooltipWindow::backgroundColourId, backgroundColour },
                                                   { juce::TooltipWindow::textColourId, textColour },
                                                   { juce::TooltipWindow::outlineColourId, outlineColour } };

    // Each pair maps a framework colour id to one of the class's packed ARGB constants.
    for (const auto& [id, argb] : colours)
    {
        setColour (id, juce::Colour (argb));
        tipLookAndFeel.setColour (id, juce::Colour (argb));
    }

    setLookAndFeel (&tipLookAndFeel);
}

TooltipWindowShared::~TooltipWindowShared()
{
    // The look-and-feel member goes before the framework base does.
    setLookAndFeel (nullptr);
}

} // namespace dravolin
