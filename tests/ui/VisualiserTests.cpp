/*
 * Tests the jar visualiser on its own: a Fixture gives it a VizData feed it registers with, and
 * blocks of 1024 samples or magnitudes are either handed straight to samplesReady and
 * spectrumReady or pushed through the feed. Each spectrumReady call moves the bubbles: when any
 * bin is above the threshold an empty jar gets thirty new ones, bubbles rise by their speed times
 * speedFactor, and they leave at the top, with none added in silence. Each paint steps the hue,
 * fills only the jar's trapezoid and draws the bubbles over that fill, clipped to the jar.
 */
#include "UiTestSupport.h"

#include "ui/DuduzidAredirorad.h"

#include <array>
#include <cmath>
#include <set>

using namespace dravolin;
using dravolin::test::pumpMessages;
using dravolin::test::pumpUntil;
using Particle = DuduzidAredirorad::Particle;

namespace
{
std::array<float, 1024> silence()
{
    std::array<float, 1024> m {};
    m.fill (0.0001f); // at the threshold, not above it
    return m;
}

// Differs from silence only in bin 700, which is a tenth above the threshold, so these tests show
// that a single bin over it is enough to count as signal.
std::array<float, 1024> signal()
{
    auto m = silence();
    m[700] = 0.00011f;
    return m;
}

// Paints into a throwaway image the size of the visualiser, at least 1 by 1, only to run paint's
// side effects such as the hue step.
void paintOnce (DuduzidAredirorad& v)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, v.getWidth()), juce::jmax (1, v.getHeight()), true);
    juce::Graphics g (image);
    v.paint (g);
}

// The feed is declared first, so it is built before the visualiser registers with it and is
// destroyed after the visualiser has gone.
struct Fixture
{
    VizData feed;
    DuduzidAredirorad visualiser { feed };
};
} // namespace

TEST (Visualiser, StartsEmptyAndRegistersWithItsFeedForItsLifetime)
{
    VizData feed;
    {
        DuduzidAredirorad v (feed);
        // A new visualiser holds 512 zero magnitudes and a silent one-channel waveform of 1024
        // samples; it adds itself to its feed's listeners exactly once, a second addListener
        // doesn't duplicate it, and its destructor removes it.
        EXPECT_EQ (v.magnitudes.size(), 512u);
        EXPECT_EQ (v.waveformBuffer.getNumChannels(), 1);
        EXPECT_EQ (v.waveformBuffer.getNumSamples(), 1024);
        EXPECT_EQ (v.waveformBuffer.getMagnitude (0, 0, 1024), 0.0f);
        EXPECT_EQ (v.colour.getARGB(), 0u);
        EXPECT_EQ (v.hue, 0.0f);
        EXPECT_FALSE (v.turboEnabled);
        EXPECT_EQ (v.turboAmount, 0.0f);
        EXPECT_TRUE (v.particles.empty());
        EXPECT_EQ (v.getWidth(), 200);
        EXPECT_EQ (v.getHeight(), 200);
        ASSERT_EQ (feed.listeners.size(), 1u);
        EXPECT_EQ (feed.listeners[0], &v);
        feed.addListener (&v);
        EXPECT_EQ (feed.listeners.size(), 1u);
    }
    EXPECT_TRUE (feed.listeners.empty());
}

TEST (Visualiser, TakesItsBlocksFromTheFeed)
{
    Fixture f;
    std::array<float, 1024> samples {};
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin (static_cast<float> (i) * 0.05f);

    f.visualiser.samplesReady (samples.data());
    // samplesReady copies the block into waveformBuffer; spectrumReady replaces magnitudes with
    // all 1024 values, so the size goes from 512 to 1024, and bin 700 above the threshold spawns
    // thirty bubbles.
    EXPECT_EQ (f.visualiser.waveformBuffer.getSample (0, 100), samples[100]);

    const auto m = signal();
    f.visualiser.spectrumReady (m.data());
    ASSERT_EQ (f.visualiser.magnitudes.size(), 1024u);
    EXPECT_EQ (f.visualiser.magnitudes[700], m[700]);
    EXPECT_EQ (f.visualiser.particles.size(), 30u);

    // Through the real feed: push a block, the timer delivers it.
    for (int i = 0; i < 1025; ++i)
        f.feed.pushSample (0.5f * std::sin (static_cast<float> (i) * 0.3f));
    // The timer clears nextBlockReady once it has delivered the block; the block starts at the
    // first pushed sample, so its sample 10 is 0.5 sin (10 * 0.3) = 0.5 sin (3).
    ASSERT_TRUE (pumpUntil ([&f] { return ! f.feed.nextBlockReady.load(); }, 2000));
    EXPECT_NEAR (f.visualiser.waveformBuffer.getSample (0, 10), 0.5f * std::sin (3.0f), 1.0e-6f);
}

