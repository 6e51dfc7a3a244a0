#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>
#include <optional>

namespace dravolin
{

/** Where a state document comes from. Each source takes its own kind of document; both are read by
    the same reader with the same guards. */
enum class StateSource
{
    /** The state a host saved, in any format: only a whole document of our own ("Dravolin") whose
        values are all numbers. */
    host,
    /** A file chosen with "Load XML": any root element, as long as it names at least one of our
        parameters and every parameter it names has a number for its value. */
    xmlFile
};

/** A state document that passed every check, ready to replace the parameter state as a whole. */
struct StateDocument
{
    juce::ValueTree tree;
    /** The current program a host state recorded; XML files and older host states record none. */
    std::optional<int> program;
};

/** More than any state of ours can take; larger input is not read at all. */
constexpr std::size_t maxStateBytes = 1 << 20;

/** The one reader of parameter state that comes from outside the program. The raw bytes are checked
    before the framework's XML parser sees them (size, nesting depth counted without recursion, no
    declarations or entities, one complete root element), then the document must meet its source's
    rule. Nothing is changed here: an unusable document gives nothing. */
std::optional<StateDocument> readStateDocument (const void* data, std::size_t sizeInBytes, StateSource source,
                                                const juce::AudioProcessorValueTreeState& parameters);

/** Writes the host state: the parameter state as XML under a "Dravolin" root, whatever the tree's own
    type, with the current program as an attribute of the root. A value that is not a finite number
    is written as the parameter's present value, so the state can always be read back. */
void writeHostState (const juce::ValueTree& state, int currentProgram,
                     const juce::AudioProcessorValueTreeState& parameters, juce::MemoryBlock& destination);

} // namespace dravolin
