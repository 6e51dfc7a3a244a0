#pragma once

#include "common/TestSupport.h"
#include "engine/Processor.h"
#include "ui/Editor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <stdexcept>

namespace dravolin::test
{

/** A processor with its editor made the way a format client makes it. */
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<Processor>();
        openEditor();
    }

    void TearDown() override
    {
        closeEditor();
        processor.reset();
        // Let anything the editor scheduled run out while nothing is left to act on.
        pumpMessages (20);
    }

    void openEditor()
    {
        editorHolder.reset (processor->createEditorIfNeeded());
        ASSERT_NE (editorHolder, nullptr);
        ASSERT_NE (dynamic_cast<Editor*> (editorHolder.get()), nullptr);
    }

    /** As a format client closes it: the processor is told first, then the editor goes. */
    void closeEditor()
    {
        if (editorHolder != nullptr)
            processor->editorBeingDeleted (editorHolder.get());
        editorHolder.reset();
    }

    Editor& editor()
    {
        auto* e = dynamic_cast<Editor*> (editorHolder.get());
        if (e == nullptr)
            throw std::logic_error ("no editor is open");
        return *e;
    }

    /** Puts the editor on the (virtual) screen at a known place, for focus, menus and snapshots. */
    void showOnDesktop (juce::Point<int> topLeft = { 100, 100 })
    {
        editor().setTopLeftPosition (topLeft);
        editor().addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor().setVisible (true);
        pumpMessages (50);
    }

    float value (const juce::String& id) const
    {
        return processor->parameterState.getRawParameterValue (id)->load();
    }

    /** Sets a parameter through its Value, as the controls do, so the state tree holds it at once. */
    void setValue (const juce::String& id, double newValue)
    {
        auto v = valueObject (id);
        v = newValue;
    }

    juce::Value valueObject (const juce::String& id)
    {
        return processor->parameterState.getParameterAsValue (id);
    }

    std::unique_ptr<Processor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editorHolder;
};

/** A synthesised click on a component, as the framework would deliver it. */
inline juce::MouseEvent makeClick (juce::Component& target, juce::Point<int> position, bool popup, int clicks = 1)
{
    const auto mods = popup ? juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)
                            : juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto pos = position.toFloat();
    const auto now = juce::Time::getCurrentTime();

    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, pos, now, clicks, false);
}

/** The popup-menu windows now on the desktop. */
inline juce::Array<juce::Component*> findMenuWindows()
{
    juce::Array<juce::Component*> windows;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            windows.add (c);

    return windows;
}

/** Closes every menu and waits until the framework has deleted its windows. */
inline void dismissMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    pumpUntil ([]
               {
                   auto& desktop = juce::Desktop::getInstance();
                   for (int i = 0; i < desktop.getNumComponents(); ++i)
                       if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu")
                           return false;
                   return true;
               },
               2000);
    pumpMessages (20);
}

/** Renders a component with its children, at its own alpha, over an opaque background. */
inline juce::Image render (juce::Component& c, juce::Colour background = juce::Colours::white)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (background);
    c.paintEntireComponent (g, false);
    return image;
}

} // namespace dravolin::test
