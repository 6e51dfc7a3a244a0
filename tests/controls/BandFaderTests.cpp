#include "controls/ControlTestSupport.h"

#include "Pictures.h"
#include "ui/BandFader.h"

#include <gtest/gtest.h>

using dravolin::BandFader;
using namespace dravolin::test;

namespace
{

// The back view's fader size; the slider draws bars into its bounds less one pixel all round.
constexpr int faderWidth = 17;
constexpr int faderHeight = 82;
constexpr int boxLeft = 1, boxRight = 15, boxTop = 1, boxBottom = 80;

std::unique_ptr<BandFader> makeFader (double value, const juce::Image& fill)
{
    auto fader = std::make_unique<BandFader>();
    fader->setSize (faderWidth, faderHeight);
    fader->faderLookAndFeel.fillImage = fill;
    fader->setValue (value, juce::dontSendNotification);
    return fader;
}

bool isBorderPixel (int x, int y)
{
    return x == 0 || y == 0 || x == faderWidth - 1 || y == faderHeight - 1;
}

/** A bar picture whose rows can be told apart: the red channel is the picture row. */
juce::Image rowCodedPicture()
{
    juce::Image picture (juce::Image::ARGB, 19, 130, true);

    for (int y = 0; y < picture.getHeight(); ++y)
        picture.clear ({ 0, y, picture.getWidth(), 1 },
                       juce::Colour (static_cast<juce::uint8> (y), 0, 255, static_cast<juce::uint8> (255)));

    return picture;
}

} // namespace

TEST (BandFader, StartsWithItsOwnLookAndTheDarkBar)
{
    BandFader fader;

    EXPECT_EQ (&fader.getLookAndFeel(), &fader.faderLookAndFeel);
    EXPECT_TRUE (fader.faderLookAndFeel.fillImage
                 == juce::ImageCache::getFromMemory (Pictures::eq_dark_png, Pictures::eq_dark_pngSize));
    EXPECT_EQ (fader.getSliderStyle(), juce::Slider::LinearBarVertical);
    EXPECT_EQ (fader.getMinimum(), -16.0);
    EXPECT_EQ (fader.getMaximum(), 16.0);
    EXPECT_EQ (fader.getInterval(), 0.1);
    EXPECT_EQ (fader.getTextBoxPosition(), juce::Slider::NoTextBox);
}

struct DrawnRowsCase
{
    double value;
    int firstDrawnRow; // no row is drawn when this lies below the box
};

inline void PrintTo (const DrawnRowsCase& c, std::ostream* os)
{
    *os << "value " << c.value << ", drawn from row " << c.firstDrawnRow;
}

class BandFaderDrawnRows : public ::testing::TestWithParam<DrawnRowsCase> {};

TEST_P (BandFaderDrawnRows, UncoversTheBarFromTheBottomOfTheBox)
{
    const auto [value, firstDrawnRow] = GetParam();
    auto fader = makeFader (value, filledPicture (19, 130, juce::Colours::blue));
    const auto image = renderAlone (*fader);

    for (int y = 0; y < faderHeight; ++y)
    {
        for (int x = 0; x < faderWidth; ++x)
        {
            const bool expectDrawn = y >= firstDrawnRow && y <= boxBottom && x >= boxLeft && x <= boxRight;
            EXPECT_EQ (image.getPixelAt (x, y).getAlpha() > 0, expectDrawn)
                << "value " << value << " at x " << x << ", y " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Values, BandFaderDrawnRows,
                          ::testing::Values (DrawnRowsCase { -16.0, faderHeight },
                                             // Shares of the box under one pixel, even when they
                                             // would round up to one.
                                             DrawnRowsCase { -15.9, faderHeight },
                                             DrawnRowsCase { -15.7, faderHeight },
                                             DrawnRowsCase { -15.5, boxBottom },
                                             DrawnRowsCase { 0.0, 41 },
                                             DrawnRowsCase { 8.0, 21 },
                                             DrawnRowsCase { 16.0, boxTop }));

TEST (BandFader, ThePictureCoversTheWholeBoxWhateverTheValue)
{
    // The same fader rows show the same picture rows at every value: the clip uncovers, it does
    // not move or stretch.
    const auto picture = rowCodedPicture();
    auto full = renderAlone (*makeFader (16.0, picture));
    auto half = renderAlone (*makeFader (0.0, picture));

    for (int y = 41; y <= boxBottom; ++y)
        for (int x = boxLeft; x <= boxRight; ++x)
            EXPECT_EQ (half.getPixelAt (x, y).getARGB(), full.getPixelAt (x, y).getARGB()) << x << ", " << y;

    // Scaled by 15/19 to cover the box and centred, about 11.3 pixels of the scaled picture are
    // cut off at either end: the box's top row shows picture row 14.5, its bottom row 114.5.
    struct RowCase { int faderRow; double pictureRow; };

    for (auto [faderRow, pictureRow] : { RowCase { boxTop, 14.5 }, RowCase { 40, 63.9 }, RowCase { boxBottom, 114.5 } })
        EXPECT_NEAR (full.getPixelAt (8, faderRow).getRed(), pictureRow, 1.5) << "fader row " << faderRow;
}

TEST (BandFader, FallsBackToTheFrameworkDrawingWithoutAFrame)
{
    const auto fill = filledPicture (19, 130, juce::Colours::magenta);

    struct FallbackCase
    {
        const char* name;
        juce::Slider::SliderStyle style;
        bool withPicture;
    };

    for (const auto& c : { FallbackCase { "vertical slider", juce::Slider::LinearVertical, true },
                           FallbackCase { "bar without picture", juce::Slider::LinearBarVertical, false } })
    {
        auto fader = makeFader (16.0, c.withPicture ? fill : juce::Image());
        fader->setSliderStyle (c.style);
        const auto image = renderAlone (*fader);

        EXPECT_GT (countVisible (image), 0) << c.name;

        bool showsPicture = false;
        bool framed = false;

        for (int y = 0; y < faderHeight; ++y)
        {
            for (int x = 0; x < faderWidth; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                showsPicture = showsPicture || pixel == juce::Colours::magenta;
                framed = framed || (c.style == juce::Slider::LinearBarVertical && isBorderPixel (x, y)
                                    && pixel.getAlpha() > 0);
            }
        }

        EXPECT_FALSE (showsPicture) << c.name;
        EXPECT_FALSE (framed) << c.name;
    }
}
