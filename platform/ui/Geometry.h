// Point, size and rectangle classes over the plain POINT/SIZE/RECT records.
// Rectangles are half-open: right and bottom are outside.
#pragma once

#include "platform/core/Types.h"

#include <algorithm>
#include <utility>

// Pointer names of the geometry records (same aliases as any other declaration of them).
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;
using ULONG_PTR = std::uintptr_t;

// CPoint adds arithmetic and comparison to the POINT record and has no fields of its own, so a
// CPoint can be passed wherever a POINT is expected.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int px, int py) : POINT{px, py} {}
    CPoint(POINT p) : POINT(p) {}
    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
    bool operator!=(const POINT& o) const { return !(*this == o); }
    CPoint operator+(const POINT& o) const { return {x + o.x, y + o.y}; }
    CPoint operator-(const POINT& o) const { return {x - o.x, y - o.y}; }
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int w, int h) : SIZE{w, h} {}
    CSize(SIZE s) : SIZE(s) {}
    bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // Builds the rect from a corner and an extent: top-left (10, 20) with size (30, 40) gives
    // right 40 and bottom 60, so Size() returns (30, 40) again.
    CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Integer division truncates, so the centre of left 0 and right 5 has x 2.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Zero or negative width or height counts as empty, so an inverted rect is empty until
    // NormalizeRect swaps its edges.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool PtInRect(POINT p) const {
        // Half-open test: for the rect (0, 0, 10, 10) the point (9, 9) is inside but (10, 5) is
        // not.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { *this = CRect(); }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Each side moves outward by dx or dy, so the width grows by 2 * dx; negative values shrink
    // the rect, which is what DeflateRect relies on.
    void InflateRect(int dx, int dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    // Swaps edges so that left <= right and top <= bottom.
    void NormalizeRect() {
        if (left > right) {
            std::swap(left, right);
        }
        if (top > bottom) {
            std::swap(top, bottom);
        }
    }
    // Intersection of a and b; empty (all zero) when they do not overlap.
    bool IntersectRect(const RECT& a, const RECT& b) {
        // For (0, 0, 10, 10) and (5, 5, 20, 20) this gives (5, 5, 10, 10); for (0, 0, 5, 5) and
        // (5, 0, 9, 5) it gives left 5 and right 5, which is empty, so the result is reset to all
        // zero.
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        *this = r.IsRectEmpty() ? CRect() : r;
        return !IsRectEmpty();
    }
    bool operator==(const RECT& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const RECT& o) const { return !(*this == o); }
};
