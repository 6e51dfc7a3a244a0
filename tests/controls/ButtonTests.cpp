/*
 * Tests the range, text and turbo buttons against a real Processor's parameter state. The range
 * fixture binds three FreqRangeButtons in one parent to "the-dial-selector" parameter and swaps
 * their pictures for plain colours, so a rendering shows which picture each button uses. The
 * selector is changed by host automation, through the state's Value, from another thread and by
 * pointer clicks; the tests then check toggle states, host notification counts and rendered
 * colours. Text tests compare each rendered button with the expected text drawn directly. Turbo
 * tests follow "turbo-enabled" through host changes, undo and a replaced state.
 */
#include "controls/ControlTestSupport.h"

#include "Pictures.h"
#include "common/TestSupport.h"
#include "engine/Processor.h"
#include "ui/Buttons.h"

#include <gtest/gtest.h>

#include <array>
#include <future>

using dravolin::FreqRangeButton;
using dravolin::PulseButton;
using dravolin::TurboButton;
using namespace dravolin::test;

namespace
{

// The selected range button is expected to show the clicked picture and the others the regular
// one, so one corner pixel tells them apart.
const juce::Colour regularColour = juce::Colours::blue;
const juce::Colour clickedColour = juce::Colours::white;

// The parameter is looked up by id and cast to AudioParameterInt, so tests can read the selected
// range as an integer with get().
juce::AudioParameterInt& selectorOf (dravolin::Processor& processor)
{
    auto* selector = dynamic_cast<juce::AudioParameterInt*> (processor.parameterState.getParameter ("the-dial-selector"));
    jassert (selector != nullptr);
    return *selector;
}

// The parameter's own range maps the integer to its normalised value, so callers pass plain ranges
// 0, 1 or 2. This is the path host automation takes, and it notifies the parameter's listeners.
void setSelectorAsHost (juce::AudioParameterInt& selector, int range)
{
    selector.setValueNotifyingHost (selector.convertTo0to1 (static_cast<float> (range)));
}

/** The three range buttons side by side in one parent, as the front view holds them, with
    plain-coloured pictures so that a rendering tells which picture shows. */
class RangeButtons : public ::testing::Test
{
protected:
    // Buttons sit at x 0, 160 and 320; with 151-wide pictures the last ends at 471, inside the
    // 480-wide parent, and neighbours never overlap.
    RangeButtons()
    {
        for (int range = 0; range < 3; ++range)
        {
            buttons[static_cast<size_t> (range)] = std::make_unique<FreqRangeButton> (range, selector);
            auto& button = *buttons[static_cast<size_t> (range)];
            button.setTopLeftPosition (range * 160, 0);
            parent.addAndMakeVisible (button);
        }

        parent.setSize (480, 43);
    }

    // Returned in range order, so it compares directly with only (range).
    std::array<bool, 3> toggles() const
    {
        return { buttons[0]->getToggleState(), buttons[1]->getToggleState(), buttons[2]->getToggleState() };
    }

    static std::array<bool, 3> only (int range)
    {
        return { range == 0, range == 1, range == 2 };
    }

    FreqRangeButton& button (int range) { return *buttons[static_cast<size_t> (range)]; }

    // Declared before the processor and the buttons, so both overrides are already in effect when
    // the constructor builds the buttons.
    PictureOverride regular { Pictures::front_big_btn_regular_png, filledPicture (151, 43, regularColour) };
    PictureOverride clicked { Pictures::front_big_btn_clicked_png, filledPicture (151, 43, clickedColour) };
    dravolin::Processor processor;
    juce::AudioParameterInt& selector { selectorOf (processor) };
    juce::Component parent;
    // Declared last, so the buttons are destroyed before the parent and the processor whose
    // selector they listen to.
    std::array<std::unique_ptr<FreqRangeButton>, 3> buttons;
};

} // namespace

