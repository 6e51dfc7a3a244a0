/*
 * Checks the front view's child components against fixed expectations: their stacking order, their
 * bounds and visibility at a view size of 624 × 697, their texts and tooltips, and that the keys
 * named in the range buttons' hints select those ranges in the editor. The childrenInOrder table
 * maps each expected child's name to an accessor, and find looks a child up by that name for the
 * place and text tables. The KnobBase fixture swaps two embedded pictures for a transparent
 * background and a solid base, so that pixel probes of a painting show exactly where the base
 * lands relative to the main dial.
 */
#include "frontside/FrontsideTestSupport.h"

#include "Pictures.h"

#include <functional>
#include <vector>

using namespace dravolin;
using namespace dravolin::test;

namespace
{

// Pairs a name with an accessor that takes the view and its editor, because the visualiser belongs
// to the editor rather than to the view.
struct Child
{
    const char* name;
    std::function<juce::Component* (Frontside&, Editor&)> find;
};

/** Every child of the view, bottom to top. */
const std::vector<Child>& childrenInOrder()
{
    // Table order is stacking order: index 0 is the bottom child and the main dial, last, lies on
    // top.
    static const std::vector<Child> children {
        { "visualiser", [] (Frontside&, Editor& e) -> juce::Component* { return e.visualiser.get(); } },
        { "Lows", [] (Frontside& f, Editor&) -> juce::Component* { return f.lowsButton.get(); } },
        { "Mids", [] (Frontside& f, Editor&) -> juce::Component* { return f.midsButton.get(); } },
        { "Highs", [] (Frontside& f, Editor&) -> juce::Component* { return f.highsButton.get(); } },
        { "PULSE", [] (Frontside& f, Editor&) -> juce::Component* { return &f.pulseButton; } },
        { "Shred", [] (Frontside& f, Editor&) -> juce::Component* { return &f.shredButton; } },
        { "Chop", [] (Frontside& f, Editor&) -> juce::Component* { return &f.chopButton; } },
        { "Blend", [] (Frontside& f, Editor&) -> juce::Component* { return &f.blendButton; } },
        { "Beat", [] (Frontside& f, Editor&) -> juce::Component* { return &f.beatButton; } },
        { "Mix", [] (Frontside& f, Editor&) -> juce::Component* { return &f.mixButton; } },
        { "turbo button", [] (Frontside& f, Editor&) -> juce::Component* { return f.turboButton.get(); } },
        { "turbo dial", [] (Frontside& f, Editor&) -> juce::Component* { return f.turboDial.get(); } },
        { "turbo label", [] (Frontside& f, Editor&) -> juce::Component* { return &f.turboLabel; } },
        { "Save", [] (Frontside& f, Editor&) -> juce::Component* { return &f.saveButton; } },
        { "Load", [] (Frontside& f, Editor&) -> juce::Component* { return &f.loadButton; } },
        { "main dial", [] (Frontside& f, Editor&) -> juce::Component* { return f.dial.get(); } },
    };
    return children;
}

juce::Component* find (Frontside& front, const juce::String& name)
{
    // The editor is needed for the visualiser's accessor; if the view's parent is not an Editor,
    // no name is found.
    auto* editor = dynamic_cast<Editor*> (front.getParentComponent());

    for (const auto& child : childrenInOrder())
        if (name == child.name && editor != nullptr)
            return child.find (front, *editor);

    // An unknown name and a missing editor both end here with a recorded failure; callers then
    // stop on the nullptr.
    ADD_FAILURE() << "no child called " << name;
    return nullptr;
}

struct Place
{
    const char* child;
    // Bounds relative to the view.
    juce::Rectangle<int> bounds;
    bool visible;
};

// At 624 x 697: b = 604 and a = 677.
const Place places[] = {
    { "visualiser", { 68, -12, 530, 324 }, true },
    { "main dial", { 312, 473, 180, 180 }, true },
    { "Highs", { 92, 580, 120, 32 }, true },
    { "Mids", { 92, 544, 120, 32 }, true },
    { "Lows", { 92, 508, 120, 32 }, true },
    { "turbo dial", { 514, 525, 52, 52 }, true },
    { "turbo button", { 508, 591, 64, 40 }, true },
    { "turbo label", { 508, 575, 64, 24 }, true },
    { "PULSE", { 94, 455, 76, 26 }, true },
    { "Shred", { 173, 455, 76, 26 }, true },
    { "Chop", { 252, 455, 76, 26 }, true },
    { "Blend", { 331, 455, 76, 26 }, true },
    { "Beat", { 410, 455, 76, 26 }, true },
    { "Mix", { 489, 455, 76, 26 }, true },
    { "Load", { 544, 663, 70, 24 }, false },
    { "Save", { 470, 663, 70, 24 }, false },
};

} // namespace

