#include "engine/StateDocument.h"

#include "engine/Parameters.h"

#include <expat.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string_view>

namespace dravolin
{

namespace
{
const juce::Identifier programAttribute { "program" };

// Our documents are a root with one level of children; anything nested deeper is not ours.
constexpr int maxElementDepth = 16;

/** The number the whole text (blanks around it aside) holds, when it is one finite decimal number. */
std::optional<double> readFiniteNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;

    auto p = trimmed.getCharPointer();
    const double number = juce::CharacterFunctions::readDoubleValue (p);

    if (! p.isEmpty() || ! std::isfinite (number))
        return std::nullopt;

    return number;
}

/** A program number as written: decimal digits only, small enough for an int. */
std::optional<int> readProgramNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty() || trimmed.length() > 9 || ! trimmed.containsOnly ("0123456789"))
        return std::nullopt;

    return trimmed.getIntValue();
}

/** A number as the parameter state reads it, a float, kept finite: beyond a float's range it is the
    largest float of its sign, which the parameter then limits to its own range. A float written out
    and read back is the same float, so a saved state restores the same values. */
float asStateFloat (double number)
{
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
    return static_cast<float> (juce::jlimit (-largest, largest, number));
}

/** Whether the bytes can't be a UTF-8 document. Expat, though told UTF-8, still switches to UTF-16
    at a byte-order mark or at a '<' beside a NUL byte. Every UTF-16 or UTF-32 document holds a NUL
    byte (its '<' has one) and no well-formed UTF-8 document does, so a NUL anywhere settles it. */
bool cannotBeUtf8Document (const void* data, std::size_t sizeInBytes)
{
    return std::memchr (data, 0, sizeInBytes) != nullptr;
}

/** One document read by expat. The handlers note what the document holds and stop the parser at the
    first thing that refuses it. Text, comments and processing instructions are never looked at, nor
    anything below the root's children but their depth. */
class Reading
{
public:
    Reading (StateSource sourceToRead, const juce::AudioProcessorValueTreeState& parametersToFill)
        : source (sourceToRead), parameters (parametersToFill)
    {
    }

    /** Reads the whole text: true when it is one well-formed document that nothing refused. */
    bool parse (const void* data, std::size_t sizeInBytes)
    {
        // A host state is ours and so UTF-8; a file is read in whatever encoding it declares.
        const std::unique_ptr<XML_ParserStruct, decltype (&XML_ParserFree)>
            parser (XML_ParserCreate (source == StateSource::host ? "UTF-8" : nullptr), &XML_ParserFree);

        if (parser == nullptr)
            return false;

        expat = parser.get();
        XML_SetUserData (expat, this);
        XML_SetElementHandler (expat, &Reading::elementStarted, &Reading::elementEnded);
        // A document type may declare entities that expand without end; ours never has one.
        XML_SetStartDoctypeDeclHandler (expat, &Reading::doctypeStarted);

        const bool wellFormed = XML_Parse (expat, static_cast<const char*> (data), static_cast<int> (sizeInBytes), XML_TRUE)
                                == XML_STATUS_OK;
        expat = nullptr;
        return wellFormed && ! refused;
    }

    StateSource source;
    const juce::AudioProcessorValueTreeState& parameters;

    juce::String rootName;
    std::optional<juce::String> programText;
    /** The parameters the direct children name, in document order, each with its value. */
    std::vector<std::pair<juce::String, float>> values;

private:
    void refuse()
    {
        refused = true;
        XML_StopParser (expat, XML_FALSE);
    }

    void elementStarted (std::string_view name, const XML_Char** attributes)
    {
        if (++depth > maxElementDepth)
            return refuse();

        if (depth == 1)
            return rootStarted (name, attributes);

        // Elements below the root's children are never read.
        if (depth == 2)
            childStarted (attributes);
    }

    void rootStarted (std::string_view name, const XML_Char** attributes)
    {
        rootName = juce::String::fromUTF8 (name.data(), static_cast<int> (name.size()));

        // Compared as written: "dravolin" is somebody else's.
        if (source == StateSource::host && name != stateTreeType)
            return refuse();

        // "Load XML" takes a host state too, and ignores its program.
        if (source == StateSource::host)
            if (const auto* program = find (attributes, programAttribute.getCharPointer().getAddress()))
                programText = juce::String::fromUTF8 (program);
    }