TEST_F (RangeButtons, StartWithTheSelectedRangeOnAndTheirNames)
{
    ASSERT_EQ (selector.get(), 1);
    EXPECT_EQ (toggles(), only (1));

    const char* names[] = { "Lows", "Mids", "Highs" };

    for (int range = 0; range < 3; ++range)
    {
        EXPECT_EQ (button (range).getButtonText(), names[range]);
        EXPECT_EQ (button (range).getName(), names[range]);
        EXPECT_EQ (button (range).getBounds().getWidth(), 151) << "takes the size of its picture";
        EXPECT_FALSE (button (range).getClickingTogglesState());
    }

    // A range outside 0 to 2 gets no name.
    EXPECT_EQ (FreqRangeButton (7, selector).getButtonText(), "");
}

struct RangeClickCase
{
    int selectedBefore;
    int clicked;
};

inline void PrintTo (const RangeClickCase& c, std::ostream* os)
{
    *os << "range " << c.selectedBefore << " selected, range " << c.clicked << " clicked";
}

// Reuses the range fixture and adds a parameter, so every case starts from freshly built buttons.
class RangeButtonClick : public RangeButtons, public ::testing::WithParamInterface<RangeClickCase> {};

TEST_P (RangeButtonClick, SetsTheSelectorAndLeavesExactlyOneButtonOn)
{
    const auto [before, clickedRange] = GetParam();
    // Without the overrides, the corner colours below would come from the real pictures and the
    // comparison would mean nothing.
    ASSERT_TRUE (regular.isInEffect() && clicked.isInEffect());

    setSelectorAsHost (selector, before);
    ASSERT_EQ (toggles(), only (before));

    ShownOnDesktop shown (parent);
    Pointer pointer (parent);
    // Counting starts here, so the setup call to setSelectorAsHost above is not counted.
    HostNotificationCounter hostNotifications (processor, selector.getParameterIndex());

    pointer.click (button (clickedRange));

    EXPECT_EQ (selector.get(), clickedRange);
    EXPECT_EQ (toggles(), only (clickedRange)) << "at once, without pumping messages";
    // Clicking the range that is already selected sends the host nothing.
    EXPECT_EQ (hostNotifications.count(), before == clickedRange ? 0 : 1);

    for (int range = 0; range < 3; ++range)
    {
        // The pixel at (3, 3) lies inside every 151 by 43 picture, away from the button text.
        const auto corner = renderAlone (button (range)).getPixelAt (3, 3);
        EXPECT_EQ (corner, range == clickedRange ? clickedColour : regularColour) << "range " << range;
    }
}

// Covers re-clicking the selected range (1 and 1, 2 and 2), a neighbour, and jumps across the
// middle range in both directions.
INSTANTIATE_TEST_SUITE_P (Clicks, RangeButtonClick,
                          ::testing::Values (RangeClickCase { 0, 1 }, RangeClickCase { 1, 1 },
                                             RangeClickCase { 2, 0 }, RangeClickCase { 0, 2 },
                                             RangeClickCase { 2, 2 }));

TEST_F (RangeButtons, FollowSelectorChangesMadeElsewhere)
{
    struct Source
    {
        const char* name;
        std::function<void (int)> select;
    };

    // A Value bound to the parameter, as keys or the editor use it. Its updates can reach the
    // buttons asynchronously, hence pumpUntil below.
    auto stateValue = processor.parameterState.getParameterAsValue ("the-dial-selector");

    const Source sources[] = {
        { "host automation", [this] (int range) { setSelectorAsHost (selector, range); } },
        { "the state's value (keys, editor)", [&stateValue] (int range) { stateValue.setValue (range); } },
    };

    for (const auto& source : sources)
    {
        // Each step changes the selection, starting from the initial 1, and the sequence ends back
        // at 1 for the next source.
        for (int range : { 2, 0, 1 })
        {
            source.select (range);
            EXPECT_TRUE (pumpUntil ([&] { return toggles() == only (range); }, 2000))
                << source.name << ", range " << range;
        }
    }
}

