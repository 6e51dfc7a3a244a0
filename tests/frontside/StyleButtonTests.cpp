#include "frontside/FrontsideTestSupport.h"

#include "ui/Backside.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace dravolin;
using namespace dravolin::test;

namespace
{

struct StyleGroup
{
    const char* button;
    PulseButton Frontside::*member;
    int firstProgram;
    int programCount;
};

inline void PrintTo (const StyleGroup& g, std::ostream* os)
{
    *os << g.button;
}

// The factory programs: EDM 0-129, Hip-hop 130-260, General 261-378, Pop 379-497, Rock 498-628.
const StyleGroup styleGroups[] = {
    { "PULSE", &Frontside::pulseButton, 0, 629 },
    { "Shred", &Frontside::shredButton, 498, 131 },
    { "Chop", &Frontside::chopButton, 130, 131 },
    { "Blend", &Frontside::blendButton, 379, 119 },
    { "Beat", &Frontside::beatButton, 0, 130 },
    { "Mix", &Frontside::mixButton, 261, 118 },
};

/** Millisecond counter values: small ones, as just after start-up, and large ones, up to where the
    counter wraps round. */
std::vector<juce::int64> manySeeds()
{
    std::vector<juce::int64> seeds;

    for (juce::int64 seed = 0; seed < 40000; ++seed)
        seeds.push_back (seed);

    for (juce::int64 seed = 0xffffffffLL - 40000; seed <= 0xffffffffLL; ++seed)
        seeds.push_back (seed);

    return seeds;
}

class StylePick : public ::testing::TestWithParam<StyleGroup> {};

} // namespace

TEST_P (StylePick, StaysInItsGroupAndReachesAllOfIt)
{
    const auto g = GetParam();
    std::set<int> chosen;

    for (const auto seed : manySeeds())
    {
        const int program = Frontside::pickProgram (seed, g.firstProgram, g.programCount);
        ASSERT_GE (program, g.firstProgram) << "seed " << seed;
        ASSERT_LT (program, g.firstProgram + g.programCount) << "seed " << seed;
        chosen.insert (program);
    }

    EXPECT_EQ (static_cast<int> (chosen.size()), g.programCount) << "every program of the group comes up";
}

TEST_P (StylePick, IsTheFirstNumberOfAGeneratorSeededWithTheClickTime)
{
    const auto g = GetParam();

    for (const juce::int64 seed : { 0LL, 1LL, 12345LL, 4000000000LL })
    {
        juce::Random random (seed);
        EXPECT_EQ (Frontside::pickProgram (seed, g.firstProgram, g.programCount),
                   g.firstProgram + random.nextInt (g.programCount));
        EXPECT_EQ (Frontside::pickProgram (seed, g.firstProgram, g.programCount),
                   Frontside::pickProgram (seed, g.firstProgram, g.programCount))
            << "two clicks within the same millisecond load the same program";
    }
}

INSTANTIATE_TEST_SUITE_P (Groups, StylePick, ::testing::ValuesIn (styleGroups));

//==============================================================================
namespace
{

class StyleClick : public FrontsideTest, public ::testing::WithParamInterface<StyleGroup> {};

} // namespace

TEST_P (StyleClick, LoadsTheProgramThatTheClickTimePicksFromItsGroup)
{
    const auto g = GetParam();
    ShownOnDesktop shown (editor());
    Pointer pointer (editor());
    auto& button = front().*(g.member);

    // A view's own clock is the millisecond counter, read at the click (differences, so that a
    // wrap of the counter changes nothing).
    const auto before = juce::Time::getMillisecondCounter();
    const auto readAt = front().clickClock();
    const auto after = juce::Time::getMillisecondCounter();
    EXPECT_LE (readAt - before, after - before);

    // A program's own tree is the state before each click, so whatever the click picks, even the
    // program loaded now, its tree is the state after it.
    const int outside = g.firstProgram == 498 ? 1 : 628;

    // Click times just after start-up and where the millisecond counter wraps round.
    for (const juce::uint32 time : { 0u, 1u, 2u, 977u, 65536u, 0xfffffffeu, 0xffffffffu })
    {
        processor->setCurrentProgram (outside);
        front().clickClock = [time] { return time; };
        pointer.wait (1000);
        pointer.click (button);

        const int program = processor->getCurrentProgram();
        EXPECT_EQ (program, Frontside::pickProgram (time, g.firstProgram, g.programCount)) << "time " << time;
        EXPECT_GE (program, g.firstProgram) << "time " << time;
        EXPECT_LT (program, g.firstProgram + g.programCount) << "time " << time;
        EXPECT_TRUE (processor->parameterState.state == processor->getPresetTree (program))
            << "the program's own tree is the state";
    }
}

