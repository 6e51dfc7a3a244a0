// The range labels' resets and the turbo controls, worked with a pen through the editor's window.
#include "BacksideTestSupport.h"

using namespace dravolin;
using namespace dravolin::test;

namespace
{

/** The back view on the screen with a pen over it. */
class BacksideOnScreen : public BacksideTest
{
protected:
    void SetUp() override
    {
        BacksideTest::SetUp();
        shown = std::make_unique<ShownOnDesktop> (editor());
        pen = std::make_unique<Pointer> (editor());
    }

    void TearDown() override
    {
        pen.reset();
        shown.reset();
        BacksideTest::TearDown();
    }

    /** Presses on the dial's centre and drags it by this many pixels of the slider's measure
        (right and up count positive); 250 pixels take it through its whole range. */
    void turn (juce::Slider& dial, float pixels)
    {
        const auto centre = Pointer::centreOf (dial);
        // Up to turn it up, left to turn it down: the pen stays inside the window either way.
        const auto end = pixels >= 0 ? centre.translated (0.0f, -pixels) : centre.translated (pixels, 0.0f);
        pen->wait (1000);
        pen->press (dial, centre);
        pen->drag (dial, centre + (end - centre) * 0.5f);
        pen->drag (dial, end);
        pen->release (dial, end);
    }

    std::unique_ptr<ShownOnDesktop> shown;
    std::unique_ptr<Pointer> pen;
};

struct ResetCase
{
    int range;
    const char* id;
};

inline void PrintTo (const ResetCase& c, std::ostream* os)
{
    *os << c.id;
}

class RangeLabelReset : public BacksideOnScreen,
                        public ::testing::WithParamInterface<ResetCase>
{
};

} // namespace

TEST_P (RangeLabelReset, ADoubleClickResetsThatRangeOnly)
{
    const auto [range, id] = GetParam();
    auto& view = back();
    DialLabel* const labels[] = { view.lowsLabel.get(), view.midsLabel.get(), view.highsLabel.get() };
    auto& label = *labels[range];
    const char* const ids[] = { "lows", "mids", "highs" };
    const double start[] = { -3.5, 4.25, 2.0 };

    for (int k = 0; k < 3; ++k)
        setValue (ids[k], start[k]);

    ASSERT_TRUE (pumpUntil ([&]
                            {
                                for (int k = 0; k < 3; ++k)
                                    if (! juce::approximatelyEqual (view.rangeDials[k]->getValue(), start[k]))
                                        return false;
                                return true;
                            },
                            2000));

    pen->wait (1000);
    pen->click (label);
    pumpMessages (20);
    EXPECT_FLOAT_EQ (value (id), static_cast<float> (start[range])) << "a single click resets nothing";

    pen->wait (50);
    pen->press (label, Pointer::centreOf (label));

    // At once, before any message has run: the dial, and through it the parameter.
    EXPECT_DOUBLE_EQ (view.rangeDials[range]->getValue(), 0.0);
    EXPECT_FLOAT_EQ (value (id), 0.0f);
    pen->release (label, Pointer::centreOf (label));
    pumpMessages (50);

    for (int k = 0; k < 3; ++k)
    {
        const double expected = k == range ? 0.0 : start[k];
        EXPECT_DOUBLE_EQ (view.rangeDials[k]->getValue(), expected) << ids[k];
        EXPECT_FLOAT_EQ (value (ids[k]), static_cast<float> (expected)) << ids[k];
    }

    EXPECT_FALSE (label.isBeingEdited());
}

INSTANTIATE_TEST_SUITE_P (Labels, RangeLabelReset,
                          ::testing::Values (ResetCase { 0, "lows" }, ResetCase { 1, "mids" }, ResetCase { 2, "highs" }),
                          [] (const ::testing::TestParamInfo<ResetCase>& paramInfo) { return std::string (paramInfo.param.id); });

