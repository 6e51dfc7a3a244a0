// The texts of the back view: the short frequency texts, the frequency labels and every tooltip.
#include "BacksideTestSupport.h"

#include "engine/Equalizer.h"

using namespace dravolin;
using namespace dravolin::test;

namespace
{

// One input frequency and the exact short text expected for it.
struct FrequencyTextCase
{
    float hz;
    const char* text;
};

// PrintTo makes googletest print each case as its frequency and text, for example in failure
// messages.
inline void PrintTo (const FrequencyTextCase& c, std::ostream* os)
{
    *os << c.hz << " Hz -> " << c.text;
}

/** The text under each fader, band 1 first. */
constexpr const char* labelTexts[Backside::numBands] = {
    "20",  "27",  "36",  "49",  "66",  "90",  "121", "164", "221", "298", "403", "544",
    "735", "992", "1.3k", "1.8k", "2.4k", "3.3k", "4.5k", "6.0k", "8.1k", "11k", "15k", "20k"
};

/** The centre frequency with one decimal, as the frequency labels' tooltips write it. */
constexpr const char* oneDecimalFrequencies[Backside::numBands] = {
    "20.0",   "27.0",   "36.5",   "49.2",   "66.5",    "89.8",    "121.2",   "163.7",
    "221.1",  "298.5",  "403.1",  "544.3",  "734.9",   "992.4",   "1340.0",  "1809.5",
    "2443.4", "3299.3", "4455.1", "6015.8", "8123.2",  "10968.8", "14811.4", "20000.0"
};

} // namespace

//==============================================================================
class FrequencyText : public ::testing::TestWithParam<FrequencyTextCase> {};

TEST_P (FrequencyText, IsShortAndRoundedOnTheRightSideOfEachThreshold)
{
    const auto [hz, text] = GetParam();
    // Taken together, the cases require this: below 1000 Hz the text is a whole number of hertz,
    // from 1000 up to below 10000 it is kHz with one decimal, and from 10000 up it is whole kHz.
    // For example, 992.3895 gives 992, 1340.0375 gives 1.3k and 10968.833 gives 11k. At the edges,
    // 999.6 gives 1000 and 9960 gives 10.0k.
    EXPECT_EQ (frequencyText (hz), juce::String (text));
}

// These are the 24 band centres in full float precision, so each row also covers rounding, for
// example 89.78503 to 90 and 163.70935 to 164.
INSTANTIATE_TEST_SUITE_P (BandCentres, FrequencyText,
                          ::testing::Values (FrequencyTextCase { 20.0f, "20" },
                                             FrequencyTextCase { 27.00628f, "27" },
                                             FrequencyTextCase { 36.46696f, "36" },
                                             FrequencyTextCase { 49.241848f, "49" },
                                             FrequencyTextCase { 66.49196f, "66" },
                                             FrequencyTextCase { 89.78503f, "90" },
                                             FrequencyTextCase { 121.23798f, "121" },
                                             FrequencyTextCase { 163.70935f, "164" },
                                             FrequencyTextCase { 221.05902f, "221" },
                                             FrequencyTextCase { 298.4991f, "298" },
                                             FrequencyTextCase { 403.06754f, "403" },
                                             FrequencyTextCase { 544.26776f, "544" },
                                             FrequencyTextCase { 734.9324f, "735" },
                                             FrequencyTextCase { 992.3895f, "992" },
                                             FrequencyTextCase { 1340.0375f, "1.3k" },
                                             FrequencyTextCase { 1809.4714f, "1.8k" },
                                             FrequencyTextCase { 2443.3547f, "2.4k" },
                                             FrequencyTextCase { 3299.2961f, "3.3k" },
                                             FrequencyTextCase { 4455.086f, "4.5k" },
                                             FrequencyTextCase { 6015.765f, "6.0k" },
                                             FrequencyTextCase { 8123.172f, "8.1k" },
                                             FrequencyTextCase { 10968.833f, "11k" },
                                             FrequencyTextCase { 14811.369f, "15k" },
                                             FrequencyTextCase { 20000.0f, "20k" }));

// The thresholds look at the unrounded value: just below one, the rounded text may already read
// like the next unit's number.
INSTANTIATE_TEST_SUITE_P (Thresholds, FrequencyText,
                          ::testing::Values (FrequencyTextCase { 999.4f, "999" },
                                             FrequencyTextCase { 999.6f, "1000" },
                                             FrequencyTextCase { 1000.0f, "1.0k" },
                                             FrequencyTextCase { 9940.0f, "9.9k" },
                                             FrequencyTextCase { 9960.0f, "10.0k" },
                                             FrequencyTextCase { 10000.0f, "10k" }));

//==============================================================================
TEST (BandCenterFrequencies, AreTheEqualisersBandFrequencies)
{
    // Comparing the sizes first keeps index k valid for both arrays. ASSERT ends the test rather
    // than reading out of range.
    ASSERT_EQ (Backside::bandCenterFrequencies.size(), bandFrequencies.size());

    // The values are compared for exact equality, so the view's frequencies must be identical to
    // the equaliser's, not merely close.
    for (size_t k = 0; k < bandFrequencies.size(); ++k)
        EXPECT_EQ (Backside::bandCenterFrequencies[k], bandFrequencies[k]) << "band " << k + 1;
}

