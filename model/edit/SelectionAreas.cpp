/*
 * Holds the selection areas vertices are tested against: a raw rectangle compared in integers, and
 * an axis sector that keeps a member pointer to its axis component and the matching angle
 * function, so one Contains serves both the Z and the X sector.
 */
#include "model/edit/SelectionAreas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951471995;

bool WithinTol(double v, double low, double high) {
    return TolGreaterOrEqual(v, low) && TolGreaterOrEqual(high, v);
}

} // namespace

CRawArea::CRawArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    : m_x1(std::min(x1, x2)), m_y1(std::min(y1, y2)), m_x2(std::max(x1, x2)),
      m_y2(std::max(y1, y2)) {}

double AngleAboutZ(const VECTORF& w) {
    // atan2 gives (-180, 180], so the result lies in [0, 360); for example (0, 1) gives 180, (1,
    // 0) gives 90 and (0, -1) gives 0.
    return 180.0 -
           std::atan2(static_cast<double>(w.x), static_cast<double>(w.y)) * DEGREES_PER_RADIAN;
}

double AngleAboutX(const VECTORF& w) {
    const double angle =
        std::atan2(static_cast<double>(w.y), static_cast<double>(w.z)) * DEGREES_PER_RADIAN;
    return TolLess(angle, 0.0) ? angle + 360.0 : angle;
}

CAxisSector CAxisSector::AboutZ(const VECTORF& p1, const VECTORF& p2) {
    return CAxisSector(&VECTORF::z, &AngleAboutZ, p1, p2);
}

CAxisSector CAxisSector::AboutX(const VECTORF& p1, const VECTORF& p2) {
    return CAxisSector(&VECTORF::x, &AngleAboutX, p1, p2);
}

CAxisSector::CAxisSector(float VECTORF::*axis, AngleOf angleOf, const VECTORF& p1,
                         const VECTORF& p2)
    : m_axis(axis), m_angleOf(angleOf), m_low(std::min(p1.*axis, p2.*axis)),
      m_high(std::max(p1.*axis, p2.*axis)), m_start(angleOf(p1)), m_end(angleOf(p2)) {}

bool CAxisSector::Contains(const VECTORF& w) const {
    if (!WithinTol(w.*m_axis, m_low, m_high)) {
        return false;
    }
    const double angle = m_angleOf(w);
    if (TolGreaterOrEqual(m_end, m_start)) {
        return WithinTol(angle, m_start, m_end);
    }
    // A sector that passes 360 takes angles on either side of the wrap: with start 300 and end 60,
    // angle 20 passes the first test and angle 200 fails both.
    return TolGreaterOrEqual(m_end, angle) || TolGreaterOrEqual(angle, m_start);
}
