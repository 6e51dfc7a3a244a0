/*
 * Maps the processor's parameters to the ids, value ranges and flags a host sees, and converts
 * values between JUCE's normalised 0..1 and the host's scale. ParameterTable::build makes one
 * ParameterRecord per parameter, in the processor's order, and a second index sorted by id.
 * byIndex serves info queries, byId does a binary search by id, and resolve tries an event's
 * cookie before falling back to byId. fillInfo hands out each record's address as its cookie, so
 * those addresses hold only until the next build. The free helpers copy text into host buffers and
 * pre-check typed-in values.
 */
#include "formats/clap/ClapParameters.h"

#include "formats/clap/ClapLog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace dravolin::clap_client
{

clap_id clapIdForParameterId (const juce::String& parameterId) noexcept
{
    // The mask keeps ids non-negative when seen as signed; two different IDs can still hash alike,
    // which build checks for.
    return static_cast<clap_id> (parameterId.hashCode()) & 0x7fffffffu;
}

//==============================================================================
double ParameterRecord::toHostValue (float normalised) const noexcept
{
    // Clamped first, so a stray value outside 0..1 still maps into the host's range.
    const auto clamped = juce::jlimit (0.0f, 1.0f, normalised);

    switch (kind)
    {
        case Kind::boolean:
            // Exactly 0.5 counts as on.
            return clamped >= 0.5f ? 1.0 : 0.0;

        case Kind::integer:
            // Only reached with ranged set, because build gives integer kind only to ranged
            // parameters; e.g. a 0..10 range at 0.34 gives 3.4, rounded to 3.
            return std::round (static_cast<double> (ranged->convertFrom0to1 (clamped)));

        case Kind::continuous:
            break;
    }

    return static_cast<double> (clamped);
}

float ParameterRecord::toNormalised (double hostValue) const noexcept
{
    // For boolean and continuous records min and max keep their 0..1 defaults, so this clamp is to
    // 0..1 there.
    const auto clamped = juce::jlimit (minValue, maxValue, hostValue);

    switch (kind)
    {
        case Kind::boolean:
            return clamped >= 0.5 ? 1.0f : 0.0f;

        case Kind::integer:
            return ranged->convertTo0to1 (static_cast<float> (std::round (clamped)));

        case Kind::continuous:
            break;
    }

    return static_cast<float> (clamped);
}

//==============================================================================
bool ParameterTable::build (juce::AudioProcessor& processor)
{
    // Clearing both makes a second build start fresh; it also moves every record, so cookies
    // handed out earlier no longer point at records.
    records.clear();
    indicesById.clear();

    const auto& parameters = processor.getParameters();
    records.reserve (static_cast<size_t> (parameters.size()));

    for (auto* parameter : parameters)
    {
        ParameterRecord record;
        record.parameter = parameter;
        record.ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        // Taken before push_back, so it equals the record's position in records.
        record.index = static_cast<std::uint32_t> (records.size());

        // Parameters without an ID string get JUCE's legacy fallback, their index as text, as
        // JUCE's own clients do.
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        record.id = clapIdForParameterId (withId != nullptr ? withId->paramID
                                                            : juce::String (parameter->getParameterIndex()));

        if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
        {
            record.kind = ParameterRecord::Kind::boolean;
            record.flags |= CLAP_PARAM_IS_STEPPED;
        }
        else if (record.ranged != nullptr
                 && (dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr
                     || dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr))
        {
            // Stepped over the real range: a stepped parameter shown as 0..1 would offer the
            // host only its two ends.
            const auto& range = record.ranged->getNormalisableRange();
            record.kind = ParameterRecord::Kind::integer;
            record.minValue = static_cast<double> (range.start);
            record.maxValue = static_cast<double> (range.end);
            record.flags |= CLAP_PARAM_IS_STEPPED;
        }

        if (parameter->isAutomatable())
            record.flags |= CLAP_PARAM_IS_AUTOMATABLE;

        records.push_back (record);
    }

    // Identity order first, then sorted by id, so byId can binary-search without moving the
    // records themselves.
    indicesById.resize (records.size());

    for (size_t i = 0; i < records.size(); ++i)
        indicesById[i] = static_cast<std::uint32_t> (i);

    std::sort (indicesById.begin(), indicesById.end(),
               [this] (std::uint32_t a, std::uint32_t b) { return records[a].id < records[b].id; });

    // After the sort, equal ids sit side by side, so one pass over neighbours finds any duplicate:
    // ids 5, 9, 9 stop at the third.
    for (size_t i = 1; i < indicesById.size(); ++i)
    {
        const auto& previous = records[indicesById[i - 1]];
        const auto& current = records[indicesById[i]];

        if (previous.id == current.id)
        {
            logLine ("parameters %u and %u share host id %u; refusing to start",
                     previous.index, current.index, current.id);
            // The sort ran before this check, so indicesById stays ordered even after a refusal.
            return false;
        }
    }

    return true;
}

const ParameterRecord* ParameterTable::byIndex (std::uint32_t index) const noexcept
{
    return index < records.size() ? &records[index] : nullptr;
}

const ParameterRecord* ParameterTable::byId (clap_id id) const noexcept
{
    // Finds the first index whose record id is not below the wanted id; the check after it rejects
    // an id that is absent.
    const auto found = std::lower_bound (indicesById.begin(), indicesById.end(), id,
                                         [this] (std::uint32_t index, clap_id wanted) { return records[index].id < wanted; });

    if (found == indicesById.end() || records[*found].id != id)
        return nullptr;

    return &records[*found];
}

const ParameterRecord* ParameterTable::resolve (clap_id id, const void* cookie) const noexcept
{
    // A host may hand back any cookie it was given, or null. One that points into our table and
    // agrees with the id is used as is; anything else goes through the id, so a stale or foreign
    // cookie can't make us touch memory that isn't a record.
    if (cookie != nullptr && ! records.empty())
    {
        const auto address = reinterpret_cast<std::uintptr_t> (cookie);
        const auto first = reinterpret_cast<std::uintptr_t> (records.data());
        const auto end = reinterpret_cast<std::uintptr_t> (records.data() + records.size());

        // The modulo test admits only an address at the start of a record, never one inside it.
        if (address >= first && address < end && (address - first) % sizeof (ParameterRecord) == 0)
        {
            const auto& record = records[(address - first) / sizeof (ParameterRecord)];

            if (record.id == id)
                return &record;
        }
    }

    // A null cookie, an empty table and a cookie that disagrees with the id all end here.
    return byId (id);
}

bool ParameterTable::fillInfo (std::uint32_t index, clap_param_info_t& info) const
{
    const auto* record = byIndex (index);

    if (record == nullptr)
        return false;

    // Zeroing first leaves every field not set below, such as any padding, at zero for the host.
    std::memset (&info, 0, sizeof (info));
    info.id = record->id;
    info.flags = record->flags;
    info.cookie = const_cast<ParameterRecord*> (record);
    copyToHostBuffer (record->parameter->getName (CLAP_NAME_SIZE - 1), info.name, CLAP_NAME_SIZE);
    info.module[0] = '\0';
    info.min_value = record->minValue;
    info.max_value = record->maxValue;
    // The default goes through the same conversion as live values, so an integer parameter reports
    // its whole-number default.
    info.default_value = record->toHostValue (record->parameter->getDefaultValue());
    return true;
}

//==============================================================================
bool copyToHostBuffer (const juce::String& text, char* destination, std::uint32_t size) noexcept
{
    if (destination == nullptr || size == 0)
        return false;

    // The length is counted in UTF-8 bytes, not characters, because size is a byte count.
    const char* utf8 = text.toRawUTF8();
    size_t length = std::strlen (utf8);

    if (length > size - 1)
    {
        length = size - 1;

        // Step back over continuation bytes so the cut never splits a character.
        while (length > 0 && (static_cast<unsigned char> (utf8[length]) & 0xc0) == 0x80)
            --length;
    }

    std::memcpy (destination, utf8, length);
    destination[length] = '\0';
    return true;
}

bool isAcceptableParameterText (const ParameterRecord& record, const juce::String& text)
{
    const auto trimmed = text.trim();

    // Blank or all-space text is refused before any parsing.
    if (trimmed.isEmpty())
        return false;

    if (record.kind == ParameterRecord::Kind::boolean)
    {
        // The switch's own texts ("On"/"Off") and JUCE's accepted words read back as well as numbers.
        for (const auto* word : { "on", "off", "yes", "no", "true", "false" })
            if (trimmed.equalsIgnoreCase (word))
                return true;

        // If none of these words match, a switch still accepts a number below.
        for (const auto normalised : { 0.0f, 1.0f })
            if (trimmed.equalsIgnoreCase (record.parameter->getText (normalised, 64).trim()))
                return true;
    }

    // A number must lead the text; a unit may follow it ("3.5 dB").
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double number = std::strtod (utf8.c_str(), &end);
    // end moving past the start means a number was read; isfinite also refuses "inf", "nan" and
    // values too large for a double.
    return end != utf8.c_str() && std::isfinite (number);
}

} // namespace dravolin::clap_client