TEST (Visualiser, SilenceCreatesNoBubbles)
{
    Fixture f;
    const auto m = silence();
    // Five updates with every bin exactly at the threshold never spawn a bubble.
    for (int i = 0; i < 5; ++i)
        f.visualiser.spectrumReady (m.data());
    EXPECT_TRUE (f.visualiser.particles.empty());
}

TEST (Visualiser, SignalFillsTheJarWithThirtyBubblesThatEnterFromBelow)
{
    Fixture f;
    const auto m = signal();
    f.visualiser.spectrumReady (m.data());

    // The bubbles come from a generator seeded at random. Each bound holds for every draw: a sum
    // such as 0.001 + 0.004 * r can round up to its end in floats.
    auto& particles = f.visualiser.particles;
    // y is a fraction of the jar's height, with 0 at the top and 1 at the bottom, and it falls as
    // a bubble rises, so the first batch starts in the band just above the top.
    ASSERT_EQ (particles.size(), 30u);
    for (const auto& p : particles)
    {
        EXPECT_GE (p.x, 0.0f);
        EXPECT_LT (p.x, 1.0f);
        EXPECT_LE (p.y, 0.0f);
        EXPECT_GT (p.y, -1.0f);
        EXPECT_GE (p.speed, 0.002f);
        EXPECT_LE (p.speed, 0.007f);
        EXPECT_GE (p.size, 0.02f);
        EXPECT_LE (p.size, 0.09f);
        EXPECT_EQ (p.life, 1.0f);
    }

    // At or above the top: the next update with signal sends every one in from the bottom.
    f.visualiser.spectrumReady (m.data());
    ASSERT_EQ (particles.size(), 30u);
    for (const auto& p : particles)
    {
        // Bubbles sent back in start in the 0.2-high band just below the bottom and are slower and
        // smaller than the first batch.
        EXPECT_GE (p.y, 1.0f);
        EXPECT_LE (p.y, 1.2f);
        EXPECT_GE (p.speed, 0.001f);
        EXPECT_LE (p.speed, 0.005f);
        EXPECT_GE (p.size, 0.015f);
        EXPECT_LE (p.size, 0.045f);
        EXPECT_EQ (p.life, 1.0f);
    }

    // Rising: y falls by the speed on each update.
    const auto before = particles;
    // The copy keeps each bubble's previous y and speed; turbo is off, so each step is the bare
    // speed.
    f.visualiser.spectrumReady (m.data());
    for (size_t i = 0; i < particles.size(); ++i)
        EXPECT_FLOAT_EQ (particles[i].y, before[i].y - before[i].speed);
}