INSTANTIATE_TEST_SUITE_P (Buttons, StyleClick, ::testing::ValuesIn (styleGroups));

//==============================================================================
namespace
{

/** A click time at which a click on the group's button loads the program. */
juce::uint32 clickTimePicking (int program, const StyleGroup& g)
{
    for (juce::uint32 seed = 0; seed < 1000000; ++seed)
        if (Frontside::pickProgram (seed, g.firstProgram, g.programCount) == program)
            return seed;

    ADD_FAILURE() << "no click time picks program " << program << " with " << g.button;
    return 0;
}

/** The button of the one style group that holds the program ("PULSE" aside). */
const StyleGroup& ownGroupOf (int program)
{
    for (const auto& g : styleGroups)
        if (g.programCount < 629 && program >= g.firstProgram && program < g.firstProgram + g.programCount)
            return g;

    throw std::logic_error ("no style group holds program " + std::to_string (program));
}

/** Clicks a style button with the front view's clock set so that the click loads the program. */
void clickLoading (Frontside& front, Pointer& pointer, const StyleGroup& g, int program)
{
    front.clickClock = [time = clickTimePicking (program, g)] { return time; };
    pointer.wait (1000);
    pointer.click (front.*(g.member));
}

} // namespace

TEST_F (FrontsideTest, AfterAStyleClickTheControlsShowAndEditTheNewState)
{
    ShownOnDesktop shown (editor());
    Pointer pointer (editor());

    selectRange (0);
    setValue ("lows", 2.5);
    setValue ("turbo-enabled", true);
    setValue ("turbo-drive", 9.0);

    // One program each button loads, with drives off the dial's whole steps where the group has them.
    const std::pair<const StyleGroup&, int> clicks[] = {
        { styleGroups[0], 579 }, { styleGroups[1], 574 }, { styleGroups[2], 198 },
        { styleGroups[3], 400 }, { styleGroups[4], 21 },  { styleGroups[5], 300 },
    };

    for (const auto& [g, program] : clicks)
    {
        processor->setCurrentProgram (0);
        const auto oldState = processor->parameterState.state;

        clickLoading (front(), pointer, g, program);

        const auto preset = processor->getPresetTree (program);
        ASSERT_EQ (processor->getCurrentProgram(), program) << g.button;
        ASSERT_FALSE (processor->parameterState.state == oldState) << g.button;
        ASSERT_TRUE (processor->parameterState.state == preset) << g.button;

        // At once, without a message: the controls show the loaded state.
        if (const auto listed = preset.getChildWithProperty ("id", "turbo-drive"); listed.hasProperty ("value"))
        {
            auto* drive = processor->parameterState.getParameter ("turbo-drive");
            const auto fromPreset = static_cast<float> (listed["value"]);
            EXPECT_FLOAT_EQ (value ("turbo-drive"), drive->convertFrom0to1 (drive->convertTo0to1 (fromPreset))) << g.button;
        }

        EXPECT_DOUBLE_EQ (front().turboDial->getValue(), value ("turbo-drive")) << g.button;
        EXPECT_DOUBLE_EQ (dial().getValue(), value ("lows")) << g.button;
        EXPECT_DOUBLE_EQ (dial().getValue(), 2.5) << g.button << ": no program lists the range dials";
        EXPECT_EQ (front().turboButton->getToggleState(), value ("turbo-enabled") > 0.5f) << g.button;
        EXPECT_TRUE (front().lowsButton->getToggleState()) << g.button;
        EXPECT_FLOAT_EQ (editor().visualiser->turboAmount, value ("turbo-drive") / 11.0f) << g.button;

        // And they edit it: the parameters and the program's tree take what they set.
        const double gain = -1.0 - 0.5 * static_cast<double> (&g - styleGroups);
        dial().setValue (gain);
        EXPECT_FLOAT_EQ (value ("lows"), static_cast<float> (gain)) << g.button;
        EXPECT_DOUBLE_EQ (static_cast<double> (preset.getChildWithProperty ("id", "lows")["value"]), gain) << g.button;

        front().turboDial->setValue (3.0);
        EXPECT_FLOAT_EQ (value ("turbo-drive"), 3.0f) << g.button;

        const bool turboBefore = value ("turbo-enabled") > 0.5f;
        pointer.wait (1000);
        pointer.click (*front().turboButton);
        EXPECT_NE (value ("turbo-enabled") > 0.5f, turboBefore) << g.button;
        EXPECT_NE (front().turboButton->getToggleState(), turboBefore) << g.button;

        // Changes made elsewhere reach them through the new tree.
        setAsHost ("lows", 4.5f);
        EXPECT_TRUE (dialShows (4.5)) << g.button;
        setAsHost ("turbo-drive", 11.0f);
        EXPECT_TRUE (pumpUntil ([&] { return juce::approximatelyEqual (front().turboDial->getValue(), 11.0); }, 3000)) << g.button;
        EXPECT_TRUE (pumpUntil ([&] { return juce::approximatelyEqual (editor().visualiser->turboAmount, 1.0f); }, 3000)) << g.button;

        setValue ("lows", 2.5);
    }
}

