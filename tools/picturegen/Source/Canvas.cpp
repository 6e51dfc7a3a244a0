/*
 * Turns float colours, seeded noise and per-pixel functions into ARGB images, blurs them, edits
 * their alpha and builds the paths and lighting the pictures are drawn with. A texture usually
 * starts as a function of pixel position built from noise, wood rings or lighting on a Relief
 * normal. shade samples that function into an Image, and fillWithTexture clips the image into a
 * path. softShape and blurred make the soft layers, and maskToPath and capAlpha trim them
 * afterwards. Noise depends only on seed and integer coordinates, so the order in which pixels are
 * evaluated never changes the output.
 */
#include "Canvas.h"

#include <algorithm>
#include <vector>

namespace picturegen
{
Colour RGBA::toColour() const
{
    // Each channel is clamped to [0, 1] before scaling, so results of plus or scaled that leave
    // the range saturate instead of wrapping: 1.3 gives 255, -0.2 gives 0, 0.25 gives 63.75 and
    // rounds to 64.
    auto to8 = [] (float v) { return (juce::uint8) juce::roundToInt (clamp01 (v) * 255.0f); };
    return Colour (to8 (r), to8 (g), to8 (b), to8 (a));
}

RGBA mix (const RGBA& x, const RGBA& y, float t)
{
    // t is not clamped, so values outside [0, 1] extrapolate. With r 0.2 and 0.6, t = 0.5 gives
    // 0.4.
    return { x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t };
}

RGBA over (const RGBA& top, const RGBA& bottom)
{
    const float ta = clamp01 (top.a), ba = clamp01 (bottom.a);
    // Combined coverage: top 0.5 over bottom 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    const float a = ta + ba * (1.0f - ta);

    // Two fully transparent inputs would make the division below divide by zero, so transparent
    // black is returned instead.
    if (a <= 0.0f)
        return {};

    // Each layer's colour is weighted by its share of the coverage and divided by the total, which
    // keeps the result unpremultiplied. White top at 0.5 over black at 0.5 gives red (1 * 0.5 + 0
    // * 0.25) / 0.75 = 0.667.
    auto ch = [&] (float t, float b) { return (t * ta + b * ba * (1.0f - ta)) / a; };
    return { ch (top.r, bottom.r), ch (top.g, bottom.g), ch (top.b, bottom.b), a };
}

float clamp01 (float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float smoothstep (float e0, float e1, float x)
{
    // x is first mapped to 0..1 between the edges, then eased with 3t^2 - 2t^3. For example, e0 =
    // 0.5, e1 = 0.8, x = 0.65 gives t = 0.5 and a result of 0.5.
    const float t = clamp01 ((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// The curve is not normalised: its peak is 1 at x = 0, and x = sigma gives about 0.607. Callers
// divide the kernel by its own sum.
float gaussian (float x, float sigma) { return std::exp (-0.5f * (x * x) / (sigma * sigma)); }

//==============================================================================
float hashNoise (int x, int y, std::uint32_t seed)
{
    // Seed, x and y are folded in with multiplies, a rotate and xor-shifts, so neighbouring
    // coordinates give unrelated values.
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= (std::uint32_t) x * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= (std::uint32_t) y * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits are divided by 2^24, so every value is an exact float in [0, 1) and the
    // largest is (2^24 - 1) / 2^24.
    return float (h >> 8) / 16777216.0f;
}

float valueNoise (float x, float y, std::uint32_t seed)
{
    // floor rather than a cast picks the correct cell for negative input: x = -0.3 gives ix = -1
    // and tx = 0.7.
    const float fx = std::floor (x), fy = std::floor (y);
    const int ix = (int) fx, iy = (int) fy;
    float tx = x - fx, ty = y - fy;
    // The fractions are eased with the smoothstep polynomial so that both the value and its slope
    // match across cell borders. tx = 0.7 becomes 0.784.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);

    const float a = hashNoise (ix, iy, seed), b = hashNoise (ix + 1, iy, seed);
    const float c = hashNoise (ix, iy + 1, seed), d = hashNoise (ix + 1, iy + 1, seed);
    // First interpolates along the top edge (a to b) and the bottom edge (c to d) by tx, then
    // between the two by ty. As a convex blend of hashes, the result stays in [0, 1).
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm (float x, float y, std::uint32_t seed, int octaves)
{
    // Starting at 0.5 and halving, the amplitudes of three octaves sum to norm = 0.875, and
    // dividing by norm returns the total to the range of a single octave.
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;

    for (int i = 0; i < octaves; ++i)
    {
        // Each octave gets its own seed, i * 101 apart, and the coordinates grow by 2.03 rather
        // than exactly 2, so the lattice lines of successive octaves do not coincide.
        sum += amp * valueNoise (x, y, seed + (std::uint32_t) i * 101u);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }

    return sum / norm;
}

//==============================================================================
Image newImage (int w, int h) { return Image (Image::ARGB, w, h, true, juce::SoftwareImageType()); }

Image shade (int w, int h, const std::function<RGBA (float, float)>& f)
{
    Image img = newImage (w, h);
    Image::BitmapData data (img, Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data.setPixelColour (x, y, f ((float) x + 0.5f, (float) y + 0.5f).toColour());

    return img;
}

void fillWithTexture (Graphics& g, const Path& p, const Image& texture, float opacity)
{
    // The saved state is restored on return, so the clip and the opacity do not leak into later
    // drawing.
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (p);
    g.setOpacity (opacity);
    // The texture is drawn at (0, 0), so it must be painted in the same coordinates as the
    // context, usually at full canvas size.
    g.drawImageAt (texture, 0, 0);
}

Image blurred (const Image& src, float sigma)
{
    const int w = src.getWidth(), h = src.getHeight();
    // Taps reach 3 sigma on each side, with at least one: sigma 2.2 gives ceil(6.6) = 7 and a
    // 15-tap kernel.
    const int radius = juce::jmax (1, (int) std::ceil (sigma * 3.0f));

    std::vector<float> kernel ((size_t) (2 * radius + 1));
    float sum = 0.0f;

    // After division by the sum the weights total 1, so flat interior areas keep their level.
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[(size_t) (i + radius)] = gaussian ((float) i, sigma);

    for (auto& k : kernel)
        k /= sum;

    std::vector<float> buf ((size_t) (w * h * 4)), tmp ((size_t) (w * h * 4));

    {
        const Image::BitmapData data (src, Image::BitmapData::readOnly);

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // Channels are read as stored, premultiplied, so blurring never pulls colour from
                // fully transparent pixels into their neighbours.
                auto* p = (const juce::PixelARGB*) data.getPixelPointer (x, y);
                auto* d = &buf[(size_t) ((y * w + x) * 4)];
                d[0] = p->getAlpha();
                d[1] = p->getRed();
                d[2] = p->getGreen();
                d[3] = p->getBlue();
            }
    }

    auto pass = [&] (const std::vector<float>& in, std::vector<float>& out, bool horizontal)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                float acc[4] = { 0, 0, 0, 0 };

                for (int k = -radius; k <= radius; ++k)
                {
                    const int sx = horizontal ? x + k : x;
                    const int sy = horizontal ? y : y + k;

                    // Taps that fall off the image are dropped without renormalising, so edges
                    // fade as if the image were surrounded by transparent pixels.
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                        continue;

                    const float wgt = kernel[(size_t) (k + radius)];
                    const float* s = &in[(size_t) ((sy * w + sx) * 4)];

                    for (int c = 0; c < 4; ++c)
                        acc[c] += s[c] * wgt;
                }

                float* d = &out[(size_t) ((y * w + x) * 4)];

                for (int c = 0; c < 4; ++c)
                    d[c] = acc[c];
            }
    };

    // A horizontal pass followed by a vertical one equals the 2-D Gaussian but costs 2(2r+1) taps
    // per pixel instead of (2r+1)^2.
    pass (buf, tmp, true);
    pass (tmp, buf, false);

    Image result = newImage (w, h);
    Image::BitmapData data (result, Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float* s = &buf[(size_t) ((y * w + x) * 4)];
            auto to8 = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v)); };
            const auto a = to8 (s[0]);
            auto* p = (juce::PixelARGB*) data.getPixelPointer (x, y);
            // Rounding can push a colour channel above alpha, so each is capped at alpha to keep
            // the pixel valid premultiplied data.
            p->setARGB (a, juce::jmin (a, to8 (s[1])), juce::jmin (a, to8 (s[2])), juce::jmin (a, to8 (s[3])));
        }

    return result;
}

Image softShape (int w, int h, const Path& p, Colour c, float sigma, juce::Point<float> offset)
{
    Image img = newImage (w, h);
    {
        // The Graphics is scoped so that its drawing is finished before the image is blurred or
        // returned.
        Graphics g (img);
        g.setColour (c);
        g.fillPath (p, juce::AffineTransform::translation (offset.x, offset.y));
    }
    // sigma 0 returns the sharp fill unchanged. Relief relies on this to get its hard-edged mask.
    return sigma > 0.0f ? blurred (img, sigma) : img;
}

void multiplyAlpha (Image& img, float k)
{
    Image::BitmapData data (img, Image::BitmapData::readWrite);

    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
        {
            auto* p = (juce::PixelARGB*) data.getPixelPointer (x, y);
            // The premultiplied colour channels are scaled together with alpha, so the hue is
            // kept.
            p->multiplyAlpha (k);
        }
}

void capAlpha (Image& img, int rowStart, int rowEnd, int maxAlpha)
{
    Image::BitmapData data (img, Image::BitmapData::readWrite);

    // Both row bounds are inclusive and are clamped to the image: rows -5 to 1000 of a
    // 100-pixel-high image cover 0 to 99.
    for (int y = juce::jmax (0, rowStart); y <= juce::jmin (img.getHeight() - 1, rowEnd); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
        {
            auto* p = (juce::PixelARGB*) data.getPixelPointer (x, y);

            if (p->getAlpha() > maxAlpha)
                p->multiplyAlpha ((float) maxAlpha / (float) p->getAlpha());

            // multiplyAlpha rounds; make sure the cap really holds.
            if (p->getAlpha() > maxAlpha)
            {
                // The colour is recovered, alpha is set exactly and the colour is premultiplied
                // again, so the cap holds without changing the hue.
                p->unpremultiply();
                p->setAlpha ((juce::uint8) maxAlpha);
                p->premultiply();
            }
        }
}

void maskToPath (Image& img, const Path& p)
{
    Image mask = newImage (img.getWidth(), img.getHeight());
    {
        Graphics g (mask);
        g.setColour (juce::Colours::white);
        // The mask's alpha is the path's anti-aliased coverage of each pixel.
        g.fillPath (p);
    }

    const Image::BitmapData m (mask, Image::BitmapData::readOnly);
    Image::BitmapData data (img, Image::BitmapData::readWrite);

    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
        {
            const auto a = ((const juce::PixelARGB*) m.getPixelPointer (x, y))->getAlpha();
            auto* px = (juce::PixelARGB*) data.getPixelPointer (x, y);

            // No coverage clears the pixel outright, partial coverage scales it by that coverage,
            // and full coverage (255) leaves it untouched.
            if (a == 0)
                px->setARGB (0, 0, 0, 0);
            else if (a < 255)
                px->multiplyAlpha ((int) a);
        }
}

Path roundedRect (float x, float y, float w, float h, float corner)
{
    Path p;
    p.addRoundedRectangle (x, y, w, h, corner);
    return p;
}

Path ellipse (float cx, float cy, float rx, float ry)
{
    Path p;
    // Converts centre and radii to the bounding box the ellipse expects.
    p.addEllipse (cx - rx, cy - ry, 2.0f * rx, 2.0f * ry);
    return p;
}

Path annulus (float cx, float cy, float r0, float r1)
{
    Path p;
    p.addEllipse (cx - r1, cy - r1, 2.0f * r1, 2.0f * r1);
    p.addEllipse (cx - r0, cy - r0, 2.0f * r0, 2.0f * r0);
    // Even-odd filling turns the inner circle into a hole whatever the direction of each ellipse,
    // so the call works even if r0 and r1 are swapped.
    p.setUsingNonZeroWinding (false);
    return p;
}

Image flippedHorizontally (const Image& src)
{
    Image out = newImage (src.getWidth(), src.getHeight());
    const Image::BitmapData s (src, Image::BitmapData::readOnly);
    Image::BitmapData d (out, Image::BitmapData::writeOnly);

    for (int y = 0; y < src.getHeight(); ++y)
        for (int x = 0; x < src.getWidth(); ++x)
            *(juce::PixelARGB*) d.getPixelPointer (src.getWidth() - 1 - x, y)
                = *(const juce::PixelARGB*) s.getPixelPointer (x, y);

    return out;
}

void clearBorder (Image& img)
{
    Image::BitmapData data (img, Image::BitmapData::readWrite);
    const int w = img.getWidth(), h = img.getHeight();

    // Top and bottom rows first, then left and right columns. Each corner is cleared twice, which
    // changes nothing.
    for (int x = 0; x < w; ++x)
    {
        ((juce::PixelARGB*) data.getPixelPointer (x, 0))->setARGB (0, 0, 0, 0);
        ((juce::PixelARGB*) data.getPixelPointer (x, h - 1))->setARGB (0, 0, 0, 0);
    }

    for (int y = 0; y < h; ++y)
    {
        ((juce::PixelARGB*) data.getPixelPointer (0, y))->setARGB (0, 0, 0, 0);
        ((juce::PixelARGB*) data.getPixelPointer (w - 1, y))->setARGB (0, 0, 0, 0);
    }
}

//==============================================================================
Vec3 Vec3::normalised() const
{
    const float len = std::sqrt (x * x + y * y + z * z);
    // A zero-length vector falls back to +z, facing the viewer, so flat or degenerate normals
    // still light predictably.
    return len > 0.0f ? Vec3 { x / len, y / len, z / len } : Vec3 { 0, 0, 1 };
}

// In image coordinates y grows downward, so negative x and y put the lamp up and to the left, and
// positive z puts it in front.
Vec3 lightDirection() { return Vec3 { -0.42f, -0.72f, 0.86f }.normalised(); }

// The normal is normalised here, so callers may pass unnormalised vectors. Surfaces facing away
// from the lamp get 0.
float lambert (const Vec3& normal) { return juce::jmax (0.0f, normal.normalised().dot (lightDirection())); }

float blinn (const Vec3& normal, float shininess)
{
    const auto l = lightDirection();
    // The viewer is taken to look along +z, so the half vector is the light direction plus (0, 0,
    // 1), normalised. A higher shininess narrows the highlight.
    const Vec3 half = Vec3 { l.x, l.y, l.z + 1.0f }.normalised();
    return std::pow (juce::jmax (0.0f, normal.normalised().dot (half)), shininess);
}

float brushedLinear (float x, float y, std::uint32_t seed)
{
    // x is scaled by 0.0045 and y by 0.93, so features stretch about 200 times longer along x than
    // across it. Together the three layers stay within about ±0.064.
    const float longStreaks = valueNoise (x * 0.0045f, y * 0.93f, seed) - 0.5f;
    const float midStreaks = valueNoise (x * 0.021f, y * 1.71f, seed + 3) - 0.5f;
    const float grain = hashNoise ((int) std::floor (x), (int) std::floor (y), seed + 9) - 0.5f;
    return longStreaks * 0.060f + midStreaks * 0.045f + grain * 0.022f;
}

float brushedCircular (float r, float x, float y, std::uint32_t seed)
{
    // Noise is sampled along the radius only, with a fixed second coordinate, so the value is
    // constant around each circle and forms rings. Only the grain uses x and y.
    const float rings = valueNoise (r * 2.3f, 0.5f, seed) - 0.5f;
    const float fine = valueNoise (r * 7.3f, 3.5f, seed + 1) - 0.5f;
    const float grain = hashNoise ((int) std::floor (x), (int) std::floor (y), seed + 2) - 0.5f;
    return rings * 0.07f + fine * 0.05f + grain * 0.018f;
}

RGBA woodColour (float x, float y, const WoodTone& tone, std::uint32_t seed)
{
    // Rings run along x (a plank cut along the trunk); their drift comes from
    // two scales of noise so the figure never repeats across a long panel.
    const float drift = (fbm (x * 0.0042f, y * 0.030f, seed, 3) - 0.5f) * tone.waviness * 2.0f
                        + std::sin (x * 0.0093f + y * 0.013f) * tone.waviness * 0.35f;
    // Ring position across the grain: ringsPerPixel 0.045 puts a ring roughly every 22 pixels, and
    // the drift bends them.
    const float ringPos = (y + drift) * tone.ringsPerPixel;
    const float ring = ringPos - std::floor (ringPos);

    // Late wood: a narrower, darker band at the end of every ring.
    const float late = smoothstep (0.50f, 0.80f, ring) * (1.0f - smoothstep (0.86f, 1.0f, ring));
    // y is stretched 1.25 times against 0.055 for x, so fibres run along the grain. Adding part of
    // the drift makes them follow the bent rings.
    const float fibre = valueNoise (x * 0.055f, (y + drift * 0.3f) * 1.25f, seed + 17) - 0.5f;
    const float fleck = valueNoise (x * 0.012f, y * 0.16f, seed + 23) - 0.5f;
    // x is quartered, so each pore cell is 4 pixels long and 1 pixel high. About 3.5% of cells
    // hash above 0.965 and darken by 0.12.
    const float pore = hashNoise ((int) std::floor (x * 0.25f), (int) std::floor (y), seed + 31);
    const float poreDark = pore > 0.965f ? 0.12f : 0.0f;

    float t = 0.62f - 0.42f * late + 0.26f * fibre + 0.20f * fleck - poreDark;
    // Late wood can subtract 0.42 and noise and pores can push t out of range, so it is clamped to
    // keep mix from extrapolating past the two tones.
    t = clamp01 (t);
    return mix (tone.dark, tone.light, t);
}

//==============================================================================
Relief::Relief (const Path& outline, int w, int h, float sigma) : width (w), heightPx (h)
{
    // Blurred in float: an 8-bit height field would step visibly once its
    // slopes are turned into lighting.
    const auto mask = softShape (w, h, outline, juce::Colours::white, 0.0f);
    // Holds the coverage of the sharp mask, 0..1 per pixel, row by row, before it is blurred in
    // place.
    field.resize ((size_t) (w * h));
    {
        const Image::BitmapData data (mask, Image::BitmapData::readOnly);

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                field[(size_t) (y * w + x)] = (float) ((const juce::PixelARGB*) data.getPixelPointer (x, y))->getAlpha() / 255.0f;
    }

    // The kernel is built exactly as in blurred: radius 3 sigma, at least 1, weights normalised to
    // sum 1.
    const int radius = juce::jmax (1, (int) std::ceil (sigma * 3.0f));
    std::vector<float> kernel ((size_t) (2 * radius + 1));
    float sum = 0.0f;

    for (int i = -radius; i <= radius; ++i)
        sum += kernel[(size_t) (i + radius)] = gaussian ((float) i, sigma);

    for (auto& k : kernel)
        k /= sum;

    std::vector<float> tmp (field.size());

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float acc = 0.0f;
            // Unlike blurred, sample positions are clamped to the edge, so an outline touching the
            // border keeps its full height there instead of fading.
            for (int k = -radius; k <= radius; ++k)
                acc += kernel[(size_t) (k + radius)] * field[(size_t) (y * w + juce::jlimit (0, w - 1, x + k))];
            tmp[(size_t) (y * w + x)] = acc;
        }

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float acc = 0.0f;
            for (int k = -radius; k <= radius; ++k)
                acc += kernel[(size_t) (k + radius)] * tmp[(size_t) (juce::jlimit (0, h - 1, y + k) * w + x)];
            // The vertical pass writes back into field, which becomes the final height map.
            field[(size_t) (y * w + x)] = acc;
        }
}

float Relief::height (int x, int y) const
{
    // Clamping lets normal read one pixel beyond any edge and get the edge height.
    x = juce::jlimit (0, width - 1, x);
    y = juce::jlimit (0, heightPx - 1, y);
    return field[(size_t) (y * width + x)];
}

Vec3 Relief::normal (float x, float y, float steepness) const
{
    const int ix = (int) std::floor (x), iy = (int) std::floor (y);
    // Central differences over two pixels. Heights 0.6 to the right and 0.2 to the left give dx =
    // 0.2.
    const float dx = (height (ix + 1, iy) - height (ix - 1, iy)) * 0.5f;
    const float dy = (height (ix, iy + 1) - height (ix, iy - 1)) * 0.5f;
    // The slope is negated, so the normal tilts toward lower ground. With dx = 0.2, dy = 0 and
    // steepness 10, the vector (-2, 0, 1) is normalised.
    return Vec3 { -dx * steepness, -dy * steepness, 1.0f }.normalised();
}

} // namespace picturegen
