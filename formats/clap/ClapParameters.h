#pragma once

#include "formats/clap/ClapHeaders.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <vector>

namespace dravolin::clap_client
{

/** The id a host sees for a JUCE parameter ID: its String::hashCode with the top bit cleared, the
    same id JUCE's VST3 client gives it, so automation and remote mappings carry over between the
    two plug-in formats. */
clap_id clapIdForParameterId (const juce::String& parameterId) noexcept;

/** One processor parameter as the host sees it. Its address is the parameter's cookie. */
struct ParameterRecord
{
    enum class Kind
    {
        continuous, // host value = JUCE's normalised value, 0..1
        boolean,    // host value 0 or 1, stepped
        integer     // host value = the plain whole number (ints and choices), stepped
    };

    juce::AudioProcessorParameter* parameter = nullptr;
    juce::RangedAudioParameter* ranged = nullptr; // null unless the parameter has a plain range
    clap_id id = CLAP_INVALID_ID;
    std::uint32_t index = 0;
    Kind kind = Kind::continuous;
    double minValue = 0.0;
    double maxValue = 1.0;
    clap_param_info_flags flags = 0;

    /** JUCE normalised value -> the host's value. Any thread; no allocation. */
    double toHostValue (float normalised) const noexcept;
    /** The host's value (clamped, whole numbers rounded) -> JUCE normalised. Any thread. */
    float toNormalised (double hostValue) const noexcept;
};

/** The processor's parameters in host order, built once on the main thread and read-only after,
    so the audio thread can look parameters up without locks or allocation. */
class ParameterTable
{
public:
    /** False (with a log line) if two parameters would share a host id. */
    bool build (juce::AudioProcessor& processor);

    std::uint32_t size() const noexcept { return static_cast<std::uint32_t> (records.size()); }
    const ParameterRecord* byIndex (std::uint32_t index) const noexcept;
    const ParameterRecord* byId (clap_id id) const noexcept;

    /** The record an event names: the cookie when it is one of ours and agrees with the id,
        otherwise the id lookup. Null for unknown ids. */
    const ParameterRecord* resolve (clap_id id, const void* cookie) const noexcept;

    bool fillInfo (std::uint32_t index, clap_param_info_t& info) const;

private:
    std::vector<ParameterRecord> records;
    std::vector<std::uint32_t> indicesById; // record indices sorted by id
};

/** Writes text into a host buffer of `size` bytes, cut at a whole UTF-8 character and always
    NUL-terminated. False only for a null or zero-sized buffer. */
bool copyToHostBuffer (const juce::String& text, char* destination, std::uint32_t size) noexcept;

/** Whether a host's text can stand for a value of the record at all: a number for numeric
    parameters, also the parameter's own on/off words for the switch. */
bool isAcceptableParameterText (const ParameterRecord& record, const juce::String& text);

} // namespace dravolin::clap_client
