/*
 * Runs each audio block through the equalizer, then the turbo stage, then copies channel 0 into
 * the visualisation tap, and clears the MIDI. Each band's gain is its range dial's decibels plus
 * the band's own decibels. updateBandGain reads both through atomic pointers that
 * createParameterLayout fills as it builds the parameters and refreshParameterPointers looks up
 * again by id. prepareToPlay must run before processing, because it prepares both stages and
 * pushes every band gain. Host listeners are registered through hostNotifications and fall back to
 * the base class's own list.
 */
#include "engine/Processor.h"

namespace dravolin
{

Processor::Processor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Main", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Main", juce::AudioChannelSet::stereo(), true)),
      bandParameters (static_cast<size_t> (numBands)),
      dialParameters (static_cast<size_t> (numRanges)),
      parameterState (*this, &undoManager, stateTreeType, createParameterLayout())
{
    // Cached so the audio thread reads the enabled flag without looking it up by id.
    turboEnabledRaw.store (parameterState.getRawParameterValue (turboEnabledId));
    vizData = std::make_unique<VizData>();
    // The destructor removes this same listener before vizData is torn down.
    juce::AudioProcessor::addListener (&hostNotifications);
}

Processor::~Processor()
{
    juce::AudioProcessor::removeListener (&hostNotifications);

    // The analysis timer stops before anything it might touch is torn down.
    vizData.reset();
}

const juce::String Processor::getName() const { return "Dravolin"; }

void Processor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // jmax clamps a negative block size or channel count to zero before the unsigned cast; without
    // it, -1 would wrap to 4294967295.
    const juce::dsp::ProcessSpec spec { sampleRate,
                                        static_cast<juce::uint32> (juce::jmax (0, maximumExpectedSamplesPerBlock)),
                                        static_cast<juce::uint32> (juce::jmax (0, getTotalNumInputChannels())) };
    equalizer.prepare (spec);
    equalizer.reset();

    turboStage.prepare (sampleRate);

    // The stage comes out of prepare heading for no drive; a host re-preparing (a new sample
    // rate, a restart of playback, a restored project) must not silently drop the drive the
    // user set, so it resumes the parameter's value at once.
    if (auto* drive = parameterState.getRawParameterValue (turboDriveId))
        turboStage.setDrive (drive->load());

    // Gains are pushed after the filters are prepared, so the new filters start at the current
    // parameter values.
    updateAllBandGains();
}

void Processor::releaseResources() {}

void Processor::reset()
{
    equalizer.reset();
    turboStage.settle();
}

void Processor::addListener (juce::AudioProcessorListener* listener)
{
    // Past the places hostNotifications keeps, a listener still hears everything, unfiltered.
    if (! hostNotifications.add (listener))
        juce::AudioProcessor::addListener (listener);
}

void Processor::removeListener (juce::AudioProcessorListener* listener)
{
    hostNotifications.remove (listener);
    // Removed from both lists, because the listener may sit in either.
    juce::AudioProcessor::removeListener (listener);
}

void Processor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    juce::dsp::AudioBlock<float> block (buffer);
    juce::dsp::ProcessContextReplacing<float> context (block);
    // The equalizer always runs; the same context is then reused with its bypass flag set for the
    // turbo stage.
    context.isBypassed = false;

    equalizer.process (context);

    const auto* turboEnabled = turboEnabledRaw.load();
    // A missing flag or a value of exactly 0 bypasses the turbo stage.
    context.isBypassed = turboEnabled == nullptr || turboEnabled->load() == 0.0f;
    turboStage.process (context);

    // A buffer with no channels feeds nothing to the visualiser.
    if (buffer.getNumChannels() > 0)
    {
        const auto* samples = buffer.getReadPointer (0);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            vizData->pushSample (samples[i]);
    }

    midiMessages.clear();
}

