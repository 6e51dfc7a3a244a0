// The control pictures: knobs and their bases, fader bars, the three kinds of
// buttons, and the two lids.  Sizes are fixed by the editor's layout; every
// drawing keeps its outermost pixel ring transparent.

#include "Canvas.h"
#include "Lettering.h"
#include "Pictures.h"

namespace picturegen
{
namespace
{
    // Plain distance from the centre, used for ring and brushing radii; for example, a point 3
    // right and 4 below the centre gives 5.
    float radiusOf (float x, float y, float cx, float cy) { return std::hypot (x - cx, y - cy); }

    // Turned-metal cap: concentric lathe rings plus the two bright wedges that
    // circular brushing throws back from a lamp at the upper left.
    float turnedMetalLightness (float x, float y, float cx, float cy, float radius, std::uint32_t seed)
    {
        // dx and dy are kept separately because the dome term below needs the signed vertical
        // offset, not just the radius.
        const float dx = x - cx, dy = y - cy;
        const float r = std::hypot (dx, dy);
        const float theta = std::atan2 (dy, dx);
        const float wedgeAxis = -2.25f; // the upper left, in screen angles
        // cos(2(θ − axis)) repeats every half turn, so cone reaches 1 both at the axis and
        // directly opposite it; these are the two bright wedges of the brushing.
        const float cone = 0.5f + 0.5f * std::cos (2.0f * (theta - wedgeAxis));
        const float cross = 0.5f + 0.5f * std::cos (2.0f * (theta - wedgeAxis - pi * 0.5f));

        float l = 0.60f + brushedCircular (r, x, y, seed);
        // Raising cone to the fifth power narrows each wedge: at 45° off the axis, cone is 0.5 and
        // adds only 0.30 × 0.03 ≈ 0.009. The −0.03 lowers the base level everywhere.
        l += 0.30f * std::pow (cone, 5.0f) - 0.03f;
        l -= 0.10f * std::pow (cross, 3.0f);
        // radius is the face radius passed in, not r, so dy/radius runs from −1 at the top edge to
        // +1 at the bottom edge. That gives +0.06 at the top and −0.06 at the bottom.
        l -= 0.06f * (dy / radius); // a touch of dome: the lower half turns from the lamp
        return l;
    }

    // Red is pulled down and blue pushed up for a cool cast; l = 0.8 gives roughly (0.772, 0.788,
    // 0.816).
    RGBA silver (float l) { return RGBA::rgb (l * 0.965f, l * 0.985f, l * 1.02f); }

    // A chamfered edge facing outward at the given tilt, lit from the upper left.
    float chamferLight (float dx, float dy, float tilt)
    {
        // The floor of 0.0001 stops the divisions below from dividing by zero at the exact centre
        // pixel.
        const float r = juce::jmax (0.0001f, std::hypot (dx, dy));
        // The sideways part points away from the centre with length tilt, over an upward part of
        // 1, so every point of the chamfer leans outward by the same amount.
        const Vec3 n { dx / r * tilt, dy / r * tilt, 1.0f };
        return lambert (n);
    }

    // Draws at the origin with no offset, so every image passed here must be made at the target's
    // own width and height; the softShape and shade calls in this file all pass the picture's w/W
    // and h/H.
    void drawImageOver (Graphics& g, const Image& img) { g.drawImageAt (img, 0, 0); }