TEST_F (RangeButtons, FollowAChangeFromAnotherThreadOnceMessagesRun)
{
    // The other thread must finish while the message thread is not running its loop: a callback
    // that waited for the message thread would never return here.
    auto automation = std::async (std::launch::async, [this] { setSelectorAsHost (selector, 2); });
    // The setting thread must finish on its own within five seconds, while the message loop is not
    // running.
    ASSERT_EQ (automation.wait_for (std::chrono::seconds (5)), std::future_status::ready);

    EXPECT_EQ (selector.get(), 2);
    // The buttons only catch up once the message loop delivers the change.
    EXPECT_TRUE (pumpUntil ([&] { return toggles() == only (2); }, 2000));
}

TEST_F (RangeButtons, ReattachSelectorShowsTheCurrentValueAndKeepsListening)
{
    // Turns button 0 on by hand, so reattachSelector has to overwrite it with the selector's
    // current value of 1.
    button (0).setToggleState (true, juce::dontSendNotification);

    for (auto& b : buttons)
        b->reattachSelector();

    EXPECT_EQ (toggles(), only (1));

    HostNotificationCounter hostNotifications (processor, selector.getParameterIndex());
    // Called on the message thread, so the toggles update without pumping messages, and the host
    // is notified exactly once.
    setSelectorAsHost (selector, 0);
    EXPECT_EQ (toggles(), only (0));
    EXPECT_EQ (hostNotifications.count(), 1);
}

TEST_F (RangeButtons, AButtonWithoutParentChangesNothing)
{
    // A button without a parent stays off even when its own range is selected, and the buttons in
    // the parent still show range 2.
    FreqRangeButton loose (2, selector);
    setSelectorAsHost (selector, 2);
    EXPECT_FALSE (loose.getToggleState());
    EXPECT_EQ (toggles(), only (2));
}

//==============================================================================
namespace
{

/** Buttons with transparent pictures, so that only their text is drawn. */
class ButtonTexts : public ::testing::Test
{
protected:
    /** What the button text should look like: one line, centred over the whole button. */
    static juce::Image expectedText (const juce::Component& button, const juce::String& text,
                                     const juce::Font& font, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        g.setColour (colour);
        g.setFont (font);
        // One line centred over the whole button, with the same font and colour the button is
        // expected to use.
        g.drawFittedText (text, button.getLocalBounds(), juce::Justification::centred, 1, 0.0f);
        return image;
    }

    // Exact ARGB equality at every pixel; images of different sizes never match.
    static bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    return false;

        return true;
    }

    // Transparent pictures at the real sizes, so the buttons keep their real bounds but only their
    // text is drawn.
    PictureOverride rangeRegular { Pictures::front_big_btn_regular_png, clearPicture (151, 43) };
    PictureOverride rangeClicked { Pictures::front_big_btn_clicked_png, clearPicture (151, 43) };
    PictureOverride woodRegular { Pictures::wooden_btn_regular_png, clearPicture (92, 33) };
    PictureOverride woodClicked { Pictures::wooden_btn_clicked_png, clearPicture (84, 30) };
    dravolin::Processor processor;
};

// How a case prepares the button before rendering: untouched, held down, or toggled on without a
// notification.
enum class Held { no, down, toggledOn };

struct TextCase
{
    const char* description;
    std::function<std::unique_ptr<juce::Button> (juce::AudioParameterInt&)> make;
    Held held;
    const char* expectedText;
    float expectedHeight;
    juce::uint32 expectedColour;
};