TEST_F (FrontsideTest, ChildrenLieInTheirOrderWithTheMainDialOnTop)
{
    auto& f = front();
    // Equal counts mean no child of the view is left out of the table.
    ASSERT_EQ (f.getNumChildComponents(), static_cast<int> (childrenInOrder().size()));

    int index = 0;
    for (const auto& child : childrenInOrder())
    {
        auto* component = child.find (f, editor());
        ASSERT_NE (component, nullptr) << child.name;
        // index++ checks each child at its own position, in table order.
        EXPECT_EQ (f.getIndexOfChildComponent (component), index++) << child.name;
    }
}

TEST_F (FrontsideTest, EveryChildHasItsPlaceAt624By697AndSaveAndLoadAreHidden)
{
    auto& f = front();
    // The view fills the editor's whole 624 × 697 area.
    ASSERT_EQ (f.getBounds(), juce::Rectangle<int> (0, 0, 624, 697));

    // The same places after the view was laid out again and its main dial rebuilt: Save and
    // Load keep the places they received while still visible.
    const std::pair<const char*, std::function<void()>> moments[] = {
        { "right after construction", [] {} },
        { "after a re-binding", [&f] { f.rebindParameters(); } },
        { "after a selector change", [this] { selectRange (2); } },
        { "after another layout", [&f] { f.resized(); } },
    };

    for (const auto& [moment, bringAbout] : moments)
    {
        // Moments run in turn without a reset, so each later one builds on the earlier ones.
        bringAbout();

        for (const auto& place : places)
        {
            auto* component = find (f, place.child);
            ASSERT_NE (component, nullptr) << place.child;
            EXPECT_EQ (component->getBounds(), place.bounds) << place.child << ", " << moment;
            // Save and Load are expected hidden yet still at fixed bounds.
            EXPECT_EQ (component->isVisible(), place.visible) << place.child << ", " << moment;
        }
    }
}