    //==========================================================================
    void drawPointerDot (Graphics& g, int w, int h, float cx, float cy, float r, Colour led)
    {
        // Glow spilling onto the metal, then the recess, then the lens.
        drawImageOver (g, softShape (w, h, ellipse (cx, cy, r * 1.25f, r * 1.25f), led.withAlpha (0.55f), r * 0.75f));

        {
            // The recess is 22% wider than the lens, so a thin ring of it shows around the lens.
            // For the large knob, r = 6 gives rr = 7.32.
            const float rr = r * 1.22f;
            // Dark at the top and light at the bottom, the way the walls of a hole look when lit
            // from above. The extra stop at 0.55 keeps most of the wall dark.
            juce::ColourGradient recess (Colour (0xff0b0d10), cx, cy - rr, Colour (0xff8d939b), cx, cy + rr, false);
            recess.addColour (0.55, Colour (0xff2a2e33));
            g.setGradientFill (recess);
            g.fillPath (ellipse (cx, cy, rr, rr));
        }

        // The radial gradient is centred up and to the left of the lens centre, so the lens is
        // palest toward the lamp and darkest at its lower right.
        juce::ColourGradient lens (led.interpolatedWith (juce::Colours::white, 0.72f), cx - r * 0.25f, cy - r * 0.3f,
                                   led.darker (0.55f), cx + r * 0.2f, cy + r * 1.05f, true);
        lens.addColour (0.45, led.brighter (0.15f));
        g.setGradientFill (lens);
        g.fillPath (ellipse (cx, cy, r, r));

        g.setColour (juce::Colours::white.withAlpha (0.75f));
        // A small flattened highlight, offset toward the upper left, drawn last so that it sits on
        // top of the lens.
        g.fillPath (ellipse (cx - r * 0.30f, cy - r * 0.38f, r * 0.34f, r * 0.24f));
    }
} // namespace

//==============================================================================
Image drawLargeKnob()
{
    // The body radius of 95 around 98 leaves 3 pixels of margin on every side, so nothing is drawn
    // in the ring that clearBorder empties.
    constexpr int W = 196, H = 196;
    constexpr float cx = 98.0f, cy = 98.0f;
    // The radii only get smaller toward the centre: body 95, ring 93 to 80.5, cap 74, face 67. The
    // cap covers the ring's inner gap, and the face covers all but a 7-pixel chamfer band of the
    // cap.
    constexpr float rBody = 95.0f, rRingOut = 93.0f, rRingIn = 80.5f, rCap = 74.0f, rFace = 67.0f;

    Image img = newImage (W, H);
    Graphics g (img);

    // Dark body that the ring and cap sit in.
    {
        // Lighter at the top and darker at the bottom across the whole body disc; the ring and cap
        // later cover everything except a 2-pixel outer band.
        juce::ColourGradient body (Colour (0xff1a1d24), cx, cy - rBody, Colour (0xff07080a), cx, cy + rBody, false);
        g.setGradientFill (body);
        g.fillPath (ellipse (cx, cy, rBody, rBody));
    }

    // The coloured ring: a glossy anodised torus, blue on the left to magenta on the right.
    const auto ring = shade (W, H, [&] (float x, float y)
    {
        const float dx = x - cx, dy = y - cy;
        const float r = juce::jmax (0.001f, std::hypot (dx, dy));
        // u runs across the ring's horizontal extent, from 0 at x = 5 (cx − 93) to 1 at x = 191,
        // and is eased near both ends.
        const float u = smoothstep (0.04f, 0.96f, (x - (cx - rRingOut)) / (2.0f * rRingOut));

        // The colour stops are blue at u = 0, violet at 0.5 and magenta at 1, mixed linearly
        // within each half. For example, u = 0.25 is halfway between blue and violet.
        RGBA base = u < 0.5f ? mix (RGBA::hex (0x2f6bff), RGBA::hex (0x8a4cff), u * 2.0f)
                             : mix (RGBA::hex (0x8a4cff), RGBA::hex (0xf23cc8), (u - 0.5f) * 2.0f);

        // t is 0 on the ring's inner edge and 1 on its outer edge.
        const float t = clamp01 ((r - rRingIn) / (rRingOut - rRingIn));
        // The slope goes from +1.35 at the inner edge through 0 at mid-ring to −1.35 at the outer
        // edge. It is a rounded cross-section whose crest faces straight up at t = 0.5.
        const float slope = std::cos (pi * t) * 1.35f;
        // The minus sign makes the inner half lean toward the centre and the outer half lean away
        // from it, which is what a bulging torus does.
        const Vec3 n { -dx / r * slope, -dy / r * slope, 1.0f };
        const float diffuse = lambert (n);
        const float gloss = blinn (n, 38.0f);
        const float edge = smoothstep (0.0f, 0.12f, t) * smoothstep (1.0f, 0.86f, t);

        // Diffuse light scales the base colour between 0.30 and 1.25 times.
        RGBA c = base.scaled (0.30f + 0.95f * diffuse);
        // The gloss blend toward white is capped at 1, so a strong highlight cannot overshoot past
        // white.
        c = mix (c, RGBA::grey (1.0f), juce::jmin (1.0f, gloss * 0.85f));
        // Where edge is 0, only 35% of the lit colour shows over a version of the base darkened to
        // 22%. This gives the ring dark seams against the body and the cap.
        return mix (base.scaled (0.22f), c, 0.35f + 0.65f * edge);
    });
    // The texture covers the whole image, but only the annulus between 80.5 and 93 takes it.
    fillWithTexture (g, annulus (cx, cy, rRingIn, rRingOut), ring);

    // The cap throws a soft shadow down-right onto the ring.
    {
        // The shadow is offset 1.2 right and 3.0 down and blurred by 3.2; it is one pixel larger
        // than the cap so that it shows past the cap's edge.
        auto shadow = softShape (W, H, ellipse (cx, cy, rCap + 1.0f, rCap + 1.0f), Colour (0xd0000000), 3.2f, { 1.2f, 3.0f });
        Graphics::ScopedSaveState s (g);
        // Clipping to the ring's outer circle keeps the shadow off the 2-pixel band of dark body
        // outside the ring. The saved state restores the clip when the block ends.
        g.reduceClipRegion (ellipse (cx, cy, rRingOut, rRingOut));
        drawImageOver (g, shadow);
    }

    // Cap: chamfered rim and turned face.
    const auto chamfer = shade (W, H, [&] (float x, float y)
    {
        const float dx = x - cx, dy = y - cy;
        const float r = radiusOf (x, y, cx, cy);
        // A tilt of 1.1 makes the chamfer steep, so its upper left is much brighter than its lower
        // right.
        const float lit = chamferLight (dx, dy, 1.1f);
        const float l = 0.18f + 0.95f * lit + brushedCircular (r, x, y, 71u) * 0.8f;
        return silver (l);
    });
    // The chamfer fills the whole cap disc, and the face drawn next covers everything inside
    // radius 67.
    fillWithTexture (g, ellipse (cx, cy, rCap, rCap), chamfer);

    g.setColour (Colour (0x90000000));
    // The stroke is pulled 0.4 pixels in, so the dark line sits on the cap's edge rather than
    // outside it.
    g.strokePath (ellipse (cx, cy, rCap - 0.4f, rCap - 0.4f), juce::PathStrokeType (0.8f));

    const auto face = shade (W, H, [&] (float x, float y)
    {
        // rFace is passed as the radius so that the dome term spans exactly the visible face. Seed
        // 72 differs from the chamfer's 71, so the two brushings do not line up.
        return silver (turnedMetalLightness (x, y, cx, cy, rFace, 72u));
    });
    fillWithTexture (g, ellipse (cx, cy, rFace, rFace), face);

    // Crisp edge between chamfer and face: dark below the light, light below the dark.
    {
        // The stroke is dark at the upper left and light at the lower right, the opposite of the
        // chamfer's lighting next to it. This makes the step between chamfer and face read as a
        // sharp edge.
        juce::ColourGradient edge (Colour (0x70000000), cx - rFace * 0.6f, cy - rFace * 0.8f,
                                   Colour (0x90ffffff), cx + rFace * 0.6f, cy + rFace * 0.8f, false);
        g.setGradientFill (edge);
        g.strokePath (ellipse (cx, cy, rFace + 0.3f, rFace + 0.3f), juce::PathStrokeType (1.0f));
    }

    // Subtle centre spot where the lathe stopped.
    {
        // A radial gradient from faint white at the centre to transparent at radius 9, matching
        // the disc it fills.
        juce::ColourGradient spot (Colour (0x30ffffff), cx, cy, Colour (0x00ffffff), cx + 9.0f, cy, true);
        g.setGradientFill (spot);
        g.fillPath (ellipse (cx, cy, 9.0f, 9.0f));
    }

    // The dot sits 56 pixels above the centre. With r = 6 the recess reaches 56 + 7.32 = 63.32
    // from the centre, which stays inside the 67-pixel face.
    drawPointerDot (g, W, H, cx, cy - 56.0f, 6.0f, Colour (0xff2fe05a));

    // This comes after all drawing, so no earlier layer can leave pixels in the cleared ring.
    clearBorder (img);
    return img;
}

//==============================================================================
Image drawLargeKnobBase()
{
    // The image is 231 × 230, so the centre is at (115.5, 115). The rim radius of 113.5 leaves 2
    // pixels of margin at the sides and 1.5 at the top and bottom.
    constexpr int W = 231, H = 230;
    constexpr float cx = 115.5f, cy = 115.0f;
    // Ticks lie between 100.3 and 106, just inside the rim's inner wall at 107.8.
    constexpr float rRim = 113.5f, rRimIn = 107.8f, rTickIn = 100.3f, rTickOut = 106.0f;

    Image img = newImage (W, H);
    Graphics g (img);

    // Matte dark face with a very fine grain.
    const auto face = shade (W, H, [&] (float x, float y)
    {
        const float r = radiusOf (x, y, cx, cy);
        // The noise is centred by subtracting 0.5 and then scaled down by 0.016, so it only varies
        // the lightness slightly.
        const float grain = (hashNoise ((int) x, (int) y, 501u) - 0.5f) * 0.016f;
        // The face darkens toward the rim and toward the bottom. At the top of the rim this gives
        // 0.165 − 0.03 + 0.025 = 0.16; at the bottom, 0.165 − 0.03 − 0.025 = 0.11.
        const float l = 0.165f - 0.03f * (r / rRim) - 0.025f * ((y - cy) / rRim) + grain;
        // Blue is raised 7% for the same cool cast as silver.
        return RGBA::rgb (l * 0.97f, l * 1.0f, l * 1.07f);
    });
    fillWithTexture (g, ellipse (cx, cy, rRim, rRim), face);

    // Where the knob stands on the face, a contact shadow, heavier below.
    // Only a band around the knob's edge: the middle of the face stays grey.
    {
        // The shadow band between radii 84 and 96.5 is pushed 2.5 pixels down, so it is heavier
        // under the knob than above it.
        auto shadow = softShape (W, H, annulus (cx, cy, 84.0f, 96.5f), Colour (0xf0000000), 3.5f, { 0.0f, 2.5f });
        drawImageOver (g, shadow);
    }

    // Concentric machining on the face, barely there.
    {
        Graphics::ScopedSaveState s (g);
        // Clipping to radius 82 keeps the machining rings inside the band where the knob stands.
        g.reduceClipRegion (ellipse (cx, cy, 82.0f, 82.0f));
        // Rings are drawn at radii 10, 16, … 76, which is 12 rings; 82 itself fails the test.
        for (float r = 10.0f; r < 82.0f; r += 6.0f)
        {
            // An alpha of 0x0c is about 5%, which keeps the rings barely visible.
            g.setColour (Colour (0x0cffffff));
            g.strokePath (ellipse (cx, cy, r, r), juce::PathStrokeType (1.0f));
        }
    }

    // Tick marks every 12 degrees over the knob's travel, every third one bolder.
    for (int i = 0; i <= 24; ++i)
    {
        // The 25 ticks run from −144° to +144° in 12° steps, centred on straight up. Ticks 0, 3, …
        // 24 are major, nine in all.
        const float deg = -144.0f + 12.0f * (float) i;
        const float a = juce::degreesToRadians (deg);
        const bool major = (i % 3) == 0;
        // Major ticks start 0.6 pixels inside rTickIn and minor ones 0.8 pixels outside it, so
        // majors are 1.4 pixels longer toward the centre.
        const float r0 = major ? rTickIn - 0.6f : rTickIn + 0.8f;
        const float r1 = rTickOut;
        // sin and −cos make 0° point straight up and positive angles turn clockwise on screen, so
        // −144° lands at the lower left.
        const float sx = std::sin (a), sy = -std::cos (a);

        juce::Path tick;
        tick.startNewSubPath (cx + sx * r0, cy + sy * r0);
        tick.lineTo (cx + sx * r1, cy + sy * r1);

        g.setColour (Colour (0x80000000));
        // A wider dark stroke, offset 0.8 pixels down, is drawn first as a drop shadow under each
        // tick.
        g.strokePath (tick, juce::PathStrokeType (major ? 2.6f : 2.0f), juce::AffineTransform::translation (0.0f, 0.8f));
        g.setColour (major ? Colour (0xfff4f6f8) : Colour (0xd0d3d8de));
        g.strokePath (tick, juce::PathStrokeType (major ? 2.1f : 1.5f));
    }

    // The rim's inner wall casts a thin shadow onto the face.
    {
        // The annulus starts half a pixel inside the wall and is offset 1.2 pixels down, so after
        // blurring the shadow falls mainly on the face below the top of the rim.
        auto wall = softShape (W, H, annulus (cx, cy, rRimIn - 0.5f, rRim), Colour (0xc0000000), 1.4f, { 0.0f, 1.2f });
        Graphics::ScopedSaveState s (g);
        // Clipping to the inside of the rim keeps this shadow off the silver rim that is drawn
        // next.
        g.reduceClipRegion (ellipse (cx, cy, rRimIn, rRimIn));
        drawImageOver (g, wall);
    }

    // Silver rim: a rounded bead of turned metal.
    const auto rim = shade (W, H, [&] (float x, float y)
    {
        const float dx = x - cx, dy = y - cy;
        const float r = juce::jmax (0.001f, std::hypot (dx, dy));
        // t spans the 5.7-pixel rim width, from 107.8 to 113.5.
        const float t = clamp01 ((r - rRimIn) / (rRim - rRimIn));
        // The bead works like the large knob's ring, with a slope of ±1.2 at the edges and flat at
        // mid-rim.
        const float slope = std::cos (pi * t) * 1.2f;
        const Vec3 n { -dx / r * slope, -dy / r * slope, 1.0f };
        float l = 0.30f + 0.70f * lambert (n) + 0.45f * blinn (n, 30.0f);
        const float theta = std::atan2 (dy, dx);
        // cos(2(θ + 2.25)) peaks at θ = −2.25 and half a turn from it. This is the same upper-left
        // axis as turnedMetalLightness, so the rim's wedges line up with the knob's.
        l += 0.10f * std::pow (0.5f + 0.5f * std::cos (2.0f * (theta + 2.25f)), 4.0f);
        l += brushedCircular (r, x, y, 502u) * 0.6f;
        return silver (l);
    });
    fillWithTexture (g, annulus (cx, cy, rRimIn, rRim), rim);

    g.setColour (Colour (0xa0000000));
    // A dark line just inside the outer edge separates the rim from the transparent border.
    g.strokePath (ellipse (cx, cy, rRim - 0.35f, rRim - 0.35f), juce::PathStrokeType (0.7f));

    clearBorder (img);
    return img;
}

//==============================================================================
Image drawSmallKnob (int width, Colour dot, unsigned seed)
{
    // The width comes from the caller (47 or 48 in drawAllPictures), while the height is fixed at
    // 47.
    const int W = width, H = 47;
    // cx follows the width, so a 48-wide knob is centred at x = 24 instead of 23.5. The skirt of
    // radius 21.6 leaves 1.9 pixels above and below.
    const float cx = (float) W * 0.5f, cy = 23.5f;
    constexpr float rSkirt = 21.6f, rCap = 18.4f, rFace = 16.4f;

    Image img = newImage (W, H);
    Graphics g (img);

    // Knurled skirt in dark graphite.
    const auto skirt = shade (W, H, [&] (float x, float y)
    {
        const float dx = x - cx, dy = y - cy;
        const float r = juce::jmax (0.001f, std::hypot (dx, dy));
        const float theta = std::atan2 (dy, dx);
        // cos(40θ) gives 40 ridges around the skirt.
        const float ridge = 0.5f + 0.5f * std::cos (theta * 40.0f);
        const float t = clamp01 ((r - rCap) / (rSkirt - rCap));
        // The slope falls from cos(π/4) × 1.4 ≈ +0.99 at the cap edge to ≈ −0.99 at the outer
        // edge. It is positive over the inner half, so that part leans outward.
        const float slope = std::cos (pi * t * 0.5f + pi * 0.25f) * 1.4f;
        // The ridge term adds a component along the tangent (−dy, dx), of ±0.3, which tips the
        // normal sideways across each ridge.
        const Vec3 n { dx / r * slope + (ridge - 0.5f) * 0.6f * -dy / r, dy / r * slope + (ridge - 0.5f) * 0.6f * dx / r, 1.0f };
        const float l = 0.07f + 0.32f * lambert (n) + 0.25f * blinn (n, 20.0f);
        return RGBA::rgb (l * 0.95f, l * 0.98f, l * 1.06f);
    });
    fillWithTexture (g, ellipse (cx, cy, rSkirt, rSkirt), skirt);

    g.setColour (Colour (0xc0000000));
    g.strokePath (ellipse (cx, cy, rSkirt - 0.3f, rSkirt - 0.3f), juce::PathStrokeType (0.6f));

    // The cap stands proud of the skirt: a tight shadow ring first.
    {
        // This is a tight shadow, blurred by 1.1 and shifted (0.4, 1.0), that is drawn over the
        // skirt before the cap.
        auto shadow = softShape (W, H, ellipse (cx, cy, rCap, rCap), Colour (0xb0000000), 1.1f, { 0.4f, 1.0f });
        drawImageOver (g, shadow);
    }

    const auto chamfer = shade (W, H, [&] (float x, float y)
    {
        const float r = radiusOf (x, y, cx, cy);
        // seed + 1 and seed + 2 keep each knob's chamfer and face brushing different from each
        // other. Callers space seeds 10 apart, so no two knobs share a seed.
        return silver (0.20f + 0.92f * chamferLight (x - cx, y - cy, 1.1f) + brushedCircular (r, x, y, seed + 1) * 0.7f);
    });
    fillWithTexture (g, ellipse (cx, cy, rCap, rCap), chamfer);

    const auto face = shade (W, H, [&] (float x, float y)
    {
        return silver (turnedMetalLightness (x, y, cx, cy, rFace, seed + 2));
    });
    fillWithTexture (g, ellipse (cx, cy, rFace, rFace), face);

    // The darker band across the upper part of the face: smoked metal that
    // marks the knob's top together with the dot.
    {
        // With cy = 23.5 the band runs from y = 8.5 to 16.5, just below the face's top at y = 7.1.
        const float bandTop = cy - 15.0f, bandBottom = cy - 7.0f;
        Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (ellipse (cx, cy, rFace, rFace));

        // The band is filled across the full width, and the clip to the face circle trims it to
        // the face.
        juce::ColourGradient band (Colour (0xd0101318), cx, bandTop, Colour (0xb8181c22), cx, bandBottom, false);
        g.setGradientFill (band);
        g.fillRect (juce::Rectangle<float> (0.0f, bandTop, (float) W, bandBottom - bandTop));

        // A light line is drawn along the band's lower edge and a dark one just above its upper
        // edge.
        g.setColour (Colour (0x70ffffff));
        g.fillRect (juce::Rectangle<float> (0.0f, bandBottom, (float) W, 0.8f));
        g.setColour (Colour (0x50000000));
        g.fillRect (juce::Rectangle<float> (0.0f, bandTop - 0.6f, (float) W, 0.6f));
    }

    {
        juce::ColourGradient edge (Colour (0x60000000), cx - rFace * 0.6f, cy - rFace * 0.8f,
                                   Colour (0x80ffffff), cx + rFace * 0.6f, cy + rFace * 0.8f, false);
        g.setGradientFill (edge);
        // This is the same crossed-light edge as the large knob's, scaled down.
        g.strokePath (ellipse (cx, cy, rFace + 0.2f, rFace + 0.2f), juce::PathStrokeType (0.8f));
    }

    // The dot centre at y = 12.5 sits in the middle of the 8.5 to 16.5 band.
    drawPointerDot (g, W, H, cx, cy - 11.0f, 3.2f, dot);

    clearBorder (img);
    return img;
}

//==============================================================================
Image drawSmallKnobBase (bool turboVariant)
{
    constexpr int W = 66, H = 64;
    // Light comes from above, so the shadow's centre sits a little low.
    constexpr float cx = 33.0f, cy = 33.0f;

    // The picture is made directly by shade, with no Graphics layers; each pixel combines a soft
    // shadow disc and a faint ring.
    Image img = shade (W, H, [&] (float x, float y)
    {
        const float r = radiusOf (x, y, cx, cy);
        // disc fades out between radii 19 and 28, and core fades out between 8 and 22. At the
        // centre their alphas add to 0.36 + 0.18 = 0.54.
        const float disc = 1.0f - smoothstep (19.0f, 28.0f, r);
        const float core = 1.0f - smoothstep (8.0f, 22.0f, r);
        // A thin light ring lies at radius 24.2, with a Gaussian width of 0.75.
        const float ringLine = gaussian (r - 24.2f, 0.75f);

        RGBA shadow = RGBA::rgb (0.13f, 0.135f, 0.15f, 0.36f * disc + 0.18f * core);
        RGBA ring = RGBA::rgb (0.62f, 0.64f, 0.68f, 0.16f * ringLine);
        return over (ring, shadow);
    });

    if (turboVariant)
    {
        // The turbo dial's copy differs from the range dials' in two of the
        // faintest pixels: the two stay distinct pictures (and cache entries).
        Image::BitmapData data (img, Image::BitmapData::readWrite);
        int changed = 0;

        // The scan goes row by row over interior pixels only, because the outer ring is cleared
        // afterwards. It stops after two changes, so the first two pixels with alpha exactly 1 are
        // raised to alpha 2.
        for (int y = 1; y < H - 1 && changed < 2; ++y)
            for (int x = 1; x < W - 1 && changed < 2; ++x)
            {
                auto* p = (juce::PixelARGB*) data.getPixelPointer (x, y);

                // If no interior pixel has alpha exactly 1, nothing changes and the two variants
                // come out identical.
                if (p->getAlpha() == 1)
                {
                    // Only alpha is changed; the stored red, green and blue are written back as
                    // they were.
                    p->setARGB (2, p->getRed(), p->getGreen(), p->getBlue());
                    ++changed;
                }
            }
    }

    clearBorder (img);
    return img;
}

//==============================================================================
Image drawEqBar (bool light)
{
    constexpr int W = 19, H = 130, segments = 17;
    constexpr float top = 1.5f, bottom = 128.5f, gapFraction = 0.27f;
    // The pitch is 127 / 17 ≈ 7.47 pixels per segment, giving segments ≈ 5.45 pixels tall with
    // gaps of ≈ 2.02.
    const float pitch = (bottom - top) / (float) segments;
    const float segH = pitch * (1.0f - gapFraction);
    const float x0 = 2.0f, x1 = 17.0f;

    const RGBA edge = light ? RGBA::hex (0x1b67d0) : RGBA::hex (0x0a2470);
    const RGBA body = light ? RGBA::hex (0x49a8ff) : RGBA::hex (0x1d54d8);
    const RGBA glint = light ? RGBA::hex (0xd4efff) : RGBA::hex (0x7aa6ff);

    // Each segment is a glossy little bar: rounded across, a sheen left of
    // centre, lit on its upper edge.
    const auto tex = shade (W, H, [&] (float x, float y)
    {
        // u runs from 0 at the segment's left edge (x = 2) to 1 at its right edge (x = 17).
        const float u = clamp01 ((x - x0) / (x1 - x0));
        // k is the segment index at this row.
        const float k = std::floor ((y - top) / pitch);
        // v is 0 at the top of a segment and 1 at its bottom. Gap rows clamp to 1 but are never
        // filled, because the path has no area there.
        const float v = clamp01 ((y - top - k * pitch) / segH);

        // sin(πu) rounds the bar from edge colour at the sides to body colour in the middle. The
        // 0.55 power widens the bright middle: u = 0.1 gives 0.309^0.55 ≈ 0.52.
        RGBA c = mix (edge, body, std::pow (std::sin (pi * u), 0.55f));
        // A glint is centred at u = 0.34, left of the middle.
        c = mix (c, glint, 0.55f * gaussian (u - 0.34f, 0.13f));
        // The top of each segment is lifted toward white, by 28% at v = 0, fading out by v = 0.22.
        c = mix (c, RGBA::grey (1.0f), 0.28f * smoothstep (0.22f, 0.0f, v));
        // The bottom 30% of each segment is darkened toward a deeper edge colour.
        c = mix (c, edge.scaled (0.7f), 0.45f * smoothstep (0.70f, 1.0f, v));
        return c;
    });

    Path segs;

    for (int i = 0; i < segments; ++i)
        segs.addRoundedRectangle (x0, top + (float) i * pitch, x1 - x0, segH, 1.3f);

    Image img = newImage (W, H);
    Graphics g (img);
    fillWithTexture (g, segs, tex);

    clearBorder (img);
    return img;
}

//==============================================================================
namespace
{
    // Brushed grey frame shared by the range buttons.
    void drawMetalFrame (Graphics& g, int w, int h, const Path& frame, const juce::Rectangle<float>& box, std::uint32_t seed)
    {
        // The drop shadow is offset 0.9 pixels down and drawn before the metal, so only its spill
        // past the frame shows.
        drawImageOver (g, softShape (w, h, frame, Colour (0x90000000), 0.9f, { 0.0f, 0.9f }));

        const auto metal = shade (w, h, [&] (float x, float y)
        {
            // v is 0 at the top of the box and 1 at its bottom.
            const float v = (y - box.getY()) / box.getHeight();
            // The metal darkens from 0.86 at the top to 0.56 at the bottom, with brushing along x.
            float l = 0.86f - 0.30f * v + brushedLinear (x, y, seed) * 0.9f;
            // A bright band peaks near v = 0.12, just below the top edge.
            l += 0.10f * gaussian (v - 0.12f, 0.08f);
            return silver (l);
        });
        fillWithTexture (g, frame, metal);

        g.setColour (Colour (0xff2a2c30));
        g.strokePath (frame, juce::PathStrokeType (1.0f));

        // Bevel: a light line just inside the top, a dark one inside the bottom.
        Graphics::ScopedSaveState s (g);
        // The save state above lasts until the function returns, so this clip ends when the caller
        // draws the next part.
        g.reduceClipRegion (frame);
        juce::ColourGradient bevel (Colour (0xc0ffffff), 0.0f, box.getY(), Colour (0x00ffffff), 0.0f, box.getCentreY(), false);
        g.setGradientFill (bevel);
        // A 3-pixel stroke shifted 1 pixel down, clipped to the frame, leaves a light line inside
        // the top edge. The gradient fades it out by the frame's vertical centre.
        g.strokePath (frame, juce::PathStrokeType (3.0f), juce::AffineTransform::translation (0.0f, 1.0f));
    }
} // namespace

Image drawRangeButton (bool clicked)
{
    constexpr int W = 151, H = 43;
    // The box spans x 1.5 to 149.5 and y 1 to 41 in a 151 × 43 image.
    const juce::Rectangle<float> box (1.5f, 1.0f, 148.0f, 40.0f);

    Image img = newImage (W, H);
    Graphics g (img);

    const auto frame = roundedRect (box.getX(), box.getY(), box.getWidth(), box.getHeight(), 9.0f);
    drawMetalFrame (g, W, H, frame, box, 601u);

    // Recess the bar sits in.
    const auto well = roundedRect (5.5f, 5.0f, 140.0f, 32.0f, 6.5f);
    // The well is a near-black fill inset 4 pixels into the frame; the bar sits 1 pixel inside it.
    g.setColour (Colour (0xff16171a));
    g.fillPath (well);

    const juce::Rectangle<float> barBox (6.5f, 6.0f, 138.0f, 30.0f);
    const auto bar = roundedRect (barBox.getX(), barBox.getY(), barBox.getWidth(), barBox.getHeight(), 5.5f);

    if (! clicked)
    {
        // The unpressed bar is dark, with a sharp step between stops 0.48 and 0.52 that splits it
        // into a lighter upper half and a darker lower half.
        juce::ColourGradient fill (Colour (0xff30343a), 0.0f, barBox.getY(), Colour (0xff0c0d10), 0.0f, barBox.getBottom(), false);
        fill.addColour (0.48, Colour (0xff101114));
        fill.addColour (0.52, Colour (0xff050607));
        g.setGradientFill (fill);
        g.fillPath (bar);
    }
    else
    {
        // The pressed bar uses the same stop layout in near-white, so both states show the same
        // horizontal split.
        juce::ColourGradient fill (Colour (0xffffffff), 0.0f, barBox.getY(), Colour (0xffc4c9d1), 0.0f, barBox.getBottom(), false);
        fill.addColour (0.48, Colour (0xfff0f2f5));
        fill.addColour (0.52, Colour (0xffdfe3e8));
        g.setGradientFill (fill);
        g.fillPath (bar);
    }

    {
        Graphics::ScopedSaveState s (g);
        // Everything until the block ends is clipped to the bar's rounded shape.
        g.reduceClipRegion (bar);

        // Gloss on the upper half, kept off the middle where the label goes.
        const auto gloss = roundedRect (barBox.getX() + 2.0f, barBox.getY() + 1.0f, barBox.getWidth() - 4.0f, barBox.getHeight() * 0.42f, 4.5f);
        // The pressed state's gloss is much stronger: alpha 0x90 against 0x40 at the top.
        juce::ColourGradient sheen (Colour (clicked ? 0x90ffffff : 0x40ffffff), 0.0f, barBox.getY() + 1.0f,
                                    Colour (clicked ? 0x10ffffff : 0x06ffffff), 0.0f, barBox.getY() + barBox.getHeight() * 0.42f, false);
        g.setGradientFill (sheen);
        g.fillPath (gloss);

        // Inner shadow from the frame along the top edge.
        juce::ColourGradient inner (Colour (clicked ? 0x50000000 : 0x90000000), 0.0f, barBox.getY(),
                                    Colour (0x00000000), 0.0f, barBox.getY() + 4.0f, false);
        g.setGradientFill (inner);
        // The inner shadow fills only the top 4 pixels of the bar, fading out within them.
        g.fillRect (barBox.withHeight (4.0f));

        // A faint reflected line along the bottom.
        g.setColour (Colour (clicked ? 0x30000000 : 0x28ffffff));
        // The bottom line sits 1.6 pixels above the bar's bottom, inset 4 pixels at each end. It
        // is dark when pressed and light otherwise.
        g.fillRect (juce::Rectangle<float> (barBox.getX() + 4.0f, barBox.getBottom() - 1.6f, barBox.getWidth() - 8.0f, 0.8f));
    }

    clearBorder (img);
    return img;
}

//==============================================================================
Image drawTurboSwitch (bool on)
{
    constexpr int W = 75, H = 32;

    Image img = newImage (W, H);
    Graphics g (img);

    // The housing spans 1.5 to 73.5 across and 1.5 to 30.5 down in the 75 × 32 image.
    const juce::Rectangle<float> housingBox (1.5f, 1.5f, 72.0f, 29.0f);
    const auto housing = roundedRect (housingBox.getX(), housingBox.getY(), housingBox.getWidth(), housingBox.getHeight(), 9.0f);

    {
        juce::ColourGradient metal (Colour (0xff5d6168), 0.0f, housingBox.getY(), Colour (0xff1b1d21), 0.0f, housingBox.getBottom(), false);
        g.setGradientFill (metal);
        g.fillPath (housing);
        g.setColour (Colour (0xff101114));
        g.strokePath (housing, juce::PathStrokeType (1.0f));
    }

    // The track is inset 2.5 pixels from the housing, spanning x 4 to 71 and y 4 to 28.
    const juce::Rectangle<float> trackBox (4.0f, 4.0f, 67.0f, 24.0f);
    const auto track = roundedRect (trackBox.getX(), trackBox.getY(), trackBox.getWidth(), trackBox.getHeight(), 7.0f);

    // "On" is green and "off" is red, each going from a light top through a middle stop at 0.45 to
    // a dark bottom.
    const Colour top = on ? Colour (0xff6df28d) : Colour (0xffff6a55);
    const Colour mid = on ? Colour (0xff1fb24a) : Colour (0xffd6241b);
    const Colour low = on ? Colour (0xff0b5c22) : Colour (0xff7d0f0a);

    {
        juce::ColourGradient fill (top, 0.0f, trackBox.getY(), low, 0.0f, trackBox.getBottom(), false);
        fill.addColour (0.45, mid);
        g.setGradientFill (fill);
        g.fillPath (track);

        Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (track);
        // This inner shadow is clipped to the track and covers its top 4 pixels.
        juce::ColourGradient inner (Colour (0x90000000), 0.0f, trackBox.getY(), Colour (0x00000000), 0.0f, trackBox.getY() + 4.0f, false);
        g.setGradientFill (inner);
        g.fillRect (trackBox.withHeight (4.0f));

        juce::ColourGradient gloss (Colour (0x50ffffff), 0.0f, trackBox.getY() + 2.0f, Colour (0x00ffffff), 0.0f, trackBox.getCentreY(), false);
        g.setGradientFill (gloss);
        g.fillPath (roundedRect (trackBox.getX() + 2.0f, trackBox.getY() + 2.0f, trackBox.getWidth() - 4.0f, trackBox.getHeight() * 0.45f, 5.0f));
    }

    // Label on the free side of the track.
    {
        LetteringStyle style;
        style.capHeight = 10.0f;
        style.weight = 2.3f;
        style.tracking = 0.4f;

        // The label is centred in the part of the track the thumb leaves free. When on, the thumb
        // covers 4.5 to 34.5 and the label sits at 53; when off, the thumb covers 40.5 to 70.5 and
        // the label sits at 21.5. A y of 16 is the track's vertical centre.
        const float labelX = on ? 53.0f : 21.5f;
        auto text = letteringPathCentred (on ? "ON" : "OFF", style, labelX, 16.0f);

        g.setColour (Colour (0x80000000));
        // A dark copy 1 pixel lower acts as the text's shadow.
        g.fillPath (text, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (on ? Colour (0xfff2fff4) : Colour (0xfffff4f0));
        g.fillPath (text);
    }

    // The slider thumb.
    const juce::Rectangle<float> thumbBox (on ? 4.5f : 40.5f, 5.0f, 30.0f, 22.0f);
    // The thumb has a 6-pixel corner, inside the track's 7.
    const auto thumb = roundedRect (thumbBox.getX(), thumbBox.getY(), thumbBox.getWidth(), thumbBox.getHeight(), 6.0f);

    {
        Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (track);
        // The shadow leans toward the free side of the track (+1.2 when on, −1.2 when off) and is
        // clipped to the track so it cannot fall on the housing.
        drawImageOver (g, softShape (W, H, thumb, Colour (0xb0000000), 1.6f, { on ? 1.2f : -1.2f, 1.4f }));
    }

    const auto metal = shade (W, H, [&] (float x, float y)
    {
        const float v = (y - thumbBox.getY()) / thumbBox.getHeight();
        // x is tripled before it goes into brushedLinear, and each state gets its own seed.
        float l = 0.93f - 0.38f * v + brushedLinear (x * 3.0f, y, on ? 711u : 712u) * 0.7f;
        l += 0.08f * gaussian (v - 0.15f, 0.1f);
        return silver (l);
    });
    fillWithTexture (g, thumb, metal);
    g.setColour (Colour (0xff34373c));
    g.strokePath (thumb, juce::PathStrokeType (0.9f));

    {
        Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (thumb);
        juce::ColourGradient bevel (Colour (0xd0ffffff), 0.0f, thumbBox.getY(), Colour (0x00ffffff), 0.0f, thumbBox.getY() + 5.0f, false);
        g.setGradientFill (bevel);
        // The bevel is a light stroke shifted 0.8 pixels down and clipped to the thumb, fading out
        // within 5 pixels of its top.
        g.strokePath (thumb, juce::PathStrokeType (2.0f), juce::AffineTransform::translation (0.0f, 0.8f));
    }

    // Grip grooves.
    for (int i = 0; i < 4; ++i)
    {
        // The four grooves sit at the thumb centre −4.5, −1.5, +1.5 and +4.5. Each is a dark
        // 1-pixel line with a light 0.8-pixel line to its right.
        const float gx = thumbBox.getCentreX() - 4.5f + 3.0f * (float) i;
        g.setColour (Colour (0x90303338));
        // The grooves stop 6 pixels short of the thumb's top and bottom, leaving 10 pixels of
        // groove on a 22-pixel thumb.
        g.fillRect (juce::Rectangle<float> (gx, thumbBox.getY() + 6.0f, 1.0f, thumbBox.getHeight() - 12.0f));
        g.setColour (Colour (0xa0ffffff));
        g.fillRect (juce::Rectangle<float> (gx + 1.0f, thumbBox.getY() + 6.0f, 0.8f, thumbBox.getHeight() - 12.0f));
    }

    clearBorder (img);
    return img;
}

//==============================================================================
Image drawWoodenButton (bool clicked)
{
    // The pressed button is smaller, 84 × 30 against 92 × 33.
    const int W = clicked ? 84 : 92;
    const int H = clicked ? 30 : 33;
    const juce::Rectangle<float> box (1.5f, 1.5f, (float) W - 3.0f, (float) H - 3.0f);
    // A corner of half the height makes the ends fully round: 15 pixels unpressed, 13.5 pressed.
    const float corner = box.getHeight() * 0.5f;

    Image img = newImage (W, H);
    Graphics g (img);

    const auto pill = roundedRect (box.getX(), box.getY(), box.getWidth(), box.getHeight(), corner);
    g.setColour (Colour (0xff1e1008));
    g.fillPath (pill);

    WoodTone tone;
    tone.light = RGBA::hex (0xad703f);
    tone.dark = RGBA::hex (0x5a3218);
    tone.ringsPerPixel = 0.11f;
    tone.waviness = 5.0f;

    // The same plank for both states: pressed is the same button, darker.
    const float scale = clicked ? 92.0f / 84.0f : 1.0f;
    const auto wood = shade (W, H, [&] (float x, float y)
    {
        // The offsets and seed are the same in both states, which selects the same patch of wood.
        RGBA c = woodColour (x * scale + 40.0f, y * scale + 7.0f, tone, 801u);
        const float v = (y - box.getY()) / box.getHeight();
        // Convex face: brighter along the top, falling off below.
        c = c.scaled (1.10f - 0.38f * v * v);
        return c;
    });

    const auto face = roundedRect (box.getX() + 1.0f, box.getY() + 1.0f, box.getWidth() - 2.0f, box.getHeight() - 2.0f, corner - 1.0f);
    fillWithTexture (g, face, wood);

    {
        Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (face);

        // Rim light along the top edge and a darker lip below.
        juce::ColourGradient rimLight (Colour (clicked ? 0x40ffe2c0 : 0x90ffe2c0), 0.0f, box.getY() + 1.0f,
                                       Colour (0x00ffe2c0), 0.0f, box.getY() + 5.0f, false);
        g.setGradientFill (rimLight);
        // Shifted down and clipped to the face, the stroke's lit top lands just inside the upper
        // rim.
        g.strokePath (face, juce::PathStrokeType (2.4f), juce::AffineTransform::translation (0.0f, 0.8f));

        juce::ColourGradient lip (Colour (0x00000000), 0.0f, box.getBottom() - 6.0f, Colour (0x90000000), 0.0f, box.getBottom(), false);
        g.setGradientFill (lip);
        // The lip is a stroke shifted up 0.6 pixels; its gradient only darkens the last 6 pixels
        // at the bottom.
        g.strokePath (face, juce::PathStrokeType (2.4f), juce::AffineTransform::translation (0.0f, -0.6f));

        // Varnish sheen on the upper part.
        const float inset = corner * 0.55f;
        juce::ColourGradient varnish (Colour (clicked ? 0x18ffffff : 0x34ffffff), 0.0f, box.getY() + 2.0f,
                                      Colour (0x00ffffff), 0.0f, box.getY() + box.getHeight() * 0.5f, false);
        g.setGradientFill (varnish);
        g.fillPath (roundedRect (box.getX() + inset, box.getY() + 2.0f, box.getWidth() - 2.0f * inset, box.getHeight() * 0.46f, box.getHeight() * 0.2f));

        if (clicked)
        {
            // Pressed in: darker overall with the shadow of the rim across the top.
            g.setColour (Colour (0x2a000000));
            g.fillPath (face);

            juce::ColourGradient inner (Colour (0xa0000000), 0.0f, box.getY(), Colour (0x00000000), 0.0f, box.getY() + 6.0f, false);
            g.setGradientFill (inner);
            g.fillRect (box.withHeight (6.0f));

            // A diagonal glare across the lacquer.
            const auto glare = shade (W, H, [&] (float x, float y)
            {
                // d is the distance across a diagonal direction (0.42, 0.91), measured from (0.58
                // W, 0.5 H). Points with equal d lie on lines slanting across the button.
                const float d = (x - (float) W * 0.58f) * 0.42f + (y - (float) H * 0.5f) * 0.91f;
                // There are two glare bands: a wide one at d = 0 and a thin one 6.5 pixels further
                // along.
                const float band = gaussian (d, 2.2f) * 0.34f + gaussian (d - 6.5f, 1.0f) * 0.14f;
                return RGBA::grey (1.0f, band);
            });
            drawImageOver (g, glare);
        }
    }

    if (clicked)
        multiplyAlpha (img, 0.86f); // pressed state is see-through: never fully opaque

    clearBorder (img);
    return img;
}

//==============================================================================
Image drawLid (bool back)
{
    constexpr int W = 613, H = 82;

    Image img = newImage (W, H);
    Graphics g (img);

    // Frosted light-grey plastic: mostly see-through, denser at the edges.
    const auto plastic = [] (float l, float alpha) { return RGBA::rgb (l * 0.95f, l * 0.97f, l, alpha); };

    // Plug that sits inside the jar's mouth.
    const auto plug = roundedRect (36.0f, 67.0f, 541.0f, 12.0f, 4.0f);
    {
        // The plug is translucent, with alpha rising from 0xa8 at the top to 0xd0 at the bottom.
        juce::ColourGradient fill (Colour (0xa8b4bac2), 0.0f, 67.0f, Colour (0xd07e858e), 0.0f, 79.0f, false);
        g.setGradientFill (fill);
        g.fillPath (plug);
        g.setColour (Colour (0x80505760));
        g.strokePath (plug, juce::PathStrokeType (0.8f));
    }

    // The flat slab.
    const juce::Rectangle<float> slabBox (4.5f, 43.0f, 604.0f, 26.0f);
    const auto slab = roundedRect (slabBox.getX(), slabBox.getY(), slabBox.getWidth(), slabBox.getHeight(), 10.0f);
    {
        // The relief is built over the slab's outline; its normals are read per pixel below.
        const Relief relief (slab, W, H, 3.0f);
        const auto tex = shade (W, H, [&] (float x, float y)
        {
            const auto n = relief.normal (x, y, 10.0f);
            const float v = clamp01 ((y - slabBox.getY()) / slabBox.getHeight());
            const float u = x / (float) W;
            // There are two vertical sheen streaks, a wide one at 20% of the width and a narrow
            // one at 80%.
            const float sheen = 0.10f * gaussian (u - 0.20f, 0.05f) + 0.06f * gaussian (u - 0.80f, 0.025f);
            const float l = 0.76f + 0.30f * lambert (n) - 0.12f * v + sheen;
            // Alpha grows as n.z drops, so sloped pixels near the outline are denser than the flat
            // middle; it is capped at 0.92 below.
            const float a = 0.40f + 0.40f * (1.0f - n.z) * 3.0f + sheen;
            // The specular white, capped at 0.8, is layered over the plastic.
            return over (RGBA::grey (1.0f, juce::jmin (0.8f, blinn (n, 30.0f))), plastic (l, juce::jmin (0.92f, a)));
        });
        fillWithTexture (g, slab, tex);

        Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (slab);
        g.setColour (Colour (0xb0ffffff));
        // A bright line one pixel below the slab's top, inset 8 pixels from each end.
        g.fillRect (juce::Rectangle<float> (slabBox.getX() + 8.0f, slabBox.getY() + 1.0f, slabBox.getWidth() - 16.0f, 1.2f));
        g.setColour (Colour (0x60464c55));
        g.fillRect (juce::Rectangle<float> (slabBox.getX(), slabBox.getBottom() - 2.0f, slabBox.getWidth(), 2.0f));
    }
    // The outline is drawn after the clip block ends, so the stroke's outer half is not cut off.
    g.setColour (Colour (0x70555c66));
    g.strokePath (slab, juce::PathStrokeType (1.0f));

    // Filler cap, right of centre.
    {
        // The cap sits on top of the slab, spanning x 392 to 510; its bottom at 44.5 overlaps the
        // slab's top at 43.
        const auto cap = roundedRect (392.0f, 32.0f, 118.0f, 12.5f, 5.5f);
        const Relief relief (cap, W, H, 2.5f);
        const auto tex = shade (W, H, [&] (float x, float y)
        {
            const auto n = relief.normal (x, y, 8.0f);
            return over (RGBA::grey (1.0f, juce::jmin (0.8f, blinn (n, 24.0f))),
                         plastic (0.62f + 0.35f * lambert (n), 0.68f + 0.25f * (1.0f - n.z) * 3.0f));
        });
        fillWithTexture (g, cap, tex);
        g.setColour (Colour (0x80505760));
        g.strokePath (cap, juce::PathStrokeType (0.8f));
    }

    // Handle arc on the left-hand part (the other lid is the mirror image).
    {
        // The handle's feet are at x 126 and 326, with its middle at 226. It rises from y 44, just
        // inside the slab's top, to a crown at y 8.
        const float hx0 = 126.0f, hx1 = 326.0f, hBase = 44.0f, hTop = 8.0f;
        juce::Path arc;
        arc.startNewSubPath (hx0, hBase);
        // Two cubics, mirrored about x = 226, give a steep rise near the feet and a flat crown.
        arc.cubicTo (hx0 + 2.0f, hTop + 8.0f, hx0 + 36.0f, hTop, (hx0 + hx1) * 0.5f, hTop);
        arc.cubicTo (hx1 - 36.0f, hTop, hx1 - 2.0f, hTop + 8.0f, hx1, hBase);

        juce::Path handle;
        // Stroking the arc 11 pixels wide with butt ends turns the centre line into a fillable
        // band.
        juce::PathStrokeType (11.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (handle, arc);
        // Foot pads 26 wide, centred under each end of the arc, cover the butt ends where they
        // meet the slab.
        handle.addRoundedRectangle (hx0 - 13.0f, 37.0f, 26.0f, 9.0f, 3.0f);
        handle.addRoundedRectangle (hx1 - 13.0f, 37.0f, 26.0f, 9.0f, 3.0f);
        // Non-zero winding makes the overlapping pads and band fill as one shape, instead of their
        // overlaps cancelling out.
        handle.setUsingNonZeroWinding (true);

        // A very faint shadow, alpha 0x28, is offset 2 pixels down.
        drawImageOver (g, softShape (W, H, handle, Colour (0x28000000), 2.0f, { 0.0f, 2.0f }));

        const Relief relief (handle, W, H, 2.8f);
        const auto tex = shade (W, H, [&] (float x, float y)
        {
            const auto n = relief.normal (x, y, 9.0f);
            return over (RGBA::grey (1.0f, juce::jmin (0.85f, blinn (n, 22.0f) * 0.9f)),
                         plastic (0.62f + 0.38f * lambert (n), 0.62f + 0.30f * (1.0f - n.z) * 3.0f));
        });
        fillWithTexture (g, handle, tex);
        g.setColour (Colour (0x70505760));
        g.strokePath (handle, juce::PathStrokeType (0.8f));
    }

    clearBorder (img);
    // The border was cleared before the flip, and mirroring keeps an empty outer ring empty.
    return back ? flippedHorizontally (img) : img;
}

//==============================================================================
std::vector<Picture> drawAllPictures()
{
    // Each entry pairs the file name written out with the picture drawn for it; the list is
    // ordered by file name.
    std::vector<Picture> all;
    all.push_back ({ "blender_back.png", drawBlender (true) });
    all.push_back ({ "blender_front.png", drawBlender (false) });
    all.push_back ({ "eq_dark.png", drawEqBar (false) });
    all.push_back ({ "eq_light.png", drawEqBar (true) });
    all.push_back ({ "front_big_btn_clicked.png", drawRangeButton (true) });
    all.push_back ({ "front_big_btn_regular.png", drawRangeButton (false) });
    all.push_back ({ "large_knob.png", drawLargeKnob() });
    all.push_back ({ "large_knob_base.png", drawLargeKnobBase() });
    all.push_back ({ "lid_back.png", drawLid (true) });
    all.push_back ({ "lid_front.png", drawLid (false) });
    all.push_back ({ "small_knob_00.png", drawSmallKnob (47, Colour (0xfff4f7fb), 900u) });
    // Only knob 01 is 48 wide, so it is centred half a pixel further right than the others.
    all.push_back ({ "small_knob_01.png", drawSmallKnob (48, Colour (0xff2fe05a), 910u) });
    all.push_back ({ "small_knob_02.png", drawSmallKnob (47, Colour (0xffff3b30), 920u) });
    all.push_back ({ "small_knob_03.png", drawSmallKnob (47, Colour (0xffffd21f), 930u) });
    all.push_back ({ "small_knob_base_01.png", drawSmallKnobBase (false) });
    // The turbo base differs from base 01 only in the alpha tweak inside drawSmallKnobBase.
    all.push_back ({ "small_knob_base_02.png", drawSmallKnobBase (true) });
    all.push_back ({ "turbo_off.png", drawTurboSwitch (false) });
    all.push_back ({ "turbo_on.png", drawTurboSwitch (true) });
    // The pressed wooden button is the smaller, partly see-through one.
    all.push_back ({ "wooden_btn_clicked.png", drawWoodenButton (true) });
    all.push_back ({ "wooden_btn_regular.png", drawWoodenButton (false) });
    return all;
}

} // namespace picturegen
