#include "engine/Parameters.h"

#include "engine/Processor.h"

#include <cmath>

namespace dravolin
{

juce::String makeBandParameterId (int bandIndex)
{
    return "band-level-" + juce::String (bandIndex + 1).paddedLeft ('0', 2);
}

int rangeOfBand (int bandIndex) noexcept
{
    if (! juce::isPositiveAndBelow (bandIndex, numBands))
        return -1;

    return bandIndex < 9 ? 0 : (bandIndex < 16 ? 1 : 2);
}

juce::String rangeParameterId (int rangeIndex)
{
    switch (rangeIndex)
    {
        case 0: return "lows";
        case 1: return "mids";
        case 2: return "highs";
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
            return std::isnan (proportion) ? presentValue() : range.convertFrom0to1 (proportion);
        },
        [range] (float, float, float value) { return range.convertTo0to1 (value); },
        [range] (float, float, float value) { return range.snapToLegalValue (value); });

    guarded.interval = range.interval;
    guarded.skew = range.skew;
    guarded.symmetricSkew = range.symmetricSkew;
    return guarded;
}

//==============================================================================
BandLevelParameter::BandLevelParameter (Processor& ownerProcessor, int bandIndexToUse)
    : NanSafeParameter<juce::AudioParameterFloat> (juce::ParameterID { makeBandParameterId (bandIndexToUse), 1 },
                                 "Band Level " + juce::String (bandIndexToUse + 1).paddedLeft ('0', 2),
                                 -16.0f, 16.0f, 0.0f),
      owner (ownerProcessor),
      bandIndex (bandIndexToUse)
{
    // The text keeps the two decimals of the base's default step; values snap to tenths.
    range.interval = 0.1f;
    keepPlaceOnNaN();
}

void BandLevelParameter::valueChanged (float)
{
    owner.updateBandGain (bandIndex);
}

//==============================================================================
TheDialParameter::TheDialParameter (Processor& ownerProcessor, int rangeIndexToUse)
    : NanSafeParameter<juce::AudioParameterFloat> (juce::ParameterID { rangeParameterId (rangeIndexToUse), 1 },
                                 rangeName (rangeIndexToUse),
                                 -6.0f, 6.0f, 0.0f),
      owner (ownerProcessor),
      rangeIndex (rangeIndexToUse)
{
    range.interval = 0.01f;
    keepPlaceOnNaN();
}

void TheDialParameter::valueChanged (float)
{
    owner.updateRangeGains (rangeIndex);
}

//==============================================================================
TurboDriveParameter::TurboDriveParameter (TurboStage& stage)
    : NanSafeParameter<juce::AudioParameterFloat> (juce::ParameterID { "turbo-drive", 1 }, "Turbo Drive", 0.0f, 11.0f, 0.0f),
      turboStage (stage)
{
    range.interval = 1.0f;
    keepPlaceOnNaN();
}

void TurboDriveParameter::valueChanged (float newValue)
{
    turboStage.setDrive (newValue);
}

//==============================================================================
TurboEnabledParameter::TurboEnabledParameter()
    : juce::AudioParameterBool (juce::ParameterID { "turbo-enabled", 1 }, "Turbo Enabled", false)
{
}

void TurboEnabledParameter::valueChanged (bool)
{
    auto& parameter = static_cast<juce::AudioProcessorParameter&> (*this);
    const float raw = parameter.getValue();

    if (std::isfinite (raw))
        lastFiniteValue.store (raw);
    else
        parameter.setValue (lastFiniteValue.load());
}

TheDialSelectorParameter::TheDialSelectorParameter()
    : NanSafeParameter<juce::AudioParameterInt> (juce::ParameterID { "the-dial-selector", 1 }, "Dial Selector", 0, 2, 1)
{
    keepPlaceOnNaN();
}

} // namespace dravolin
