/*
 * Supports the control tests in five ways: it swaps cached pictures, renders a component on its
 * own and measures what it drew, shows a component as a window and drives it with pen events,
 * counts host notifications, and automates the selector parameter from a second thread.
 * PictureOverride places its image in the image cache under a key made from the embedded data's
 * address, and releases it again when destroyed. renderAlone feeds markAngle and the visible-pixel
 * counts. Pointer sends every event through the window's peer, so the window must first be on the
 * desktop, which ShownOnDesktop arranges. SelectorAutomation's thread runs from construction until
 * finish or destruction, and it shares only the atomic stop flag and change count with the caller.
 */
#include "controls/ControlTestSupport.h"

#include "common/TestSupport.h"

namespace dravolin::test
{

// The key is the address of the embedded data itself, cast to an integer, so a lookup by that same
// pointer finds this entry.
PictureOverride::PictureOverride (const char* pictureData, juce::Image replacement)
    : image (std::move (replacement)),
      hashCode (static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (pictureData)))
{
    // The cache hands out the first entry for a data pointer, so an embedded picture that is
    // still cached must go first; it only can while nothing else holds it.
    juce::ImageCache::releaseUnusedImages();
    // The member keeps a second reference to the same image, which lets isInEffect compare what
    // the cache hands out against it.
    juce::ImageCache::addImageToCache (image, hashCode);
}

PictureOverride::~PictureOverride()
{
    // Our own reference is dropped first, because releaseUnusedImages only lets go of entries that
    // nothing else references; the embedded picture is then loaded afresh on the next lookup.
    image = {};
    juce::ImageCache::releaseUnusedImages();
}

bool PictureOverride::isInEffect() const
{
    // Image equality compares the shared pixel data, so this is true only when the cache returns
    // this very image and not a copy of the artwork.
    return juce::ImageCache::getFromHashCode (hashCode) == image;
}

juce::Image clearPicture (int width, int height)
{
    // The last argument clears the new image, so every pixel starts fully transparent.
    return juce::Image (juce::Image::ARGB, width, height, true);
}

juce::Image filledPicture (int width, int height, juce::Colour colour)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    // Clearing with a colour replaces the pixels instead of blending over them, so the alpha is
    // exactly the colour's own.
    picture.clear (picture.getBounds(), colour);
    return picture;
}

juce::Image renderAlone (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    // The true argument ignores the component's own alpha level, so a faded component still draws
    // at full strength.
    component.paintEntireComponent (g, true);
    return image;
}

// Takes the alpha-weighted centroid of all pixels and measures its direction from the centre. For
// example, a mark centred at (90, 18) in a 180 x 180 image gives dx 0 and dy -72, which is 0
// degrees. A mark straight to the right gives 90, and one to the left gives -90, which becomes
// 270.
std::optional<double> markAngle (juce::Component& component)
{
    const auto image = renderAlone (component);
    double sumX = 0, sumY = 0, weight = 0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto alpha = image.getPixelAt (x, y).getFloatAlpha();
            // The half pixel puts each sample at the pixel's centre, so a mark that is symmetric
            // about the middle gives exactly zero offset.
            sumX += alpha * (x + 0.5);
            sumY += alpha * (y + 0.5);
            weight += alpha;
        }
    }

    // A zero total alpha means nothing was drawn, and there is no centroid to divide by.
    if (weight <= 0)
        return std::nullopt;

    const auto dx = sumX / weight - component.getWidth() * 0.5;
    const auto dy = sumY / weight - component.getHeight() * 0.5;
    // Passing (dx, -dy) measures from straight up. Because y grows downwards, positive angles turn
    // clockwise.
    const auto degrees = juce::radiansToDegrees (std::atan2 (dx, -dy));
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double angleBetween (double a, double b)
{
    // fmod folds differences of more than a turn back into range, so 725 against 0 gives 5. For
    // 350 against 10, d is 340, and the short way round is 20.
    const auto d = std::fmod (std::abs (a - b), 360.0);
    return std::min (d, 360.0 - d);
}

int countVisibleInRow (const juce::Image& image, int row)
{
    int visible = 0;

    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, row).getAlpha() > 0)
            ++visible;

    return visible;
}

int countVisible (const juce::Image& image)
{
    int visible = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        visible += countVisibleInRow (image, y);

    return visible;
}

//==============================================================================
ShownOnDesktop::ShownOnDesktop (juce::Component& component)
    : window (&component)
{
    // Away from the pointer's resting place in the middle of the screen.
    component.setTopLeftPosition (40, 40);
    component.setVisible (true);
    component.addToDesktop (0);
    // The component is shown asynchronously, so this keeps running messages for up to two seconds
    // until it reports that it is showing.
    pumpUntil ([&component] { return component.isShowing(); }, 2000);
    pumpMessages (20);
}