TEST (Visualiser, InSilenceBubblesRiseAndLeaveAtTheTopOneByOne)
{
    Fixture f;
    const auto loud = signal();
    const auto quiet = silence();
    f.visualiser.spectrumReady (loud.data());
    f.visualiser.spectrumReady (loud.data());
    ASSERT_EQ (f.visualiser.particles.size(), 30u);

    // The count must never grow in silence, and every remaining bubble must have y above 0, so a
    // bubble goes once it reaches the top; the 5000-update cap makes a bubble that never leaves
    // fail the test instead of hanging it.
    size_t count = f.visualiser.particles.size();
    int updates = 0;
    while (! f.visualiser.particles.empty() && updates < 5000)
    {
        f.visualiser.spectrumReady (quiet.data());
        ++updates;
        ASSERT_LE (f.visualiser.particles.size(), count);
        count = f.visualiser.particles.size();
        for (const auto& p : f.visualiser.particles)
            EXPECT_GT (p.y, 0.0f);
    }
    EXPECT_TRUE (f.visualiser.particles.empty());
    EXPECT_GT (updates, 100); // the slowest need well over a hundred updates to reach the top

    // Signal again: thirty new bubbles at or above the top.
    f.visualiser.spectrumReady (loud.data());
    ASSERT_EQ (f.visualiser.particles.size(), 30u);
    for (const auto& p : f.visualiser.particles)
        EXPECT_LE (p.y, 0.0f);
}

TEST (Visualiser, TurboSpeedsBubblesUp)
{
    Fixture f;
    auto& v = f.visualiser;
    const auto quiet = silence();

    // Places one bubble at y 0.5 with speed 0.01 and returns how far one silent update moves it,
    // which is 0.01 times speedFactor: 0.01 with turbo off whatever the amount, and for example
    // 0.02, a factor of 2, with turbo on at amount 0.5.
    const auto riseWith = [&] (bool enabled, float amount)
    {
        v.turboEnabled = enabled;
        v.turboAmount = amount;
        v.particles.assign (1, Particle { 0.5f, 0.5f, 0.01f, 0.03f, 1.0f });
        v.spectrumReady (quiet.data());
        return 0.5f - v.particles.at (0).y;
    };

    EXPECT_NEAR (riseWith (false, 0.0f), 0.01f, 1.0e-7f);
    EXPECT_NEAR (riseWith (false, 1.0f), 0.01f, 1.0e-7f);
    EXPECT_NEAR (riseWith (true, 0.0f), 0.015f, 1.0e-7f);
    EXPECT_NEAR (riseWith (true, 1.0f), 0.03f, 1.0e-7f);
    EXPECT_NEAR (riseWith (true, 0.5f), 0.02f, 1.0e-7f);
    EXPECT_NEAR (riseWith (true, 1.0f / 11.0f), 0.01f * (2.0f / 11.0f + 1.0f), 1.0e-7f);

    v.turboEnabled = false;
    // The factor itself: 1 with turbo off, and 1.5 and 3 with turbo on at amounts 0 and 1.
    EXPECT_EQ (v.speedFactor(), 1.0f);
    v.turboEnabled = true;
    v.turboAmount = 0.0f;
    EXPECT_EQ (v.speedFactor(), 1.5f);
    v.turboAmount = 1.0f;
    EXPECT_EQ (v.speedFactor(), 3.0f);
}

TEST (Visualiser, HueStepsOncePerPaint)
{
    Fixture f;
    auto& v = f.visualiser;
    v.setSize (530, 324);

    // With turbo off each paint adds 0.001 to the hue, and the fill colour made from it has alpha
    // 178, saturation 0.8 and brightness 0.9.
    paintOnce (v);
    EXPECT_FLOAT_EQ (v.hue, 0.001f);
    paintOnce (v);
    EXPECT_FLOAT_EQ (v.hue, 0.002f);
    EXPECT_EQ (v.colour.getAlpha(), 178);
    EXPECT_NEAR (v.colour.getSaturation(), 0.8f, 0.01f);
    EXPECT_NEAR (v.colour.getBrightness(), 0.9f, 0.01f);

    // Full turbo makes each step about 0.005 and raises the saturation to 0.9 and the brightness
    // to 1.
    v.turboEnabled = true;
    v.turboAmount = 1.0f;
    const float before = v.hue;
    paintOnce (v);
    EXPECT_NEAR (v.hue - before, 0.005f, 1.0e-6f);
    // Mirrors the step in float arithmetic: a turbo term times the amount plus 0.001, added to the
    // old hue and wrapped below 1 by fmod.
    EXPECT_FLOAT_EQ (v.hue, std::fmod ((0.0039999997f * 1.0f + 0.001f) + before, 1.0f));
    EXPECT_NEAR (v.colour.getSaturation(), 0.9f, 0.01f);
    EXPECT_NEAR (v.colour.getBrightness(), 1.0f, 0.01f);

    v.turboAmount = 0.0f;
    const float before0 = v.hue;
    // With turbo on at amount 0 the step is 0.001 again.
    paintOnce (v);
    EXPECT_NEAR (v.hue - before0, 0.001f, 1.0e-6f);

    // The drift wraps from just below 1 to just above 0.
    v.turboEnabled = false;
    // 0.9995 + 0.001 = 1.0005, which wraps to 0.0005.
    v.hue = 0.9995f;
    paintOnce (v);
    EXPECT_NEAR (v.hue, 0.0005f, 1.0e-5f);

    // Repaints of any cause advance it; a spectrum update asks for one.
    const float h0 = v.hue;
    // The step happens inside paint itself, so a paint after a resize moves the hue as the earlier
    // ones did.
    v.setSize (400, 300);
    paintOnce (v);
    EXPECT_GT (v.hue, h0);
}

