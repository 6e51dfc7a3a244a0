#include "ui/AboutOverlay.h"

#include "Pictures.h"

namespace dravolin
{

const char* const AboutOverlay::descriptionText =
    "Dravolin is a powerful EQ plugin designed to help you\n"
    "create smooth, rich sounds with precision control\n"
    "over your audio spectrum. With 24 bands, this parametric\n"
    "EQ provides detailed and professional sound shaping.";

namespace
{
juce::Font regularFont (float height)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), "Regular", height);
}

// The maker's notice below the description.
const juce::String& rightsNotice()
{
    static const juce::String text (juce::CharPointer_UTF8 ("\xc2\xa9 2026 Quorvane. All rights reserved."));
    return text;
}

constexpr const char* trademarkNotice = "Dravolin is a trademark of Quorvane.";
constexpr const char* webAddress = "www.quorvane.com";

constexpr juce::uint32 lightGrey = 0xffd3d3d3;
constexpr juce::uint32 lightBlue = 0xffadd8e6;
} // namespace

AboutOverlay::AboutOverlay()
    // Matching is by style name, and some platforms compare style names case-sensitively.
    : titleFont (regularFont (28.0f).withTypefaceStyle ("Bold")),
      bodyFont (regularFont (18.0f)),
      smallFont (regularFont (14.0f))
{
    setOpaque (false);

    // While the overlay is there, nothing beneath it gets a click, not even a right-click.
    setInterceptsMouseClicks (true, true);

    addAndMakeVisible (closeButton);
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0x80000000));
    closeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xb2000000));
    closeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));
    closeButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
    closeButton.setTooltip ("Close About Screen");
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    picture = juce::ImageCache::getFromMemory (Pictures::blender_front_png, Pictures::blender_front_pngSize);

    // Visible but fully transparent: a fade to alpha 1 is all it takes to show it.
    setAlpha (0.0f);
    setVisible (true);
}

AboutOverlay::~AboutOverlay() = default;

void AboutOverlay::resized()
{
    closeButton.setBounds (getWidth() - 70, 50, 24, 24);
}

void AboutOverlay::paint (juce::Graphics& g)
{
    const float a = getAlpha();

    // The panel follows the alpha too, so during a fade it comes and goes faster than the text.
    const auto panel = getLocalBounds().toFloat().reduced (40.0f);
    g.setColour (juce::Colours::black.withAlpha (0.85f * a));
    g.fillRoundedRectangle (panel, 12.0f);
    g.setColour (juce::Colour (0xff808080).withAlpha (a));
    g.drawRoundedRectangle (panel, 12.0f, 1.0f);

    auto content = getLocalBounds().reduced (60);

    const auto drawRow = [&g, &content] (int height, const juce::Font& font, juce::uint32 argb,
                                         const juce::String& text)
    {
        const auto row = content.removeFromTop (height);
        if (row.getHeight() <= 0)
            return;

        g.setFont (font);
        g.setColour (juce::Colour (argb));
        g.drawText (text, row, juce::Justification::centredTop, true);
    };

    drawRow (50, titleFont, 0xffffffff, "Dravolin");
    drawRow (30, bodyFont, lightGrey, juce::String ("Version ") + DRAVOLIN_VERSION_STRING);
    content.removeFromTop (20);

    if (picture.isValid())
    {
        const int pw = juce::jmin (content.getWidth() / 2, 240);
        const int ph = static_cast<int> (static_cast<double> (pw)
                                         * (static_cast<double> (picture.getHeight()) / static_cast<double> (picture.getWidth())));

        g.drawImage (picture, content.getX() + content.getWidth() / 2 - pw / 2, content.getY() + 20, pw, ph,
                     0, 0, picture.getWidth(), picture.getHeight());
        content.removeFromTop (ph + 40);
    }

    // The description is centred in all the height that is left, and does not use any of it up.
    g.setFont (bodyFont);
    g.setColour (juce::Colours::white);
    g.drawFittedText (descriptionText, content.withTrimmedLeft (20).withTrimmedRight (20),
                      juce::Justification::centred, 5);

    content.removeFromTop (140);
    drawRow (20, smallFont, lightGrey, rightsNotice());
    drawRow (20, smallFont, lightGrey, trademarkNotice);
    content.removeFromTop (20);
    drawRow (30, smallFont, lightBlue, webAddress);
}

} // namespace dravolin
