// Where the back view puts its children, in which order they stack, and in which order they go.
#include "BacksideTestSupport.h"

#include "Pictures.h"

#include <map>
#include <vector>

using namespace dravolin;
using namespace dravolin::test;

namespace
{

// One expected child of the view: a name used only in failure messages, the component compared by
// address with the view's children, and its bounds in the view's coordinates.
struct Placement
{
    juce::String name;
    juce::Component* component;
    juce::Rectangle<int> bounds;
};

/** Every child of the view at 624 x 697, bottom of the stack first. */
std::vector<Placement> layoutTable (Backside& view, DuduzidAredirorad& visualiser)
{
    std::vector<Placement> rows;
    // The order of push_back is the expected stacking order, because the test compares row i with
    // getChildComponent (i), whose index 0 is the bottom. So the visualiser must be added first.
    // Its y of -12 puts its top 12 pixels above the view's edge.
    rows.push_back ({ "visualiser", &visualiser, { 30, -12, 530, 324 } });

    // Faders are 17 wide on a 19 pixel pitch, so each gap is 2 pixels. Fader 0 starts at x 65, and
    // fader 23 starts at 65 + 19 * 23 = 502 and ends at 519.
    for (int i = 0; i < 24; ++i)
        rows.push_back ({ "fader " + juce::String (i), view.faders[i], { 65 + 19 * i, 457, 17, 82 } });

    // The dials sit on a 68 pixel pitch at x 64, 132 and 200. These are the x values of the lows,
    // mids and highs labels below, whose y of 613 is the dials' 561 + 52, so each label sits
    // directly under its dial.
    for (int k = 0; k < 3; ++k)
        rows.push_back ({ "range dial " + juce::String (k), view.rangeDials[k], { 64 + 68 * k, 561, 52, 52 } });

    rows.push_back ({ "turbo button", view.turboButton.get(), { 426, 569, 60, 36 } });
    rows.push_back ({ "turbo dial", view.turboDial.get(), { 490, 561, 52, 52 } });
    rows.push_back ({ "lows label", view.lowsLabel.get(), { 64, 613, 52, 20 } });
    rows.push_back ({ "mids label", view.midsLabel.get(), { 132, 613, 52, 20 } });
    rows.push_back ({ "highs label", view.highsLabel.get(), { 200, 613, 52, 20 } });

    // Each label starts 4 pixels left of its fader and is 25 wide, so both are centred on 73.5 +
    // 19 * i. Its y of 539 is the faders' 457 + 82, directly below them. The table ends with 1 +
    // 24 + 3 + 5 + 24 = 57 rows.
    for (int i = 0; i < 24; ++i)
        rows.push_back ({ "frequency label " + juce::String (i), view.frequencyLabels[i], { 61 + 19 * i, 539, 25, 12 } });

    return rows;
}

/** Notes the order in which watched components are deleted. */
class DeletionLog : public juce::ComponentListener
{
public:
    // The name is stored under the component's address before the listener is added, so
    // componentBeingDeleted can look it up when the component is destroyed.
    void watch (juce::Component& component, const juce::String& name)
    {
        names[&component] = name;
        component.addComponentListener (this);
    }

    // Only watched components that are actually deleted unregister here. A component that
    // survives, such as the visualiser, must be unregistered by the caller before the log goes out
    // of scope.
    void componentBeingDeleted (juce::Component& component) override
    {
        order.add (names[&component]);
        component.removeComponentListener (this);
    }

    // The keys are only compared, never dereferenced.
    std::map<juce::Component*, juce::String> names;
    juce::StringArray order;
};

} // namespace

TEST_F (BacksideTest, EveryChildHasItsPlaceAtTheViewsSize)
{
    auto& view = back();
    // The table's coordinates hold only at 624 x 697, so a wrong size stops the test before any
    // bounds are compared.
    ASSERT_EQ (view.getBounds(), juce::Rectangle<int> (0, 0, 624, 697));

    const auto rows = layoutTable (view, visualiser());
    // Matching the count means the index check below covers every child, so an unlisted extra
    // child also fails the test.
    ASSERT_EQ (view.getNumChildComponents(), static_cast<int> (rows.size()));

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& [name, component, bounds] = rows[i];
        ASSERT_NE (component, nullptr) << name;
        // A wrong component at one index reports that row's name together with its expected stack
        // place.
        EXPECT_EQ (view.getChildComponent (static_cast<int> (i)), component) << name << " is not at stack place " << i;
        EXPECT_EQ (component->getBounds(), bounds) << name;
        EXPECT_TRUE (component->isVisible()) << name;
    }

    // A fresh layout at the same size changes nothing.
    view.resized();
    // Calling resized() directly must reproduce exactly the same bounds.
    for (const auto& [name, component, bounds] : rows)
        EXPECT_EQ (component->getBounds(), bounds) << name << " after another layout";
}

