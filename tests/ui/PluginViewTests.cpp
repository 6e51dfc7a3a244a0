/*
 * Tests the PluginView base class shared by the front and back views: the pictures they return,
 * how a picture is split around the children when painting, how a view adopts the editor's single
 * visualiser, and how views copy the turbo parameters into it. TwoColourView supplies a picture of
 * known colours, so the painted halves can be checked pixel by pixel.
 */
#include "UiTestSupport.h"

#include "ui/Backside.h"
#include "ui/DuduzidAredirorad.h"
#include "ui/Frontside.h"
#include "ui/PluginView.h"

using namespace dravolin;
using dravolin::test::EditorTest;
using dravolin::test::pumpMessages;
using dravolin::test::pumpUntil;

namespace
{
// Red fills the picture's upper rows and blue its lower rows, so a painted pixel shows which half
// was drawn.
constexpr juce::uint32 upperColour = 0xffd02020;
constexpr juce::uint32 lowerColour = 0xff2020d0;

/** A view whose picture is the front picture's size, red above its middle row and blue below. */
class TwoColourView : public PluginView
{
public:
    explicit TwoColourView (Editor& e) : PluginView (e)
    {
        // Rows 0-434 are red and rows 435-870 are blue.
        picture = juce::Image (juce::Image::ARGB, 774, 871, false);
        picture.clear ({ 0, 0, 774, 435 }, juce::Colour (upperColour));
        picture.clear ({ 0, 435, 774, 436 }, juce::Colour (lowerColour));
    }

    juce::Image getBackgroundImage() override { return picture; }

    // Places an adopted visualiser where the front view does; nothing is placed when no visualiser
    // was adopted.
    void resized() override
    {
        if (visualiser != nullptr)
            visualiser->setBounds (68, -12, 530, 324);
    }

    // Exposes the view's visualiser pointer, so tests can see what the constructor adopted.
    DuduzidAredirorad* adopted() const { return visualiser; }

    juce::Image picture;
};
} // namespace

TEST_F (EditorTest, ViewsReturnTheirPictures)
{
    auto* front = editor().getView();
    const auto frontPicture = front->getBackgroundImage();
    EXPECT_EQ (frontPicture.getWidth(), 774);
    EXPECT_EQ (frontPicture.getHeight(), 871);
    // From the image cache: the same decoded picture every time.
    EXPECT_EQ (front->getBackgroundImage().getPixelData(), frontPicture.getPixelData());

    editor().toggleView();
    const auto backPicture = editor().getView()->getBackgroundImage();
    // The back picture is 6 px wider than the front one.
    EXPECT_EQ (backPicture.getWidth(), 780);
    EXPECT_EQ (backPicture.getHeight(), 871);
}

TEST_F (EditorTest, ViewPaintsTheLowerHalfBeneathAndTheUpperHalfOverTheChildren)
{
    TwoColourView view (editor());
    // The base constructor sizes the view to the editor's 624 x 697, without the view being added
    // to the editor.
    EXPECT_EQ (view.getWidth(), 624);
    EXPECT_EQ (view.getHeight(), 697);
    EXPECT_FALSE (view.isOpaque());
    view.resized();

    juce::Image beneath (juce::Image::ARGB, 624, 697, true);
    {
        juce::Graphics g (beneath);
        view.paint (g);
    }
    // The picture is scaled from 871 rows to 697, so its split at row 435 lands at row 348. paint
    // draws rows 348-695 and leaves rows 0-347 and row 696 transparent.
    EXPECT_EQ (beneath.getPixelAt (300, 347).getAlpha(), 0);
    EXPECT_EQ (beneath.getPixelAt (300, 348).getARGB(), lowerColour);
    EXPECT_EQ (beneath.getPixelAt (300, 695).getARGB(), lowerColour);
    EXPECT_EQ (beneath.getPixelAt (300, 696).getAlpha(), 0);

    juce::Image over (juce::Image::ARGB, 624, 697, true);
    {
        juce::Graphics g (over);
        view.paintOverChildren (g);
    }
    // paintOverChildren draws only the upper half, rows 0-347, on top of the children.
    EXPECT_EQ (over.getPixelAt (300, 0).getARGB(), upperColour);
    EXPECT_EQ (over.getPixelAt (300, 347).getARGB(), upperColour);
    EXPECT_EQ (over.getPixelAt (300, 348).getAlpha(), 0);

    // Whole: the visualiser in the upper half is covered by the picture's upper half.
    const auto whole = test::render (view, juce::Colours::black);
    // Row 150 lies in the visualiser's area yet shows red, because the upper half is painted over
    // it. The last row shows the black background.
    EXPECT_EQ (whole.getPixelAt (300, 150).getARGB(), upperColour);
    EXPECT_EQ (whole.getPixelAt (300, 500).getARGB(), lowerColour);
    EXPECT_EQ (whole.getPixelAt (300, 696).getARGB(), 0xff000000u);
}

