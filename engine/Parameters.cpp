/*
 * Turns band and range indices into parameter ids and names, and defines the parameter classes
 * whose change reactions push new values into the processor or the turbo stage. Each float or int
 * parameter sets its interval, then calls keepPlaceOnNaN last, so that its NaN-guarded range
 * copies the final range. The turbo switch has no such range and restores its last finite raw
 * value itself.
 */
#include "engine/Parameters.h"

#include "engine/Processor.h"

#include <cmath>

namespace dravolin
{

juce::String makeBandParameterId (int bandIndex)
{
    // For example, index 0 gives "band-level-01" and index 23 gives "band-level-24".
    return "band-level-" + juce::String (bandIndex + 1).paddedLeft ('0', 2);
}

int rangeOfBand (int bandIndex) noexcept
{
    if (! juce::isPositiveAndBelow (bandIndex, numBands))
        return -1;

    // Bands 0 to 8 are lows (nine bands), 9 to 15 mids (seven) and 16 to 23 highs (eight).
    return bandIndex < 9 ? 0 : (bandIndex < 16 ? 1 : 2);
}

juce::String rangeParameterId (int rangeIndex)
{
    switch (rangeIndex)
    {
        case 0: return "lows";
        case 1: return "mids";
        case 2: return "highs";
        // Any index outside 0 to 2 gives an empty string.
        default: return {};
    }
}

juce::String rangeName (int rangeIndex)
{
    switch (rangeIndex)
    {
        case 0: return "Lows";
        case 1: return "Mids";
        case 2: return "Highs";
        default: return {};
    }
}

juce::NormalisableRange<float> rangeKeepingPlaceOnNaN (const juce::NormalisableRange<float>& range,
                                                       std::function<float()> presentValue)
{
    juce::NormalisableRange<float> guarded (
        range.start, range.end,
        [range, presentValue] (float, float, float proportion)
        {
            // presentValue is called at conversion time, so a NaN maps to the parameter's current
            // value, not to the value it had when the range was built.
            return std::isnan (proportion) ? presentValue() : range.convertFrom0to1 (proportion);
        },
        [range] (float, float, float value) { return range.convertTo0to1 (value); },
        [range] (float, float, float value) { return range.snapToLegalValue (value); });

    // Copied so that code reading these fields sees the original's values; conversion itself goes
    // through the lambdas.
    guarded.interval = range.interval;
    guarded.skew = range.skew;
    guarded.symmetricSkew = range.symmetricSkew;
    return guarded;
}

//==============================================================================
BandLevelParameter::BandLevelParameter (Processor& ownerProcessor, int bandIndexToUse)
    : NanSafeParameter<juce::AudioParameterFloat> (juce::ParameterID { makeBandParameterId (bandIndexToUse), 1 },
                                 "Band Level " + juce::String (bandIndexToUse + 1).paddedLeft ('0', 2),
                                 static_cast<float> (bandLevelSpan.minimum), static_cast<float> (bandLevelSpan.maximum), 0.0f),
      owner (ownerProcessor),
      bandIndex (bandIndexToUse)
{
    // The text keeps the two decimals of the base's default step; values snap to tenths.
    range.interval = static_cast<float> (bandLevelSpan.step);
    // Placed after the interval is set, so the guarded copy snaps to tenths as well.
    keepPlaceOnNaN();
}

void BandLevelParameter::valueChanged (float)
{
    // The new value is not used here; the owner recomputes the band's gain itself.
    owner.updateBandGain (bandIndex);
}

//==============================================================================
TheDialParameter::TheDialParameter (Processor& ownerProcessor, int rangeIndexToUse)
    : NanSafeParameter<juce::AudioParameterFloat> (juce::ParameterID { rangeParameterId (rangeIndexToUse), 1 },
                                 rangeName (rangeIndexToUse),
                                 static_cast<float> (rangeDialSpan.minimum), static_cast<float> (rangeDialSpan.maximum), 0.0f),
      owner (ownerProcessor),
      rangeIndex (rangeIndexToUse)
{
    range.interval = static_cast<float> (rangeDialSpan.step);
    keepPlaceOnNaN();
}

void TheDialParameter::valueChanged (float)
{
    // As with the bands, the owner reads the values and recomputes every band of this range.
    owner.updateRangeGains (rangeIndex);
}

//==============================================================================
TurboDriveParameter::TurboDriveParameter (TurboStage& stage)
    : NanSafeParameter<juce::AudioParameterFloat> (juce::ParameterID { turboDriveId, 1 }, "Turbo Drive",
                                                   static_cast<float> (turboDriveSpan.minimum),
                                                   static_cast<float> (turboDriveSpan.maximum), 0.0f),
      turboStage (stage)
{
    range.interval = static_cast<float> (turboDriveSpan.step);
    keepPlaceOnNaN();
}

void TurboDriveParameter::valueChanged (float newValue)
{
    // The drive is the one value handed straight to its stage.
    turboStage.setDrive (newValue);
}

//==============================================================================
TurboEnabledParameter::TurboEnabledParameter()
    : juce::AudioParameterBool (juce::ParameterID { turboEnabledId, 1 }, "Turbo Enabled", false)
{
}

void TurboEnabledParameter::valueChanged (bool)
{
    auto& parameter = static_cast<juce::AudioProcessorParameter&> (*this);
    // Read raw because a NaN handed to the switch is stored as it is.
    const float raw = parameter.getValue();

    // A finite value is remembered. Otherwise setValue restores the last finite one, and through
    // the base's setValue this method runs once more, now with a finite value.
    if (std::isfinite (raw))
        lastFiniteValue.store (raw);
    else
        parameter.setValue (lastFiniteValue.load());
}

TheDialSelectorParameter::TheDialSelectorParameter()
    : NanSafeParameter<juce::AudioParameterInt> (juce::ParameterID { dialSelectorId, 1 }, "Dial Selector", 0, numRanges - 1, 1)
{
    // The range is 0 to 2 and the default is 1, the mids.
    keepPlaceOnNaN();
}

} // namespace dravolin
