// A preview of the pictures as the editor uses them.  It repeats the editor's
// drawing closely (sizes, placements, the two-half background, the visualiser
// fill beneath the jar) so the artwork can be judged in place before it is
// compiled into the product.

#include "ContactSheet.h"

#include <cmath>

namespace picturegen
{
namespace
{
    using juce::Colour;
    using juce::Graphics;
    using juce::Image;
    using juce::RectanglePlacement;

    // Size of one editor view. The picture halves split at viewH / 2, which integer division makes
    // 348.
    constexpr int viewW = 624, viewH = 697;

    struct Pictures
    {
        juce::File dir;
        // Every call loads the file again. A file that cannot be read gives a null Image.
        Image get (const juce::String& name) const { return juce::ImageFileFormat::loadFrom (dir.getChildFile (name)); }
    };

    void editorBackground (Graphics& g, juce::Rectangle<int> r)
    {
        // Vertical gradient across r, darker at the top and lighter at the bottom.
        g.setGradientFill (juce::ColourGradient (Colour (0xff2a2a2a), 0.0f, (float) r.getY(), Colour (0xff404040), 0.0f, (float) r.getBottom(), false));
        g.fillRect (r);
    }

    void lowerHalf (Graphics& g, const Image& pic)
    {
        // Only the bottom half of the picture, stretched to the bottom half of the view. upperHalf
        // is drawn last, over the visualiser and the controls in the top half.
        g.drawImage (pic, 0, viewH / 2, viewW, viewH / 2, 0, pic.getHeight() / 2, pic.getWidth(), pic.getHeight() / 2);
    }

    void upperHalf (Graphics& g, const Image& pic)
    {
        g.drawImage (pic, 0, 0, viewW, viewH / 2, 0, 0, pic.getWidth(), pic.getHeight() / 2);
    }

    // The visualiser's jar: an opaque colour in a trapezoid, with bubbles.
    void visualiser (Graphics& g, juce::Rectangle<int> bounds, float hue, unsigned seed)
    {
        // The saved state undoes the origin shift and the trapezoid clip once the jar is drawn.
        Graphics::ScopedSaveState s (g);
        g.setOrigin (bounds.getPosition());
        const float w = (float) bounds.getWidth(), h = (float) bounds.getHeight();
        // The jar is 80% of the bounds, centred: bounds of 530 by 324 give a jar at (53, 32.4)
        // measuring 424 by 259.2.
        const juce::Rectangle<float> jar ((w - 0.8f * w) * 0.5f, (h - 0.8f * h) * 0.5f, 0.8f * w, 0.8f * h);

        juce::Path trapezoid;
        trapezoid.startNewSubPath (jar.getTopLeft());
        trapezoid.lineTo (jar.getTopRight());
        // The bottom edge is pulled in 24 pixels on each side to form the trapezoid that clips
        // both the fill and the bubbles.
        trapezoid.lineTo (jar.getRight() - 24.0f, jar.getBottom());
        trapezoid.lineTo (jar.getX() + 24.0f, jar.getBottom());
        trapezoid.closeSubPath();
        g.reduceClipRegion (trapezoid);

        g.setColour (Colour (hue, 0.8f, 0.9f, 1.0f));
        g.fillRect (jar);

        // A fixed seed gives the same bubbles on every render. The two views use different seeds
        // (7 and 11), so their bubbles differ.
        juce::Random random ((juce::int64) seed);

        for (int i = 0; i < 30; ++i)
        {
            const float cx = jar.getX() + random.nextFloat() * jar.getWidth();
            const float cy = jar.getY() + random.nextFloat() * jar.getHeight();
            // Bubble diameter is 2% to 9% of the jar width: about 8.5 to 38 pixels for a 424-pixel
            // jar.
            const float d = (0.02f + 0.07f * random.nextFloat()) * jar.getWidth();
            // A radial gradient (the final true) centred near the bubble's middle, fading from 0.5
            // to 0.4 alpha toward its edge.
            juce::ColourGradient grad (juce::Colours::white.withAlpha (0.5f), cx + 0.45f * d, cy + 0.45f * d,
                                       juce::Colours::white.withAlpha (0.4f), cx + 0.9f * d, cy + 0.9f * d, true);
            g.setGradientFill (grad);
            g.fillEllipse (cx, cy, d, d);
            g.setColour (juce::Colours::white.withAlpha (0.15f));
            g.fillEllipse (cx + 0.2f * d, cy + 0.2f * d, 0.15f * d, 0.15f * d);
        }
    }

