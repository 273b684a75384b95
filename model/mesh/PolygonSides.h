// The sides of a small polygon in double precision, measured once for every
// test that needs them.
#pragma once

#include "platform/geometry/Vector.h"

#include <algorithm>
#include <limits>

// The sides of a polygon of N corners, each corner to the next, and their
// squared lengths, from the corners widened to double (so that each side is
// exact unless the magnitudes lie far apart).
template <int N> class CPolygonSides {
public:
    explicit CPolygonSides(const VECTORF* const* corners) {
        VECTORD wide[N];
        for (int k = 0; k < N; ++k) {
            wide[k] = VECTORD(corners[k]->x, corners[k]->y, corners[k]->z);
        }
        for (int k = 0; k < N; ++k) {
            m_sides[k] = wide[(k + 1) % N] - wide[k];
            m_squared[k] = m_sides[k].DotExact(m_sides[k]);
            m_total += m_squared[k];
            m_longest = std::max(m_longest, m_squared[k]);
        }
        if constexpr (N == 4) {
            const VECTORD diagonal = wide[2] - wide[0];
            m_diagonalSquared = diagonal.DotExact(diagonal);
        }
    }

    const VECTORD& Side(int k) const { return m_sides[k]; }
    double Squared(int k) const { return m_squared[k]; }
    // True when every corner is finite: a side from or to an infinite or
    // undefined corner is infinite or undefined, and then so is the total.
    bool AreFinite() const { return m_total < std::numeric_limits<double>::infinity(); }
    // The longest squared length; only meaningful when the sides are finite.
    double LongestSquared() const { return m_longest; }
    // The squared length of a quadrilateral's diagonal from corner 0 to 2.
    double DiagonalSquared() const { return m_diagonalSquared; }

private:
    VECTORD m_sides[N];
    double m_squared[N] = {};
    double m_total = 0.0;
    double m_longest = 0.0;
    double m_diagonalSquared = 0.0;
};
