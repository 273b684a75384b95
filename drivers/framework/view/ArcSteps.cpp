/*
 * Computes arc point steps from an axis's steps per turn, and widens a step when an arc would have
 * too many points.
 */
#include "drivers/framework/view/ArcSteps.h"

#include <algorithm>

int TwoDegreeArcStep(int stepsPerTurn) {
    return std::max(1, static_cast<int>(2LL * stepsPerTurn / 360));
}

int WholeDegreeArcStep(int stepsPerTurn) {
    int n = TwoDegreeArcStep(stepsPerTurn);
    // 1400 steps per turn gives 2800/360 = 7, and 360 % 7 = 3, so n drops to 6, which divides 360.
    while (n > 1 && 360 % n != 0) {
        --n;
    }
    return n;
}

int64_t ArcStepWithin(int64_t step, int64_t count) {
    const int64_t limit = MAX_ARC_POINTS;
    // For count 7203 the factor is (7203 + 3600) / 3601 = 3, so the step triples.
    return count > limit ? step * ((count + limit - 1) / limit) : step;
}
