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
    /** The state a host saved, in any format: only a whole UTF-8 document of our own ("Dravolin",
        exactly) whose values are all numbers. */
    host,
    /** A file chosen with "Load XML": any root element in any encoding expat reads, as long as it
        names at least one of our parameters and every parameter it names has a number for its value. */
    xmlFile
};

/** A state document that passed every check, ready to replace the parameter state as a whole. */
struct StateDocument
{
    /** Built by the reader, never copied from the document: "PARAM" children, one per parameter the
        document names, each with its id and one finite value, under the document's root name. */
    juce::ValueTree tree;
    /** The current program a host state recorded; XML files and older host states record none. */
    std::optional<int> program;
};

/** More than any state of ours can take; larger input is not read at all. */
constexpr std::size_t maxStateBytes = 1 << 20;

/** The one reader of parameter state that comes from outside the program. Expat reads the bytes (it
    does not recurse, and checks well-formedness, unique attributes and the encoding); the reader
    refuses a document type declaration and nesting deeper than 16 elements, and builds the tree from
    the parser's events: the parameters the document names and nothing else of it. A parameter named
    twice is refused rather than guessed at. Then the document must meet its source's rule. Nothing
    is changed here: an unusable document gives nothing. */
std::optional<StateDocument> readStateDocument (const void* data, std::size_t sizeInBytes, StateSource source,
                                                const juce::AudioProcessorValueTreeState& parameters);

/** Writes the host state: the parameter state's elements of our parameters, as XML under a "Dravolin"
    root whatever the tree's own type, with the current program as an attribute of the root; nothing
    else of the tree. A value that is not a finite number is written as the parameter's present value,
    so the state can always be read back. */
void writeHostState (const juce::ValueTree& state, int currentProgram,
                     const juce::AudioProcessorValueTreeState& parameters, juce::MemoryBlock& destination);

} // namespace dravolin
