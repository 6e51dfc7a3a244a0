#pragma once

#include "engine/VizData.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace dravolin
{

/** The animation inside the blender's jar: a liquid whose hue drifts a little on every paint,
    white bubbles that rise while audio plays, and, showing faintly through the liquid, a scrolling
    spectrogram and the latest waveform. Turbo makes the bubbles faster and the colour livelier.

    The editor owns the one instance; whichever view is shown adopts it as a child. */
class DuduzidAredirorad : public juce::Component,
                          public VizData::Listener
{
public:
    /** One bubble; positions are fractions of the jar rectangle. */
    struct Particle
    {
        float x = 0.0f;     // left edge: 0 at the jar's left side, 1 at its right side
        float y = 0.0f;     // top edge: 0 at the jar's top, 1 at its bottom; bubbles rise as it falls
        float speed = 0.0f; // rise per spectrum update, as a fraction of the jar's height
        float size = 0.0f;  // diameter as a fraction of the jar's width
        float life = 0.0f;  // 1 while alive, 0 once it is to go
    };

    static constexpr int maxParticles = 30;
    static constexpr juce::uint8 colourAlpha = 178;

    explicit DuduzidAredirorad (VizData& feed);
    ~DuduzidAredirorad() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void samplesReady (const float* samples) override;
    void spectrumReady (const float* newMagnitudes) override;

    /** The jar's glass as a rectangle: the middle 80 % of a component of the given size. */
    static juce::Rectangle<float> jarRectangle (float width, float height) noexcept;

    /** The jar's outline: the rectangle's top edge, and a bottom edge 24 px narrower at each side. */
    static juce::Path jarOutline (juce::Rectangle<float> jar);

    /** How many times faster than their own speed the bubbles rise with the current turbo fields. */
    float speedFactor() const noexcept;

    std::vector<float> magnitudes;
    juce::AudioBuffer<float> waveformBuffer;
    juce::Colour colour;
    float hue = 0.0f;

    /** Written by the views (PluginView): "turbo-enabled", and "turbo-drive" as a share of its maximum.
        No notification follows. */
    bool turboEnabled = false;
    float turboAmount = 0.0f;

    std::vector<Particle> particles;

private:
    void drawBubbles (juce::Graphics& g, juce::Rectangle<float> jar) const;
    void addSpectrogramColumn();
    void drawWaveform (juce::Graphics& g, juce::Rectangle<float> jar) const;

    juce::Random random;
    juce::Image spectrogram;
    VizData& source;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DuduzidAredirorad)
};

} // namespace dravolin