TEST_F (EditorTest, ANewViewTakesTheVisualiserAndItSurvivesTheOldOne)
{
    auto& e = editor();
    // There is only one visualiser, owned by the editor; the views only act as its parent.
    auto* visualiser = e.visualiser.get();
    {
        TwoColourView second (e);
        // Constructing the view moves the visualiser out of the editor's current view.
        EXPECT_EQ (second.adopted(), visualiser);
        EXPECT_EQ (visualiser->getParentComponent(), &second);
        EXPECT_EQ (e.getView()->getIndexOfChildComponent (visualiser), -1);
    }
    // Destroying the borrowing view leaves the visualiser without a parent, while the editor still
    // owns it.
    EXPECT_EQ (visualiser->getParentComponent(), nullptr);
    EXPECT_EQ (e.visualiser.get(), visualiser);

    e.toggleView();
    EXPECT_EQ (visualiser->getParentComponent(), e.getView());
}

TEST_F (EditorTest, ViewsCopyTheTurboParametersIntoTheVisualiser)
{
    auto& e = editor();
    setValue ("turbo-enabled", true);
    setValue ("turbo-drive", 11.0);
    e.toggleView();
    // Drive 11 gives an amount of 1.0, and later drive 4 gives 4/11.
    EXPECT_TRUE (e.visualiser->turboEnabled);
    EXPECT_EQ (e.visualiser->turboAmount, 1.0f);

    setValue ("turbo-enabled", false);
    setValue ("turbo-drive", 0.0);
    // The fields follow a re-binding, not every change.
    EXPECT_TRUE (e.visualiser->turboEnabled);
    e.getView()->rebindParameters();
    EXPECT_FALSE (e.visualiser->turboEnabled);
    EXPECT_EQ (e.visualiser->turboAmount, 0.0f);

    setValue ("turbo-drive", 4.0);
    e.toggleView();
    EXPECT_FLOAT_EQ (e.visualiser->turboAmount, 4.0f / 11.0f);
}

TEST_F (EditorTest, AViewWithoutAVisualiserStillWorks)
{
    auto& e = editor();
    // Moving the visualiser out leaves the editor's pointer null, so a new view has nothing to
    // adopt.
    auto kept = std::move (e.visualiser);
    kept->turboEnabled = true;
    kept->turboAmount = 0.25f;
    {
        Backside back (e);
        back.setBounds (0, 0, 624, 697);
        back.rebindParameters();
        test::render (back);
        // Only its own controls: nothing was adopted.
        EXPECT_EQ (back.getIndexOfChildComponent (kept.get()), -1);
        for (auto* child : back.getChildren())
            EXPECT_EQ (dynamic_cast<DuduzidAredirorad*> (child), nullptr);
    }
    // The turbo fields keep their values, which shows that rebinding without an adopted visualiser
    // did not touch it.
    EXPECT_TRUE (kept->turboEnabled);
    EXPECT_EQ (kept->turboAmount, 0.25f);
    // Handed back so that the editor owns its visualiser again before teardown.
    e.visualiser = std::move (kept);
}

TEST_F (EditorTest, RightClickOnTheViewOpensTheMenuLeftClickDoesNothing)
{
    showOnDesktop ({ 50, 60 });
    auto& view = *editor().getView();

    // A left click must open no menu.
    view.mouseDown (test::makeClick (view, { 20, 600 }, false));
    pumpMessages (100);
    EXPECT_TRUE (test::findMenuWindows().isEmpty());

    view.mouseDown (test::makeClick (view, { 20, 600 }, true));
    ASSERT_TRUE (pumpUntil ([] { return ! test::findMenuWindows().isEmpty(); }, 3000));
    const auto bounds = test::findMenuWindows().getFirst()->getScreenBounds();
    // The desktop position 50, 60 plus the click at 20, 600 puts the menu's corner at 70, 660.
    EXPECT_NEAR (bounds.getX(), 70, 4);
    EXPECT_NEAR (bounds.getY(), 660, 4);
    test::dismissMenus();
}