    void knob (Graphics& g, const Image& img, juce::Rectangle<int> area, float proportion)
    {
        Graphics::ScopedSaveState s (g);
        const float start = juce::MathConstants<float>::pi * 1.2f, end = juce::MathConstants<float>::pi * 2.8f;
        // proportion 0..1 sweeps from 1.2 pi to 2.8 pi, that is 288 degrees. 0.5 gives 2 pi, no
        // net rotation, so the picture appears as painted.
        const float angle = start + proportion * (end - start);
        // Rotation is about the centre of the area, so the knob turns in place.
        g.addTransform (juce::AffineTransform::rotation (angle, (float) area.getX() + (float) area.getWidth() * 0.5f,
                                                         (float) area.getY() + (float) area.getHeight() * 0.5f));
        g.drawImageWithin (img, area.getX(), area.getY(), area.getWidth(), area.getHeight(), RectanglePlacement (420));
    }

    void imageButton (Graphics& g, const Image& img, juce::Rectangle<int> r, const juce::String& text, Colour textColour, float fontHeight)
    {
        g.drawImageWithin (img, r.getX(), r.getY(), r.getWidth(), r.getHeight(), RectanglePlacement::centred);

        // Turbo switches pass empty text, so their colour and font height are never used.
        if (text.isNotEmpty())
        {
            g.setColour (textColour);
            g.setFont (juce::Font (fontHeight, juce::Font::bold));
            // Text is kept to one line, with 0 as the minimum horizontal scale.
            g.drawFittedText (text, r, juce::Justification::centred, 1, 0.0f);
        }
    }

    void smallDial (Graphics& g, const Image& base, const Image& knobImg, juce::Rectangle<int> r, int baseFlags, float proportion)
    {
        g.drawImageWithin (base, r.getX(), r.getY(), r.getWidth(), r.getHeight(), RectanglePlacement (baseFlags));
        // The knob is rescaled to 34 pixels on every call and then rotated within the full
        // 52-pixel area.
        knob (g, knobImg.rescaled (34, 34), r, proportion);
    }

    void fader (Graphics& g, const Image& fill, juce::Rectangle<int> bounds, float proportion)
    {
        const auto box = bounds.reduced (1);
        // Truncated: proportion 0.5 in an 80-pixel box gives a 40-pixel bar.
        const int barHeight = (int) (proportion * (float) box.getHeight());

        if (barHeight <= 0)
            return;

        Graphics::ScopedSaveState s (g);
        g.setImageResamplingQuality (Graphics::highResamplingQuality);
        // The clip exposes only the bottom barHeight rows, while the fill image stays stretched
        // over the whole box, so the fill's pattern stays put as the level changes.
        g.reduceClipRegion (box.getX(), box.getBottom() - barHeight, box.getWidth(), barHeight);
        g.drawImage (fill, box.toFloat(), RectanglePlacement::fillDestination);
    }

