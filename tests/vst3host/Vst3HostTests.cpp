// Loads the built Tz-Dravolin.vst3 the way a host does and checks what a host sees.
#include "common/TestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// DRAVOLIN_VST3_MODULE points at the module inside the bundle, so three steps up lead from the
// architecture folder through Contents to the bundle.
juce::File bundle()
{
    // .../Tz-Dravolin.vst3/Contents/x86_64-linux/Tz-Dravolin.so
    return juce::File (DRAVOLIN_VST3_MODULE).getParentDirectory().getParentDirectory().getParentDirectory();
}

std::unique_ptr<juce::PluginDescription> describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle().getFullPathName());
    // Finding no type, or more than one, gives null, and each test then fails at its ASSERT_NE.
    if (types.size() != 1)
        return {};
    // Copied out because the OwnedArray deletes its descriptions on return.
    return std::make_unique<juce::PluginDescription> (*types[0]);
}

std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
{
    auto description = describe();
    if (description == nullptr)
        return {};

    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    // An error is reported, but the instance, which may be null, is still returned for the
    // caller's ASSERT.
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
{
    // Compares names cut to 100 characters and returns the first match, or nullptr if none
    // matches.
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

/** Sends a 992 Hz sine through the hosted plug-in and returns its gain in dB once settled. */
double gainAt992Hz (juce::AudioPluginInstance& instance)
{
    const double sampleRate = 48000.0;
    const int blockSize = 512;
    instance.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    double in = 0.0, out = 0.0;
    int sample = 0;

    // The first 50 blocks let the processing settle. Energy is summed over the remaining 100
    // blocks, 51200 samples.
    for (int block = 0; block < 150; ++block)
    {
        for (int i = 0; i < blockSize; ++i, ++sample)
        {
            // The sample counter runs on across blocks, so the sine stays continuous. Both
            // channels get the same amplitude-0.25 signal.
            const auto x = 0.25f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 992.3895 * sample / sampleRate));
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
            // Input energy is taken before processBlock overwrites the buffer in place.
            if (block >= 50)
                in += static_cast<double> (x) * x;
        }

        instance.processBlock (buffer, midi);

        if (block >= 50)
            for (int i = 0; i < blockSize; ++i)
                out += static_cast<double> (buffer.getSample (0, i)) * buffer.getSample (0, i);
    }

    instance.releaseResources();
    // A ratio of energies: output at 4 times the input energy gives about 6.02 dB, and equal
    // energy gives 0.
    return 10.0 * std::log10 (out / in);
}

} // namespace

TEST (Vst3Host, DescribesTheProduct)
{
    auto description = describe();
    ASSERT_NE (description, nullptr) << bundle().getFullPathName();
    EXPECT_EQ (description->name, "Dravolin");
    EXPECT_EQ (description->manufacturerName, "Quorvane");
    EXPECT_EQ (description->version, "1.0.5");
    EXPECT_EQ (description->category, "Fx");
    EXPECT_FALSE (description->isInstrument);
    EXPECT_EQ (description->pluginFormatName, "VST3");
}

TEST (Vst3Host, ShowsOurThirtyParametersThenBypassAndProgram)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    const auto& parameters = instance->getParameters();

    juce::StringArray names;
    for (auto* parameter : parameters)
        names.add (parameter->getName (100));

    juce::StringArray expected;
    for (int band = 1; band <= 24; ++band)
        expected.add ("Band Level " + juce::String (band).paddedLeft ('0', 2));
    expected.addArray (juce::StringArray { "Lows", "Mids", "Highs", "Turbo Enabled", "Turbo Drive", "Dial Selector" });

    // At least 30, so indexing the first 30 below is safe whatever the full count turns out to be.
    ASSERT_GE (names.size(), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ (names[i], expected[i]) << "host position " << i + 1;

    // What the framework's VST3 client adds after ours.
    EXPECT_TRUE (names.contains ("Bypass"));
    EXPECT_TRUE (names.contains ("Program"));
    // Our 30 parameters plus Bypass and Program.
    EXPECT_EQ (names.size(), 32);

    struct Case { int index; const char* defaultText; int steps; };
    // The indices are the first and last bands, Mids, Turbo Enabled, Turbo Drive and Dial
    // Selector.
    const Case cases[] = {
        { 0, "0.00", juce::AudioProcessor::getDefaultNumParameterSteps() },
        { 23, "0.00", juce::AudioProcessor::getDefaultNumParameterSteps() },
        { 25, "0.00", juce::AudioProcessor::getDefaultNumParameterSteps() },
        { 27, "Off", 2 },
        { 28, "0.00", juce::AudioProcessor::getDefaultNumParameterSteps() },
        // The framework's client reports an int parameter as continuous, as it does not call it discrete.
        { 29, "1", juce::AudioProcessor::getDefaultNumParameterSteps() },
    };
    for (const auto& c : cases)
    {
        auto* parameter = parameters[c.index];
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 100), c.defaultText) << names[c.index];
        EXPECT_EQ (parameter->getNumSteps(), c.steps) << names[c.index];
    }

    auto* bandOne = parameters[0];
    // The band range is -16 to 16 dB, so the default 0.5 is 0 dB and the ends read "-16.00" and
    // "16.00".
    EXPECT_NEAR (bandOne->getDefaultValue(), 0.5f, 1.0e-6f);
    EXPECT_EQ (bandOne->getText (0.0f, 100), "-16.00");
    EXPECT_EQ (bandOne->getText (1.0f, 100), "16.00");
}

