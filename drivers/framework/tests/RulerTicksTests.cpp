// The rulers' tick steps: the finest round values a machine's axis can tick
// (a machine step apart at least), chosen by their length on the screen;
// each tick on the machine step nearest its value, however far out; its
// label the value rounded to the step's decimals in the language's mark;
// the ticks of a ruler within its range; and the longest gap between the
// ticks of a step, which the views' zoom limits are taken from.
#include "drivers/framework/view/rulers/RulerLabels.h"
#include "drivers/framework/view/rulers/RulerTicks.h"
#include "platform/core/resources/Language.h"

#include <gtest/gtest.h>

#include <string>

namespace ruler_ticks {
namespace {

constexpr double kInchesPerMillimetre = 0.03937008;
const RulerStepTable kMillimetres{kRulerMillimetres, kInchesPerMillimetre};
const RulerStepTable kInches{kRulerInches, 1.0};

// The first step longer than 30 pixels at the pixels an inch, among those
// an axis of the resolution ticks a machine step apart at least.
TEST(PickRulerStep, TheFinestStepLongEnoughThatTheAxisCanTick) {
    struct Case {
        const char* name;
        bool metric;
        int resolution;
        double pixelsPerInch;
        double step;
    };
    const Case cases[] = {
        {"1 mm = 39 px, 0.5 mm = 20 px", true, 1016, 1000, 1},
        {"0.05 mm = 39 px", true, 1016, 20000, 0.05},
        {"0.02 mm = 79 px, but 0.8 machine steps", true, 1016, 100000, 0.05},
        {"0.01 mm is a machine step", true, 2540, 100000, 0.01},
        {"0.05 mm is 0.79 machine steps", true, 400, 100000, 0.1},
        {"0.001 in = 1.016 machine steps", false, 1016, 100000, 0.001},
        {"0.002 in is a machine step", false, 500, 100000, 0.002},
        {"0.002 in is 0.8 machine steps", false, 400, 100000, 0.005},
        {"0.02 in = 40 px", false, 1016, 2000, 0.02},
        {"0.1 in = 40 px, 0.05 in = 20 px", false, 1016, 400, 0.1},
        {"nothing is long enough", true, 1016, 0.01, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RulerStep step =
            PickRulerStep(c.metric ? kMillimetres : kInches, c.resolution, 30.0,
                          [&](double inches) { return inches * c.pixelsPerInch; });
        EXPECT_DOUBLE_EQ(step.value, c.step);
        EXPECT_DOUBLE_EQ(step.inches, c.step * (c.metric ? kInchesPerMillimetre : 1.0));
    }
}

// The tick of an index lies on the machine step nearest its value, and its
// label is the value rounded to the step's decimals: a step rounded to
// whole machine steps once and multiplied would drift (0.1 inch taken as
// 102 steps puts "4" 16 steps, 0.4 mm, too far out).
TEST(TickSteps, EachTickOnTheStepNearestItsValueAndLabelledWithIt) {
    struct Case {
        bool metric;
        int resolution;
        double step;
        int64_t index;
        int64_t steps;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {true, 1016, 0.05, 3, 6, "0.15", "0,15"},
        {true, 1016, 0.05, 10000, 20000, "500", "500"},
        {true, 1016, 0.05, -7, -14, "-0.35", "-0,35"},
        {true, 1016, 0.1, 25, 100, "2.5", "2,5"},
        {true, 2540, 0.01, 12345, 12345, "123.45", "123,45"},
        {true, 2540, 0.02, -1, -2, "-0.02", "-0,02"},
        {true, 400, 0.1, 7, 11, "0.7", "0,7"}, // 11.02 steps
        {true, 1016, 0.5, 3, 60, "1.5", "1,5"},
        {false, 1016, 0.001, 31, 31, "0.031", "0,031"}, // 31.496 steps
        {false, 1016, 0.001, 32, 33, "0.032", "0,032"}, // 32.512 steps
        {false, 1016, 0.001, -32, -33, "-0.032", "-0,032"},
        {false, 1016, 0.002, 5, 10, "0.01", "0,01"},
        {false, 1016, 0.005, 7, 36, "0.035", "0,035"}, // 35.56 steps
        {false, 1016, 0.05, 21, 1067, "1.05", "1,05"}, // 1066.8 steps
        {false, 1016, 0.1, 40, 4064, "4", "4"},
        {false, 400, 0.005, 3, 6, "0.015", "0,015"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " steps of " + std::to_string(c.step) +
                     (c.metric ? " mm" : " in") + " at " + std::to_string(c.resolution));
        const double inches = c.step * (c.metric ? kInchesPerMillimetre : 1.0);
        EXPECT_EQ(TickSteps(c.index, MachineStepsOf(inches, c.resolution)), c.steps);
        const double value = static_cast<double>(c.index) * c.step;
        EXPECT_EQ(RulerValueText(value, c.step), c.english);
        ASSERT_TRUE(SetResourceLanguage("de"));
        EXPECT_EQ(RulerValueText(value, c.step), c.german);
        SetResourceLanguage(nullptr);
    }
}

// The first and last index of the ticks that lie within a range of machine
// steps, counted from the range's start or from 0, with the ticks rounded
// to whole steps.
TEST(TicksWithin, TheIndicesOfTheTicksInsideTheRange) {
    struct Case {
        const char* name;
        int64_t origin;
        int64_t from;
        int64_t to;
        double stepSteps;
        int64_t first;
        int64_t last;
    };
    const Case cases[] = {
        {"from the start, the end off a tick", 0, 0, 8200, 2000, 0, 4},
        {"from the start, the end on a tick", 1016, 1016, 3048, 1016, 0, 2},
        {"the start counts, not 0", 100, 100, 110, 4, 0, 2},
        {"multiples of the step about 0", 0, -800, 800, 1.016, -787, 787},
        {"a tick rounded into the range", 0, 3, 3, 2.5, 1, 1},
        {"a tick rounded out of the range", 0, 4, 4, 2.5, 2, 1},
        {"no tick between two", 0, 1, 2, 2.5, 1, 0},
        {"an empty range", 0, 5, 4, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TickRange range = TicksWithin(c.origin, c.from, c.to, c.stepSteps);
        if (c.first > c.last) {
            EXPECT_GT(range.first, range.last);
            continue;
        }
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
        EXPECT_GE(c.origin + TickSteps(range.first, c.stepSteps), c.from);
        EXPECT_LE(c.origin + TickSteps(range.last, c.stepSteps), c.to);
    }
}

// The finest step an axis can tick, and the most machine steps between two
// of its ticks: the gap the views' zoom limits keep to a third of the view.
TEST(FinestRulerStep, TheFinestStepAndItsLongestGap) {
    struct Case {
        bool metric;
        int resolution;
        double finest;
        int64_t longestGap;
    };
    const Case cases[] = {
        {true, 1016, 0.05, 2},                                                // 2.00000006 steps
        {true, 2540, 0.01, 1},   {true, 5080, 0.01, 2},  {true, 400, 0.1, 2}, // 1.57 steps
        {true, 100, 0.5, 2},                                                  // 1.97 steps
        {true, 25, 2, 2},                                                     // 1.97 steps
        {false, 1016, 0.001, 2},                                              // 1.016 steps
        {false, 1000, 0.001, 1}, {false, 400, 0.005, 2}, {false, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.resolution) + (c.metric ? " steps an inch, mm" : ", in"));
        const RulerStep finest = FinestRulerStep(c.metric ? kMillimetres : kInches, c.resolution);
        EXPECT_DOUBLE_EQ(finest.value, c.finest);
        const double steps = MachineStepsOf(finest.inches, c.resolution);
        EXPECT_TRUE(TicksWholeSteps(steps));
        EXPECT_EQ(LongestTickGap(steps), c.longestGap);
    }
    EXPECT_FALSE(TicksWholeSteps(0.8));
    EXPECT_EQ(FinestRulerStep(kMillimetres, 0).value, 50) << "below 1 step an inch counts as 1";
}

} // namespace
} // namespace ruler_ticks