    //==========================================================================
    void frontView (Graphics& g, const Pictures& p, float hue, bool pressedStates)
    {
        const auto pic = p.get ("blender_front.png");
        // The order matters: background, visualiser, lower half, controls, and finally the upper
        // half covering the top.
        editorBackground (g, { 0, 0, viewW, viewH });

        visualiser (g, { 68, -12, 530, 324 }, hue, 7);
        lowerHalf (g, pic);
        g.drawImageWithin (p.get ("large_knob_base.png"), 298, 459, 208, 207, RectanglePlacement (9));

        const char* ranges[] = { "LOWS", "MIDS", "HIGHS" };
        for (int i = 0; i < 3; ++i)
        {
            // The lit range button is LOWS normally and MIDS in the pressed state, and lit buttons
            // take black text.
            const bool on = i == (pressedStates ? 1 : 0);
            imageButton (g, p.get (on ? "front_big_btn_clicked.png" : "front_big_btn_regular.png"), { 92, 508 + 36 * i, 120, 32 },
                         ranges[i], on ? Colour (0xff000000) : Colour (0xfff5f5f5), 15.0f);
        }

        const char* styles[] = { "PULSE", "SHRED", "CHOP", "BLEND", "BEAT", "MIX" };
        for (int i = 0; i < 6; ++i)
        {
            // Only CHOP (index 2) is shown down, and only in the pressed state.
            const bool down = pressedStates && i == 2;
            imageButton (g, p.get (down ? "wooden_btn_clicked.png" : "wooden_btn_regular.png"), { 94 + 79 * i, 455, 76, 26 },
                         styles[i], Colour (0xfff5f5f5), 14.0f);
        }

        smallDial (g, p.get ("small_knob_base_02.png").rescaled (52, 52), p.get ("small_knob_00.png"), { 514, 525, 52, 52 }, 804,
                   pressedStates ? 0.8f : 0.3f);
        imageButton (g, p.get (pressedStates ? "turbo_on.png" : "turbo_off.png"), { 508, 591, 64, 40 }, {}, {}, 0);

        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (15.0f));
        g.drawText ("TURBO", juce::Rectangle<int> (508, 575, 64, 24), juce::Justification::centred);

        // The 180-pixel knob sits 14 pixels inside its base: 298 + 14 = 312 and 459 + 14 = 473.
        knob (g, p.get ("large_knob.png"), { 312, 473, 180, 180 }, pressedStates ? 0.72f : 0.5f);
        upperHalf (g, pic);
    }

    void backView (Graphics& g, const Pictures& p, float hue, bool pressedStates)
    {
        const auto pic = p.get ("blender_back.png");
        editorBackground (g, { 0, 0, viewW, viewH });

        // Same jar as the front view but 38 pixels further left, with its own bubble seed.
        visualiser (g, { 30, -12, 530, 324 }, hue, 11);
        lowerHalf (g, pic);

        const auto dark = p.get ("eq_dark.png"), light = p.get ("eq_light.png");
        const char* freqs[] = { "20", "27", "36", "49", "66", "90", "121", "164", "221", "298", "403", "544",
                                "735", "992", "1.3k", "1.8k", "2.4k", "3.3k", "4.5k", "6.0k", "8.1k", "11k", "15k", "20k" };

        for (int i = 0; i < 24; ++i)
        {
            // A sine across the 24 bands, shifted by 1.5 radians in the pressed state, plus a
            // small cosine ripple. Levels stay between about 0.10 and 0.90.
            const float curve = 0.5f + 0.32f * std::sin ((float) i * 0.45f + (pressedStates ? 1.5f : 0.0f)) + 0.08f * std::cos ((float) i * 1.7f);
            // Faders are 17 pixels wide on a 19-pixel pitch and alternate between the dark and
            // light fills. The first is pinned at full.
            fader (g, (i % 2) == 0 ? dark : light, { 65 + 19 * i, 457, 17, 82 }, i == 0 ? 1.0f : curve);

            g.setColour (Colour (0xffd3d3d3));
            g.setFont (juce::Font (9.0f));
            // The 25-pixel label starts 4 pixels left of its 17-pixel fader, so both are centred
            // on 73.5 + 19 * i.
            g.drawText (freqs[i], juce::Rectangle<int> (61 + 19 * i, 539, 25, 12), juce::Justification::centred);
        }

        const char* knobs[] = { "small_knob_01.png", "small_knob_02.png", "small_knob_03.png" };
        const char* labels[] = { "Lows", "Mids", "Highs" };
        const auto rangeBase = p.get ("small_knob_base_01.png");

        for (int k = 0; k < 3; ++k)
        {
            // Three range dials 68 pixels apart, at 0.25, 0.5 and 0.75.
            smallDial (g, rangeBase, p.get (knobs[k]), { 64 + 68 * k, 561, 52, 52 }, 420, 0.25f + 0.25f * (float) k);
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font (12.0f));
            g.drawText (labels[k], juce::Rectangle<int> (64 + 68 * k, 613, 52, 20), juce::Justification::centred);
        }

