#include "engine/Processor.h"

#include <gtest/gtest.h>

TEST (Parameters, Smoke)
{
    dravolin::Processor p;
    EXPECT_EQ (p.getParameters().size(), 30);
}
