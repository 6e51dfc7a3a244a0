#include "engine/StateDocument.h"

#include "engine/Parameters.h"

#include <cmath>
#include <cctype>
#include <string>

namespace dravolin
{

namespace
{
const juce::Identifier programAttribute { "program" };

// Our documents are a root with one level of children; anything nested deeper is not ours, and the
// framework's reader recurses once per level.
constexpr int maxElementDepth = 16;

/** True at an entity reference the framework resolves on its own: the five predefined ones and
    character references. Anything else would have to come from a declaration. */
bool isPlainEntityAt (const std::string& text, std::size_t ampersand)
{
    const auto end = text.find (';', ampersand);
    if (end == std::string::npos || end - ampersand > 12)
        return false;

    const auto name = text.substr (ampersand + 1, end - ampersand - 1);

    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
        return true;

    if (name.size() < 2 || name[0] != '#')
        return false;

    const bool hex = name[1] == 'x';
    const auto digits = name.substr (hex ? 2 : 1);

    if (digits.empty())
        return false;

    for (const char c : digits)
        if (! (std::isdigit (static_cast<unsigned char> (c)) || (hex && std::isxdigit (static_cast<unsigned char> (c)))))
            return false;

    return true;
}

/** A look at the raw text before the framework parses it. It refuses what that reader can't take
    safely or would take only in part: declarations (a DOCTYPE can define entities that expand
    without end), other entities, nesting deep enough to exhaust the stack, and anything but one
    complete root element (the reader accepts a document cut off inside its root). */
bool isOneCompleteSafeDocument (const std::string& text)
{
    int depth = 0;
    bool rootClosed = false;
    std::size_t i = 0;
    const std::size_t n = text.size();

    const auto skipPast = [&text, &i] (std::size_t from, const char* terminator)
    {
        const auto end = text.find (terminator, from);
        if (end == std::string::npos)
            return false;

        i = end + std::char_traits<char>::length (terminator);
        return true;
    };

    while (i < n)
    {
        const char c = text[i];

        if (c != '<')
        {
            if (c == '&' && ! isPlainEntityAt (text, i))
                return false;

            // Outside the root there is room for blanks only.
            if (depth == 0 && ! std::isspace (static_cast<unsigned char> (c)))
                return false;

            ++i;
            continue;
        }

        if (text.compare (i, 4, "<!--") == 0)
        {
            if (! skipPast (i + 4, "-->"))
                return false;
            continue;
        }

        if (text.compare (i, 9, "<![CDATA[") == 0)
        {
            if (depth == 0 || ! skipPast (i + 9, "]]>"))
                return false;
            continue;
        }

        if (text.compare (i, 2, "<?") == 0)
        {
            if (! skipPast (i + 2, "?>"))
                return false;
            continue;
        }

        if (text.compare (i, 2, "<!") == 0)
            return false;

        const bool closing = i + 1 < n && text[i + 1] == '/';
        char quote = 0;
        std::size_t j = i + 1;

        for (; j < n; ++j)
        {
            const char t = text[j];

            if (quote != 0)
            {
                if (t == quote)
                    quote = 0;
                else if (t == '&' && ! isPlainEntityAt (text, j))
                    return false;
            }
            else if (t == '"' || t == '\'')
            {
                quote = t;
            }
            else if (t == '>')
            {
                break;
            }
        }

        if (j >= n)
            return false;

        if (closing)
        {
            if (depth == 0)
                return false;

            if (--depth == 0)
                rootClosed = true;
        }
        else
        {
            if (depth == 0 && rootClosed)
                return false; // a second root

            if (text[j - 1] == '/')
                rootClosed = rootClosed || depth == 0;
            else if (++depth > maxElementDepth)
                return false;
        }

        i = j + 1;
    }

    return rootClosed && depth == 0;
}

/** True when the whole text (blanks around it aside) is one finite decimal number. */
bool isFiniteNumberText (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;

    auto p = trimmed.getCharPointer();
    const double number = juce::CharacterFunctions::readDoubleValue (p);
    return p.isEmpty() && std::isfinite (number);
}

/** A program number as written: decimal digits only, small enough for an int. */
std::optional<int> readProgramNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty() || trimmed.length() > 9 || ! trimmed.containsOnly ("0123456789"))
        return std::nullopt;

    return trimmed.getIntValue();
}

