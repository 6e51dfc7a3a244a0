#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/Equalizer.h"
#include "engine/HostNotifications.h"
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

/** The start of each style group among the factory programs: EDM, Hip-hop, General, Pop, Rock. */
const std::vector<int>& getPresetBankStarts();

/** How many factory programs each style group holds, in the same order. */
const std::vector<int>& getPresetGroupSizes();

/** What the processor asks of its open editor once the parameter state has been replaced as a
    whole: to show and edit the new state. The editor implements it, so the engine needs nothing of
    the user interface. */
class StateReplacementListener
{
public:
    virtual ~StateReplacementListener() = default;
    virtual void parameterStateReplaced() = 0;
};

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

    /** Clears every filter's history and puts the turbo drive at rest on its target: nothing of the
        audio before a host's reset rings on after it. Safe on the audio thread. */
    void reset() override;

    /** A format client's listeners hear the processor through hostNotifications. */
    void addListener (juce::AudioProcessorListener* listener) override;
    void removeListener (juce::AudioProcessorListener* listener) override;

    // Parameters and band gains
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void updateBandGain (int bandIndex);
    void updateRangeGains (int rangeIndex);
    void updateAllBandGains();
    void refreshParameterPointers();
    juce::Value getSelectedDialValue();

    // Factory programs and state snapshots
    /** A program the user picked in the editor. Unlike a program change the host asks for through
        setCurrentProgram, the host hears each value it changes as an edit of the user's. */
    void setCurrentProgramFromEditor (int index);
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

    /** Restores what getStateInformation wrote, in any format: the parameters and the current
        program (without loading that program's preset over the restored values). Anything but a
        whole state of ours changes nothing and gives false. */
    bool restoreHostState (const void* data, std::size_t sizeInBytes);

    /** The message-thread part of every whole-state replacement: the open editor re-binds its
        view (StateReplacementListener), then onStateLoaded runs if it is set. */
    void notifyStateReplaced();

private:
    void changeProgram (int index, bool reportValuesAsEdits);

    /** Puts every parameter's present value into its element of the parameter state. */
    void writeParameterValuesIntoState();

    HostNotifications hostNotifications;

    /** Carries the message-thread part of a state replacement made on another thread. Declared
        last, so it is gone (and any pending call with it) before the rest of the processor. */
    struct StateReplacedNotifier : juce::AsyncUpdater
    {
        explicit StateReplacedNotifier (Processor& p) : owner (p) {}
        void handleAsyncUpdate() override { owner.notifyStateReplaced(); }
        Processor& owner;
    };
    StateReplacedNotifier stateReplacedNotifier { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Processor)
};

} // namespace dravolin
