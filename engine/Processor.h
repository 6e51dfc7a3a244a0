#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/Equalizer.h"
#include "engine/Parameters.h"
#include "engine/TurboStage.h"
#include "engine/VizData.h"

#include <atomic>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dravolin
{

/** Written by the main dial's shift-click; nothing reads it, since the processor takes no MIDI. */
struct MidiLearn
{
    juce::String learnParameterId;
    std::atomic<int> learning { 0 };
};

/** The start of each style group among the 629 factory programs: EDM, Hip-hop, General, Pop, Rock. */
const std::vector<int>& getPresetBankStarts();

/** The one audio processor of every deliverable: 24 bands, then the turbo stage, then the
    analysis tap, with 30 parameters and the factory programs. */
class Processor : public juce::AudioProcessor
{
public:
    Processor();
    ~Processor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Parameters and band gains
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void updateBandGain (int bandIndex);
    void updateRangeGains (int rangeIndex);
    void updateAllBandGains();
    void refreshParameterPointers();
    juce::Value getSelectedDialValue();

    // Factory programs and state snapshots
    void loadProgram (int index);
    juce::ValueTree getPresetTree (int index);
    juce::ValueTree copyState();

    /** Installed by the editor's front view; called on the message thread after the parameter
        state has been replaced as a whole. */
    std::function<void()> onStateLoaded;
    Equalizer equalizer;
    TurboStage turboStage;
    // Rewritten in place by refreshParameterPointers while parameter reactions may read them on
    // other threads, so each entry is an atomic pointer and the storage never moves.
    std::vector<std::atomic<BandLevelParameter*>> bandParameters;
    std::vector<std::atomic<TheDialParameter*>> dialParameters;
    std::atomic<std::atomic<float>*> turboEnabledRaw { nullptr };
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameterState;
    MidiLearn midiLearn;
    std::unordered_map<int, juce::ValueTree> presetCache;
    int currentProgram = 0;
    std::unique_ptr<VizData> vizData;

    /** Makes a tree the parameter state the way every whole-state replacement does (a program,
        a loaded XML file, restored host state): under the state's lock with the undo history
        cleared, then fresh pointers and gains, then on the message thread the open editor's view
        re-binds and onStateLoaded is called. Parameters the tree does not list keep their values. */
    void replaceWholeState (juce::ValueTree newState);

private:
    void notifyStateReplaced();

    /** Carries the message-thread part of a state replacement made on another thread. Declared
        last, so it is gone (and any pending call with it) before the rest of the processor. */
    struct StateReplacedNotifier : juce::AsyncUpdater
    {
        explicit StateReplacedNotifier (Processor& p) : owner (p) {}
        void handleAsyncUpdate() override { owner.notifyStateReplaced(); }
        Processor& owner;
    };
    StateReplacedNotifier stateReplacedNotifier { *this };

    /** After a program change the host hears every parameter's value again, from the message
        thread. A format client may ignore the changes made while it is itself delivering the
        program change (the VST3 client does), which would leave the host showing stale values. */
    struct ProgramValuesReporter : juce::AsyncUpdater
    {
        explicit ProgramValuesReporter (Processor& p) : owner (p) {}
        void handleAsyncUpdate() override
        {
            for (auto* parameter : owner.getParameters())
                parameter->sendValueChangedMessageToListeners (parameter->getValue());
        }
        Processor& owner;
    };
    ProgramValuesReporter programValuesReporter { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Processor)
};

} // namespace dravolin