/** A value tree has nothing like XML text, and elements below the root's children are never read:
    text is dropped before the conversion rather than left for it to trip over. */
void removeTextElements (juce::XmlElement& element)
{
    element.deleteAllTextElements();

    for (auto* child : element.getChildIterator())
        removeTextElements (*child);
}

bool meetsHostRule (const juce::XmlElement& root)
{
    if (! root.hasTagName (stateTreeType))
        return false;

    for (auto* child : root.getChildIterator())
        if (child->hasAttribute ("value") && ! isFiniteNumberText (child->getStringAttribute ("value")))
            return false;

    return true;
}

bool meetsXmlFileRule (const juce::XmlElement& root, const juce::AudioProcessorValueTreeState& parameters)
{
    bool namesAParameter = false;

    for (auto* child : root.getChildIterator())
    {
        if (parameters.getParameter (child->getStringAttribute ("id")) == nullptr)
            continue;

        if (child->hasAttribute ("value") && ! isFiniteNumberText (child->getStringAttribute ("value")))
            return false;

        namesAParameter = true;
    }

    // A document that names none of our parameters is not a settings file at all.
    return namesAParameter;
}
} // namespace

std::optional<StateDocument> readStateDocument (const void* data, std::size_t sizeInBytes, StateSource source,
                                                const juce::AudioProcessorValueTreeState& parameters)
{
    if (data == nullptr || sizeInBytes == 0 || sizeInBytes > maxStateBytes)
        return std::nullopt;

    // A host state is UTF-8 text of our own making: other bytes mean it was damaged. A file may be in
    // any encoding the framework recognises.
    if (source == StateSource::host
        && ! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (data), static_cast<int> (sizeInBytes)))
        return std::nullopt;

    const auto text = juce::String::createStringFromData (data, static_cast<int> (sizeInBytes));

    if (! isOneCompleteSafeDocument (text.toStdString()))
        return std::nullopt;

    // Parsed from the text alone, so nothing in it can make the reader open other files.
    const auto xml = juce::XmlDocument::parse (text);
    if (xml == nullptr)
        return std::nullopt;

    const bool acceptable = source == StateSource::host ? meetsHostRule (*xml) : meetsXmlFileRule (*xml, parameters);
    if (! acceptable)
        return std::nullopt;

    StateDocument document;

    if (source == StateSource::host && xml->hasAttribute (programAttribute.toString()))
    {
        document.program = readProgramNumber (xml->getStringAttribute (programAttribute.toString()));

        if (! document.program.has_value())
            return std::nullopt;
    }

    // The program number belongs to the host state, never to the parameter state.
    xml->removeAttribute (programAttribute.toString());
    removeTextElements (*xml);

    document.tree = juce::ValueTree::fromXml (*xml);
    if (! document.tree.isValid())
        return std::nullopt;

    // The element's name plays no part in what is loaded, but the parameter state only follows
    // later edits on "PARAM" children: give every known parameter one.
    for (int i = 0; i < document.tree.getNumChildren(); ++i)
    {
        auto child = document.tree.getChild (i);

        if (child.hasType ("PARAM") || parameters.getParameter (child.getProperty ("id").toString()) == nullptr)
            continue;

        juce::ValueTree param ("PARAM");
        param.copyPropertiesFrom (child, nullptr);
        document.tree.removeChild (i, nullptr);
        document.tree.addChild (param, i, nullptr);
    }

    return document;
}

void writeHostState (const juce::ValueTree& state, int currentProgram,
                     const juce::AudioProcessorValueTreeState& parameters, juce::MemoryBlock& destination)
{
    // A state loaded from a file with another root still saves as ours, so it can be restored.
    juce::ValueTree written (stateTreeType);
    written.copyPropertiesAndChildrenFrom (state, nullptr);

    for (auto child : written)
    {
        if (! child.hasProperty ("value") || std::isfinite (static_cast<double> (child.getProperty ("value"))))
            continue;

        if (auto* parameter = parameters.getParameter (child.getProperty ("id").toString()))
            child.setProperty ("value", parameter->convertFrom0to1 (parameter->getValue()), nullptr);
        else
            child.removeProperty ("value", nullptr);
    }

    const auto xml = written.createXml();
    if (xml == nullptr)
        return;

    xml->setAttribute (programAttribute, currentProgram);

    destination.reset();
    juce::MemoryOutputStream stream (destination, false);
    xml->writeTo (stream);
}

} // namespace dravolin
