// The 24 faders as the back view builds them: which parameter each edits, which bar it shows, and
// which rows of its box the bar covers at the edges of its range.
#include "BacksideTestSupport.h"

#include "Pictures.h"

using namespace dravolin;
using namespace dravolin::test;

namespace
{

constexpr int faderWidth = 17;
constexpr int faderHeight = 82;
// A bar slider draws into its bounds less one pixel all round.
constexpr int boxLeft = 1, boxRight = 15, boxTop = 1, boxBottom = 80;

juce::Image darkBar() { return juce::ImageCache::getFromMemory (Pictures::eq_dark_png, Pictures::eq_dark_pngSize); }
juce::Image lightBar() { return juce::ImageCache::getFromMemory (Pictures::eq_light_png, Pictures::eq_light_pngSize); }

} // namespace

//==============================================================================
class FaderOfBand : public BacksideTest,
                    public ::testing::WithParamInterface<int>
{
};

TEST_P (FaderOfBand, EditsItsOwnBandOnlyAndShowsItsBar)
{
    const int band = GetParam();
    const auto id = makeBandParameterId (band - 1);
    auto& view = back();
    ASSERT_EQ (view.faders.size(), Backside::numBands);
    auto& fader = *view.faders[band - 1];

    // Odd bands dark, even bands light: neighbours can be told apart.
    const bool odd = band % 2 == 1;
    EXPECT_TRUE (fader.faderLookAndFeel.fillImage == (odd ? darkBar() : lightBar())) << id;
    EXPECT_FALSE (fader.faderLookAndFeel.fillImage == (odd ? lightBar() : darkBar())) << id;
    EXPECT_EQ (&fader.getLookAndFeel(), &fader.faderLookAndFeel) << id;

    // The parameter moves the fader, wherever it was changed...
    setAsHost (id, -5.5f);
    EXPECT_TRUE (pumpUntil ([&fader] { return juce::approximatelyEqual (fader.getValue(), -5.5); }, 2000)) << id;

    // ...and the fader moves the parameter, and no other. The bar follows the pen: three
    // quarters up its 80-pixel track is +8 dB.
    ShownOnDesktop shown (editor());
    Pointer pen (editor());
    const auto before = allValues();
    const juce::Point<float> threeQuartersUp { faderWidth / 2.0f, 21.0f };

    pen.press (fader, threeQuartersUp);
    pen.release (fader, threeQuartersUp);

    EXPECT_NEAR (fader.getValue(), 8.0, 0.051) << id;
    EXPECT_FLOAT_EQ (value (id), static_cast<float> (fader.getValue())) << id;

    for (const auto& [otherId, otherValue] : before)
    {
        if (otherId != id)
        {
            EXPECT_EQ (value (otherId), otherValue) << otherId << " changed when the fader of " << id << " moved";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (AllBands, FaderOfBand, ::testing::Range (1, Backside::numBands + 1),
                          [] (const ::testing::TestParamInfo<int>& paramInfo) { return "band" + std::to_string (paramInfo.param); });

TEST_F (BacksideTest, TheFadersShareTwoDecodedBars)
{
    auto& view = back();

    for (int i = 2; i < view.faders.size(); ++i)
        EXPECT_EQ (view.faders[i]->faderLookAndFeel.fillImage.getPixelData(),
                   view.faders[i % 2]->faderLookAndFeel.fillImage.getPixelData())
            << "band " << i + 1;
}

//==============================================================================
namespace
{

struct DrawnRowsCase
{
    float value;
    int firstDrawnRow; // nothing is drawn when this lies below the box
};

inline void PrintTo (const DrawnRowsCase& c, std::ostream* os)
{
    *os << c.value << " dB, drawn from row " << c.firstDrawnRow;
}

/** The back view built while the dark bar is a plain opaque picture, so that every row the bar
    covers shows across the whole box. */
class FaderDrawnRows : public BacksideTest,
                       public ::testing::WithParamInterface<DrawnRowsCase>
{
protected:
    void SetUp() override
    {
        // Before the editor: only the back view asks for the bar, and it must get this one.
        ASSERT_TRUE (plainBar.isInEffect());
        BacksideTest::SetUp();
    }

    PictureOverride plainBar { Pictures::eq_dark_png, filledPicture (19, 130, juce::Colours::blue) };
};

} // namespace

TEST_P (FaderDrawnRows, TheBarCoversTheBottomOfTheBoxUpToTheValue)
{
    const auto [level, firstDrawnRow] = GetParam();
    auto& fader = *back().faders[0];
    ASSERT_EQ (fader.getBounds(), juce::Rectangle<int> (65, 457, faderWidth, faderHeight));
    ASSERT_TRUE (fader.faderLookAndFeel.fillImage == plainBar.image);

    // Through the parameter, as a host or a program would set it.
    setValue ("band-level-01", static_cast<double> (level));
    ASSERT_TRUE (pumpUntil ([&] { return std::abs (fader.getValue() - level) < 0.001; }, 2000));

    const auto image = renderAlone (fader);

    for (int y = 0; y < faderHeight; ++y)
    {
        const bool rowDrawn = y >= firstDrawnRow && y <= boxBottom;
        EXPECT_EQ (countVisibleInRow (image, y), rowDrawn ? boxRight - boxLeft + 1 : 0) << "row " << y;

        // The bar's own colour across the box; the resampler may soften its last column by a hair.
        for (int x = boxLeft; rowDrawn && x <= boxRight; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            EXPECT_EQ (pixel.withAlpha (1.0f), juce::Colours::blue) << "x " << x << ", row " << y;
            EXPECT_GE (pixel.getAlpha(), 0xf0) << "x " << x << ", row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Levels, FaderDrawnRows,
                          ::testing::Values (DrawnRowsCase { -16.0f, faderHeight },
                                             // A tenth of a dB is a quarter of a pixel: nothing.
                                             DrawnRowsCase { -15.9f, faderHeight },
                                             DrawnRowsCase { 0.0f, 41 },
                                             DrawnRowsCase { 16.0f, boxTop }));

TEST_F (BacksideTest, TheArtworkIsUncoveredNotMovedOrStretched)
{
    auto& fader = *back().faders[1];
    ASSERT_EQ (fader.getBounds(), juce::Rectangle<int> (84, 457, faderWidth, faderHeight));

    const auto renderAt = [this, &fader] (double level)
    {
        setValue ("band-level-02", level);
        pumpUntil ([&] { return std::abs (fader.getValue() - level) < 0.001; }, 2000);
        return renderAlone (fader);
    };

    const auto full = renderAt (16.0);
    const auto half = renderAt (0.0);
    const auto none = renderAt (-16.0);

    // The segmented bar leaves gaps, but most of the box shows it when it is fully uncovered.
    EXPECT_GT (countVisible (full), (boxRight - boxLeft + 1) * (boxBottom - boxTop + 1) / 2);
    EXPECT_EQ (countVisible (none), 0);

    for (int y = 0; y < faderHeight; ++y)
    {
        for (int x = 0; x < faderWidth; ++x)
        {
            if (y < 41)
            {
                EXPECT_EQ (half.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
            }
            else
            {
                EXPECT_EQ (half.getPixelAt (x, y).getARGB(), full.getPixelAt (x, y).getARGB()) << x << ", " << y;
            }
        }
    }
}