// Range buttons use height 15 and turn black when held down or on; pulse buttons use height 14 and
// stay light when held. " Load " shows that surrounding blanks are trimmed and the text is
// upper-cased.
const TextCase textCases[] = {
    { "lows", [] (auto& s) { return std::make_unique<FreqRangeButton> (0, s); }, Held::no, "LOWS", 15.0f, 0xfff5f5f5 },
    { "highs, held down", [] (auto& s) { return std::make_unique<FreqRangeButton> (2, s); }, Held::down, "HIGHS", 15.0f, 0xff000000 },
    { "lows, on", [] (auto& s) { return std::make_unique<FreqRangeButton> (0, s); }, Held::toggledOn, "LOWS", 15.0f, 0xff000000 },
    { "Shred", [] (auto&) { return std::make_unique<PulseButton> ("Shred"); }, Held::no, "SHRED", 14.0f, 0xfff5f5f5 },
    { "Shred, held down", [] (auto&) { return std::make_unique<PulseButton> ("Shred"); }, Held::down, "SHRED", 14.0f, 0xfff5f5f5 },
    { "PULSE", [] (auto&) { return std::make_unique<PulseButton> ("PULSE"); }, Held::no, "PULSE", 14.0f, 0xfff5f5f5 },
    { " Load with blanks ", [] (auto&) { return std::make_unique<PulseButton> (" Load "); }, Held::no, "LOAD", 14.0f, 0xfff5f5f5 },
};

} // namespace

TEST_F (ButtonTexts, AreUpperCaseBoldAndInTheirColours)
{
    ASSERT_TRUE (rangeRegular.isInEffect() && rangeClicked.isInEffect() && woodRegular.isInEffect()
                 && woodClicked.isInEffect());

    for (const auto& c : textCases)
    {
        auto button = c.make (selectorOf (processor));

        if (c.held == Held::down)
            button->setState (juce::Button::buttonDown);
        else if (c.held == Held::toggledOn)
            button->setToggleState (true, juce::dontSendNotification);

        const auto drawn = renderAlone (*button);
        const auto expected = expectedText (*button, c.expectedText, juce::Font (c.expectedHeight, juce::Font::bold),
                                            juce::Colour (c.expectedColour));

        // If no font is available, the expected image would be almost empty and any comparison
        // would pass.
        ASSERT_GT (countVisible (expected), 20) << "the test needs a font to draw with";
        EXPECT_TRUE (samePixels (drawn, expected)) << c.description;

        // The comparison tells bold from plain and the case of the letters.
        const auto plain = expectedText (*button, c.expectedText, juce::Font (c.expectedHeight), juce::Colour (c.expectedColour));
        const auto asGiven = expectedText (*button, button->getButtonText(), juce::Font (c.expectedHeight, juce::Font::bold),
                                           juce::Colour (c.expectedColour));
        EXPECT_FALSE (samePixels (plain, expected)) << c.description;
        // Skipped when the given text already matches, as with "PULSE", where both renderings are
        // identical.
        if (button->getButtonText() != c.expectedText)
        {
            EXPECT_FALSE (samePixels (asGiven, expected)) << c.description;
        }
    }
}

//==============================================================================
namespace
{

class TurboSwitch : public ::testing::Test
{
protected:
    TurboSwitch()
    {
        // Built after the members, so the picture overrides are already in effect when the button
        // loads its pictures.
        turbo = std::make_unique<TurboButton> (processor.parameterState);
    }

    bool parameterIsOn() const
    {
        // The raw value is read and counted as on above one half.
        return processor.parameterState.getRawParameterValue ("turbo-enabled")->load() > 0.5f;
    }

    void setParameterAsHost (bool on)
    {
        processor.parameterState.getParameter ("turbo-enabled")->setValueNotifyingHost (on ? 1.0f : 0.0f);
    }

    // (37, 16) is the centre of the 75 by 32 picture.
    juce::Colour shownColour() { return renderAlone (*turbo).getPixelAt (37, 16); }

    PictureOverride offPicture { Pictures::turbo_off_png, filledPicture (75, 32, juce::Colours::red) };
    PictureOverride onPicture { Pictures::turbo_on_png, filledPicture (75, 32, juce::Colours::green) };
    dravolin::Processor processor;
    std::unique_ptr<TurboButton> turbo;
};

} // namespace

