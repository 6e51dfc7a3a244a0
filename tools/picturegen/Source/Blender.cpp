// The two views' backgrounds: the blender from the front and from behind.
//
// The editor draws the visualiser (a coloured, animated fill in a trapezoid)
// beneath the upper half of this picture, so the jar is built around that
// trapezoid: the glass body is see-through (alpha about 92) exactly where the
// fill lies, and the thicker walls sit over the fill's slanted edges to hide
// them.  Rows 0-352 hold only the translucent jar; from row 353 down the
// blender is solid.  The lower part carries the controls, so the panels there
// are kept calm.

#include "Canvas.h"
#include "Lettering.h"
#include "Pictures.h"

namespace picturegen
{
namespace
{
    constexpr int pictureHeight = 871;
    constexpr int lastGlassRow = 352;
    constexpr float collarTop = 353.0f;
    constexpr float collarBottom = 432.0f;
    constexpr float baseBottom = 858.0f;

    struct Geometry
    {
        bool back = false;
        int width = 774;
        float cx = 413.0f;  // centre line of jar and body
        float handleSide = -1.0f; // -1: handle on the left

        // Outer edge of the jar's side walls: parallel to the visualiser's
        // trapezoid (half-width 263 at y 25.5 narrowing to 233 at y 349.5)
        // and 11 px outside it.
        static float jarHalfWidth (float y) { return 274.0f - 30.0f * (y - 25.5f) / 324.0f; }

        float collarHalfWidth (float y) const
        {
            const float t = clamp01 ((y - collarTop) / (collarBottom - collarTop));
            // Concave shoulder: steep under the jar, flaring into the base.
            return 250.0f + 88.0f * std::pow (t, 2.2f);
        }

        static float baseHalfWidth (float y)
        {
            return 338.0f + 13.0f * clamp01 ((y - collarBottom) / (baseBottom - collarBottom));
        }

        juce::Rectangle<float> panel() const
        {
            // Front panel centred on the body; the back one leans right so the
            // fader bank and the turbo controls both sit well inside it.
            return back ? juce::Rectangle<float> (cx - 317.0f, 540.0f, 640.0f, 304.0f)
                        : juce::Rectangle<float> (cx - 320.0f, 540.0f, 640.0f, 304.0f);
        }
    };

    Geometry geometryFor (bool back)
    {
        Geometry g;
        g.back = back;
        g.width = back ? 780 : 774;
        g.cx = back ? 367.0f : 413.0f;
        g.handleSide = back ? 1.0f : -1.0f;
        return g;
    }

    void drawOver (Graphics& g, const Image& img) { g.drawImageAt (img, 0, 0); }

    RGBA silver (float l) { return RGBA::rgb (l * 0.965f, l * 0.982f, l * 1.0f); }

    //==========================================================================
    // Jar
    Path jarBodyPath (const Geometry& geo)
    {
        const float top = 30.0f, bottom = collarTop;
        Path p;
        p.startNewSubPath (geo.cx - Geometry::jarHalfWidth (top), top);
        p.lineTo (geo.cx + Geometry::jarHalfWidth (top), top);
        p.lineTo (geo.cx + Geometry::jarHalfWidth (bottom), bottom);
        p.lineTo (geo.cx - Geometry::jarHalfWidth (bottom), bottom);
        p.closeSubPath();
        return p;
    }

    Path jarRimPath (const Geometry& geo)
    {
        // Drawn with the pouring lip on the right (away from a left handle),
        // then mirrored as a whole so rim and lip keep the same winding.
        const float c = geo.cx;
        Path p;
        p.addRoundedRectangle (c - 281.0f, 6.0f, 562.0f, 27.0f, 6.0f);

        Path lip;
        lip.startNewSubPath (c + 250.0f, 6.0f);
        lip.cubicTo (c + 276.0f, 6.0f, c + 291.0f, 4.0f, c + 299.0f, 4.5f);
        lip.quadraticTo (c + 304.0f, 5.5f, c + 301.0f, 9.5f);
        lip.cubicTo (c + 296.0f, 17.0f, c + 287.0f, 26.0f, c + 277.0f, 32.0f);
        lip.lineTo (c + 250.0f, 32.0f);
        lip.closeSubPath();
        p.addPath (lip);
        p.setUsingNonZeroWinding (true); // both pieces run clockwise, so they unite

        if (geo.handleSide > 0)
            p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, c, 0.0f));