double Processor::getTailLengthSeconds() const { return 0.0; }
bool Processor::acceptsMidi() const { return false; }
bool Processor::producesMidi() const { return false; }
bool Processor::hasEditor() const { return true; }

bool Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Any channel count passes as long as input and output match; mono in with stereo out is
    // rejected.
    return layouts.inputBuses.size() == 1
        && layouts.outputBuses.size() == 1
        && layouts.getMainInputChannelSet().size() == layouts.getMainOutputChannelSet().size();
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout Processor::createParameterLayout()
{
    // Entries stay null until their parameter is built, and updateBandGain returns early on a null
    // entry.
    for (auto& entry : bandParameters)
        entry.store (nullptr);
    for (auto& entry : dialParameters)
        entry.store (nullptr);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (int i = 0; i < numBands; ++i)
    {
        auto parameter = std::make_unique<BandLevelParameter> (*this, i);
        // The raw pointer is stored before ownership moves into the layout; the object itself
        // stays where it is.
        bandParameters[static_cast<size_t> (i)].store (parameter.get());
        layout.add (std::move (parameter));
    }

    for (int r = 0; r < numRanges; ++r)
    {
        auto parameter = std::make_unique<TheDialParameter> (*this, r);
        dialParameters[static_cast<size_t> (r)].store (parameter.get());
        layout.add (std::move (parameter));
    }

    layout.add (std::make_unique<TurboEnabledParameter>());
    layout.add (std::make_unique<TurboDriveParameter> (turboStage));
    layout.add (std::make_unique<TheDialSelectorParameter>());
    return layout;
}

void Processor::updateBandGain (int bandIndex)
{
    // A band outside every range gets no gain update.
    const int range = rangeOfBand (bandIndex);
    if (range < 0)
        return;

    auto* band = bandParameters[static_cast<size_t> (bandIndex)].load();
    if (band == nullptr)
        return;

    auto* dial = dialParameters[static_cast<size_t> (range)].load();
    if (dial == nullptr)
        return;

    // Decibels add before conversion: a dial at +3 and a band at -3 give 0 dB, a linear gain of 1,
    // which snaps to exactly 1. A total of -80 dB gives 0.0001, which is raised to 0.000158.
    const float dB = dial->get() + band->get();
    const float linear = juce::Decibels::decibelsToGain (dB);
    const float gain = std::abs (linear - 1.0f) < 0.000001f ? 1.0f : juce::jmax (0.000158f, linear);

    equalizer.setBandGain (bandIndex, gain);
}

void Processor::updateRangeGains (int rangeIndex)
{
    // Scans every band and updates only those whose range matches rangeIndex.
    for (int i = 0; i < numBands; ++i)
        if (rangeOfBand (i) == rangeIndex)
            updateBandGain (i);
}

void Processor::updateAllBandGains()
{
    for (int i = 0; i < numBands; ++i)
        updateBandGain (i);
}

void Processor::refreshParameterPointers()
{
    turboEnabledRaw.store (parameterState.getRawParameterValue (turboEnabledId));

    for (int i = 0; i < numBands; ++i)
        bandParameters[static_cast<size_t> (i)].store (
            dynamic_cast<BandLevelParameter*> (parameterState.getParameter (makeBandParameterId (i))));

    for (int r = 0; r < numRanges; ++r)
        dialParameters[static_cast<size_t> (r)].store (
            dynamic_cast<TheDialParameter*> (parameterState.getParameter (rangeParameterId (r))));

    // Gains are recomputed only after all the pointers are in place.
    updateAllBandGains();
}

juce::Value Processor::getSelectedDialValue()
{
    const int selector = static_cast<int> (parameterState.getParameterAsValue (dialSelectorId).getValue());
    const auto id = rangeParameterId (selector);

    // When the selector maps to no range id, an empty Value is returned.
    if (id.isEmpty())
        return {};

    return parameterState.getParameterAsValue (id);
}

} // namespace dravolin

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new dravolin::Processor();
}
