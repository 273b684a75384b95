#include "drivers/framework/view/rulers/RulerTicks.h"

#include <algorithm>
#include <cmath>

namespace {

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
