#pragma once

#include "controls/ControlTestSupport.h"
#include "ui/UiTestSupport.h"

#include "ui/DuduzidAredirorad.h"
#include "ui/Frontside.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace dravolin::test
{

/** An editor as a format client makes it, showing its front view. */
class FrontsideTest : public EditorTest
{
protected:
    Frontside& front()
    {
        auto* view = dynamic_cast<Frontside*> (editor().getView());
        if (view == nullptr)
            throw std::logic_error ("the front view is not shown");
        return *view;
    }

    Frontside::Dial& dial() { return *front().dial; }

    /** Sets a parameter the way a host does: on the parameter itself, not through the tree. */
    void setAsHost (const juce::String& id, float newValue)
    {
        auto* parameter = processor->parameterState.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    }

    /** Selects a range through the selector's Value, as the editor's keys do, and waits until the
        main dial has been rebuilt for it. */
    void selectRange (int range)
    {
        setValue ("the-dial-selector", range);
        ASSERT_TRUE (pumpUntil ([this, range] { return dialWord() == rangeName (range); }, 3000))
            << "range " << range;
    }

    /** The range word in the main dial's tooltip. */
    juce::String dialWord()
    {
        return dial().getTooltip().fromFirstOccurrenceOf ("for the ", false, false)
            .upToFirstOccurrenceOf (" frequency range", false, false);
    }

    /** Waits until the main dial shows the value. */
    bool dialShows (double expected, int timeoutMilliseconds = 3000)
    {
        return pumpUntil ([this, expected] { return std::abs (dial().getValue() - expected) < 1.0e-6; },
                          timeoutMilliseconds);
    }
};


} // namespace dravolin::test
