#pragma once

#include "controls/ControlTestSupport.h"
#include "engine/Parameters.h"
#include "ui/Backside.h"
#include "ui/DuduzidAredirorad.h"
#include "ui/UiTestSupport.h"

#include <map>
#include <stdexcept>

namespace dravolin::test
{

/** An editor made the way a format client makes it, switched to its back view. */
class BacksideTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        editor().toggleView();
        ASSERT_NE (dynamic_cast<Backside*> (editor().getView()), nullptr);
    }

    Backside& back()
    {
        auto* view = dynamic_cast<Backside*> (editor().getView());
        if (view == nullptr)
            throw std::logic_error ("the back view is not shown");
        return *view;
    }

    DuduzidAredirorad& visualiser() { return *editor().visualiser; }

    /** As automation from a host: the parameter first, the state tree at the state's next timer. */
    void setAsHost (const juce::String& id, float newValue)
    {
        auto* parameter = processor->parameterState.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    }

    /** Every parameter the view has a control for, and the selector, which it must leave alone. */
    static juce::StringArray allIds()
    {
        juce::StringArray ids;
        for (int i = 0; i < Backside::numBands; ++i)
            ids.add (makeBandParameterId (i));
        ids.addArray ({ "lows", "mids", "highs", "turbo-enabled", "turbo-drive", "the-dial-selector" });
        return ids;
    }

    std::map<juce::String, float> allValues() const
    {
        std::map<juce::String, float> values;
        for (const auto& id : allIds())
            values[id] = value (id);
        return values;
    }
};


} // namespace dravolin::test