//==============================================================================
TEST_F (BacksideOnScreen, TurningTheTurboDialDrivesTheVisualiser)
{
    auto& dial = *back().turboDial;
    ASSERT_EQ (visualiser().turboAmount, 0.0f);

    struct TurnCase
    {
        float pixels;
        double drive;
        float amount;
    };

    for (const auto& [pixels, drive, amount] : { TurnCase { 300.0f, 11.0, 1.0f },
                                                 TurnCase { -300.0f, 0.0, 0.0f },
                                                 // 100 pixels of 250 are 4.4 steps: the dial stops at 4.
                                                 TurnCase { 100.0f, 4.0, 4.0f / 11.0f } })
    {
        turn (dial, pixels);
        EXPECT_DOUBLE_EQ (dial.getValue(), drive) << pixels << " px";
        EXPECT_FLOAT_EQ (value ("turbo-drive"), static_cast<float> (drive)) << pixels << " px";
        EXPECT_FLOAT_EQ (visualiser().turboAmount, amount) << pixels << " px";
    }
}

TEST_F (BacksideOnScreen, ClickingTheSwitchTurnsTurboOnAndTellsTheVisualiser)
{
    auto& turbo = *back().turboButton;
    ASSERT_FALSE (visualiser().turboEnabled);

    for (bool on : { true, false, true })
    {
        pen->wait (1000);
        pen->click (turbo);
        EXPECT_EQ (turbo.getToggleState(), on);
        EXPECT_EQ (value ("turbo-enabled") > 0.5f, on);
        EXPECT_EQ (visualiser().turboEnabled, on);
    }
}

TEST_F (BacksideOnScreen, TurboChangedElsewhereMovesTheControlsButNotTheVisualiser)
{
    auto& view = back();
    auto& dial = *view.turboDial;
    auto& turbo = *view.turboButton;

    // The dial turned here to 11 sets the visualiser's amount to 1.
    turn (dial, 300.0f);
    ASSERT_FLOAT_EQ (visualiser().turboAmount, 1.0f);
    ASSERT_FALSE (visualiser().turboEnabled);

    // The editor's key turns turbo on.
    EXPECT_TRUE (editor().keyPressed (juce::KeyPress ('t')));
    EXPECT_TRUE (pumpUntil ([&turbo] { return turbo.getToggleState(); }, 2000)) << "the switch follows the key";

    // A host takes the drive to 3.
    setAsHost ("turbo-drive", 3.0f);
    EXPECT_TRUE (pumpUntil ([&dial] { return juce::approximatelyEqual (dial.getValue(), 3.0); }, 2000))
        << "the dial follows the host";

    pumpMessages (100);
    EXPECT_FALSE (visualiser().turboEnabled) << "the visualiser keeps what the view's own controls told it";
    EXPECT_FLOAT_EQ (visualiser().turboAmount, 1.0f);

    // The next re-binding tells it the truth.
    view.rebindParameters();
    EXPECT_TRUE (visualiser().turboEnabled);
    EXPECT_FLOAT_EQ (visualiser().turboAmount, 3.0f / 11.0f);

    // And so does the next click of the switch, here turning turbo off again.
    setAsHost ("turbo-drive", 8.0f);
    EXPECT_TRUE (pumpUntil ([&dial] { return juce::approximatelyEqual (dial.getValue(), 8.0); }, 2000));
    pen->wait (1000);
    pen->click (turbo);
    EXPECT_FALSE (visualiser().turboEnabled);
    EXPECT_FALSE (value ("turbo-enabled") > 0.5f);
    EXPECT_FLOAT_EQ (visualiser().turboAmount, 3.0f / 11.0f) << "a click of the switch leaves the amount alone";
}

TEST_F (BacksideTest, ANewBackViewReadsTheTurboParameters)
{
    setValue ("turbo-enabled", true);
    setValue ("turbo-drive", 11.0);
    editor().toggleView();
    editor().toggleView();

    auto& view = back();
    EXPECT_TRUE (view.turboButton->getToggleState());
    EXPECT_DOUBLE_EQ (view.turboDial->getValue(), 11.0);
    EXPECT_TRUE (visualiser().turboEnabled);
    EXPECT_FLOAT_EQ (visualiser().turboAmount, 1.0f);
}
