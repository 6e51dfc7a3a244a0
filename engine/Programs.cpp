#include "engine/Processor.h"
#include "engine/StateDocument.h"

#include "EdmPresets.h"
#include "GeneralPresets.h"
#include "HipHopPresets.h"
#include "PopPresets.h"
#include "RockPresets.h"

namespace dravolin
{

namespace
{
    // The style groups in program order: EDM, Hip-hop, General, Pop, Rock. Each holds the presets of
    // its resource unit, so the units' sizes are the groups' sizes.
    constexpr int groupSizes[] = { EdmPresets::namedResourceListSize, HipHopPresets::namedResourceListSize,
                                   GeneralPresets::namedResourceListSize, PopPresets::namedResourceListSize,
                                   RockPresets::namedResourceListSize };

    constexpr int countPrograms()
    {
        int count = 0;
        for (const int size : groupSizes)
            count += size;
        return count;
    }

    constexpr int numPrograms = countPrograms();

    using PresetLookup = std::function<const char* (const char*, int&)>;

    struct PresetGroup
    {
        const char* const* names;
        PresetLookup lookup;
    };

    PresetGroup presetGroup (int group)
    {
        switch (group)
        {
            case 0:  return { EdmPresets::namedResourceList, EdmPresets::getNamedResource };
            case 1:  return { HipHopPresets::namedResourceList, HipHopPresets::getNamedResource };
            case 2:  return { GeneralPresets::namedResourceList, GeneralPresets::getNamedResource };
            case 3:  return { PopPresets::namedResourceList, PopPresets::getNamedResource };
            default: return { RockPresets::namedResourceList, RockPresets::getNamedResource };
        }
    }
} // namespace

const std::vector<int>& getPresetBankStarts()
{
    static const std::vector<int> starts = []
    {
        std::vector<int> runningSums { 0 };
        for (size_t g = 0; g + 1 < std::size (groupSizes); ++g)
            runningSums.push_back (runningSums.back() + groupSizes[g]);
        return runningSums;
    }();

    return starts;
}

const std::vector<int>& getPresetGroupSizes()
{
    static const std::vector<int> sizes (std::begin (groupSizes), std::end (groupSizes));
    return sizes;
}

int Processor::getNumPrograms() { return numPrograms; }

int Processor::getCurrentProgram() { return juce::jlimit (0, numPrograms - 1, currentProgram); }

void Processor::setCurrentProgram (int index)
{
    changeProgram (index, false);
}

void Processor::setCurrentProgramFromEditor (int index)
{
    changeProgram (index, true);
}

void Processor::changeProgram (int index, bool reportValuesAsEdits)
{
    const int program = juce::jlimit (0, numPrograms - 1, index);

    if (program == currentProgram)
        return;

    currentProgram = program;

    if (reportValuesAsEdits)
    {
        loadProgram (program);
        return;
    }

    {
        // The host chose this program: it reads the new values back itself, once they are all in.
        const HostNotifications::ScopedSilence silence (hostNotifications);
        loadProgram (program);
    }

    hostNotifications.askHostsToRereadValues (*this);
}

const juce::String Processor::getProgramName (int index) { return "Preset " + juce::String (index + 1); }

void Processor::changeProgramName (int, const juce::String&) {}

juce::ValueTree Processor::getPresetTree (int index)
{
    if (static_cast<unsigned int> (index) >= static_cast<unsigned int> (numPrograms))
        return {};

    if (const auto cached = presetCache.find (index); cached != presetCache.end())
        return cached->second;

    const auto& starts = getPresetBankStarts();
    int group = 4;
    for (int g = 0; g < 4; ++g)
    {
        if (index < starts[static_cast<size_t> (g + 1)])
        {
            group = g;
            break;
        }
    }

    const auto source = presetGroup (group);
    const int position = index - starts[static_cast<size_t> (group)];
    if (! juce::isPositiveAndBelow (position, groupSizes[group]))
        return {};

    int size = 0;
    const char* data = source.lookup (source.names[position], size);
    const juce::String text = data != nullptr ? juce::String (juce::CharPointer_ASCII (data)) : juce::String();

    juce::ValueTree tree;
    if (const auto xml = juce::XmlDocument::parse (text))
    {
        tree = juce::ValueTree::fromXml (*xml);
        presetCache[index] = tree;
    }

    return tree;
}

void Processor::loadProgram (int index)
{
    const auto tree = getPresetTree (index);

    if (! tree.isValid() || ! tree.hasType (stateTreeType))
        return;

    replaceWholeState (tree);
}

juce::ValueTree Processor::copyState()
{
    return parameterState.copyState();
}

//==============================================================================
void Processor::replaceWholeState (juce::ValueTree newState)
{
    // A parameter the new tree does not list keeps its value. The parameter state would give it a
    // fresh element with only its id and, reading no value there, reset it to its default; an
    // element carrying the current value keeps it where it is, without a change for the host.
    for (auto* parameter : getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            if (newState.getChildWithProperty ("id", ranged->paramID).isValid())
                continue;

            juce::ValueTree element ("PARAM");
            element.setProperty ("id", ranged->paramID, nullptr);
            element.setProperty ("value", ranged->convertFrom0to1 (ranged->getValue()), nullptr);
            newState.appendChild (element, nullptr);
        }
    }

    // Under the state's lock the tree becomes the state and the undo history goes.
    parameterState.replaceState (newState);
    writeParameterValuesIntoState();
    refreshParameterPointers();

    if (juce::MessageManager::existsAndIsCurrentThread())
        notifyStateReplaced();
    else
        stateReplacedNotifier.triggerAsyncUpdate();
}

void Processor::writeParameterValuesIntoState()
{
    // A parameter snaps what it is given to its own steps (a drive of 0.3 becomes 0), but the tree
    // keeps the number as written until the parameter next changes, and the controls and the
    // visualiser show the tree. Writing the snapped numbers now, outside the undo history, makes
    // the tree say what the parameters hold before anything reads it.
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        auto element = parameterState.state.getChildWithProperty ("id", ranged->paramID);
        const float held = ranged->convertFrom0to1 (ranged->getValue());

        if (element.isValid()
            && (! element.hasProperty ("value") || static_cast<float> (element.getProperty ("value")) != held))
            element.setProperty ("value", held, nullptr);
    }
}

void Processor::notifyStateReplaced()
{
    if (auto* editor = dynamic_cast<StateReplacementListener*> (getActiveEditor()))
        editor->parameterStateReplaced();

    if (auto callback = onStateLoaded)
        callback();
}

void Processor::getStateInformation (juce::MemoryBlock& destData)
{
    writeHostState (copyState(), getCurrentProgram(), parameterState, destData);
}

void Processor::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes > 0)
        restoreHostState (data, static_cast<std::size_t> (sizeInBytes));
}

bool Processor::restoreHostState (const void* data, std::size_t sizeInBytes)
{
    auto document = readStateDocument (data, sizeInBytes, StateSource::host, parameterState);

    if (! document.has_value())
        return false;

    // The program is only named again: its preset would overwrite the values being restored.
    if (document->program.has_value())
        currentProgram = juce::jlimit (0, numPrograms - 1, *document->program);

    replaceWholeState (document->tree);
    return true;
}

} // namespace dravolin