TEST_F (TurboSwitch, FollowsTurboEnabledSetElsewhere)
{
    ASSERT_TRUE (offPicture.isInEffect() && onPicture.isInEffect());
    // The button takes its size from its picture.
    EXPECT_EQ (turbo->getBounds(), juce::Rectangle<int> (0, 0, 75, 32));
    EXPECT_FALSE (turbo->getToggleState());
    EXPECT_EQ (shownColour(), juce::Colours::red);

    auto stateValue = processor.parameterState.getParameterAsValue ("turbo-enabled");

    struct Change
    {
        const char* source;
        std::function<void()> apply;
        bool expectOn;
    };

    // Host changes and Value changes alternate between on and off, so every step changes the state
    // and must be followed.
    const Change changes[] = {
        { "host on", [this] { setParameterAsHost (true); }, true },
        { "host off", [this] { setParameterAsHost (false); }, false },
        { "keyboard on", [&stateValue] { stateValue.setValue (true); }, true },
        { "keyboard off", [&stateValue] { stateValue.setValue (false); }, false },
    };

    for (const auto& change : changes)
    {
        change.apply();
        EXPECT_TRUE (pumpUntil ([&] { return turbo->getToggleState() == change.expectOn; }, 2000)) << change.source;
        EXPECT_EQ (shownColour(), change.expectOn ? juce::Colours::green : juce::Colours::red) << change.source;
    }
}

TEST_F (TurboSwitch, ShowsOnlyItsPicture)
{
    ASSERT_TRUE (offPicture.isInEffect());
    EXPECT_EQ (turbo->getButtonText(), "TURBO");

    const auto image = renderAlone (*turbo);
    int otherPixels = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != juce::Colours::red)
                ++otherPixels;

    // The button text is "TURBO", but none of it is drawn: every pixel keeps the off picture's
    // colour.
    EXPECT_EQ (otherPixels, 0) << "no text on top of the picture";
}

TEST_F (TurboSwitch, AClickFlipsTheParameterUndoably)
{
    ShownOnDesktop shown (*turbo);
    Pointer pointer (*turbo);
    int clicks = 0;
    turbo->onClick = [&clicks] { ++clicks; };

    pointer.click (*turbo);

    EXPECT_TRUE (turbo->getToggleState());
    EXPECT_TRUE (parameterIsOn());
    EXPECT_EQ (clicks, 1) << "the views' own click reactions still run";

    // The undo reaches the parameter at once, but the button follows it only after messages run.
    processor.undoManager.undo();
    EXPECT_FALSE (parameterIsOn());
    EXPECT_TRUE (pumpUntil ([&] { return ! turbo->getToggleState(); }, 2000));

    pointer.wait (1000);
    // Two more clicks, each after a pause, flip the switch on and back off, leaving both the
    // parameter and the button off.
    pointer.click (*turbo);
    pointer.wait (1000);
    pointer.click (*turbo);
    EXPECT_FALSE (parameterIsOn());
    EXPECT_FALSE (turbo->getToggleState());
}

TEST_F (TurboSwitch, BindTurboEnabledFollowsAReplacedState)
{
    auto tree = processor.parameterState.copyState();
    auto turboChild = tree.getChildWithProperty ("id", "turbo-enabled");
    ASSERT_TRUE (turboChild.isValid());
    // Sets turbo on in a copied tree, then replaces the whole state with it.
    turboChild.setProperty ("value", 1.0f, nullptr);

    processor.parameterState.replaceState (tree);
    ASSERT_TRUE (parameterIsOn());

    // Rebinding makes the button show the new tree's value at once, without pumping messages.
    turbo->bindTurboEnabled (processor.parameterState);
    EXPECT_TRUE (turbo->getToggleState());

    ShownOnDesktop shown (*turbo);
    Pointer pointer (*turbo);
    pointer.click (*turbo);
    EXPECT_FALSE (parameterIsOn()) << "clicks reach the parameter through the new tree";

    setParameterAsHost (true);
    EXPECT_TRUE (pumpUntil ([&] { return turbo->getToggleState(); }, 2000)) << "and it follows the new tree";
}
