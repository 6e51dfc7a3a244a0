#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace dravolin
{

/** The about screen: a translucent rounded panel over the whole editor with the product's name,
    version, front picture, a short description and the maker's notice, and an "X" that asks the
    owner to close it. It starts visible at alpha 0 so that the owner can fade it in, and its panel
    follows its alpha too. It neither hides nor removes itself. */
class AboutOverlay : public juce::Component
{
public:
    AboutOverlay();
    ~AboutOverlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Set by the owner; called when the close button is clicked. */
    std::function<void()> onClose;

    juce::TextButton closeButton { "X" };
    juce::Image picture;
    juce::Font titleFont;
    juce::Font bodyFont;
    juce::Font smallFont;

    static const char* const descriptionText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};

} // namespace dravolin
