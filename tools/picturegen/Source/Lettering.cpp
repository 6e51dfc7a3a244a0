#include "Lettering.h"

namespace picturegen
{
namespace
{
    // Each glyph is a centre-line drawing in units of the cap height, baseline
    // at y = 0 and up being negative.  Round parts are inset by half a stroke so
    // that bowls line up optically with the straight stems.
    struct Glyph
    {
        juce::Path strokes; // stroked with the style's weight
        juce::Path solids;  // filled as they are (the dot of the i)
    };

    Glyph makeGlyph (juce::juce_wchar c, float w /* stroke width in cap units */)
    {
        Glyph gl;
        auto& p = gl.strokes;
        const float h = w * 0.5f;     // half stroke
        const float xh = 0.70f;       // x-height
        const float cap = 1.0f;

        switch (c)
        {
            case 'D':
                p.startNewSubPath (0, -cap + h);
                p.lineTo (0.30f, -cap + h);
                p.cubicTo (0.66f, -cap + h, 0.80f - h, -0.80f, 0.80f - h, -0.5f);
                p.cubicTo (0.80f - h, -0.20f, 0.66f, -h, 0.30f, -h);
                p.lineTo (0, -h);
                p.closeSubPath();
                break;

            case 'F':
                p.startNewSubPath (0.56f, -cap + h);
                p.lineTo (0, -cap + h);
                p.lineTo (0, 0);
                p.startNewSubPath (0, -0.50f);
                p.lineTo (0.46f, -0.50f);
                break;

            case 'N':
                p.startNewSubPath (0, 0);
                p.lineTo (0, -cap);
                p.lineTo (0.70f, 0);
                p.lineTo (0.70f, -cap);
                break;

            case 'O':
                p.addEllipse (0, -cap + h, 0.96f, cap - 2 * h);
                break;

            case 'a':
                p.addEllipse (0, -xh + h, 0.66f - h, xh - 2 * h);
                p.startNewSubPath (0.66f - h, -xh + h * 0.2f);
                p.lineTo (0.66f - h, 0);
                break;

            case 'i':
                p.startNewSubPath (0, -xh);
                p.lineTo (0, 0);
                gl.solids.addEllipse (-w * 0.62f, -0.94f - w * 0.62f, w * 1.24f, w * 1.24f);
                break;

            case 'l':
                p.startNewSubPath (0, -1.0f);
                p.lineTo (0, 0);
                break;

            case 'n':
                p.startNewSubPath (0, -xh);
                p.lineTo (0, 0);
                p.startNewSubPath (0, -0.40f);
                p.cubicTo (0.02f, -0.60f, 0.14f, -xh + h, 0.30f, -xh + h);
                p.cubicTo (0.50f, -xh + h, 0.58f, -0.58f, 0.58f, -0.40f);
                p.lineTo (0.58f, 0);
                break;

            case 'o':
                p.addEllipse (0, -xh + h, 0.70f - h, xh - 2 * h);
                break;

            case 'r':
                p.startNewSubPath (0, -xh);
                p.lineTo (0, 0);
                p.startNewSubPath (0, -0.40f);
                p.cubicTo (0.03f, -0.60f, 0.16f, -xh + h, 0.38f, -xh + h);
                break;

            case 'v':
                p.startNewSubPath (0, -xh);
                p.lineTo (0.32f, -h * 0.6f);
                p.lineTo (0.64f, -xh);
                break;

            default:
                break;
        }

        return gl;
    }
} // namespace

juce::Path letteringPath (const juce::String& text, const LetteringStyle& style)
{
    const float scale = style.capHeight;
    const float w = style.weight / scale;
    juce::Path out;
    float x = 0;

    for (int i = 0; i < text.length(); ++i)
    {
        const auto c = text[i];
        auto gl = makeGlyph (c, w);

        // Straight strokes end square.  Joins are bevelled: a mitre on the sharp
        // points of v and N would shoot far past the baseline.
        juce::PathStrokeType stroke (style.weight, juce::PathStrokeType::beveled, juce::PathStrokeType::butt);
        juce::Path outline;
        stroke.createStrokedPath (outline, gl.strokes, juce::AffineTransform::scale (scale));

        juce::Path glyph (outline);
        glyph.addPath (gl.solids, juce::AffineTransform::scale (scale));

        // Letters are set by their ink: a fixed gap of about one stroke between
        // neighbours reads evenly for this small, mostly round alphabet.
        const auto ink = glyph.getBounds();
        out.addPath (glyph, juce::AffineTransform::translation (x - ink.getX(), 0));
        x += ink.getWidth() + style.weight * 0.9f + style.tracking;
    }

    out.setUsingNonZeroWinding (true);
    return out;
}

juce::Path letteringPathCentred (const juce::String& text, const LetteringStyle& style, float cx, float cy)
{
    auto p = letteringPath (text, style);
    const auto b = p.getBounds();
    // Centre vertically on the body between baseline and cap height, not on
    // the ink box, so that lower-case words sit where capitals would.
    p.applyTransform (juce::AffineTransform::translation (cx - b.getCentreX(), cy + style.capHeight * 0.5f));
    return p;
}

} // namespace picturegen
