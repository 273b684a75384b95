// The part of a segment inside a box (Liang-Barsky): of the points
// (x0 + t dx, y0 + t dy) for t from 0 to 1, those with left <= x <= right and
// top <= y <= bottom are the ones for t from t0 to t1.
#pragma once

#include <algorithm>
#include <array>

// False when no point of the segment lies in the box.
inline bool ClipSegmentToBox(double x0, double y0, double dx, double dy, double left, double top,
                             double right, double bottom, double& t0, double& t1) {
    const std::array<double, 4> p = {-dx, dx, -dy, dy};
    const std::array<double, 4> q = {x0 - left, right - x0, y0 - top, bottom - y0};
    t0 = 0.0;
    t1 = 1.0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    return t0 <= t1;
}