ShownOnDesktop::~ShownOnDesktop()
{
    // The SafePointer becomes null if the component is deleted first, and then there is nothing to
    // take off the desktop.
    if (window != nullptr)
        window->removeFromDesktop();
}

//==============================================================================
Pointer::Pointer (juce::Component& windowToUse)
    : window (windowToUse)
{
    // One clock for every pointer of the run, always moving on, so that clicks of an earlier test
    // never count as part of a multiple click here.
    static juce::int64 clock = juce::Time::currentTimeMillis();
    // Each new pointer starts ten seconds after the one before it, far beyond any multiple-click
    // interval.
    clock += 10000;
    time = clock;

    // A real pen hovers over the window before it touches it; without that first event the
    // pen's first press in a run goes unnoticed.
    send (window, centreOf (window), {});
}

juce::Point<float> Pointer::centreOf (const juce::Component& target)
{
    return target.getLocalBounds().toFloat().getCentre();
}

void Pointer::press (juce::Component& target, juce::Point<float> position, juce::ModifierKeys extra)
{
    // The left button is always added to whatever extra modifiers the caller gives.
    send (target, position, extra.withFlags (juce::ModifierKeys::leftButtonModifier));
}

void Pointer::drag (juce::Component& target, juce::Point<float> position)
{
    // Each drag and release moves the clock on by 10 ms, so the events of one gesture have
    // distinct, increasing times.
    wait (10);
    send (target, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
}

void Pointer::release (juce::Component& target, juce::Point<float> position)
{
    wait (10);
    send (target, position, {});
}

void Pointer::click (juce::Component& target)
{
    press (target, centreOf (target));
    // Both halves use the target's centre, 10 ms apart on the pointer's clock.
    release (target, centreOf (target));
}

void Pointer::wait (int milliseconds)
{
    // Only the pointer's clock moves; no real time passes and no messages run.
    time += milliseconds;
}

void Pointer::send (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
{
    auto* peer = window.getPeer();
    jassert (peer != nullptr);

    if (peer == nullptr)
        return;

    // The peer takes positions in the window's coordinates, so a position local to the target is
    // converted first.
    const auto inWindow = window.getLocalPoint (&target, position);
    // The global modifiers are set to match, so code that asks for the current buttons while it
    // handles the event sees the same state.
    juce::ModifierKeys::currentModifiers = mods;
    // The pointer's clock is passed as the event time, and JUCE judges multiple clicks by these
    // times, not by the wall clock.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::pen, inWindow, mods,
                            juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time);
}

//==============================================================================
HostNotificationCounter::HostNotificationCounter (juce::AudioProcessor& processorToWatch, int parameterIndex)
    : processor (processorToWatch), watchedIndex (parameterIndex)
{
    // The listener must be removed before the processor goes away, which the destructor does.
    processor.addListener (this);
}

HostNotificationCounter::~HostNotificationCounter()
{
    processor.removeListener (this);
}

void HostNotificationCounter::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float)
{
    // Changes to every other parameter index are ignored.
    if (parameterIndex == watchedIndex)
        ++notifications;
}

// This listener only counts parameter changes, so other processor changes are ignored.
void HostNotificationCounter::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) {}

//==============================================================================
juce::AudioParameterInt& selectorOf (juce::AudioProcessorValueTreeState& state)
{
    // The cast gives null if the id is missing or names something other than an integer parameter.
    auto* selector = dynamic_cast<juce::AudioParameterInt*> (state.getParameter ("the-dial-selector"));
    jassert (selector != nullptr);
    return *selector;
}

SelectorAutomation::SelectorAutomation (juce::AudioParameterInt& selectorToMove)
    : selector (selectorToMove),
      thread ([this]
              {
                  // Cycles through the values 0, 1, 2, 0, … with no pause between them until stop
                  // is set.
                  for (int range = 0; ! stop.load(); range = (range + 1) % 3)
                  {
                      // setValueNotifyingHost takes a normalised value, so the range index is
                      // converted first.
                      selector.setValueNotifyingHost (selector.convertTo0to1 (static_cast<float> (range)));
                      // The count goes up only after the set call has returned, so a call that
                      // blocked would stall it.
                      changes.fetch_add (1);
                  }
              })
{
}

SelectorAutomation::~SelectorAutomation()
{
    finish();
}

void SelectorAutomation::finish()
{
    // The flag must be set before joining, or the loop would never end. Calling finish again is
    // harmless because a joined thread is no longer joinable.
    stop = true;

    if (thread.joinable())
        thread.join();
}

// Busy-waits with yields and never runs messages. For example, with 100 changes made so far and
// moreChanges 50, it waits until 150 changes, or fails once the timeout has passed.
bool SelectorAutomation::keepsGoing (int moreChanges, int timeoutMilliseconds) const
{
    const auto target = changes.load() + moreChanges;
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMilliseconds);

    while (changes.load() < target)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        std::this_thread::yield();
    }

    return true;
}

} // namespace dravolin::test
