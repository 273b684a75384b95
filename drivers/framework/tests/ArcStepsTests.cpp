// The point steps of the arcs the 3D previews draw of a turning axis.
#include "drivers/framework/view/ArcSteps.h"

#include <gtest/gtest.h>

TEST(ArcSteps, FollowTheTurnResolution) {
    struct Case {
        int stepsPerTurn, twoDegrees, wholeDegrees;
    };
    // 2 degrees of steps; the whole-degree step divides 360. Below 180 steps
    // per turn a step is more than 2 degrees: every step is drawn (a step of 0
    // would never end an arc).
    const Case cases[] = {{1800, 10, 10}, {1000, 5, 5},   {1260, 7, 6},
                          {3600, 20, 20}, {2520, 14, 12}, {179, 1, 1},
                          {100, 1, 1},    {0, 1, 1},      {-360, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(TwoDegreeArcStep(c.stepsPerTurn), c.twoDegrees) << c.stepsPerTurn;
        EXPECT_EQ(WholeDegreeArcStep(c.stepsPerTurn), c.wholeDegrees) << c.stepsPerTurn;
    }
}

TEST(ArcSteps, LongArcsTakeWholeMultiplesOfTheStep) {
    EXPECT_EQ(ArcStepWithin(10, MAX_ARC_POINTS), 10);
    EXPECT_EQ(ArcStepWithin(10, MAX_ARC_POINTS + 1), 20);
    EXPECT_EQ(ArcStepWithin(7, 3LL * MAX_ARC_POINTS), 21);
    EXPECT_EQ(ArcStepWithin(1, 0), 1);
}
