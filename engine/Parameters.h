#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace dravolin
{

class Processor;
class TurboStage;

//==============================================================================
// The parameter vocabulary: every other part of the program names parameters through these.

/** The type of the parameter state's tree, and so the root element of every state document of ours. */
inline constexpr const char* stateTreeType = "Dravolin";

/** The ids of the parameters that are neither band levels nor range dials. */
inline constexpr const char* turboEnabledId = "turbo-enabled";
inline constexpr const char* turboDriveId = "turbo-drive";
inline constexpr const char* dialSelectorId = "the-dial-selector";

/** The three ranges (0 lows, 1 mids, 2 highs) that the dials and the selector choose between. */
inline constexpr int numRanges = 3;

/** A float parameter's values in its own unit: the parameter is built from these, and every
    control that shows it takes the same numbers. */
struct ParameterSpan
{
    double minimum, maximum, step;
};

inline constexpr ParameterSpan bandLevelSpan { -16.0, 16.0, 0.1 };    // dB
inline constexpr ParameterSpan rangeDialSpan { -6.0, 6.0, 0.01 };     // dB
inline constexpr ParameterSpan turboDriveSpan { 0.0, 11.0, 1.0 };     // no drive to full drive

/** "band-level-01" ... "band-level-24" for band indices 0 ... 23. */
juce::String makeBandParameterId (int bandIndex);

/** The range (0 lows, 1 mids, 2 highs) that a band index belongs to, or -1 outside 0..23. */
int rangeOfBand (int bandIndex) noexcept;

/** The parameter id of a range dial ("lows", "mids", "highs"), or an empty string. */
juce::String rangeParameterId (int rangeIndex);

/** The name of a range as the user reads it ("Lows", "Mids", "Highs"), or an empty string. */
juce::String rangeName (int rangeIndex);

/** A copy of a parameter's range that maps a NaN to the parameter's present value. NaN is the one
    value that passes the framework's limiting unchanged, so a host sending it would otherwise leave
    the parameter holding it; every other value converts exactly as through the original range. */
juce::NormalisableRange<float> rangeKeepingPlaceOnNaN (const juce::NormalisableRange<float>& range,
                                                       std::function<float()> presentValue);

/** A float or int parameter that stays where it is when it is handed a NaN. The framework converts
    every value through the parameter's range before storing it, so the range is where it is caught. */
template <typename Base>
class NanSafeParameter : public Base
{
public:
    using Base::Base;

    const juce::NormalisableRange<float>& getNormalisableRange() const override
    {
        return guarded ? guardedRange : Base::getNormalisableRange();
    }

protected:
    /** Call at the end of the constructor, once the range is final. */
    void keepPlaceOnNaN()
    {
        guardedRange = rangeKeepingPlaceOnNaN (Base::getNormalisableRange(),
                                               [this] { return static_cast<float> (this->get()); });
        guarded = true;
    }

private:
    juce::NormalisableRange<float> guardedRange;
    bool guarded = false;
};

/** A band's level in dB (bandLevelSpan). Recomputes its band's gain on every change. */
class BandLevelParameter : public NanSafeParameter<juce::AudioParameterFloat>
{
public:
    BandLevelParameter (Processor& ownerProcessor, int bandIndexToUse);

    void valueChanged (float newValue) override;

    Processor& owner;
    const int bandIndex;
};

/** A range dial in dB (rangeDialSpan). Recomputes the gains of the bands of its range. */
class TheDialParameter : public NanSafeParameter<juce::AudioParameterFloat>
{
public:
    TheDialParameter (Processor& ownerProcessor, int rangeIndexToUse);

    void valueChanged (float newValue) override;

    Processor& owner;
    const int rangeIndex;
};

/** The turbo drive (turboDriveSpan). Hands every new value to the turbo stage. */
class TurboDriveParameter : public NanSafeParameter<juce::AudioParameterFloat>
{
public:
    explicit TurboDriveParameter (TurboStage& stage);

    void valueChanged (float newValue) override;

    TurboStage& turboStage;
};

/** The turbo switch. The audio thread reads its raw value every block. */
class TurboEnabledParameter : public juce::AudioParameterBool
{
public:
    TurboEnabledParameter();

protected:
    /** The framework's switch stores whatever it is handed, NaN included, and would report it as
        its raw value; such a value is put back to the switch's last state. */
    void valueChanged (bool newValue) override;

private:
    std::atomic<float> lastFiniteValue { 0.0f };
};

/** Which range the editor's main dial edits: 0 lows, 1 mids, 2 highs. */
class TheDialSelectorParameter : public NanSafeParameter<juce::AudioParameterInt>
{
public:
    TheDialSelectorParameter();
};

} // namespace dravolin
