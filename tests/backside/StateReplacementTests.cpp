// After the whole parameter state has been replaced (a factory program, an XML file), every
// control of the back view shows the new state and edits it.
#include "BacksideTestSupport.h"

#include <cmath>

using namespace dravolin;
using namespace dravolin::test;

namespace
{

const char* const rangeIds[] = { "lows", "mids", "highs" };

class BacksideStateReplacement : public BacksideTest
{
protected:
    void TearDown() override
    {
        if (folder.exists())
            folder.deleteRecursively();
        BacksideTest::TearDown();
    }

    /** The "value" property of a parameter in the state's current tree. */
    double treeValue (const juce::String& id)
    {
        return processor->parameterState.state.getChildWithProperty ("id", id).getProperty ("value");
    }

    /** Each control shows the current state's value, then edits reach the current state's
        parameters and tree. */
    void expectControlsShowAndEditTheState (const char* after)
    {
        auto& view = back();

        for (int i = 0; i < Backside::numBands; ++i)
        {
            const auto id = makeBandParameterId (i);
            EXPECT_NEAR (view.faders[i]->getValue(), value (id), 1.0e-4) << id << " after " << after;
        }

        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR (view.rangeDials[k]->getValue(), value (rangeIds[k]), 1.0e-4) << rangeIds[k] << " after " << after;

        EXPECT_EQ (view.turboButton->getToggleState(), value ("turbo-enabled") > 0.5f) << after;
        EXPECT_NEAR (view.turboDial->getValue(), value ("turbo-drive"), 1.0e-4) << after;

        // Edits, each to a value no state here holds.
        for (int i = 0; i < Backside::numBands; ++i)
        {
            const auto id = makeBandParameterId (i);
            const double edited = -14.0 + 1.2 * i;
            view.faders[i]->setValue (edited, juce::sendNotificationSync);
            EXPECT_NEAR (value (id), edited, 1.0e-4) << id << " after " << after;
            EXPECT_NEAR (treeValue (id), edited, 1.0e-4) << id << " after " << after;
        }

        for (int k = 0; k < 3; ++k)
        {
            const double edited = -5.5 + 1.75 * k;
            view.rangeDials[k]->setValue (edited, juce::sendNotificationSync);
            EXPECT_NEAR (value (rangeIds[k]), edited, 1.0e-4) << rangeIds[k] << " after " << after;
            EXPECT_NEAR (treeValue (rangeIds[k]), edited, 1.0e-4) << rangeIds[k] << " after " << after;
        }

        view.turboDial->setValue (9.0, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value ("turbo-drive"), 9.0f) << after;
        EXPECT_FLOAT_EQ (visualiser().turboAmount, 9.0f / 11.0f) << after;

        const bool wasOn = view.turboButton->getToggleState();
        {
            ShownOnDesktop shown (editor());
            Pointer pen (editor());
            pen.click (*view.turboButton);
        }
        EXPECT_EQ (value ("turbo-enabled") > 0.5f, ! wasOn) << after;
        EXPECT_EQ (static_cast<bool> (processor->parameterState.state.getChildWithProperty ("id", "turbo-enabled")
                                          .getProperty ("value")),
                   ! wasOn)
            << after;
        EXPECT_EQ (visualiser().turboEnabled, ! wasOn) << after;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("dravolin-backside-tests-"
                                           + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
};

} // namespace

TEST_F (BacksideStateReplacement, AProgramLoad)
{
    auto& view = back();

    // A program that sets every band and the drive; it leaves the ranges and the switch as they
    // are. Choosing the current program again would load nothing.
    int program = -1;
    juce::ValueTree preset;

    for (int p = 0; p < processor->getNumPrograms() && program < 0; ++p)
    {
        if (p == processor->getCurrentProgram())
            continue;

        auto tree = processor->getPresetTree (p);
        bool complete = tree.getChildWithProperty ("id", "turbo-drive").isValid();

        for (int i = 0; i < Backside::numBands; ++i)
            complete = complete && tree.getChildWithProperty ("id", makeBandParameterId (i)).isValid();

        if (complete)
        {
            program = p;
            preset = tree;
        }
    }

    ASSERT_GE (program, 0) << "no factory program sets every band and the drive";

    // Everything away from what the program holds, through the controls themselves.
    for (int i = 0; i < Backside::numBands; ++i)
        view.faders[i]->setValue (15.5 - 0.1 * i, juce::sendNotificationSync);
    for (int k = 0; k < 3; ++k)
        view.rangeDials[k]->setValue (2.5 - k, juce::sendNotificationSync);
    view.turboDial->setValue (7.0, juce::sendNotificationSync);
    setValue ("turbo-enabled", true);

    processor->setCurrentProgram (program);

    for (int i = 0; i < Backside::numBands; ++i)
    {
        const auto id = makeBandParameterId (i);
        const double programValue = preset.getChildWithProperty ("id", id).getProperty ("value");
        ASSERT_GT (std::abs (programValue - (15.5 - 0.1 * i)), 0.05) << id << ": pick other values before the load";
        EXPECT_NEAR (view.faders[i]->getValue(), programValue, 1.0e-4) << id;
    }

    const double programDrive = preset.getChildWithProperty ("id", "turbo-drive").getProperty ("value");
    EXPECT_DOUBLE_EQ (view.turboDial->getValue(), programDrive);
    EXPECT_FLOAT_EQ (visualiser().turboAmount, static_cast<float> (programDrive) / 11.0f);

    // What the program does not list keeps its value, in the new tree.
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ (view.rangeDials[k]->getValue(), 2.5 - k) << rangeIds[k];
    EXPECT_TRUE (view.turboButton->getToggleState());
    EXPECT_TRUE (visualiser().turboEnabled);

    expectControlsShowAndEditTheState ("a program load");
}

TEST_F (BacksideStateReplacement, AProgramLoadLeavesNothingToUndo)
{
    auto& view = back();

    // Values between the controls' steps once stored as floats, as presets and a host leave them.
    setAsHost ("lows", 2.37f);
    setAsHost ("turbo-drive", 4.0f);
    for (int i = 0; i < Backside::numBands; ++i)
        view.faders[i]->setValue (3.3, juce::sendNotificationSync);

    for (const int program : { 4, 268, 500 })
    {
        processor->setCurrentProgram (program);
        EXPECT_FALSE (processor->undoManager.canUndo()) << "program " << program;
        processor->copyState();
        drainMessages();
        EXPECT_FALSE (processor->undoManager.canUndo()) << "program " << program;
    }

    // The controls still edit through the undo manager.
    view.faders[3]->setValue (-2.0, juce::sendNotificationSync);
    EXPECT_TRUE (processor->undoManager.canUndo());
}

TEST_F (BacksideStateReplacement, AnXmlLoad)
{
    auto& view = back();
    ASSERT_TRUE (folder.createDirectory().wasOk());

    // A file in which every value differs from the defaults the view shows now.
    auto tree = processor->copyState();
    const auto set = [&tree] (const juce::String& id, double v)
    {
        auto child = tree.getChildWithProperty ("id", id);
        ASSERT_TRUE (child.isValid()) << id;
        child.setProperty ("value", v, nullptr);
    };

    for (int i = 0; i < Backside::numBands; ++i)
        set (makeBandParameterId (i), 12.0 - 1.1 * i);
    set ("lows", -4.5);
    set ("mids", 3.25);
    set ("highs", 5.75);
    set ("turbo-enabled", 1.0);
    set ("turbo-drive", 6.0);

    const auto file = folder.getChildFile ("state.xml");
    const auto xml = tree.createXml();
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (xml->writeTo (file));

    ASSERT_FALSE (view.turboButton->getToggleState());
    ASSERT_TRUE (editor().loadStateFrom (file));
    ASSERT_EQ (&back(), &view) << "the view re-binds; it is not rebuilt";

    for (int i = 0; i < Backside::numBands; ++i)
        EXPECT_NEAR (view.faders[i]->getValue(), 12.0 - 1.1 * i, 1.0e-4) << "band " << i + 1;

    EXPECT_DOUBLE_EQ (view.rangeDials[0]->getValue(), -4.5);
    EXPECT_DOUBLE_EQ (view.rangeDials[1]->getValue(), 3.25);
    EXPECT_DOUBLE_EQ (view.rangeDials[2]->getValue(), 5.75);
    EXPECT_TRUE (view.turboButton->getToggleState());
    EXPECT_DOUBLE_EQ (view.turboDial->getValue(), 6.0);
    EXPECT_TRUE (visualiser().turboEnabled);
    EXPECT_FLOAT_EQ (visualiser().turboAmount, 6.0f / 11.0f);

    expectControlsShowAndEditTheState ("an XML load");
}
