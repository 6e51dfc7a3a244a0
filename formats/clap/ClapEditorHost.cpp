// The one part of the CLAP client that needs X11's own declarations (JUCE's X11Symbols, to sync
// with the server). X11's macros (None, Bool, Status...) would break juce_dsp, so this file
// includes neither it nor anything of the product that does.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include "formats/clap/ClapEditorHost.h"

#include <cmath>

namespace dravolin::clap_client
{

juce::Point<int> editorSizeForScale (double scale) noexcept
{
    return { static_cast<int> (std::lround (editorWidth * scale)),
             static_cast<int> (std::lround (editorHeight * scale)) };
}

//==============================================================================
namespace
{
    class HostDrivenLoop final : public MessageLoop
    {
    public:
        HostDrivenLoop() : MessageLoop (Mode::hostDriven) {}

        void dispatchPending() override { loop->processPendingEvents(); }

    private:
        juce::SharedResourcePointer<juce::HostDrivenEventLoop> loop;
    };

    class PrivateThreadLoop final : public MessageLoop
    {
    public:
        PrivateThreadLoop() : MessageLoop (Mode::privateThread) {}

        void dispatchPending() override {}

    private:
        juce::SharedResourcePointer<juce::MessageThread> thread;
    };

    //==============================================================================
    class X11EditorWindow final : public EditorWindow,
                                  private juce::Component
    {
    public:
        X11EditorWindow (juce::AudioProcessor& processorToUse, double scale)
            : processor (processorToUse)
        {
            setOpaque (true);
            editor.reset (processor.createEditorIfNeeded());

            if (editor != nullptr)
            {
                addAndMakeVisible (*editor);
                editor->setTopLeftPosition (0, 0);
            }

            setScale (scale);
        }

        ~X11EditorWindow() override
        {
            // A menu left open would outlive its editor.
            juce::PopupMenu::dismissAllActiveMenus();

            if (editor != nullptr)
            {
                processor.editorBeingDeleted (editor.get());
                editor.reset();
            }
        }

        bool hasEditor() const noexcept { return editor != nullptr; }

        void setScale (double scale) override
        {
            if (editor != nullptr)
                editor->setScaleFactor (static_cast<float> (scale));

            const auto size = editorSizeForScale (scale);
            setSize (size.x, size.y);
        }

        bool attachTo (unsigned long x11Window) override
        {
            if (isOnDesktop())
                removeFromDesktop();

            // With a native parent, JUCE creates our window directly as its child.
            addToDesktop (0, reinterpret_cast<void*> (static_cast<std::uintptr_t> (x11Window)));

            if (! isOnDesktop())
                return false;

            setVisible (true);
            syncWithServer();
            return true;
        }

        void setShowing (bool shouldShow) override
        {
            setVisible (shouldShow);
            syncWithServer();
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    private:
        juce::AudioProcessor& processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };
} // namespace

void EditorWindow::syncWithServer()
{
    // JUCE's X11 requests wait in Xlib's buffer until its loop next reads the connection; the
    // host expects a window mapped, unmapped or gone when its call returns.
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = windowSystem->getDisplay())
            juce::X11Symbols::getInstance()->xSync (display, False);
}

std::unique_ptr<MessageLoop> MessageLoop::create (Mode mode)
{
    if (mode == Mode::hostDriven)
        return std::make_unique<HostDrivenLoop>();

    return std::make_unique<PrivateThreadLoop>();
}

std::unique_ptr<EditorWindow> EditorWindow::create (juce::AudioProcessor& processor, double scale)
{
    // Headless (no DISPLAY, no X server): JUCE can't make windows, so the host gets no GUI.
    auto* windowSystem = juce::XWindowSystem::getInstance();

    if (windowSystem == nullptr || ! windowSystem->isX11Available() || windowSystem->getDisplay() == nullptr)
        return nullptr;

    auto window = std::make_unique<X11EditorWindow> (processor, scale);

    if (! window->hasEditor())
        return nullptr;

    return window;
}

} // namespace dravolin::clap_client