TEST (Vst3Host, HasOneStereoMainBusEachWay)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    ASSERT_EQ (instance->getBusCount (true), 1);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (true, 0)->getName(), "Main");
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Main");
    EXPECT_EQ (instance->getTotalNumInputChannels(), 2);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
}

TEST (Vst3Host, ABandLevelChangesASineByItsGain)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_NEAR (gainAt992Hz (*instance), 0.0, 1.0e-6);

    auto* band14 = parameterNamed (*instance, "Band Level 14");
    ASSERT_NE (band14, nullptr);
    // Normalised = (dB + 16) / 32, so 6 dB is 22 / 32 = 0.6875.
    band14->setValueNotifyingHost ((6.0f + 16.0f) / 32.0f);
    EXPECT_EQ (band14->getCurrentValueAsText(), "6.00");
    // The measured gain can differ slightly from the level that was set, so the tolerance is
    // looser than in the flat case.
    EXPECT_NEAR (gainAt992Hz (*instance), 6.0, 0.05);

    // Back to 0 dB, and the flat response must return within the tight tolerance.
    band14->setValueNotifyingHost (0.5f);
    EXPECT_NEAR (gainAt992Hz (*instance), 0.0, 1.0e-6);
}

TEST (Vst3Host, OffersTheFactoryProgramsAndSelectingOneSetsTheBands)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    // Program names count from 1, so index 628 is "Preset 629".
    ASSERT_EQ (instance->getNumPrograms(), 629);
    EXPECT_EQ (instance->getProgramName (0), "Preset 1");
    EXPECT_EQ (instance->getProgramName (628), "Preset 629");

    // Parameter changes made by the plug-in reach the host with the next processed block.
    auto selectAndProcess = [&instance] (int program)
    {
        // Processes three silent blocks with messages pumped in between, so the parameter changes
        // the program made reach the host's view of the parameters.
        instance->setCurrentProgram (program);
        instance->prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < 3; ++i)
        {
            buffer.clear();
            instance->processBlock (buffer, midi);
            dravolin::test::pumpMessages (20);
        }
        instance->releaseResources();
    };

    auto* band1 = parameterNamed (*instance, "Band Level 01");
    ASSERT_NE (band1, nullptr);

    selectAndProcess (96);   // a preset that lifts the lowest bands
    EXPECT_EQ (instance->getCurrentProgram(), 96);
    EXPECT_GT (band1->getValue(), 0.5f) << band1->getCurrentValueAsText();

    selectAndProcess (268);   // the aggressive high-pass
    EXPECT_EQ (instance->getCurrentProgram(), 268);
    // The lowest band sits at the bottom of its range.
    EXPECT_EQ (band1->getCurrentValueAsText(), juce::String ("-16.00"));
}

TEST (Vst3Host, SavedStateRestoresEveryParameterInAnotherInstance)
{
    auto first = load();
    ASSERT_NE (first, nullptr);
    // A fixed seed makes the random values repeatable.
    juce::Random random (21);
    // Only the plug-in's own 30 parameters; Bypass and Program are left alone.
    for (int i = 0; i < 30; ++i)
        first->getParameters()[i]->setValueNotifyingHost (random.nextFloat());
    dravolin::test::pumpMessages (100);

    juce::MemoryBlock state;
    first->getStateInformation (state);
    EXPECT_GT (state.getSize(), 0u);

    auto second = load();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    dravolin::test::pumpMessages (100);

    // Compares display text, so values that show the same pass even if their stored floats differ
    // slightly.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ (second->getParameters()[i]->getCurrentValueAsText(), first->getParameters()[i]->getCurrentValueAsText())
            << first->getParameters()[i]->getName (100);
}

TEST (Vst3Host, AStateRestoredAfterEveryParameterWasRandomisedBringsEveryOneBack)
{
    // What a validator does: note every value, move every parameter (the program included), restore
    // the state saved before, and expect every value back, in whatever order things land.
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    // Band 1 is changed after the program is chosen, so the saved state differs from what program
    // 46 alone would set.
    instance->setCurrentProgram (46);
    parameterNamed (*instance, "Band Level 01")->setValueNotifyingHost (0.2f);
    dravolin::test::pumpMessages (100);

    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    std::vector<juce::String> before;
    // Records all parameters, Bypass and Program included, by position.
    for (auto* parameter : instance->getParameters())
        before.push_back (parameter->getCurrentValueAsText());

    juce::Random random (31);
    for (int round = 0; round < 5; ++round)
    {
        // Bypass is left out, but Program is randomised, so every round changes the program too.
        for (auto* parameter : instance->getParameters())
            if (parameter->getName (100) != "Bypass")
                parameter->setValueNotifyingHost (random.nextFloat());

        instance->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        // Gives the restored values time to arrive before they are checked.
        dravolin::test::pumpMessages (200);

        for (int i = 0; i < instance->getParameters().size(); ++i)
        {
            auto* parameter = instance->getParameters()[i];
            EXPECT_EQ (parameter->getCurrentValueAsText(), before[static_cast<size_t> (i)])
                << parameter->getName (100) << " in round " << round;
        }

        // Restoring the state must also bring the program back, not just the values.
        EXPECT_EQ (instance->getCurrentProgram(), 46) << "round " << round;
    }
}

TEST (Vst3Host, LoadsAndUnloadsRepeatedly)
{
    for (int round = 0; round < 3; ++round)
    {
        // Uses a different rate and block size from the default, and runs three full load, process
        // and unload cycles.
        auto instance = load (44100.0, 256);
        ASSERT_NE (instance, nullptr) << "round " << round;
        instance->prepareToPlay (44100.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        instance->processBlock (buffer, midi);
        instance->releaseResources();
    }
}