//==============================================================================
namespace
{

/** The factory programs holding a value that its parameter cannot take, in program order. */
const int offGridPrograms[] = {
    // A drive between the dial's whole steps (0.05 to 2.5).
    1, 3, 6, 16, 17, 21, 22, 23, 27, 198,
    // Band levels with two decimals.
    251, 252, 253, 254, 255, 256, 257, 258, 259, 260,
    // Band levels below the faders' -16 dB.
    268, 270, 275,
    // Drives again.
    564, 565, 571, 574, 575, 578, 579,
    // Band levels with two decimals.
    619, 620, 621, 622, 623, 624, 625, 626, 627, 628,
};

/** The parameters whose held value differs from what the tree says. */
std::string parametersTheTreeMisstates (Processor& processor, const juce::ValueTree& tree)
{
    std::string misstated;

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto element = tree.getChildWithProperty ("id", ranged->paramID);
        if (! element.hasProperty ("value")
            || static_cast<float> (element["value"]) != ranged->convertFrom0to1 (ranged->getValue()))
            misstated += ranged->paramID.toStdString() + " holds " + std::to_string (ranged->convertFrom0to1 (ranged->getValue()))
                       + ", the tree says " + element["value"].toString().toStdString() + "; ";
    }

    return misstated;
}

class OffGridProgram : public FrontsideTest, public ::testing::WithParamInterface<int>
{
protected:
    /** Gives the parameters already what the program's numbers snap to, and has the state write
        them back as its timer would. The load then changes no parameter, so nothing writes the
        snapped numbers into the program's tree. */
    void holdWhatTheProgramSnapsTo (int program)
    {
        for (const auto& element : processor->getPresetTree (program))
        {
            const auto id = element["id"].toString();
            if (auto* parameter = processor->parameterState.getParameter (id); parameter != nullptr && element.hasProperty ("value"))
                setValue (id, parameter->convertFrom0to1 (parameter->convertTo0to1 (static_cast<float> (element["value"]))));
        }

        processor->copyState();
    }
};

} // namespace

TEST (OffGridPrograms, TheTableHoldsEveryFactoryProgramWithAValueItsParameterCannotTake)
{
    Processor processor;
    std::vector<int> found;

    for (int program = 0; program < processor.getNumPrograms(); ++program)
    {
        bool offGrid = false;

        for (const auto& element : processor.getPresetTree (program))
        {
            auto* parameter = processor.parameterState.getParameter (element["id"].toString());
            if (parameter == nullptr || ! element.hasProperty ("value"))
                continue;

            // Float rounding aside: a value off the steps or out of the range.
            const auto listed = static_cast<float> (element["value"]);
            offGrid = offGrid || std::abs (parameter->convertFrom0to1 (parameter->convertTo0to1 (listed)) - listed) > 1.0e-4f;
        }

        if (offGrid)
            found.push_back (program);
    }

    EXPECT_EQ (found, std::vector<int> (std::begin (offGridPrograms), std::end (offGridPrograms)))
        << ::testing::PrintToString (found);
}