        return p;
    }

    Path handlePath (const Geometry& geo)
    {
        // Drawn for a handle on the left, then mirrored about the centre line.
        const float c = geo.cx;
        Path p;
        // Outer contour.
        p.startNewSubPath (c - 262.0f, 44.0f);
        p.lineTo (c - 336.0f, 46.0f);
        p.cubicTo (c - 370.0f, 47.0f, c - 386.0f, 66.0f, c - 386.0f, 100.0f);
        p.lineTo (c - 384.0f, 258.0f);
        p.cubicTo (c - 384.0f, 294.0f, c - 366.0f, 312.0f, c - 330.0f, 312.0f);
        p.lineTo (c - 247.0f, 310.0f);
        // Inner contour, back up.
        p.lineTo (c - 249.0f, 268.0f);
        p.lineTo (c - 316.0f, 268.0f);
        p.cubicTo (c - 334.0f, 268.0f, c - 342.0f, 258.0f, c - 342.0f, 242.0f);
        p.lineTo (c - 343.0f, 114.0f);
        p.cubicTo (c - 343.0f, 98.0f, c - 334.0f, 90.0f, c - 318.0f, 90.0f);
        p.lineTo (c - 264.0f, 90.0f);
        p.closeSubPath();

        if (geo.handleSide > 0)
            p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, c, 0.0f));

        return p;
    }

    // Transparent tinted glass; u runs 0..1 across the jar, de is the distance
    // in from the nearer outside edge.
    RGBA glassBody (const Geometry& geo, float x, float y)
    {
        const float hw = Geometry::jarHalfWidth (y);
        const float left = geo.cx - hw;
        const float u = clamp01 ((x - left) / (2.0f * hw));
        const float de = juce::jmin (x - left, geo.cx + hw - x);

        // Body: alpha 92 of 255.  A cool tint, a little darker towards the
        // sides where the glass is seen at a slant.
        const float side = 1.0f - std::sin (pi * u);
        RGBA c = mix (RGBA::rgb (0.76f, 0.83f, 0.90f), RGBA::rgb (0.42f, 0.50f, 0.58f), 0.55f * side);
        c.a = 92.0f / 255.0f;

        // Wall thickness: the edge seen side-on, dark at the very outside,
        // with the bright line of the inner surface just inside it.
        const float wall = 1.0f - smoothstep (0.0f, 15.0f, de);
        const float wallAlpha = c.a + (0.90f - c.a) * std::pow (wall, 1.3f);
        c = mix (c, RGBA::rgb (0.30f, 0.35f, 0.41f), 0.75f * smoothstep (4.0f, 0.0f, de));
        c = mix (c, RGBA::rgb (0.95f, 0.97f, 1.0f), 0.75f * gaussian (de - 6.5f, 1.3f));
        c.a = juce::jmin (0.96f, wallAlpha + 0.30f * gaussian (de - 6.5f, 1.3f));
        return c;
    }

    // Reflections on the front of the glass, laid over everything inside.
    RGBA glassHighlights (const Geometry& geo, float x, float y)
    {
        const float hw = Geometry::jarHalfWidth (y);
        const float u = clamp01 ((x - (geo.cx - hw)) / (2.0f * hw));
        const float run = smoothstep (44.0f, 110.0f, y) * smoothstep (326.0f, 262.0f, y);
        const float runLong = smoothstep (36.0f, 70.0f, y) * smoothstep (340.0f, 300.0f, y);

        float a = 0.0f;
        a += 0.62f * runLong * gaussian (u - 0.078f, 0.0085f);   // the lamp's sharp streak
        a += 0.24f * run * gaussian (u - 0.125f, 0.035f);        // its soft halo
        a += 0.36f * runLong * gaussian (u - 0.905f, 0.0055f);   // far-side catch light
        a += 0.12f * run * gaussian (u - 0.865f, 0.022f);
        a += 0.10f * runLong * (gaussian (u - 0.31f, 0.0028f) + gaussian (u - 0.69f, 0.0028f)); // moulded corners
        return RGBA::grey (1.0f, juce::jmin (0.9f, a));
    }

    void drawBlades (Graphics& g, const Geometry& geo)
    {
        const float c = geo.cx, hubY = 306.0f;

        auto blade = [&] (float dir, float tipX, float tipY, float rootH, float tipH)
        {
            Path p;
            p.startNewSubPath (c + dir * 10.0f, hubY - rootH * 0.5f);
            p.cubicTo (c + dir * (tipX * 0.5f), hubY - rootH * 0.5f - 2.0f, c + dir * (tipX - 20.0f), tipY - tipH * 0.6f, c + dir * tipX, tipY - tipH * 0.5f);
            p.lineTo (c + dir * (tipX + 3.0f), tipY + tipH * 0.3f);
            p.cubicTo (c + dir * (tipX - 24.0f), tipY + tipH, c + dir * (tipX * 0.5f), hubY + rootH * 0.5f + 1.0f, c + dir * 10.0f, hubY + rootH * 0.5f);
            p.closeSubPath();
            return p;
        };

        Path back1 = blade (-1.0f, 74.0f, hubY + 12.0f, 8.0f, 4.0f);
        Path back2 = blade (1.0f, 70.0f, hubY + 13.0f, 8.0f, 4.0f);
        Path front1 = blade (-1.0f, 124.0f, hubY - 14.0f, 11.0f, 5.0f);
        Path front2 = blade (1.0f, 128.0f, hubY - 12.0f, 11.0f, 5.0f);

        auto steel = [&] (const Path& p, float shade)
        {
            const auto b = p.getBounds();
            juce::ColourGradient grad (Colour::fromFloatRGBA (0.93f * shade, 0.95f * shade, 0.98f * shade, 0.86f), 0.0f, b.getY(),
                                       Colour::fromFloatRGBA (0.38f * shade, 0.41f * shade, 0.46f * shade, 0.90f), 0.0f, b.getBottom(), false);
            g.setGradientFill (grad);
            g.fillPath (p);
            g.setColour (Colour::fromFloatRGBA (0.1f, 0.12f, 0.14f, 0.6f));
            g.strokePath (p, juce::PathStrokeType (0.8f));
        };

        steel (back1, 0.72f);
        steel (back2, 0.72f);

        // Hub and shaft.
        const auto hub = roundedRect (c - 19.0f, hubY - 6.0f, 38.0f, 30.0f, 5.0f);
        juce::ColourGradient hubFill (Colour (0xe8555b63), c - 19.0f, 0.0f, Colour (0xe81c1f23), c + 19.0f, 0.0f, false);
        hubFill.addColour (0.3, Colour (0xe8a7adb5));
        g.setGradientFill (hubFill);
        g.fillPath (hub);

        steel (front1, 1.0f);
        steel (front2, 1.0f);

        const auto nut = ellipse (c, hubY - 1.0f, 13.0f, 6.5f);
        juce::ColourGradient nutFill (Colour (0xf0e9edf2), c - 6.0f, hubY - 6.0f, Colour (0xf0646a72), c + 8.0f, hubY + 5.0f, false);
        g.setGradientFill (nutFill);
        g.fillPath (nut);
        g.setColour (Colour (0xa0202428));
        g.strokePath (nut, juce::PathStrokeType (0.8f));
    }

    void drawMeasureMarks (Graphics& g, const Geometry& geo)
    {
        // The scale is moulded on the front right; from behind it shows
        // through mirrored and fainter.
        const float side = geo.back ? -1.0f : 1.0f;
        const float alpha = geo.back ? 0.30f : 0.72f;

        for (int k = 0; k < 9; ++k)
        {
            const float y = 108.0f + 22.0f * (float) k;
            const bool major = (k % 2) == 0;
            const float edge = Geometry::jarHalfWidth (y) - 58.0f;
            const float len = major ? 34.0f : 20.0f;
            const float x0 = geo.cx + side * edge;
            const float x1 = x0 - side * len;

            Path tick;
            tick.startNewSubPath (juce::jmin (x0, x1), y);
            tick.lineTo (juce::jmax (x0, x1), y);
            g.setColour (Colour::fromFloatRGBA (0.05f, 0.08f, 0.12f, alpha * 0.35f));
            g.strokePath (tick, juce::PathStrokeType (2.4f), juce::AffineTransform::translation (0.0f, 1.2f));
            g.setColour (Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, alpha));
            g.strokePath (tick, juce::PathStrokeType (major ? 2.4f : 1.8f));
        }
    }

    Image drawJar (const Geometry& geo)
    {
        const int W = geo.width, H = pictureHeight;
        Image jar = newImage (W, H);
        Graphics g (jar);

        // Handle: smoky tinted plastic, moulded round, glossy.
        const auto handle = handlePath (geo);
        {
            const Relief relief (handle, W, H, 7.5f);
            const auto tex = shade (W, H, [&] (float x, float y)
            {
                const auto n = relief.normal (x, y, 26.0f);
                const float d = lambert (n), s = blinn (n, 26.0f);
                const float rim = 1.0f - n.z; // steep flanks look thicker

                RGBA c = RGBA::rgb (0.10f, 0.12f, 0.15f).scaled (0.55f + 1.1f * d);
                c.a = 0.74f + 0.20f * juce::jmin (1.0f, rim * 3.0f);
                return over (RGBA::grey (1.0f, juce::jmin (0.85f, s * 0.95f)), c);
            });
            fillWithTexture (g, handle, tex);

            g.setColour (Colour::fromFloatRGBA (0.02f, 0.03f, 0.04f, 0.6f));
            g.strokePath (handle, juce::PathStrokeType (1.0f));
        }

        const auto body = jarBodyPath (geo);
        fillWithTexture (g, body, shade (W, H, [&] (float x, float y) { return glassBody (geo, x, y); }));

        drawMeasureMarks (g, geo);
        drawBlades (g, geo);

        // Thick glass foot where the jar sits in the collar.
        {
            Graphics::ScopedSaveState s (g);
            g.reduceClipRegion (body);
            const juce::Rectangle<float> foot (0.0f, 328.0f, (float) W, collarTop - 328.0f);
            juce::ColourGradient fill (Colour::fromFloatRGBA (0.58f, 0.65f, 0.72f, 0.55f), 0.0f, foot.getY(),
                                       Colour::fromFloatRGBA (0.20f, 0.24f, 0.28f, 0.80f), 0.0f, foot.getBottom(), false);
            g.setGradientFill (fill);
            g.fillRect (foot);
            g.setColour (Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.55f));
            g.fillRect (juce::Rectangle<float> (0.0f, 328.0f, (float) W, 1.6f));
            g.setColour (Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 0.35f));
            g.fillRect (juce::Rectangle<float> (0.0f, 329.6f, (float) W, 1.2f));
        }

        fillWithTexture (g, body, shade (W, H, [&] (float x, float y) { return glassHighlights (geo, x, y); }));

        // Rim: a thick rolled edge of glass.
        const auto rim = jarRimPath (geo);
        {
            const Relief relief (rim, W, H, 4.0f);
            const Relief edges (rim, W, H, 0.9f); // for an outline of the united shape
            const auto tex = shade (W, H, [&] (float x, float y)
            {
                const float outline = 1.0f - smoothstep (0.45f, 0.95f, edges.height ((int) x, (int) y));
                const auto n = relief.normal (x, y, 16.0f);
                const float u = clamp01 ((x - (geo.cx - 281.0f)) / 562.0f);
                const float v = clamp01 ((y - 6.0f) / 27.0f);
                RGBA c = RGBA::rgb (0.70f, 0.77f, 0.84f).scaled (0.55f + 0.65f * lambert (n));
                c.a = 0.58f + 0.32f * juce::jmin (1.0f, (1.0f - n.z) * 3.0f);
                c = mix (c, RGBA::rgb (0.20f, 0.25f, 0.30f, 0.88f), 0.7f * smoothstep (0.78f, 1.0f, v));
                c = over (RGBA::grey (1.0f, juce::jmin (0.9f, blinn (n, 28.0f) + 0.8f * gaussian (u - 0.078f, 0.008f))), c);
                return mix (c, RGBA::rgb (0.15f, 0.18f, 0.22f, 0.85f), 0.8f * outline);
            });
            fillWithTexture (g, rim, tex);
        }

        // Outline of the glass.
        g.setColour (Colour::fromFloatRGBA (0.12f, 0.15f, 0.18f, 0.55f));
        g.strokePath (body, juce::PathStrokeType (1.0f));

        // The jar is glass: nothing in it is ever fully opaque.
        capAlpha (jar, 0, lastGlassRow, 250);

        // And nothing of it reaches into the collar's rows.
        {
            Image::BitmapData data (jar, Image::BitmapData::readWrite);
            for (int y = lastGlassRow + 1; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ((juce::PixelARGB*) data.getPixelPointer (x, y))->setARGB (0, 0, 0, 0);
        }

        return jar;
    }

    //==========================================================================
    // Body
    Path collarPath (const Geometry& geo)
    {
        Path p;
        const int steps = 40;
        p.startNewSubPath (geo.cx - geo.collarHalfWidth (collarTop), collarTop);

        for (int i = 0; i <= steps; ++i)
        {
            const float y = collarTop + (collarBottom - collarTop) * (float) i / (float) steps;
            p.lineTo (geo.cx + geo.collarHalfWidth (y), y);
        }

        for (int i = steps; i >= 0; --i)
        {
            const float y = collarTop + (collarBottom - collarTop) * (float) i / (float) steps;
            p.lineTo (geo.cx - geo.collarHalfWidth (y), y);
        }

        p.closeSubPath();
        return p;
    }

    Path basePath (const Geometry& geo)
    {
        const float r = 24.0f;
        const float top = collarBottom - 0.5f; // overlap the collar so no seam shows
        const float hwTop = Geometry::baseHalfWidth (collarBottom);
        const float hwBot = Geometry::baseHalfWidth (baseBottom);
        const float c = geo.cx;

        Path p;
        p.startNewSubPath (c - hwTop, top);
        p.lineTo (c + hwTop, top);
        p.lineTo (c + hwBot, baseBottom - r);
        p.quadraticTo (c + hwBot, baseBottom, c + hwBot - r, baseBottom);
        p.lineTo (c - hwBot + r, baseBottom);
        p.quadraticTo (c - hwBot, baseBottom, c - hwBot, baseBottom - r);
        p.closeSubPath();
        return p;
    }

    void drawCollar (Graphics& g, const Geometry& geo)
    {
        const int W = geo.width, H = pictureHeight;
        const auto collar = collarPath (geo);

        const auto tex = shade (W, H, [&] (float x, float y)
        {
            const float hw = geo.collarHalfWidth (y);
            const float u = clamp01 ((x - (geo.cx - hw)) / (2.0f * hw));
            const float v = clamp01 ((y - collarTop) / (collarBottom - collarTop));

            // Glossy black: a bright lip at the top, the lamp's streak on the
            // left, and a faint floor reflection near the bottom.
            float l = 0.045f + 0.05f * (1.0f - std::sin (pi * u));
            l += 0.30f * gaussian (v - 0.02f, 0.025f);
            l += 0.07f * gaussian (v - 0.16f, 0.06f);
            l += 0.10f * gaussian (u - 0.15f, 0.010f) * smoothstep (0.0f, 0.15f, v) * smoothstep (0.9f, 0.4f, v);
            l += 0.05f * gaussian (u - 0.22f, 0.06f);
            // The flare turns up towards the lamp as it widens into the base.
            const float flare = std::pow (std::abs (u - 0.5f) * 2.0f, 3.0f) * smoothstep (0.35f, 1.0f, v);
            l += 0.16f * flare * (u < 0.5f ? 1.0f : 0.45f);
            l += 0.04f * smoothstep (0.75f, 1.0f, v);
            return RGBA::rgb (l * 0.95f, l * 0.98f, l * 1.04f);
        });
        fillWithTexture (g, collar, tex);

        if (! geo.back)
        {
            // Product name, over a thin light line.
            LetteringStyle style;
            style.capHeight = 30.0f;
            style.weight = 4.9f;
            style.tracking = 6.0f;
            auto name = letteringPathCentred ("Dravolin", style, geo.cx, 388.0f);
            const auto nb = name.getBounds();

            g.setColour (Colour (0xc0000000));
            g.fillPath (name, juce::AffineTransform::translation (0.0f, 1.6f));

            juce::ColourGradient chrome (Colour (0xffffffff), 0.0f, nb.getY(), Colour (0xffa9b1bb), 0.0f, nb.getBottom(), false);
            chrome.addColour (0.5, Colour (0xffe4e8ed));
            chrome.addColour (0.56, Colour (0xffc2c8d0));
            g.setGradientFill (chrome);
            g.fillPath (name);

            const float lineY = 414.0f, half = nb.getWidth() * 0.5f + 46.0f;
            juce::ColourGradient line (Colour (0x00dfe5ec), geo.cx - half, 0.0f, Colour (0x00dfe5ec), geo.cx + half, 0.0f, false);
            line.addColour (0.2, Colour (0xffdfe5ec));
            line.addColour (0.8, Colour (0xffdfe5ec));
            g.setGradientFill (line);
            g.fillRect (juce::Rectangle<float> (geo.cx - half, lineY, 2.0f * half, 1.6f));
        }

        // Chrome trim where the collar meets the base.
        const float trimHalf = geo.collarHalfWidth (collarBottom) - 1.0f;
        juce::ColourGradient trim (Colour (0xff8c939c), geo.cx - trimHalf, 0.0f, Colour (0xff6b7078), geo.cx + trimHalf, 0.0f, false);
        trim.addColour (0.2, Colour (0xfff4f6f8));
        trim.addColour (0.5, Colour (0xffc9ced5));
        g.setGradientFill (trim);
        g.fillRect (juce::Rectangle<float> (geo.cx - trimHalf, collarBottom - 2.0f, 2.0f * trimHalf, 2.5f));
    }

    void drawBase (Graphics& g, const Geometry& geo)
    {
        const int W = geo.width, H = pictureHeight;
        const auto base = basePath (geo);

        const auto tex = shade (W, H, [&] (float x, float y)
        {
            const float hw = Geometry::baseHalfWidth (y);
            const float u = clamp01 ((x - (geo.cx - hw)) / (2.0f * hw));
            const float v = clamp01 ((y - collarBottom) / (baseBottom - collarBottom));

            // Brushed aluminium on a gently rounded front: a broad highlight
            // left of centre, falling off to both sides.
            float l = 0.64f + 0.14f * gaussian (u - 0.32f, 0.20f) + 0.05f * gaussian (u - 0.78f, 0.08f);
            l -= 0.20f * smoothstep (0.08f, 0.0f, u) + 0.26f * smoothstep (0.90f, 1.0f, u);
            l -= 0.06f * v;
            l -= 0.30f * std::exp (-(y - collarBottom) / 9.0f); // under the collar's lip
            l += brushedLinear (x, y, geo.back ? 1201u : 1101u) * 1.1f;
            return silver (l);
        });
        fillWithTexture (g, base, tex);

        // Edge bevels.
        {
            Graphics::ScopedSaveState s (g);
            g.reduceClipRegion (base);
            juce::ColourGradient edge (Colour (0xb0ffffff), geo.cx - 352.0f, 0.0f, Colour (0x00ffffff), geo.cx - 340.0f, 0.0f, false);
            g.setGradientFill (edge);
            g.fillRect (juce::Rectangle<float> (geo.cx - 356.0f, collarBottom, 16.0f, baseBottom - collarBottom));
            juce::ColourGradient bottom (Colour (0x00000000), 0.0f, baseBottom - 16.0f, Colour (0x90000000), 0.0f, baseBottom, false);
            g.setGradientFill (bottom);
            g.fillRect (juce::Rectangle<float> (0.0f, baseBottom - 16.0f, (float) W, 16.0f));
        }

        g.setColour (Colour (0xff2f3236));
        g.strokePath (base, juce::PathStrokeType (1.0f));
    }

    void drawScrew (Graphics& g, float x, float y, float r, float angle)
    {
        juce::ColourGradient head (Colour (0xffe6e9ed), x - r * 0.6f, y - r * 0.6f, Colour (0xff4d525a), x + r * 0.7f, y + r * 0.7f, false);
        g.setGradientFill (head);
        g.fillPath (ellipse (x, y, r, r));
        g.setColour (Colour (0xff1e2024));
        g.strokePath (ellipse (x, y, r, r), juce::PathStrokeType (0.7f));

        Path slot;
        slot.addRectangle (-r * 0.75f, -0.55f, r * 1.5f, 1.1f);
        slot.addRectangle (-0.55f, -r * 0.75f, 1.1f, r * 1.5f);
        g.setColour (Colour (0xd0202226));
        g.fillPath (slot, juce::AffineTransform::rotation (angle).translated (x, y));
    }

    void drawWoodPanel (Graphics& g, const Geometry& geo)
    {
        const int W = geo.width, H = pictureHeight;
        const auto box = geo.panel();
        const auto frame = roundedRect (box.getX(), box.getY(), box.getWidth(), box.getHeight(), 16.0f);
        const auto woodBox = box.reduced (11.0f);
        const auto wood = roundedRect (woodBox.getX(), woodBox.getY(), woodBox.getWidth(), woodBox.getHeight(), 7.0f);

        // The frame stands slightly proud of the metal.
        drawOver (g, softShape (W, H, frame, Colour (0x90000000), 3.0f, { 0.0f, 2.5f }));

        {
            juce::ColourGradient fill (Colour (0xff3a3531), 0.0f, box.getY(), Colour (0xff0c0a09), 0.0f, box.getY() + 20.0f, false);
            fill.addColour (0.5, Colour (0xff17130f));
            g.setGradientFill (fill);
            g.fillPath (frame);

            juce::ColourGradient lowerEdge (Colour (0x00ffffff), 0.0f, box.getBottom() - 12.0f, Colour (0x30ffffff), 0.0f, box.getBottom(), false);
            g.setGradientFill (lowerEdge);
            g.fillPath (frame);

            g.setColour (Colour (0xff060505));
            g.strokePath (frame, juce::PathStrokeType (1.0f));

            Graphics::ScopedSaveState s (g);
            g.reduceClipRegion (frame);
            g.setColour (Colour (0x50ffffff));
            g.strokePath (roundedRect (box.getX() + 1.0f, box.getY() + 1.0f, box.getWidth() - 2.0f, box.getHeight() - 2.0f, 15.0f),
                          juce::PathStrokeType (1.0f));
        }

        WoodTone walnut;
        walnut.light = RGBA::hex (0x6f4427);
        walnut.dark = RGBA::hex (0x28160b);
        walnut.ringsPerPixel = 0.028f;
        walnut.waviness = 26.0f;

        const auto woodTex = shade (W, H, [&] (float x, float y)
        {
            RGBA c = woodColour (x, y, walnut, 1301u);
            // Oil finish: a wide, soft sheen across the upper left.
            const float sx = (x - woodBox.getX()) / woodBox.getWidth();
            const float sy = (y - woodBox.getY()) / woodBox.getHeight();
            const float sheen = 0.10f * gaussian (sx * 0.6f + sy - 0.45f, 0.22f);
            c = mix (c, RGBA::rgb (1.0f, 0.86f, 0.70f), sheen);
            // Darker towards the frame.
            const float edge = juce::jmin (juce::jmin (sx, 1.0f - sx) * woodBox.getWidth(), juce::jmin (sy, 1.0f - sy) * woodBox.getHeight());
            return c.scaled (0.80f + 0.20f * smoothstep (0.0f, 26.0f, edge));
        });
        fillWithTexture (g, wood, woodTex);

        {
            // The wood sits below the frame: shadow along its top and left.
            Graphics::ScopedSaveState s (g);
            g.reduceClipRegion (wood);
            Path outside;
            outside.addRectangle (woodBox.expanded (30.0f));
            outside.addPath (wood);
            outside.setUsingNonZeroWinding (false);
            drawOver (g, softShape (W, H, outside, Colour (0xd0000000), 3.0f, { 1.0f, 2.0f }));
        }

        g.setColour (Colour (0x60ffd8b0));
        g.strokePath (wood, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (0.0f, 0.6f));
        g.setColour (Colour (0xff080605));
        g.strokePath (wood, juce::PathStrokeType (0.9f));

        const float inset = 5.5f;
        drawScrew (g, box.getX() + inset + 1.0f, box.getY() + inset + 1.0f, 3.2f, 0.3f);
        drawScrew (g, box.getRight() - inset - 1.0f, box.getY() + inset + 1.0f, 3.2f, 1.1f);
        drawScrew (g, box.getX() + inset + 1.0f, box.getBottom() - inset - 1.0f, 3.2f, 0.7f);
        drawScrew (g, box.getRight() - inset - 1.0f, box.getBottom() - inset - 1.0f, 3.2f, 0.1f);
    }

    void drawGlossPanel (Graphics& g, const Geometry& geo)
    {
        const int W = geo.width, H = pictureHeight;
        const auto box = geo.panel();
        const auto bezel = roundedRect (box.getX(), box.getY(), box.getWidth(), box.getHeight(), 14.0f);
        const auto glassBox = box.reduced (5.0f);
        const auto glass = roundedRect (glassBox.getX(), glassBox.getY(), glassBox.getWidth(), glassBox.getHeight(), 10.0f);

        drawOver (g, softShape (W, H, bezel, Colour (0x80000000), 2.5f, { 0.0f, 2.0f }));

        // Thin polished bezel.
        const auto bezelTex = shade (W, H, [&] (float x, float y)
        {
            const float v = (y - box.getY()) / box.getHeight();
            return silver (0.88f - 0.40f * v + brushedLinear (x, y, 1401u));
        });
        fillWithTexture (g, bezel, bezelTex);
        g.setColour (Colour (0xff26282c));
        g.strokePath (bezel, juce::PathStrokeType (1.0f));

        // Black glass: deep, with one broad diagonal reflection and a bright
        // top edge - no detail where the faders and dials go.
        const auto tex = shade (W, H, [&] (float x, float y)
        {
            const float sx = (x - glassBox.getX()) / glassBox.getWidth();
            const float sy = (y - glassBox.getY()) / glassBox.getHeight();
            float l = 0.055f - 0.03f * sy;
            l += 0.07f * smoothstep (0.55f, 0.35f, sx * 0.45f + sy) * smoothstep (0.0f, 0.2f, sx * 0.45f + sy);
            l += 0.025f * gaussian (sx * 0.45f + sy - 0.70f, 0.05f);
            l += 0.22f * gaussian (sy * glassBox.getHeight() - 1.2f, 1.0f);
            return RGBA::rgb (l * 0.94f, l * 0.98f, l * 1.06f);
        });
        fillWithTexture (g, glass, tex);

        Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (glass);
        Path outside;
        outside.addRectangle (glassBox.expanded (30.0f));
        outside.addPath (glass);
        outside.setUsingNonZeroWinding (false);
        drawOver (g, softShape (W, H, outside, Colour (0xc0000000), 2.0f, { 0.0f, 1.5f }));
    }

    void drawVents (Graphics& g, const Geometry& geo)
    {
        // Cooling slots above the back panel, where nothing else goes.
        const int count = 18;
        const float slotW = 22.0f, slotH = 6.0f, pitch = 30.0f;
        const float x0 = geo.cx - pitch * (float) (count - 1) * 0.5f - slotW * 0.5f;

        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < count; ++i)
            {
                const float x = x0 + pitch * (float) i;
                const float y = 470.0f + 20.0f * (float) row;
                const auto slot = roundedRect (x, y, slotW, slotH, 3.0f);

                g.setColour (Colour (0x90ffffff));
                g.fillPath (slot, juce::AffineTransform::translation (0.0f, 1.0f));
                juce::ColourGradient hole (Colour (0xff050607), 0.0f, y, Colour (0xff2c2f34), 0.0f, y + slotH, false);
                g.setGradientFill (hole);
                g.fillPath (slot);
            }
    }

    void drawPlinth (Graphics& g, const Geometry& geo)
    {
        const float hw = Geometry::baseHalfWidth (baseBottom) - 14.0f;
        const auto plinth = roundedRect (geo.cx - hw, baseBottom - 6.0f, 2.0f * hw, 12.0f, 5.0f);
        juce::ColourGradient fill (Colour (0xff34363a), 0.0f, baseBottom - 6.0f, Colour (0xff0b0b0c), 0.0f, baseBottom + 6.0f, false);
        g.setGradientFill (fill);
        g.fillPath (plinth);
        g.setColour (Colour (0xff050505));
        g.strokePath (plinth, juce::PathStrokeType (0.8f));
    }
} // namespace

//==============================================================================
Image drawBlender (bool back)
{
    const auto geo = geometryFor (back);
    const int W = geo.width, H = pictureHeight;

    Image body = newImage (W, H);
    {
        Graphics g (body);
        drawPlinth (g, geo);
        drawBase (g, geo);
        drawCollar (g, geo);

        if (back)
        {
            drawVents (g, geo);
            drawGlossPanel (g, geo);
        }
        else
        {
            drawWoodPanel (g, geo);
        }
    }

    // Nothing of the body above the collar: those rows belong to the glass.
    {
        Image::BitmapData data (body, Image::BitmapData::readWrite);
        for (int y = 0; y <= lastGlassRow; ++y)
            for (int x = 0; x < W; ++x)
                ((juce::PixelARGB*) data.getPixelPointer (x, y))->setARGB (0, 0, 0, 0);
    }

    Image out = drawJar (geo);
    {
        Graphics g (out);
        g.drawImageAt (body, 0, 0);
    }

    clearBorder (out);
    return out;
}

} // namespace picturegen