TEST_F (BacksideTest, ASmallViewLaysOutWithoutNegativeSizes)
{
    auto& view = back();

    // The 0 x 0 case is included because a layout that subtracts margins from the size could
    // produce negative widths or heights there.
    for (auto size : { juce::Point<int> { 0, 0 }, juce::Point<int> { 30, 40 }, juce::Point<int> { 100, 400 } })
    {
        view.setSize (size.x, size.y);

        for (auto* child : view.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0) << size.toString();
            EXPECT_GE (child->getHeight(), 0) << size.toString();
        }

        // The jar keeps its place whatever the size.
        EXPECT_EQ (visualiser().getBounds(), juce::Rectangle<int> (30, -12, 530, 324)) << size.toString();
    }
}

// The == on juce::Image compares the shared pixel data, not the pixels themselves. The check
// therefore holds only if the view uses the same image the cache returns for these bytes. 780 x
// 871 is 1.25 times the view's width and about 1.25 times its height (697 * 1.25 ≈ 871).
TEST_F (BacksideTest, ShowsTheBackPicture)
{
    const auto picture = back().getBackgroundImage();
    EXPECT_TRUE (picture == juce::ImageCache::getFromMemory (Pictures::blender_back_png, Pictures::blender_back_pngSize));
    EXPECT_EQ (picture.getWidth(), 780);
    EXPECT_EQ (picture.getHeight(), 871);
}

TEST_F (BacksideTest, ARightClickOnTheBackgroundOpensTheMenuALeftClickDoesNothing)
{
    // With the window at 50, 60, a click at 20, 600 in the view should place the menu at about 70,
    // 660 on the screen.
    showOnDesktop ({ 50, 60 });
    auto& view = back();

    // The last argument of makeClick tells the two clicks apart: false for the first click, true
    // for the second. The left click gets 100 message cycles to show that no menu appears.
    view.mouseDown (makeClick (view, { 20, 600 }, false));
    pumpMessages (100);
    EXPECT_TRUE (findMenuWindows().isEmpty());

    view.mouseDown (makeClick (view, { 20, 600 }, true));
    // The menu can appear only after messages have run, so the test polls for up to 3000 before it
    // reads the menu's position.
    ASSERT_TRUE (pumpUntil ([] { return ! findMenuWindows().isEmpty(); }, 3000));
    const auto bounds = findMenuWindows().getFirst()->getScreenBounds();
    EXPECT_NEAR (bounds.getX(), 70, 4);
    EXPECT_NEAR (bounds.getY(), 660, 4);
    dismissMenus();
}

// The visualiser is watched as well, so its absence from the log shows that it was not deleted.
TEST_F (BacksideTest, ControlsGoInOrderAndTheVisualiserStays)
{
    DeletionLog log;
    auto& view = back();

    for (auto* fader : view.faders)
        log.watch (*fader, "fader");
    for (auto* dial : view.rangeDials)
        log.watch (*dial, "range dial");
    log.watch (*view.turboButton, "turbo button");
    log.watch (*view.turboDial, "turbo dial");
    log.watch (*view.lowsLabel, "lows label");
    log.watch (*view.midsLabel, "mids label");
    log.watch (*view.highsLabel, "highs label");
    for (auto* label : view.frequencyLabels)
        log.watch (*label, "frequency label");
    log.watch (visualiser(), "visualiser");

    // Back to the front: the editor deletes the back view.
    editor().toggleView();

    // The controls with callbacks into the view first, one by one; then each array as a whole.
    juce::StringArray expected { "turbo button", "turbo dial", "lows label", "mids label", "highs label" };
    // The expected order is five single controls, then 24 frequency labels, 3 range dials and 24
    // faders, which makes 56 names. The visualiser is not among them.
    struct Group { const char* name; int count; };
    for (const auto& [name, count] : { Group { "frequency label", 24 }, Group { "range dial", 3 }, Group { "fader", 24 } })
        for (int i = 0; i < count; ++i)
            expected.add (name);

    EXPECT_EQ (log.order.joinIntoString (", "), expected.joinIntoString (", "));
    // After the toggle, the visualiser survives and has the editor's new view as its parent.
    EXPECT_EQ (visualiser().getParentComponent(), editor().getView());
    // The visualiser outlives the log, so its listener is removed by hand here.
    visualiser().removeComponentListener (&log);
}