TEST_P (OffGridProgram, RightAfterAStyleClickEveryControlAndTheSavedStateShowWhatTheParametersHold)
{
    const int program = GetParam();
    const auto& g = ownGroupOf (program);

    ShownOnDesktop shown (editor());
    Pointer pointer (editor());

    holdWhatTheProgramSnapsTo (program);
    clickLoading (front(), pointer, g, program);
    ASSERT_EQ (processor->getCurrentProgram(), program) << g.button;
    ASSERT_TRUE (processor->parameterState.state == processor->getPresetTree (program));

    // No message has run since the click.
    EXPECT_EQ (parametersTheTreeMisstates (*processor, processor->parameterState.state), "");
    EXPECT_DOUBLE_EQ (front().turboDial->getValue(), value ("turbo-drive"));
    EXPECT_FLOAT_EQ (editor().visualiser->turboAmount, value ("turbo-drive") / 11.0f);
    EXPECT_DOUBLE_EQ (dial().getValue(), value (rangeParameterId (0)));

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    const auto savedXml = juce::parseXML (saved.toString());
    ASSERT_NE (savedXml, nullptr);
    EXPECT_EQ (parametersTheTreeMisstates (*processor, juce::ValueTree::fromXml (*savedXml)), "");

    // The state's own write-back finds nothing to change and nothing to undo.
    processor->copyState();
    drainMessages();
    EXPECT_EQ (parametersTheTreeMisstates (*processor, processor->parameterState.state), "");
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_P (OffGridProgram, RightAfterAHostProgramChangeTheBackViewShowsWhatTheParametersHold)
{
    const int program = GetParam();
    editor().toggleView();
    auto* back = dynamic_cast<Backside*> (editor().getView());
    ASSERT_NE (back, nullptr);

    holdWhatTheProgramSnapsTo (program);
    processor->setCurrentProgram (program);
    ASSERT_TRUE (processor->parameterState.state == processor->getPresetTree (program));

    EXPECT_EQ (parametersTheTreeMisstates (*processor, processor->parameterState.state), "");

    // Within float rounding, well inside a step.
    for (int i = 0; i < numBands; ++i)
        EXPECT_NEAR (back->faders[i]->getValue(), value (makeBandParameterId (i)), 1.0e-5) << makeBandParameterId (i);
    for (int k = 0; k < numRanges; ++k)
        EXPECT_NEAR (back->rangeDials[k]->getValue(), value (rangeParameterId (k)), 1.0e-5) << rangeParameterId (k);
    EXPECT_DOUBLE_EQ (back->turboDial->getValue(), value ("turbo-drive"));
    EXPECT_FLOAT_EQ (editor().visualiser->turboAmount, value ("turbo-drive") / 11.0f);
    EXPECT_FALSE (processor->undoManager.canUndo());
}

INSTANTIATE_TEST_SUITE_P (FactoryPrograms, OffGridProgram, ::testing::ValuesIn (offGridPrograms));

TEST_F (FrontsideTest, AProgramLoadLeavesNothingToUndo)
{
    // The main dial is rebuilt on the new tree, and a range value between its steps would be
    // rounded and written back.
    selectRange (0);
    setAsHost ("lows", 2.37f);

    for (const int program : { 4, 268, 500 })
    {
        processor->setCurrentProgram (program);
        EXPECT_FALSE (processor->undoManager.canUndo()) << "program " << program;
        processor->copyState();
        drainMessages();
        EXPECT_FALSE (processor->undoManager.canUndo()) << "program " << program;
    }

    dial().setValue (-1.0);
    EXPECT_TRUE (processor->undoManager.canUndo());
}

TEST_F (FrontsideTest, AnUndoRightAfterAProgramLoadChangesNoParameter)
{
    // A program whose drive lies between the turbo dial's whole steps: re-binding a dial that would
    // snap it must leave nothing behind for an Undo.
    int program = -1;
    for (int i = 0; i < 629 && program < 0; ++i)
    {
        const auto drive = processor->getPresetTree (i).getChildWithProperty ("id", "turbo-drive");
        if (drive.hasProperty ("value") && std::abs (std::fmod (static_cast<double> (drive["value"]), 1.0)) > 0.01)
            program = i;
    }
    ASSERT_GE (program, 0);

    setValue ("lows", 3.0);
    processor->setCurrentProgram (program);
    processor->copyState();
    drainMessages();

    std::vector<float> before;
    for (auto* parameter : processor->getParameters())
        before.push_back (parameter->getValue());

    EXPECT_FALSE (processor->undoManager.canUndo());
    processor->undoManager.undo();
    processor->copyState();
    drainMessages();

    size_t index = 0;
    for (auto* parameter : processor->getParameters())
        EXPECT_FLOAT_EQ (parameter->getValue(), before[index++]) << parameter->getName (40);

    EXPECT_DOUBLE_EQ (front().turboDial->getValue(), value ("turbo-drive"));
}