TEST_F (FrontsideTest, ControlsCarryTheirTextsAndTooltips)
{
    auto& f = front();

    struct TextCase
    {
        const char* child;
        const char* text; // button text or label text; nullptr for the dials
        const char* tooltip;
    };

    // A fresh view's main dial tooltip names the Mids range.
    const TextCase cases[] = {
        { "Lows", "Lows", "Select low frequency range (0Hz - 250Hz) for the main dial control (Keyboard: S)" },
        { "Mids", "Mids", "Select mid frequency range (250Hz - 2kHz) for the main dial control (Keyboard: D)" },
        { "Highs", "Highs", "Select high frequency range (2kHz - 20kHz) for the main dial control (Keyboard: F)" },
        { "PULSE", "PULSE", "Randomize all presets from all styles" },
        { "Shred", "Shred", "Rock & Similar styles" },
        { "Chop", "Chop", "Hip-hop & Similar styles" },
        { "Blend", "Blend", "Pop & Similar styles" },
        { "Beat", "Beat", "EDM & Similar styles" },
        { "Mix", "Mix", "General EQ/Mixing" },
        { "turbo button", "TURBO", "Enable/disable turbo mode for enhanced EQ processing (Keyboard: T)" },
        { "turbo dial", nullptr, "Turbo drive control: Adjusts the intensity of turbo processing (0-11)" },
        { "turbo label", "TURBO", "Turbo mode status indicator" },
        { "Save", "Save", "Save current EQ settings to XML file" },
        { "Load", "Load", "Load EQ settings from XML file" },
        { "main dial", nullptr,
          "Main EQ control: Adjust the gain for the Mids frequency range. Double-click to reset to default value. "
          "Shift+click to enable MIDI learn. Arrow keys: up/down to adjust value." },
    };

    for (const auto& c : cases)
    {
        auto* component = find (f, c.child);
        ASSERT_NE (component, nullptr) << c.child;

        // Every listed control must carry a tooltip through SettableTooltipClient.
        auto* tipped = dynamic_cast<juce::SettableTooltipClient*> (component);
        ASSERT_NE (tipped, nullptr) << c.child;
        EXPECT_EQ (tipped->getTooltip(), c.tooltip) << c.child;

        if (c.text == nullptr)
            continue;

        // Buttons are compared by button text, labels by label text; any other type with an
        // expected text is a failure.
        if (auto* button = dynamic_cast<juce::Button*> (component))
            EXPECT_EQ (button->getButtonText(), c.text) << c.child;
        else if (auto* label = dynamic_cast<juce::Label*> (component))
            EXPECT_EQ (label->getText(), c.text) << c.child;
        else
            ADD_FAILURE() << c.child << " has no text";
    }

    // The label is also named TURBO, centred and not editable.
    EXPECT_EQ (f.turboLabel.getName(), "TURBO");
    EXPECT_EQ (f.turboLabel.getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE (f.turboLabel.isEditable());
}

TEST_F (FrontsideTest, KeyboardHintsOfTheRangeButtonsNameTheEditorsKeys)
{
    // Each range button's hint names the key that selects the same range in the editor.
    for (auto* button : { front().lowsButton.get(), front().midsButton.get(), front().highsButton.get() })
    {
        // The single character after "(Keyboard: ", for example S from the Lows hint.
        const auto letter = button->getTooltip().fromLastOccurrenceOf ("(Keyboard: ", false, false).substring (0, 1);
        ASSERT_EQ (letter.length(), 1) << button->getButtonText();

        // Starts from a range other than the button's own (2 for Lows, 0 otherwise), so the key
        // press has to change the selector.
        setValue ("the-dial-selector", button->rangeIndex == 0 ? 2 : 0);
        // keyPressed must report the key as handled.
        EXPECT_TRUE (editor().keyPressed (juce::KeyPress (letter[0])));
        EXPECT_EQ (juce::roundToInt (value ("the-dial-selector")), button->rangeIndex) << button->getButtonText();
    }
}

//==============================================================================
namespace
{

// Fully opaque, so a pixel wholly covered by the base reads back exactly this value.
constexpr juce::uint32 baseColour = 0xff20c040;

/** A front view with a transparent background picture and a plain knob base of the embedded
    base's size, so that a painting shows where the base lands. */
class KnobBase : public FrontsideTest
{
protected:
    // A transparent 774 × 871 background, so the view's painting shows only the base.
    PictureOverride background { Pictures::blender_front_png, clearPicture (774, 871) };
    // A solid base of the embedded base's size, 231 × 230, in the probe colour.
    PictureOverride base { Pictures::large_knob_base_png, filledPicture (231, 230, juce::Colour (baseColour)) };
};

} // namespace

TEST_F (KnobBase, IsPaintedAroundTheMainDialBeneathTheControls)
{
    ASSERT_TRUE (background.isInEffect() && base.isInEffect());
    auto& f = front();
    // The probes below rely on the dial lying at (312, 473) with size 180, centre (402, 563).
    ASSERT_EQ (dial().getBounds(), juce::Rectangle<int> (312, 473, 180, 180));

    // Cleared to transparent; only the view's own paint runs here, without its children.
    juce::Image beneath (juce::Image::ARGB, 624, 697, true);
    {
        juce::Graphics g (beneath);
        f.paint (g);
    }

    // The 208 x 207 box at (298, 459) takes the picture at 0.9 of its size: 207.9 x 207.
    struct Probe
    {
        int x, y;
        int minAlpha, maxAlpha;
    };

    // The box spans x 298 to 505.9 and y 459 to 665, with its centre near the dial's centre:
    // column 504 and row 665 are whole, column 505 is 0.9 covered, and 297, 458, 506 and 666 lie
    // outside.
    const Probe probes[] = {
        { 298, 459, 255, 255 }, // top-left corner of the box
        { 297, 500, 0, 0 },     // left of it
        { 402, 458, 0, 0 },     // above it
        { 402, 563, 255, 255 }, // under the dial's centre
        { 504, 600, 255, 255 }, // last whole column
        { 505, 600, 200, 254 }, // the 0.9 of a pixel at the right edge
        { 506, 600, 0, 0 },     // right of it
        { 400, 665, 255, 255 }, // last row
        { 400, 666, 0, 0 },     // below it
    };

    for (const auto& p : probes)
    {
        const auto pixel = beneath.getPixelAt (p.x, p.y);
        EXPECT_GE (pixel.getAlpha(), p.minAlpha) << p.x << ", " << p.y;
        EXPECT_LE (pixel.getAlpha(), p.maxAlpha) << p.x << ", " << p.y;

        // Only fully covered pixels must match the colour exactly; the partly covered column is
        // blended with transparency.
        if (pixel.getAlpha() == 255)
        {
            EXPECT_EQ (pixel.getARGB(), baseColour) << p.x << ", " << p.y;
        }
    }

    // With the children: the knob covers the base where it lies, the base shows around it.
    const auto whole = render (f, juce::Colours::black);
    // (300, 500) lies inside the base's box but left of the dial's bounds, which start at x 312,
    // so the base shows through.
    EXPECT_EQ (whole.getPixelAt (300, 500).getARGB(), baseColour);
    // At the dial's centre the knob, drawn above the base, hides it.
    EXPECT_NE (whole.getPixelAt (402, 563).getARGB(), baseColour);
}
