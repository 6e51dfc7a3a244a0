#include "ui/DuduzidAredirorad.h"

#include <algorithm>
#include <cmath>

namespace dravolin
{

namespace
{
constexpr int blockSize = VizData::blockSize;
constexpr float signalThreshold = 1.0e-4f;
constexpr float hueStep = 0.001f;
// At full drive the hue moves about five times as fast. The step is computed in float, which fixes
// the exact sequence of colours.
constexpr float turboHueStep = 0.005f - 0.001f;
constexpr float spectrogramOpacity = 0.8f;
} // namespace

DuduzidAredirorad::DuduzidAredirorad (VizData& feed)
    : magnitudes (static_cast<size_t> (blockSize / 2), 0.0f),
      waveformBuffer (1, blockSize),
      source (feed)
{
    // Before any audio arrives the waveform is flat, not whatever the memory held.
    waveformBuffer.clear();
    random.setSeedRandomly();
    source.addListener (this);
    setSize (200, 200);
}

DuduzidAredirorad::~DuduzidAredirorad()
{
    source.removeListener (this);
}

juce::Rectangle<float> DuduzidAredirorad::jarRectangle (float width, float height) noexcept
{
    const float jarWidth = 0.8f * width;
    const float jarHeight = 0.8f * height;
    return { (width - jarWidth) * 0.5f, (height - jarHeight) * 0.5f, jarWidth, jarHeight };
}

juce::Path DuduzidAredirorad::jarOutline (juce::Rectangle<float> jar)
{
    juce::Path outline;
    outline.startNewSubPath (jar.getTopLeft());
    outline.lineTo (jar.getTopRight());
    outline.lineTo (jar.getBottomRight().translated (-24.0f, 0.0f));
    outline.lineTo (jar.getBottomLeft().translated (24.0f, 0.0f));
    outline.closeSubPath();
    return outline;
}

float DuduzidAredirorad::speedFactor() const noexcept
{
    if (! turboEnabled)
        return 1.0f;

    // Turbo at drive 0 still has to feel faster than no turbo at all.
    return turboAmount > 0.0f ? 2.0f * turboAmount + 1.0f : 1.5f;
}

void DuduzidAredirorad::mouseDown (const juce::MouseEvent& e)
{
    // The view underneath owns the context menu; the jar itself takes no clicks.
    if (e.mods.isPopupMenu())
        if (auto* parent = getParentComponent())
            parent->mouseDown (e.getEventRelativeTo (parent));
}

void DuduzidAredirorad::resized()
{
    repaint();
}

void DuduzidAredirorad::samplesReady (const float* samples)
{
    if (waveformBuffer.getNumChannels() != 1 || waveformBuffer.getNumSamples() != blockSize)
        waveformBuffer.setSize (1, blockSize);

    waveformBuffer.copyFrom (0, 0, samples, blockSize);
}

void DuduzidAredirorad::spectrumReady (const float* newMagnitudes)
{
    if (magnitudes.size() < static_cast<size_t> (blockSize))
        magnitudes.resize (static_cast<size_t> (blockSize), 0.0f);

    std::copy (newMagnitudes, newMagnitudes + blockSize, magnitudes.begin());

    const bool hasSignal = std::any_of (newMagnitudes, newMagnitudes + blockSize,
                                        [] (float m) { return std::abs (m) > signalThreshold; });
    const float s = speedFactor();

    for (auto& p : particles)
    {
        p.life = 1.0f;
        p.y -= s * p.speed;

        if (p.y <= 0.0f)
        {
            if (hasSignal)
            {
                // Back in at the bottom, just below the jar, to rise again.
                p.x = random.nextFloat();
                p.y = 1.0f + 0.2f * random.nextFloat();
                p.speed = 0.001f + 0.004f * random.nextFloat();
                p.size = 0.015f + 0.03f * random.nextFloat();
            }
            else
            {
                // In silence a bubble that reached the top is gone for good.
                p.life = 0.0f;
            }
        }
    }

    particles.erase (std::remove_if (particles.begin(), particles.end(),
                                     [] (const Particle& p) { return p.life <= 0.0f; }),
                     particles.end());

    if (hasSignal)
    {
        while (particles.size() < static_cast<size_t> (maxParticles))
        {
            // New bubbles start at or above the top, so the next update sends them in from below.
            Particle p;
            p.x = random.nextFloat();
            p.y = -random.nextFloat();
            p.speed = 0.002f + 0.005f * random.nextFloat();
            p.size = 0.02f + 0.07f * random.nextFloat();
            p.life = 1.0f;
            particles.push_back (p);
        }
    }

    addSpectrogramColumn();
    repaint();
}

void DuduzidAredirorad::addSpectrogramColumn()
{
    // One column per analysed block, so the picture scrolls with the music, not with the repaints.
    const auto jar = jarRectangle (static_cast<float> (getWidth()), static_cast<float> (getHeight()));
    const int w = juce::roundToInt (jar.getWidth());
    const int h = juce::roundToInt (jar.getHeight());

    if (w <= 0 || h <= 0)
        return;

    if (! spectrogram.isValid() || spectrogram.getWidth() != w || spectrogram.getHeight() != h)
        spectrogram = juce::Image (juce::Image::RGB, w, h, true);

    spectrogram.moveImageSection (0, 0, 1, 0, w - 1, h);

    const auto half = magnitudes.begin() + static_cast<std::ptrdiff_t> (magnitudes.size() / 2);
    const float maxV = std::max (0.00001f, *std::max_element (magnitudes.begin(), half));
    const int lastBin = static_cast<int> (magnitudes.size()) - 1;

    for (int i = 1; i < h; ++i)
    {
        // Highest bins at the top, lowest at the bottom, on a scale compressed by the power 0.2.
        const float f = std::exp (0.2f * std::log (static_cast<float> (i) / static_cast<float> (h)));
        const int bin = juce::jlimit (0, std::min (blockSize / 2, lastBin),
                                      static_cast<int> ((1.0f - f) * static_cast<float> (blockSize) * 0.5f));
        const float v = juce::jlimit (0.0f, 1.0f, magnitudes[static_cast<size_t> (bin)] / maxV);

        spectrogram.setPixelAt (w - 1, i, juce::Colour (v, 1.0f, v, static_cast<juce::uint8> (255)));
    }
}

void DuduzidAredirorad::drawWaveform (juce::Graphics& g, juce::Rectangle<float> jar) const
{
    // A silent block would only draw a flat line through the liquid; leave the jar clean instead.
    if (waveformBuffer.getMagnitude (0, 0, waveformBuffer.getNumSamples()) <= signalThreshold)
        return;

    const auto* samples = waveformBuffer.getReadPointer (0);
    const int n = waveformBuffer.getNumSamples();
    const float midY = jar.getY() + 0.5f * jar.getHeight();

    juce::Path path;
    for (int i = 0; i < n; ++i)
    {
        const float x = jar.getX() + (static_cast<float> (i) / static_cast<float> (n)) * jar.getWidth();
        const float y = midY + std::sin (0.1f * static_cast<float> (i)) * samples[i] * 0.3f * jar.getHeight();

        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }

    g.setColour (colour.contrasting (1.0f));
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void DuduzidAredirorad::paint (juce::Graphics& g)
{
    const auto jar = jarRectangle (static_cast<float> (getWidth()), static_cast<float> (getHeight()));
    g.reduceClipRegion (jarOutline (jar));

    // What the music does shows faintly through the liquid: the spectrogram, then the waveform.
    if (spectrogram.isValid())
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (spectrogramOpacity);
        g.drawImageAt (spectrogram, juce::roundToInt (jar.getX()), juce::roundToInt (jar.getY()));
    }

    drawWaveform (g, jar);

    float saturation = 0.8f;
    float brightness = 0.9f;

    if (turboEnabled)
    {
        hue = std::fmod ((turboHueStep * turboAmount + hueStep) + hue, 1.0f);
        saturation = 0.8f + 0.1f * turboAmount;
        brightness = 0.9f + 0.1f * turboAmount;
    }
    else
    {
        hue = std::fmod (hue + hueStep, 1.0f);
    }

    colour = juce::Colour (hue, saturation, brightness, colourAlpha);

    // The liquid keeps its own alpha, so the layers beneath stay visible through it.
    g.setColour (colour);
    g.fillRect (jar);

    drawBubbles (g, jar);
}

void DuduzidAredirorad::drawBubbles (juce::Graphics& g, juce::Rectangle<float> jar) const
{
    const auto white = juce::Colours::white;

    for (const auto& p : particles)
    {
        if (p.life <= 0.0f)
            continue;

        const float cx = jar.getX() + p.x * jar.getWidth();
        const float cy = jar.getY() + p.y * jar.getHeight();
        const float d = p.size * jar.getWidth();
        const float l = std::min (1.0f, p.life);

        g.setGradientFill (juce::ColourGradient (white.withAlpha (0.5f * l), cx + 0.45f * d, cy + 0.45f * d,
                                                 white.withAlpha (0.4f * l), cx + 0.9f * d, cy + 0.9f * d,
                                                 true));
        g.fillEllipse (cx, cy, d, d);

        g.setColour (white.withAlpha (0.15f * l));
        g.fillEllipse (cx + 0.2f * d, cy + 0.2f * d, 0.15f * d, 0.15f * d);
    }
}

} // namespace dravolin