TEST (Visualiser, JarRectangleAndTrapezoidAt530By324)
{
    // The jar is inset by a tenth of each dimension and spans 80 % of it: 530 / 10 = 53 and 324 /
    // 10 = 32.4, giving 424 by 259.2.
    const auto jar = DuduzidAredirorad::jarRectangle (530.0f, 324.0f);
    EXPECT_FLOAT_EQ (jar.getX(), 53.0f);
    EXPECT_FLOAT_EQ (jar.getY(), 32.4f);
    EXPECT_FLOAT_EQ (jar.getWidth(), 424.0f);
    EXPECT_FLOAT_EQ (jar.getHeight(), 259.2f);

    const auto outline = DuduzidAredirorad::jarOutline (jar);
    const auto bounds = outline.getBounds();
    EXPECT_FLOAT_EQ (bounds.getX(), 53.0f);
    EXPECT_FLOAT_EQ (bounds.getRight(), 477.0f);

    const float bottom = jar.getBottom() - 0.5f;
    // Half a pixel above the bottom the outline holds x 78 but not 76 and x 452 but not 454, so
    // each side comes in about 25 px from the full width at the top, where x 54 is already inside.
    EXPECT_TRUE (outline.contains (78.0f, bottom));
    EXPECT_FALSE (outline.contains (76.0f, bottom));
    EXPECT_TRUE (outline.contains (452.0f, bottom));
    EXPECT_FALSE (outline.contains (454.0f, bottom));
    EXPECT_TRUE (outline.contains (54.0f, jar.getY() + 0.5f));
}

TEST (Visualiser, PaintsOnlyInsideTheJar)
{
    Fixture f;
    auto& v = f.visualiser;
    v.setSize (530, 324);
    v.particles.assign (1, Particle { -0.05f, 0.9f, 0.001f, 0.1f, 1.0f }); // reaches past the left edge

    juce::Image image (juce::Image::ARGB, 530, 324, true);
    {
        juce::Graphics g (image);
        v.paint (g);
    }

    // Inside the jar the fill shows at alpha 178, while every probe outside stays transparent: x
    // 60 and 470 at y 285 lie inside the rectangle but beside the narrowed bottom, and x 45 is
    // where the bubble would reach beyond the jar.
    EXPECT_EQ (image.getPixelAt (265, 160).getAlpha(), 178);
    EXPECT_NEAR (image.getPixelAt (265, 160).getRed(), v.colour.getRed(), 2);
    EXPECT_NEAR (image.getPixelAt (265, 160).getGreen(), v.colour.getGreen(), 2);
    EXPECT_NEAR (image.getPixelAt (265, 160).getBlue(), v.colour.getBlue(), 2);
    EXPECT_EQ (image.getPixelAt (20, 160).getAlpha(), 0);   // left of the jar
    EXPECT_EQ (image.getPixelAt (265, 20).getAlpha(), 0);   // above it
    EXPECT_EQ (image.getPixelAt (265, 300).getAlpha(), 0);  // below it
    EXPECT_EQ (image.getPixelAt (60, 285).getAlpha(), 0);   // beside the trapezoid's narrowing bottom
    EXPECT_EQ (image.getPixelAt (470, 285).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (45, 285).getAlpha(), 0);   // the bubble's part outside is cut off
}