        // The turbo dial reads minimum normally and maximum in the pressed state.
        smallDial (g, p.get ("small_knob_base_02.png").rescaled (52, 52), p.get ("small_knob_00.png"), { 490, 561, 52, 52 }, 804,
                   pressedStates ? 1.0f : 0.0f);
        imageButton (g, p.get (pressedStates ? "turbo_on.png" : "turbo_off.png"), { 426, 569, 60, 36 }, {}, {}, 0);

        upperHalf (g, pic);
    }

    void aboutPanel (Graphics& g, const Pictures& p, juce::Rectangle<int> r)
    {
        // Mostly opaque black panel with a 1-pixel grey rounded outline.
        g.setColour (Colour (0xd9000000));
        g.fillRoundedRectangle (r.toFloat(), 12.0f);
        g.setColour (Colour (0xff808080));
        g.drawRoundedRectangle (r.toFloat(), 12.0f, 1.0f);

        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (28.0f, juce::Font::bold));
        g.drawText ("Dravolin", r.withHeight (50).translated (0, 20), juce::Justification::centredTop);
        g.setColour (Colour (0xffd3d3d3));
        g.setFont (juce::Font (18.0f));
        g.drawText ("Version 1.0.5", r.withHeight (30).translated (0, 70), juce::Justification::centredTop);

        const auto pic = p.get ("blender_front.png");
        // Height keeps the picture's aspect ratio: a 600 by 675 picture would give 270.
        const int pw = 240, ph = (int) ((float) pw * ((float) pic.getHeight() / (float) pic.getWidth()));
        g.drawImage (pic, juce::Rectangle<float> ((float) (r.getCentreX() - pw / 2), (float) r.getY() + 140.0f, (float) pw, (float) ph));
    }

    void caption (Graphics& g, const juce::String& text, int x, int y, int w)
    {
        g.setColour (Colour (0xffb8b8b8));
        g.setFont (juce::Font (12.0f));
        g.drawText (text, juce::Rectangle<int> (x, y, w, 16), juce::Justification::centredLeft);
    }

    // Each view gets its own origin and a clip to its size, so one view cannot draw into a
    // neighbour. The saved state restores both afterwards.
    void withOrigin (Graphics& g, int x, int y, const std::function<void()>& draw)
    {
        Graphics::ScopedSaveState s (g);
        g.setOrigin (x, y);
        g.reduceClipRegion (0, 0, viewW, viewH);
        draw();
    }
} // namespace