    void childStarted (const XML_Char** attributes)
    {
        const auto* idText = find (attributes, "id");
        const auto* valueText = find (attributes, "value");
        auto* parameter = idText != nullptr ? parameters.getParameter (juce::String::fromUTF8 (idText)) : nullptr;

        const auto number = valueText != nullptr ? readFiniteNumber (juce::String::fromUTF8 (valueText)) : std::nullopt;

        // A host state holds numbers only; a file is held to that only where it names a parameter.
        const bool checked = source == StateSource::host || parameter != nullptr;
        if (checked && valueText != nullptr && ! number.has_value())
            return refuse();

        if (parameter == nullptr)
            return;

        // Which of two values was meant can't be told.
        if (! named.insert (parameter).second)
            return refuse();

        // Without a value the parameter takes its default, as the parameter state would give it.
        values.emplace_back (parameter->paramID, number.has_value() ? asStateFloat (*number)
                                                                    : parameter->convertFrom0to1 (parameter->getDefaultValue()));
    }

    static const XML_Char* find (const XML_Char** attributes, const char* name)
    {
        for (auto** a = attributes; *a != nullptr; a += 2)
            if (std::string_view (a[0]) == name)
                return a[1];

        return nullptr;
    }

    static void XMLCALL elementStarted (void* reading, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<Reading*> (reading)->elementStarted (name, attributes);
    }

    static void XMLCALL elementEnded (void* reading, const XML_Char*)
    {
        --static_cast<Reading*> (reading)->depth;
    }

    static void XMLCALL doctypeStarted (void* reading, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<Reading*> (reading)->refuse();
    }

    XML_Parser expat = nullptr;
    int depth = 0;
    bool refused = false;
    std::set<const juce::RangedAudioParameter*> named;
};
} // namespace

std::optional<StateDocument> readStateDocument (const void* data, std::size_t sizeInBytes, StateSource source,
                                                const juce::AudioProcessorValueTreeState& parameters)
{
    if (data == nullptr || sizeInBytes == 0 || sizeInBytes > maxStateBytes)
        return std::nullopt;

    if (source == StateSource::host && cannotBeUtf8Document (data, sizeInBytes))
        return std::nullopt;

    Reading reading (source, parameters);
    if (! reading.parse (data, sizeInBytes))
        return std::nullopt;

    // A file that names none of our parameters is not a settings file at all.
    if (source == StateSource::xmlFile && reading.values.empty())
        return std::nullopt;

    StateDocument document;

    if (reading.programText.has_value())
    {
        document.program = readProgramNumber (*reading.programText);

        if (! document.program.has_value())
            return std::nullopt;
    }

    // The root's name is a file's to choose (the state's type becomes it); a host state's is ours.
    document.tree = juce::ValueTree (reading.rootName);

    for (const auto& [id, value] : reading.values)
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", id, nullptr);
        param.setProperty ("value", value, nullptr);
        document.tree.appendChild (param, nullptr);
    }

    return document;
}

void writeHostState (const juce::ValueTree& state, int currentProgram,
                     const juce::AudioProcessorValueTreeState& parameters, juce::MemoryBlock& destination)
{
    // What the reader takes back and nothing else: each of our parameters' elements with its id and
    // value, under our root whatever the tree's own type (a state loaded from a file with another
    // root still saves as ours). What else the tree holds, a factory preset's older list of values
    // say, stays out, so a reopened project saves the same bytes again.
    juce::XmlElement xml (stateTreeType);
    std::set<const juce::RangedAudioParameter*> written;

    for (const auto& child : state)
    {
        // Once each, as the reader takes nothing else.
        auto* parameter = parameters.getParameter (child.getProperty ("id").toString());
        if (parameter == nullptr || ! written.insert (parameter).second)
            continue;

        auto* element = xml.createNewChildElement ("PARAM");
        element->setAttribute ("id", parameter->paramID);

        // An element without a value gives its parameter the default, here and when read back.
        if (! child.hasProperty ("value"))
            continue;

        // The value as the parameter state reads it; one that is not a finite number is written as
        // the parameter's present value.
        const auto value = static_cast<double> (child.getProperty ("value"));
        element->setAttribute ("value", std::isfinite (value) ? asStateFloat (value)
                                                              : parameter->convertFrom0to1 (parameter->getValue()));
    }

    xml.setAttribute (programAttribute, currentProgram);

    destination.reset();
    juce::MemoryOutputStream stream (destination, false);
    xml.writeTo (stream);
}

} // namespace dravolin