TEST (Visualiser, BubblesAreDrawnWhite)
{
    Fixture f;
    auto& v = f.visualiser;
    v.setSize (530, 324);
    v.particles.assign (1, Particle { 0.5f, 0.5f, 0.001f, 0.1f, 1.0f });

    juce::Image withBubble (juce::Image::ARGB, 530, 324, true);
    {
        juce::Graphics g (withBubble);
        v.paint (g);
    }
    // The first paint stepped the hue, so resetting it gives the second paint the same fill colour
    // and leaves the bubble as the only difference.
    v.hue = 0.0f;
    v.particles.clear();
    juce::Image without (juce::Image::ARGB, 530, 324, true);
    {
        juce::Graphics g (without);
        v.paint (g);
    }

    // The bubble's box: (265, 162) to (307.4, 204.4).
    const auto inside = withBubble.getPixelAt (290, 185);
    const auto plain = without.getPixelAt (290, 185);
    // The bubble makes the pixel both brighter and more opaque than the same fill without it.
    EXPECT_GT (inside.getBrightness(), plain.getBrightness());
    EXPECT_GT (inside.getAlpha(), plain.getAlpha());
}

TEST (Visualiser, ShowsTheMusicFaintlyThroughTheLiquid)
{
    Fixture f;
    auto& v = f.visualiser;
    v.setSize (530, 324);

    std::array<float, 1024> samples {};
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.9f * std::sin (static_cast<float> (i) * 0.1f);
    v.samplesReady (samples.data());

    std::array<float, 1024> m {};
    // A loud sine, with magnitudes falling as 1 / (1 + i) over the lower 512 bins and fed 50
    // times, is drawn over black.
    for (size_t i = 0; i < 512; ++i)
        m[i] = 1.0f / static_cast<float> (1 + i);
    for (int i = 0; i < 50; ++i)
        v.spectrumReady (m.data());

    juce::Image image (juce::Image::ARGB, 530, 324, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        v.paint (g);
    }

    // Under a fill at alpha 178 the layers change what shows: the jar is not one flat colour.
    std::set<juce::uint32> colours;
    for (int y = 40; y < 280; y += 3)
        for (int x = 100; x < 430; x += 3)
            colours.insert (image.getPixelAt (x, y).getARGB());
    // Sampling every third pixel inside the jar, more than 20 distinct colours show that something
    // besides the flat fill is visible through it.
    EXPECT_GT (colours.size(), 20u);
}

TEST (Visualiser, PopupClicksGoToTheParentOthersAreIgnored)
{
    // Records the last mouse-down it receives, where it landed and whether it was a popup click.
    struct Parent : juce::Component
    {
        void mouseDown (const juce::MouseEvent& e) override
        {
            ++calls;
            where = e.getPosition();
            popup = e.mods.isPopupMenu();
        }
        int calls = 0;
        juce::Point<int> where;
        bool popup = false;
    };

    Fixture f;
    auto& v = f.visualiser;

    // Without a parent a popup click goes nowhere.
    v.mouseDown (test::makeClick (v, { 5, 5 }, true));

    Parent parent;
    parent.setSize (600, 600);
    parent.addAndMakeVisible (v);
    // At (68, -12) in the parent, a click at (10, 20) reaches the parent as (78, 8), so the
    // forwarded event is converted to the parent's coordinates; a left click is not passed on at
    // all.
    v.setBounds (68, -12, 530, 324);

    v.mouseDown (test::makeClick (v, { 10, 20 }, false));
    EXPECT_EQ (parent.calls, 0);

    v.mouseDown (test::makeClick (v, { 10, 20 }, true));
    EXPECT_EQ (parent.calls, 1);
    EXPECT_TRUE (parent.popup);
    EXPECT_EQ (parent.where, juce::Point<int> (78, 8));
    parent.removeChildComponent (&v);
}