Image renderContactSheet (const juce::File& pictureDir)
{
    const Pictures p { pictureDir };

    // A null Image is returned when the front picture cannot be loaded.
    if (! p.get ("blender_front.png").isValid())
        return {};

    constexpr int margin = 24;
    // Four views with five margins: 24 * 5 + 624 * 4 = 2616 wide.
    const int sheetW = margin * 5 + viewW * 4;
    const int y0 = margin + 16;
    // y0 is 40, leaving room for the captions above the views. The bottom row starts at y1 = 40 +
    // 697 + 24 + 16 = 777, and the sheet is 777 + 500 + 24 = 1301 high.
    const int y1 = y0 + viewH + margin + 16;
    const int sheetH = y1 + 500 + margin;

    Image sheet (Image::ARGB, sheetW, sheetH, true);
    Graphics g (sheet);
    g.fillAll (Colour (0xff1b1b1d));

    // Top row: both views, as they come up and with buttons held or on.
    const char* titles[] = { "Front view", "Front view - buttons held / on, turbo on",
                             "Back view", "Back view - turbo on" };
    for (int i = 0; i < 4; ++i)
    {
        // Views start at x = 24, 672, 1320 and 1968.
        const int x = margin + i * (viewW + margin);
        caption (g, titles[i], x, margin - 4, viewW);
        // The lambda runs immediately inside withOrigin, so capturing i by reference reads the
        // current index.
        withOrigin (g, x, y0, [&]
        {
            const float hues[] = { 0.07f, 0.83f, 0.52f, 0.30f };
            // Views 1 and 3 show the pressed states, and each view has its own jar hue.
            if (i < 2)
                frontView (g, p, hues[i], i == 1);
            else
                backView (g, p, hues[i], i == 3);
        });
    }

    // Bottom row: the about screen and each control at its drawn size.
    caption (g, "About screen (picture 240 x 270)", margin, y1 - 18, 300);
    editorBackground (g, { margin, y1, 340, 480 });
    aboutPanel (g, p, { margin + 20, y1 + 20, 300, 440 });

    // Next section starts at 24 * 2 + 340 = 388.
    int x = margin * 2 + 340;
    caption (g, "Main dial: 180 px knob over its 208 x 207 base, at minimum, centre and maximum", x, y1 - 18, 660);
    editorBackground (g, { x, y1, 680, 480 });
    {
        const auto base = p.get ("large_knob_base.png"), big = p.get ("large_knob.png");
        for (int i = 0; i < 3; ++i)
        {
            const int bx = x + 10 + i * 222, by = y1 + 12;
            g.drawImageWithin (base, bx, by, 208, 207, RectanglePlacement (9));
            // Three dials 222 pixels apart at minimum, centre and maximum, each knob inset 14
            // pixels into its base.
            knob (g, big, { bx + 14, by + 14, 180, 180 }, (float) i * 0.5f);
        }
    }

    caption (g, "Range dials (lows, mids, highs) and turbo dial: 34 px knobs on their bases", x + 10, y1 + 236, 600);
    {
        const char* knobs[] = { "small_knob_01.png", "small_knob_02.png", "small_knob_03.png", "small_knob_00.png" };
        for (int i = 0; i < 4; ++i)
        {
            const bool turbo = i == 3;
            const auto base = turbo ? p.get ("small_knob_base_02.png").rescaled (52, 52) : p.get ("small_knob_base_01.png");
            for (int j = 0; j < 3; ++j)
                smallDial (g, base, p.get (knobs[i]), { x + 20 + 160 * i + 46 * j, y1 + 262, 52, 52 }, turbo ? 804 : 420, (float) j * 0.5f);
        }
    }

    caption (g, "On the wood and on the black panel", x + 10, y1 + 330, 600);
    {
        const auto front = p.get ("blender_front.png"), back = p.get ("blender_back.png");
        // A 320 by 120 region starting at (200, 640) of each picture is copied unscaled as the
        // backdrop for the dials drawn over it.
        g.drawImage (front, x + 10, y1 + 350, 320, 120, 200, 640, 320, 120);
        g.drawImage (back, x + 350, y1 + 350, 320, 120, 200, 640, 320, 120);
        const char* knobs[] = { "small_knob_01.png", "small_knob_02.png", "small_knob_03.png", "small_knob_00.png" };
        for (int i = 0; i < 4; ++i)
        {
            const bool turbo = i == 3;
            const auto base = turbo ? p.get ("small_knob_base_02.png").rescaled (52, 52) : p.get ("small_knob_base_01.png");
            smallDial (g, base, p.get (knobs[i]), { x + 30 + 72 * i, y1 + 384, 52, 52 }, turbo ? 804 : 420, 0.5f);
            smallDial (g, base, p.get (knobs[i]), { x + 370 + 72 * i, y1 + 384, 52, 52 }, turbo ? 804 : 420, 0.5f);
        }
    }

    // x becomes 388 + 680 + 24 = 1092.
    x += 680 + margin;
    caption (g, "Buttons, turbo switch and fader fills at their drawn sizes", x, y1 - 18, 400);
    editorBackground (g, { x, y1, 420, 480 });
    imageButton (g, p.get ("front_big_btn_regular.png"), { x + 16, y1 + 16, 120, 32 }, "MIDS", Colour (0xfff5f5f5), 15.0f);
    imageButton (g, p.get ("front_big_btn_clicked.png"), { x + 150, y1 + 16, 120, 32 }, "LOWS", Colour (0xff000000), 15.0f);
    imageButton (g, p.get ("wooden_btn_regular.png"), { x + 16, y1 + 66, 76, 26 }, "SHRED", Colour (0xfff5f5f5), 14.0f);
    imageButton (g, p.get ("wooden_btn_clicked.png"), { x + 100, y1 + 66, 76, 26 }, "BLEND", Colour (0xfff5f5f5), 14.0f);
    imageButton (g, p.get ("turbo_off.png"), { x + 16, y1 + 106, 64, 40 }, {}, {}, 0);
    imageButton (g, p.get ("turbo_on.png"), { x + 96, y1 + 106, 64, 40 }, {}, {}, 0);
    imageButton (g, p.get ("turbo_off.png"), { x + 176, y1 + 108, 60, 36 }, {}, {}, 0);
    imageButton (g, p.get ("turbo_on.png"), { x + 246, y1 + 108, 60, 36 }, {}, {}, 0);

    // Two rows of four faders: the top row full, the bottom at 0.25, 0.5, 0.75 and 1.0, since i -
    // 3 runs from 1 to 4.
    for (int i = 0; i < 8; ++i)
        fader (g, p.get ((i % 2) == 0 ? "eq_dark.png" : "eq_light.png"), { x + 300 + 19 * (i % 4), y1 + 16 + 100 * (i / 4), 17, 82 },
               i < 4 ? 1.0f : 0.25f * (float) (i - 3));

    caption (g, "Every picture at 1:1", x + 16, y1 + 222, 300);
    {
        int fx = x + 16, fy = y1 + 244;
        // The first row uses a fixed 160-pixel step, while the later rows advance by each
        // picture's own width plus a gap.
        for (const auto* name : { "front_big_btn_regular.png", "front_big_btn_clicked.png" })
        {
            g.drawImageAt (p.get (name), fx, fy);
            fx += 160;
        }
        fx = x + 16;
        fy += 52;
        for (const auto* name : { "wooden_btn_regular.png", "wooden_btn_clicked.png", "turbo_off.png", "turbo_on.png" })
        {
            const auto img = p.get (name);
            g.drawImageAt (img, fx, fy);
            fx += img.getWidth() + 8;
        }
        fx = x + 16;
        fy += 44;
        for (const auto* name : { "small_knob_00.png", "small_knob_01.png", "small_knob_02.png", "small_knob_03.png",
                                  "small_knob_base_01.png", "small_knob_base_02.png", "eq_dark.png", "eq_light.png" })
        {
            const auto img = p.get (name);
            g.drawImageAt (img, fx, fy);
            fx += img.getWidth() + 6;
        }
    }

    // Last section starts at 1092 + 420 + 24 = 1536 and fills the remaining 2616 - 1536 - 24 =
    // 1056 pixels.
    x += 420 + margin;
    caption (g, "Large knob, its base, and the two lids (not used by the editor) at 1:1", x, y1 - 18, 660);
    editorBackground (g, { x, y1, sheetW - x - margin, 480 });
    // Pictures are drawn at their own size, unscaled.
    g.drawImageAt (p.get ("large_knob.png"), x + 16, y1 + 16);
    g.drawImageAt (p.get ("large_knob_base.png"), x + 230, y1 + 0);
    g.drawImageAt (p.get ("lid_front.png"), x + 16, y1 + 250);
    g.drawImageAt (p.get ("lid_back.png"), x + 16, y1 + 350);

    return sheet;
}

} // namespace picturegen
