// A quick verdict on the angle test of a triangle: most facets face clearly
// towards or clearly away from the scanning direction, and one cross product
// of two of their sides in double precision settles them without the exact
// facet normal, which normalises every side and corner.
#pragma once

#include "platform/geometry/Vector.h"

#include <algorithm>
#include <cmath>

enum class FacingVerdict {
    Away,   // surely further from the direction than the limit
    Within, // surely within the limit
    Unsure, // too near the limit, or a shape the estimate cannot vouch for
};

// The scanning direction in double precision, with the signed squares of the
// cosines beyond which the estimate decides, scaled by its squared length.
struct tagFACING_AIM {
    VECTORD direction;
    double awayBound = 0.0;   // below: surely away
    double withinBound = 0.0; // above: surely within
    bool bUsable = false;
};

class CFacingEstimate {
public:
    // The cosine of the limit sits between the two given cosines; the
    // estimate decides only beyond them, with its own error margin on top.
    // bFullFacing keeps the normal's z in the facing vector (plane scans).
    CFacingEstimate(double cosSurelyAway, double cosSurelyWithin, bool bFullFacing)
        : m_away(cosSurelyAway - ESTIMATE_MARGIN), m_within(cosSurelyWithin + ESTIMATE_MARGIN),
          m_bFullFacing(bFullFacing) {}

    tagFACING_AIM Aim(const VECTORF& d) const {
        tagFACING_AIM aim;
        aim.direction = VECTORD(d.x, d.y, d.z);
        const double d2 = aim.direction.DotExact(aim.direction);
        aim.bUsable = d2 >= MIN_DIRECTION;
        aim.awayBound = m_away * std::fabs(m_away) * d2;
        aim.withinBound = m_within * std::fabs(m_within) * d2;
        return aim;
    }

    // The triangle whose finite sides, corner to corner around it, are u, v
    // and a third w = -(u + v), with the squared lengths u2, v2 and w2; its
    // normal u x v has the facet normal's orientation.
    FacingVerdict Decide(const VECTORD& u, const VECTORD& v, double u2, double v2, double w2,
                         const tagFACING_AIM& aim) const {
        const double shortest = std::min(u2, std::min(v2, w2));
        if (!aim.bUsable || shortest < MIN_SIDE * MIN_SIDE) {
            return FacingVerdict::Unsure;
        }
        const VECTORD n = u * v;
        const double n2 = n.DotExact(n);
        // The sine of the angle at a corner is |n| over its two sides'
        // lengths; the widest pair of sides (the product of all three over the
        // shortest) gives the smallest. No product overflows: the sides come
        // from single-precision positions.
        if (n2 * shortest < MIN_SINE * MIN_SINE * u2 * v2 * w2) {
            return FacingVerdict::Unsure;
        }
        // The facing vector is -n, or -n without its z.
        const double fz = m_bFullFacing ? -n.z : 0.0;
        const double f2 = m_bFullFacing ? n2 : n.x * n.x + n.y * n.y;
        if (!m_bFullFacing && f2 < MIN_FACING * MIN_FACING * n2) {
            return FacingVerdict::Unsure;
        }
        // cos = dot / sqrt(f2 d2), compared through the signed square, which
        // keeps the order, so that no root or division is needed.
        const VECTORD& d = aim.direction;
        const double dot = -n.x * d.x - n.y * d.y + fz * d.z;
        const double signedSquare = dot * std::fabs(dot);
        if (signedSquare < aim.awayBound * f2) {
            return FacingVerdict::Away;
        }
        if (signedSquare > aim.withinBound * f2) {
            return FacingVerdict::Within;
        }
        return FacingVerdict::Unsure;
    }

private:
    // How far an estimated cosine may be from the one of the exact facet
    // normal, with room to spare. The exact normal rounds each step to single
    // precision; in a triangle whose every angle has a sine of at least
    // MIN_SINE its direction stays within about 1e-4 of the true one, and a
    // facing vector without its z keeps that error below 1e-3 when it is at
    // least MIN_FACING long.
    static constexpr double ESTIMATE_MARGIN = 2e-3;
    static constexpr double MIN_SINE = 1e-2;
    static constexpr double MIN_FACING = 0.3;
    // Sides this short come near the zero tolerance of the normalisations.
    static constexpr double MIN_SIDE = 1e-3;
    static constexpr double MIN_DIRECTION = 1e-3;

    double m_away;
    double m_within;
    bool m_bFullFacing;
};
