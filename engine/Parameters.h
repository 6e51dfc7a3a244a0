#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace dravolin
{

class Processor;
class TurboStage;

/** "band-level-01" ... "band-level-24" for band indices 0 ... 23. */
juce::String makeBandParameterId (int bandIndex);

/** The range (0 lows, 1 mids, 2 highs) that a band index belongs to, or -1 outside 0..23. */
int rangeOfBand (int bandIndex) noexcept;

/** The parameter id of a range dial ("lows", "mids", "highs"), or an empty string. */
juce::String rangeParameterId (int rangeIndex);

/** True when the whole text (blanks around it aside) is one finite decimal number: what a saved
    parameter value must be before a state is taken from untrusted text. */
bool isFiniteNumberText (const juce::String& text);

/** The name of a range as the user reads it ("Lows", "Mids", "Highs"), or an empty string. */
juce::String rangeName (int rangeIndex);

/** A band's level in dB (-16 to +16, steps of 0.1). Recomputes its band's gain on every change. */
class BandLevelParameter : public juce::AudioParameterFloat
{
public:
    BandLevelParameter (Processor& ownerProcessor, int bandIndexToUse);

    void valueChanged (float newValue) override;

    Processor& owner;
    const int bandIndex;
};

/** A range dial in dB (-6 to +6, steps of 0.01). Recomputes the gains of the bands of its range. */
class TheDialParameter : public juce::AudioParameterFloat
{
public:
    TheDialParameter (Processor& ownerProcessor, int rangeIndexToUse);

    void valueChanged (float newValue) override;

    Processor& owner;
    const int rangeIndex;
};

/** The turbo drive (0 to 11, whole steps). Hands every new value to the turbo stage. */
class TurboDriveParameter : public juce::AudioParameterFloat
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
};

/** Which range the editor's main dial edits: 0 lows, 1 mids, 2 highs. */
class TheDialSelectorParameter : public juce::AudioParameterInt
{
public:
    TheDialSelectorParameter();
};

} // namespace dravolin