TEST_F (BacksideTest, FrequencyLabelsShowTheShortTextInSmallLightGrey)
{
    auto& view = back();
    // The loop below indexes frequencyLabels up to numBands, so the size is checked first.
    ASSERT_EQ (view.frequencyLabels.size(), Backside::numBands);

    for (int i = 0; i < Backside::numBands; ++i)
    {
        auto& label = *view.frequencyLabels[i];
        const auto band = "band " + juce::String (i + 1);

        EXPECT_EQ (label.getText(), juce::String (labelTexts[i])) << band;
        // The tooltip uses a different rounding from the label. Band 15 shows 1.3k, but its
        // tooltip says 1340.0 Hz.
        EXPECT_EQ (label.getTooltip(), "Band " + juce::String (i + 1) + ": " + oneDecimalFrequencies[i] + " Hz center frequency")
            << band;
        // These labels must have an empty component name.
        EXPECT_EQ (label.getName(), juce::String()) << band;
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centred) << band;
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 9.0f) << band;
        EXPECT_FALSE (label.getFont().isBold()) << band;
        EXPECT_FALSE (label.getFont().isItalic()) << band;
        // The colour constant is compared exactly, alpha included.
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffd3d3d3)) << band;
        EXPECT_TRUE (label.isVisible()) << band;
    }

    // This literal does not depend on the oneDecimalFrequencies table, so a wrong entry in that
    // table is still caught for band 10.
    EXPECT_EQ (view.frequencyLabels[9]->getTooltip(), "Band 10: 298.5 Hz center frequency");
}

TEST_F (BacksideTest, EveryControlCarriesItsTooltip)
{
    auto& view = back();

    struct TooltipCase
    {
        // Every listed control is held through this shared tooltip base, so faders, labels, dials
        // and the button fit in one list.
        juce::SettableTooltipClient* control;
        juce::String text;
    };

    // Faders 14 and 15 sit on either side of the 1000 Hz switch, with 992Hz against 1.3kHz. Fader
    // 22 is the first above 10 kHz and reads 11kHz.
    const std::vector<TooltipCase> cases {
        { view.faders[0], "Band 1 (20Hz): Adjust gain for this frequency band" },
        { view.faders[13], "Band 14 (992Hz): Adjust gain for this frequency band" },
        { view.faders[14], "Band 15 (1.3kHz): Adjust gain for this frequency band" },
        { view.faders[21], "Band 22 (11kHz): Adjust gain for this frequency band" },
        { view.frequencyLabels[0], "Band 1: 20.0 Hz center frequency" },
        { view.frequencyLabels[9], "Band 10: 298.5 Hz center frequency" },
        { view.rangeDials[0], "Lows frequency range control: Adjust overall gain for the Lows frequency range. Double-click to reset." },
        { view.rangeDials[1], "Mids frequency range control: Adjust overall gain for the Mids frequency range. Double-click to reset." },
        { view.rangeDials[2], "Highs frequency range control: Adjust overall gain for the Highs frequency range. Double-click to reset." },
        { view.turboButton.get(), "Enable/disable turbo mode for enhanced EQ processing (Keyboard: T)" },
        { view.turboDial.get(), "Turbo drive control: Adjusts the intensity of turbo processing (0-11)" },
        { view.lowsLabel.get(), "Lows frequency range label - Double-click to reset dial to default value" },
        { view.midsLabel.get(), "Mids frequency range label - Double-click to reset dial to default value" },
        { view.highsLabel.get(), "Highs frequency range label - Double-click to reset dial to default value" },
    };

    for (const auto& [control, text] : cases)
    {
        // A null control would otherwise be dereferenced on the next line, so the test stops
        // there, naming the expected text.
        ASSERT_NE (control, nullptr) << text;
        EXPECT_EQ (control->getTooltip(), text);
    }

    // The faders not listed above follow the same pattern with the label's text.
    for (int i = 0; i < Backside::numBands; ++i)
        EXPECT_EQ (view.faders[i]->getTooltip(),
                   "Band " + juce::String (i + 1) + " (" + labelTexts[i] + "Hz): Adjust gain for this frequency band");
}

TEST_F (BacksideTest, RangeLabelsReadTheRangeWords)
{
    auto& view = back();

    struct LabelCase
    {
        DialLabel* label;
        const char* text;
    };

    for (const auto& [label, text] : { LabelCase { view.lowsLabel.get(), "Lows" },
                                       LabelCase { view.midsLabel.get(), "Mids" },
                                       LabelCase { view.highsLabel.get(), "Highs" } })
    {
        ASSERT_NE (label, nullptr) << text;
        EXPECT_EQ (label->getText(), juce::String (text));
        // Only the presence of a double-click handler is checked here, not what it does.
        EXPECT_TRUE (label->onDoubleClick != nullptr) << text;
    }
}
