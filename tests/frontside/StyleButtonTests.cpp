#include "frontside/FrontsideTestSupport.h"

#include <cmath>
#include <set>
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

    for (int click = 0; click < 8; ++click)
    {
        // Clicks some milliseconds apart meet other seeds.
        juce::Thread::sleep (7 + 13 * click);
        pointer.wait (1000);

        auto& button = front().*(g.member);
        const auto before = juce::Time::getMillisecondCounter();
        pointer.click (button);
        const auto after = juce::Time::getMillisecondCounter();

        const int program = processor->getCurrentProgram();
        EXPECT_GE (program, g.firstProgram) << "click " << click;
        EXPECT_LT (program, g.firstProgram + g.programCount) << "click " << click;

        bool pickedAtClickTime = false;
        for (auto t = before; t <= after; ++t)
            pickedAtClickTime = pickedAtClickTime || Frontside::pickProgram (t, g.firstProgram, g.programCount) == program;

        EXPECT_TRUE (pickedAtClickTime) << "program " << program << " between " << before << " and " << after;
        EXPECT_TRUE (processor->parameterState.state == processor->getPresetTree (program))
            << "the program's own tree is the state";
    }
}

INSTANTIATE_TEST_SUITE_P (Buttons, StyleClick, ::testing::ValuesIn (styleGroups));

//==============================================================================
TEST_F (FrontsideTest, AfterAStyleClickTheControlsShowAndEditTheNewState)
{
    ShownOnDesktop shown (editor());
    Pointer pointer (editor());

    selectRange (0);
    setValue ("lows", 2.5);
    setValue ("turbo-enabled", true);
    setValue ("turbo-drive", 9.0);

    for (const auto& g : styleGroups)
    {
        // Another program than any that the click can pick; "PULSE" can pick any, so it may take
        // a second click some milliseconds later.
        processor->setCurrentProgram (g.firstProgram == 0 && g.programCount == 130 ? 628 : 0);
        const auto oldState = processor->parameterState.state;

        for (int attempt = 0; attempt < 5 && processor->parameterState.state == oldState; ++attempt)
        {
            juce::Thread::sleep (attempt * 20);
            pointer.wait (1000);
            pointer.click (front().*(g.member));
        }

        const int program = processor->getCurrentProgram();
        const auto preset = processor->getPresetTree (program);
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
        pumpMessages (50);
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
    pumpMessages (50);

    std::vector<float> before;
    for (auto* parameter : processor->getParameters())
        before.push_back (parameter->getValue());

    EXPECT_FALSE (processor->undoManager.canUndo());
    processor->undoManager.undo();
    pumpMessages (100);

    size_t index = 0;
    for (auto* parameter : processor->getParameters())
        EXPECT_FLOAT_EQ (parameter->getValue(), before[index++]) << parameter->getName (40);

    EXPECT_DOUBLE_EQ (front().turboDial->getValue(), value ("turbo-drive"));
}
