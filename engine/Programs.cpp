#include "engine/Processor.h"

namespace dravolin
{

const std::vector<int>& getPresetBankStarts()
{
    static const std::vector<int> starts { 0, 130, 261, 379, 498 };
    return starts;
}

int Processor::getNumPrograms() { return 1; }
int Processor::getCurrentProgram() { return 0; }
void Processor::setCurrentProgram (int) {}
const juce::String Processor::getProgramName (int) { return {}; }
void Processor::changeProgramName (int, const juce::String&) {}
void Processor::getStateInformation (juce::MemoryBlock&) {}
void Processor::setStateInformation (const void*, int) {}
void Processor::loadProgram (int) {}
juce::ValueTree Processor::getPresetTree (int) { return {}; }
juce::ValueTree Processor::copyState() { return parameterState.copyState(); }

} // namespace dravolin
