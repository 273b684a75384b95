// The pixels of a thin line, as the device contexts draw it: from a to b
// without b, one pixel per step along the line's longer axis, numbered from
// a (the dash patterns count the steps). Step k lies k pixels from a along
// the longer axis and, across it, on the pixel nearest the line, a half
// rounded towards a: the pixels of the classic all-octant Bresenham walk.
// Each pixel follows from its step alone, so the steps whose pixels lie in
// a rectangle are found without walking the others: a line far longer than
// the drawing area costs no more than the pixels it shows there.
#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>

namespace ui {

class CLineWalk {
public:
    CLineWalk(POINT a, POINT b);

    // The number of steps (pixels) of the line.
    int64_t Steps() const { return m_nMajor; }
    // The first and last step whose pixel lies inside area (its left and top
    // edges inside, right and bottom outside); first > last when none does.
    // Every step between them lies inside as well.
    void StepsInside(const RECT& area, int64_t& first, int64_t& last) const;
    // Calls plot(x, y, step) for the steps first to last, in order.
    template <class Plot> void Walk(int64_t first, int64_t last, Plot plot) const;

private:
    // The pixel's offset across the longer axis at a step, and the
    // remainder of the division that gives it.
    void OffsetAt(int64_t step, int64_t& offset, int64_t& remainder) const;

    bool m_bXMajor;
    int64_t m_nMajor; // |b - a| along the longer axis (the steps)
    int64_t m_nMinor; // |b - a| across it
    int m_nStepX;
    int m_nStepY;
    POINT m_ptFrom;
};

template <class Plot> void CLineWalk::Walk(int64_t first, int64_t last, Plot plot) const {
    if (first > last) {
        return;
    }
    // The offset across is (2 k minor + major - 1) / (2 major): it grows by
    // one whenever the remainder reaches 2 major.
    int64_t offset = 0;
    int64_t remainder = 0;
    OffsetAt(first, offset, remainder);
    const int64_t twiceMajor = 2 * m_nMajor;
    for (int64_t step = first; step <= last; ++step) {
        const int x = static_cast<int>(m_ptFrom.x + m_nStepX * (m_bXMajor ? step : offset));
        const int y = static_cast<int>(m_ptFrom.y + m_nStepY * (m_bXMajor ? offset : step));
        plot(x, y, step);
        remainder += 2 * m_nMinor;
        if (remainder >= twiceMajor) {
            remainder -= twiceMajor;
            ++offset;
        }
    }
}

// The pixels of the line from a to b without b that lie inside area, in
// drawing order with their steps: plot(x, y, step).
template <class Plot> void WalkLineInside(POINT a, POINT b, const RECT& area, Plot plot) {
    const CLineWalk walk(a, b);
    int64_t first = 0;
    int64_t last = -1;
    walk.StepsInside(area, first, last);
    walk.Walk(first, last, plot);
}

} // namespace ui
