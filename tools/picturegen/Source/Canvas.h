#pragma once

// Small drawing toolkit on top of juce::Graphics: procedural textures that are
// painted per pixel and then laid into anti-aliased path outlines, blurs for
// soft shadows and glows, and seeded noise so every run yields the same bytes.

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace picturegen
{
using juce::Colour;
using juce::Graphics;
using juce::Image;
using juce::Path;

constexpr float pi = juce::MathConstants<float>::pi;

//==============================================================================
// Colour in float form, unpremultiplied; the per-pixel shaders work in it
// because 8-bit juce::Colour loses too much in the dark wood and black gloss.
struct RGBA
{
    float r = 0, g = 0, b = 0, a = 0;

    static RGBA rgb (float r, float g, float b, float a = 1.0f) { return { r, g, b, a }; }
    static RGBA hex (std::uint32_t rgb, float a = 1.0f)
    {
        return { float ((rgb >> 16) & 0xff) / 255.0f, float ((rgb >> 8) & 0xff) / 255.0f,
                 float (rgb & 0xff) / 255.0f, a };
    }
    static RGBA grey (float v, float a = 1.0f) { return { v, v, v, a }; }

    RGBA withAlpha (float na) const { return { r, g, b, na }; }
    RGBA scaled (float k) const { return { r * k, g * k, b * k, a }; }
    RGBA plus (float k) const { return { r + k, g + k, b + k, a }; }
    Colour toColour() const;
};

RGBA mix (const RGBA& x, const RGBA& y, float t);
// Porter-Duff "over" for unpremultiplied colours.
RGBA over (const RGBA& top, const RGBA& bottom);

float clamp01 (float v);
float smoothstep (float e0, float e1, float x);
float gaussian (float x, float sigma);

//==============================================================================
// Seeded value noise.  Hash based so that a texture only depends on its seed
// and coordinates, never on the order in which pixels are evaluated.
float hashNoise (int x, int y, std::uint32_t seed);           // [0, 1)
float valueNoise (float x, float y, std::uint32_t seed);      // [0, 1), smooth
float fbm (float x, float y, std::uint32_t seed, int octaves); // about [0, 1)

//==============================================================================
Image newImage (int w, int h);

// Paints every pixel from f (x, y) evaluated at the pixel centre.
Image shade (int w, int h, const std::function<RGBA (float, float)>& f);

// Lays a texture into a path with an anti-aliased edge.
void fillWithTexture (Graphics& g, const Path& p, const Image& texture, float opacity = 1.0f);

// Gaussian blur on premultiplied ARGB, all four channels.
Image blurred (const Image& src, float sigma);

// Blurred copy of a filled path: for shadows, glows and soft masks.
Image softShape (int w, int h, const Path& p, Colour c, float sigma,
                 juce::Point<float> offset = {});

// Scales alpha (and the premultiplied colour) of every pixel.
void multiplyAlpha (Image& img, float k);

// Caps alpha at maxAlpha inside the given rows, keeping the colour.
void capAlpha (Image& img, int rowStart, int rowEnd, int maxAlpha);

// Clears alpha to 0 outside the path (edge anti-aliased) - keeps soft effects
// from leaking beyond a shape's silhouette.
void maskToPath (Image& img, const Path& p);

// Rounded rectangle helper with float corners.
Path roundedRect (float x, float y, float w, float h, float corner);
Path ellipse (float cx, float cy, float rx, float ry);
Path annulus (float cx, float cy, float r0, float r1);

Image flippedHorizontally (const Image& src);

// Sets the outermost ring of pixels to transparent: every picture is scaled by
// the editor, and a clean transparent border keeps resampling from smearing
// half-covered edge pixels into the neighbouring artwork.
void clearBorder (Image& img);

//==============================================================================
// Materials.  Lighting everywhere comes from the upper left and a little in
// front, so that all controls read as lit by the same lamp.
struct Vec3
{
    float x, y, z;
    Vec3 normalised() const;
    float dot (const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
};

Vec3 lightDirection();
float lambert (const Vec3& normal);
float blinn (const Vec3& normal, float shininess);

// Lightness offsets (around 0) for brushed aluminium.
float brushedLinear (float x, float y, std::uint32_t seed);            // streaks along x
float brushedCircular (float r, float x, float y, std::uint32_t seed); // turned rings

struct WoodTone
{
    RGBA light, dark;
    float ringsPerPixel = 0.045f; // growth rings across the grain
    float waviness = 18.0f;       // pixels of sideways drift of the rings
};

RGBA woodColour (float x, float y, const WoodTone& tone, std::uint32_t seed);

// A height field made by blurring a silhouette: gives any outline a rounded,
// pillow-like relief whose normals can be lit like the rest of the artwork.
class Relief
{
public:
    Relief (const Path& outline, int w, int h, float sigma);

    float height (int x, int y) const;
    // Surface normal; steepness scales how strongly the rounding bends it.
    Vec3 normal (float x, float y, float steepness) const;

private:
    int width, heightPx;
    std::vector<float> field;
};

} // namespace picturegen
