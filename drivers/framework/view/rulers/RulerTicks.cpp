#include "drivers/framework/view/rulers/RulerTicks.h"

#include <algorithm>
#include <cmath>

namespace {

// A step's length in machine steps within this part of a whole number of
// steps is that number: the inches of a millimetre are rounded (0.03937008).
constexpr double kWholeStepTolerance = 1e-6;

// Narrows [first, last] to the indices whose p0 + i d lies in [lo, hi].
void NarrowAxis(double p0, double d, double lo, double hi, double& first, double& last) {
    if (std::fabs(d) < 0.5) {
        if (p0 < lo || p0 > hi) {
            first = 1;
            last = 0;
        }
        return;
    }
    double a = (lo - p0) / d;
    double b = (hi - p0) / d;
    if (a > b) {
        std::swap(a, b);
    }
    first = std::max(first, std::ceil(a));
    last = std::min(last, std::floor(b));
}

} // namespace

double MachineStepsOf(double inches, int resolution) {
    return inches * std::max(resolution, 1);
}

int64_t TickSteps(int64_t index, double stepSteps) {
    return static_cast<int64_t>(std::llround(static_cast<long double>(index) * stepSteps));
}

bool TicksWholeSteps(double stepSteps) {
    return stepSteps * (1.0 + kWholeStepTolerance) >= 1.0;
}

int64_t LongestTickGap(double stepSteps) {
    return static_cast<int64_t>(std::ceil(stepSteps * (1.0 - kWholeStepTolerance)));
}

TickRange TicksWithin(int64_t origin, int64_t from, int64_t to, double stepSteps) {
    if (to < from || !(stepSteps > 0)) {
        return {0, -1};
    }
    // The indices about the ends, then moved to the first and last tick
    // inside: rounding moves a tick by half a step at most.
    auto at = [&](int64_t index) { return origin + TickSteps(index, stepSteps); };
    TickRange range{static_cast<int64_t>(std::floor((from - origin) / stepSteps)),
                    static_cast<int64_t>(std::ceil((to - origin) / stepSteps))};
    while (at(range.first) < from) {
        ++range.first;
    }
    while (at(range.first - 1) >= from) {
        --range.first;
    }
    while (at(range.last) > to) {
        --range.last;
    }
    while (at(range.last + 1) <= to) {
        ++range.last;
    }
    return range;
}

RulerStep FinestRulerStep(const RulerStepTable& table, int resolution) {
    for (const double value : table.values) {
        const RulerStep step{value, value * table.inchesPerValue};
        if (TicksWholeSteps(MachineStepsOf(step.inches, resolution))) {
            return step;
        }
    }
    return {};
}

TickRange VisibleTicks(double x0, double y0, double dx, double dy, const CRect& bounds, int margin,
                       int64_t count) {
    if (count <= 0) {
        return {0, -1};
    }
    if (std::fabs(dx) < 0.5 && std::fabs(dy) < 0.5) {
        count = 1;
    }
    double first = 0;
    double last = static_cast<double>(count - 1);
    NarrowAxis(x0, dx, bounds.left - margin, bounds.right + margin, first, last);
    NarrowAxis(y0, dy, bounds.top - margin, bounds.bottom + margin, first, last);
    if (first > last) {
        return {0, -1};
    }
    return {static_cast<int64_t>(first), static_cast<int64_t>(last)};
}
