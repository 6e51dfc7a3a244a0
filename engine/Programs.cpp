#include "engine/Processor.h"
#include "ui/Editor.h"

#include "EdmPresets.h"
#include "GeneralPresets.h"
#include "HipHopPresets.h"
#include "PopPresets.h"
#include "RockPresets.h"

namespace dravolin
{

namespace
{
    constexpr int numPrograms = 629;

    using PresetLookup = std::function<const char* (const char*, int&)>;

    struct PresetGroup
    {
        const char* const* names;
        int size;
        PresetLookup lookup;
    };

    PresetGroup presetGroup (int group)
    {
        switch (group)
        {
            case 0:  return { EdmPresets::namedResourceList, EdmPresets::namedResourceListSize, EdmPresets::getNamedResource };
            case 1:  return { HipHopPresets::namedResourceList, HipHopPresets::namedResourceListSize, HipHopPresets::getNamedResource };
            case 2:  return { GeneralPresets::namedResourceList, GeneralPresets::namedResourceListSize, GeneralPresets::getNamedResource };
            case 3:  return { PopPresets::namedResourceList, PopPresets::namedResourceListSize, PopPresets::getNamedResource };
            default: return { RockPresets::namedResourceList, RockPresets::namedResourceListSize, RockPresets::getNamedResource };
        }
    }

    const juce::Identifier stateType { "Dravolin" };

    /** Host state is untrusted: only a whole "Dravolin" document whose values are all numbers is
        taken. The XML reader accepts a document cut off inside its root element, so the end is
        checked here. */
    bool isAcceptableState (const juce::String& text, const juce::XmlElement& xml)
    {
        if (! xml.hasTagName (stateType.toString()))
            return false;

        const auto trimmed = text.trimEnd();
        if (! (trimmed.endsWith ("</" + stateType.toString() + ">") || (xml.getNumChildElements() == 0 && trimmed.endsWith ("/>"))))
            return false;

        for (auto* child : xml.getChildIterator())
            if (child->hasAttribute ("value") && ! isFiniteNumberText (child->getStringAttribute ("value")))
                return false;

        return true;
    }
} // namespace

const std::vector<int>& getPresetBankStarts()
{
    static const std::vector<int> starts { 0, 130, 261, 379, 498 };
    return starts;
}

int Processor::getNumPrograms() { return numPrograms; }

int Processor::getCurrentProgram() { return juce::jlimit (0, numPrograms - 1, currentProgram); }

void Processor::setCurrentProgram (int index)
{
    const int program = juce::jlimit (0, numPrograms - 1, index);

    if (program == currentProgram)
        return;

    currentProgram = program;
    loadProgram (program);
    programValuesReporter.triggerAsyncUpdate();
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
    if (! juce::isPositiveAndBelow (position, source.size))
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

    if (! tree.isValid() || ! tree.hasType (stateType))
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
    refreshParameterPointers();

    if (juce::MessageManager::existsAndIsCurrentThread())
        notifyStateReplaced();
    else
        stateReplacedNotifier.triggerAsyncUpdate();
}

void Processor::notifyStateReplaced()
{
    Editor::rebindAfterStateReplaced (*this);
}

void Processor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = copyState();

    // A state loaded from a file with another root still saves as ours, so it can be restored.
    if (! state.hasType (stateType))
    {
        juce::ValueTree renamed (stateType);
        renamed.copyPropertiesAndChildrenFrom (state, nullptr);
        state = renamed;
    }

    if (const auto xml = state.createXml())
    {
        destData.reset();
        juce::MemoryOutputStream stream (destData, false);
        xml->writeTo (stream);
    }
}

void Processor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (data), sizeInBytes);
    const auto xml = juce::XmlDocument::parse (text);

    if (xml == nullptr || ! isAcceptableState (text, *xml))
        return;

    replaceWholeState (juce::ValueTree::fromXml (*xml));
}

} // namespace dravolin
