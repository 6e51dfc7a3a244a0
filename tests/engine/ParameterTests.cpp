/*
 * Checks the parameter set the host sees and how the processor turns parameter changes into
 * equalizer and turbo state. Thirty ranged parameters come in a fixed order: 24 band levels, the
 * lows, mids and highs dials, the turbo switch and drive, and the dial selector; each is checked
 * for id, name, range, step, default and default text. Other tests set values through
 * setParameter, which converts to the normalised range and notifies listeners, then read the
 * equalizer's shared gains and flags, the bands' own gains or the turbo stage's target. The last
 * test drives a dial through the Value that getSelectedDialValue hands out.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace dravolin;
using dravolin::test::parameterValue;
using dravolin::test::setParameter;

namespace
{

// One expected row; minimum, maximum and interval are in the parameter's own units, and
// defaultText is what getText gives at the default.
struct ExpectedParameter
{
    juce::String id, name;
    float minimum, maximum, defaultValue, interval;
    juce::String defaultText;
};

// Rows are in the host's order, so row i must match parameter i.
std::vector<ExpectedParameter> expectedParameterTable()
{
    std::vector<ExpectedParameter> table;
    for (int band = 1; band <= 24; ++band)
    {
        // Bands run 1 to 24 and are padded to two digits, so band 3 is "band-level-03".
        const auto number = juce::String (band).paddedLeft ('0', 2);
        table.push_back ({ "band-level-" + number, "Band Level " + number, -16.0f, 16.0f, 0.0f, 0.1f, "0.00" });
    }
    table.push_back ({ "lows", "Lows", -6.0f, 6.0f, 0.0f, 0.01f, "0.00" });
    table.push_back ({ "mids", "Mids", -6.0f, 6.0f, 0.0f, 0.01f, "0.00" });
    table.push_back ({ "highs", "Highs", -6.0f, 6.0f, 0.0f, 0.01f, "0.00" });
    // The switch shows its default as "Off", not as a number.
    table.push_back ({ "turbo-enabled", "Turbo Enabled", 0.0f, 1.0f, 0.0f, 1.0f, "Off" });
    table.push_back ({ "turbo-drive", "Turbo Drive", 0.0f, 11.0f, 0.0f, 1.0f, "0.00" });
    // The selector's steps 0, 1 and 2 pick lows, mids or highs; its default 1 picks mids, as the
    // selector test shows.
    table.push_back ({ "the-dial-selector", "Dial Selector", 0.0f, 2.0f, 1.0f, 1.0f, "1" });
    return table;
}

} // namespace

TEST (Parameters, HostSeesThirtyParametersInOrderWithTheirRangesDefaultsAndTexts)
{
    Processor processor;
    const auto& parameters = processor.getParameters();
    const auto expected = expectedParameterTable();
    ASSERT_EQ (parameters.size(), static_cast<int> (expected.size()));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected[static_cast<size_t> (i)];
        SCOPED_TRACE (e.id.toStdString());

        // Every parameter must be a RangedAudioParameter, or its range could not be read below.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), e.id);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        // Names are asked for with room for 100 characters, so none is shortened.
        EXPECT_EQ (ranged->getName (100), e.name);
        EXPECT_EQ (ranged->getParameterIndex(), i);

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.minimum);
        EXPECT_FLOAT_EQ (range.end, e.maximum);
        EXPECT_FLOAT_EQ (range.interval, e.interval);
        // The default is held normalised; converting it back must give the table's value in
        // parameter units.
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), e.defaultValue);
        EXPECT_EQ (ranged->getText (ranged->getDefaultValue(), 100), e.defaultText);
        EXPECT_TRUE (ranged->isAutomatable());
    }
}

TEST (Parameters, ClassesAreToldApart)
{
    Processor processor;
    const auto& parameters = processor.getParameters();

    // Indices 0 to 23 are bands, 24 to 26 the three dials, then the switch, the drive and the
    // selector.
    for (int i = 0; i < 24; ++i)
        EXPECT_NE (dynamic_cast<BandLevelParameter*> (parameters[i]), nullptr) << i;
    for (int i = 24; i < 27; ++i)
        EXPECT_NE (dynamic_cast<TheDialParameter*> (parameters[i]), nullptr) << i;
    EXPECT_NE (dynamic_cast<TurboEnabledParameter*> (parameters[27]), nullptr);
    EXPECT_NE (dynamic_cast<TurboDriveParameter*> (parameters[28]), nullptr);
    EXPECT_NE (dynamic_cast<TheDialSelectorParameter*> (parameters[29]), nullptr);

    EXPECT_TRUE (parameters[27]->isBoolean());
    // Three steps give the selector its values 0, 1 and 2.
    EXPECT_EQ (parameters[29]->getNumSteps(), 3);

    // The lists the reactions use point at the very objects the host sees.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ (processor.bandParameters[static_cast<size_t> (i)].load(), parameters[i]);
    // The dial list holds lows, mids and highs in that order, at host indices 24 to 26.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ (processor.dialParameters[static_cast<size_t> (r)].load(), parameters[24 + r]);
}

TEST (Parameters, ANonFiniteValueLeavesEveryParameterWhereItWas)
{
    Processor processor;
    juce::Random random (5);

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        SCOPED_TRACE (ranged->getParameterID().toStdString());

        // Starts from a random valid value: the round trip through convertFrom0to1 snaps it onto
        // the parameter's step.
        ranged->setValueNotifyingHost (ranged->convertTo0to1 (ranged->convertFrom0to1 (random.nextFloat())));
        const float before = ranged->getValue();
        const float raw = parameterValue (processor, ranged->getParameterID());

        // A host may deliver a value with or without telling the parameter's listeners.
        ranged->setValue (std::numeric_limits<float>::quiet_NaN());
        // NaN, and then negative NaN, delivered as a host would, must leave the normalised and raw
        // values exactly where they were.
        ranged->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        ranged->setValueNotifyingHost (-std::numeric_limits<float>::quiet_NaN());

        EXPECT_EQ (ranged->getValue(), before);
        EXPECT_EQ (parameterValue (processor, ranged->getParameterID()), raw);
        EXPECT_TRUE (std::isfinite (ranged->getValue()));
    }

    // Nothing of it reached the gains or the drive.
    for (int band = 0; band < numBands; ++band)
        EXPECT_TRUE (std::isfinite (processor.equalizer.gains[static_cast<size_t> (band)].load())) << band;
    // Moves any pending drive into the smoother before its target is read, as every drive check
    // here does.
    processor.turboStage.applyPendingTarget();
    EXPECT_TRUE (std::isfinite (processor.turboStage.smoothedDrive.getTargetValue()));

    // The switch stores what it is handed as its raw value, infinity included: it too stays put.
    auto* turbo = processor.parameterState.getParameter ("turbo-enabled");
    // With the switch on, an infinite value must move neither its normalised nor its raw value off
    // 1.
    turbo->setValueNotifyingHost (1.0f);
    turbo->setValueNotifyingHost (std::numeric_limits<float>::infinity());
    EXPECT_EQ (turbo->getValue(), 1.0f);
    EXPECT_EQ (parameterValue (processor, "turbo-enabled"), 1.0f);
}

TEST (Parameters, BandIdsArePaddedToTwoDigits)
{
    // makeBandParameterId takes a 0-based index and names the 1-based band.
    EXPECT_EQ (makeBandParameterId (0), "band-level-01");
    EXPECT_EQ (makeBandParameterId (9), "band-level-10");
    EXPECT_EQ (makeBandParameterId (23), "band-level-24");
}

TEST (Parameters, ValuesSnapToTheirStepsAndShowTwoDecimals)
{
    struct Case { const char* id; float set; float stored; const char* text; };
    // Bands step by 0.1 and clamp to ±16, so 3.04 stores 3.0, -3.46 stores -3.5 and 40 stores 16;
    // dials step by 0.01, so 2.345 stores 2.35; the drive steps by 1 within 0 to 11, so 2.5 rounds
    // up to 3, 2.4 down to 2 and -3 clamps to 0.
    const Case cases[] = {
        { "band-level-03", 3.04f, 3.0f, "3.00" },
        { "band-level-03", -3.46f, -3.5f, "-3.50" },
        { "band-level-03", 40.0f, 16.0f, "16.00" },
        { "lows", 2.345f, 2.35f, "2.35" },
        { "turbo-drive", 2.5f, 3.0f, "3.00" },
        { "turbo-drive", 2.4f, 2.0f, "2.00" },
        { "turbo-drive", 4.0f, 4.0f, "4.00" },
        { "turbo-drive", -3.0f, 0.0f, "0.00" },
    };

    Processor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.set));
        setParameter (processor, c.id, c.set);
        EXPECT_NEAR (parameterValue (processor, c.id), c.stored, 1.0e-5f);
        auto* parameter = processor.parameterState.getParameter (c.id);
        // The text is built from the normalised value and always shows two decimals.
        EXPECT_EQ (parameter->getText (parameter->getValue(), 100), c.text);
    }
}

//==============================================================================
TEST (BandGains, FollowBandLevelPlusItsRangeDial)
{
    struct Case { int band; float level; const char* dial; float dialValue; float expectedGain; bool flagged; };
    // The expected gain is 10^((level + dial) / 20): band 20 at -16 dB with highs at -6 dB sums to
    // -22 dB, giving 10^-1.1.
    const Case cases[] = {
        { 5, 6.0f, "lows", 0.0f, std::pow (10.0f, 0.3f), true },
        { 20, -16.0f, "highs", -6.0f, std::pow (10.0f, -1.1f), true },
        { 12, 16.0f, "mids", 6.0f, std::pow (10.0f, 1.1f), true },
        // the range borders: band 9 follows lows, 10 and 16 mids, 17 highs
        { 9, 1.0f, "lows", 2.0f, std::pow (10.0f, 0.15f), true },
        { 10, 1.0f, "mids", -2.0f, std::pow (10.0f, -0.05f), true },
        { 16, -1.0f, "mids", 3.0f, std::pow (10.0f, 0.1f), true },
        { 17, 2.0f, "highs", 2.0f, std::pow (10.0f, 0.2f), true },
        // within float rounding of 0 dB the gain is exactly unity and the band is skipped
        { 7, 0.1f, "lows", -0.1f, 1.0f, false },
        { 14, -0.1f, "mids", 0.1f, 1.0f, false },
        { 3, 0.0f, "lows", 0.0f, 1.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("band " + juce::String (c.band));
        Processor processor;
        setParameter (processor, makeBandParameterId (c.band - 1), c.level);
        setParameter (processor, c.dial, c.dialValue);

        const auto index = static_cast<size_t> (c.band - 1);
        const float gain = processor.equalizer.gains[index].load();
        EXPECT_NEAR (gain, c.expectedGain, c.expectedGain * 1.0e-5f);
        // A band is flagged only when its summed gain is off unity; a flagged band's own gain
        // takes that same value, while an unflagged one reads exactly 1 in the shared gains.
        EXPECT_EQ (processor.equalizer.enabled[index].load(), c.flagged);

        if (c.flagged)
        {
            EXPECT_EQ (processor.equalizer.bands[c.band - 1]->gain.load(), gain);
        }
        else
        {
            EXPECT_EQ (gain, 1.0f);
        }
    }
}

TEST (BandGains, UnityOnlyUnflagsAndKeepsTheBandsLastGain)
{
    Processor processor;
    // At 6 dB the gain is about 1.995, well above 1.9.
    setParameter (processor, "band-level-04", 6.0f);
    const float lastGain = processor.equalizer.bands[3]->gain.load();
    ASSERT_GT (lastGain, 1.9f);

    setParameter (processor, "band-level-04", 0.0f);
    EXPECT_EQ (processor.equalizer.gains[3].load(), 1.0f);
    EXPECT_FALSE (processor.equalizer.enabled[3].load());
    // Unity only clears the flag and the shared gain; the band's own gain still holds the 6 dB
    // value.
    EXPECT_EQ (processor.equalizer.bands[3]->gain.load(), lastGain);
}

TEST (BandGains, ADialRecomputesOnlyTheBandsOfItsRange)
{
    Processor processor;
    for (int band = 0; band < 24; ++band)
        setParameter (processor, makeBandParameterId (band), 1.0f);

    // With every band at 1 dB, mids at 3 dB lifts only indices 9 to 15, bands 10 to 16, to 4 dB.
    setParameter (processor, "mids", 3.0f);

    for (int band = 0; band < 24; ++band)
    {
        const float expectedDb = (band >= 9 && band <= 15) ? 4.0f : 1.0f;
        EXPECT_NEAR (processor.equalizer.gains[static_cast<size_t> (band)].load(),
                     juce::Decibels::decibelsToGain (expectedDb), 1.0e-5f) << "band " << band + 1;
    }

    // Indices outside 0 to 23 belong to no range.
    EXPECT_EQ (rangeOfBand (-1), -1);
    EXPECT_EQ (rangeOfBand (24), -1);
}

TEST (BandGains, AMissingParameterLeavesItsBandAlone)
{
    Processor processor;
    setParameter (processor, "band-level-07", 6.0f);
    const float before = processor.equalizer.gains[6].load();

    // With band 7's pointer cleared, moving lows skips band 7 but still sets band 6 to 0 + 4 = 4
    // dB.
    processor.bandParameters[6].store (nullptr);
    setParameter (processor, "lows", 4.0f);
    EXPECT_EQ (processor.equalizer.gains[6].load(), before);
    EXPECT_NEAR (processor.equalizer.gains[5].load(), juce::Decibels::decibelsToGain (4.0f), 1.0e-5f);

    // Out-of-range indices change nothing.
    processor.updateBandGain (-1);
    processor.updateBandGain (24);
    // Range index 3 is past the three dials.
    processor.updateRangeGains (3);
    EXPECT_EQ (processor.equalizer.gains[6].load(), before);

    // Refreshing restores the pointer and recomputes band 7 from its 6 dB level plus lows at 4 dB,
    // giving 10 dB.
    processor.refreshParameterPointers();
    EXPECT_NE (processor.bandParameters[6].load(), nullptr);
    EXPECT_NEAR (processor.equalizer.gains[6].load(), juce::Decibels::decibelsToGain (10.0f), 1.0e-4f);
}

TEST (BandGains, TurboDriveHandsItsSnappedValueToTheStage)
{
    Processor processor;
    // 2.5 snaps to 3, and the stage's target is that value over the top of the 0 to 11 range,
    // 3/11.
    setParameter (processor, "turbo-drive", 2.5f);
    processor.turboStage.applyPendingTarget();
    EXPECT_FLOAT_EQ (processor.turboStage.smoothedDrive.getTargetValue(), 3.0f / 11.0f);
}

//==============================================================================
TEST (SelectedDial, FollowsTheSelectorAndRecordsUndo)
{
    Processor processor;
    // The selector starts at 1, which binds mids.
    ASSERT_EQ (static_cast<int> (parameterValue (processor, "the-dial-selector")), 1);

    // Writing through the Value sets the selected dial and puts an action on the processor's undo
    // manager.
    auto value = processor.getSelectedDialValue();
    value = 2.5;
    EXPECT_FLOAT_EQ (parameterValue (processor, "mids"), 2.5f);
    EXPECT_TRUE (processor.undoManager.canUndo());

    // The editor's keys write the selector through its Value, as here.
    processor.parameterState.getParameterAsValue ("the-dial-selector") = 0;
    processor.getSelectedDialValue() = -1.25;
    EXPECT_FLOAT_EQ (parameterValue (processor, "lows"), -1.25f);

    // A selector value outside 0..2 gives a Value bound to nothing.
    processor.parameterState.state.getChildWithProperty ("id", "the-dial-selector").setProperty ("value", 7, nullptr);
    auto unbound = processor.getSelectedDialValue();
    unbound = 3.0;
    // The write through the unbound Value reached no dial: all three keep their earlier values.
    EXPECT_FLOAT_EQ (parameterValue (processor, "lows"), -1.25f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "mids"), 2.5f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "highs"), 0.0f);
}
