/*
 * A CRgn holds a kind (none, rectangle or ellipse) and a normalised bounding rectangle. Ellipse
 * membership is computed row by row in EllipseSpan. PtInRegion and Rects both use EllipseSpan, so
 * a hit test and the region's rectangles always agree. The free functions allocate a CRgn on the
 * heap and return the pointer as the handle, which DeleteObject frees.
 */
#include "platform/ui/gdi/Region.h"

#include <algorithm>
#include <cmath>

namespace {

// Swapped corners are allowed: (10, 20, 0, 5) becomes {0, 5, 10, 20}.
RECT Normalized(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

// Horizontal extent [first, last) of an ellipse inscribed in bounds on row y,
// sampling at pixel centres; empty when first >= last.
void EllipseSpan(const RECT& b, int y, int& first, int& last) {
    // For bounds (0, 0, 4, 4), row 0 gives dy -0.75 and half about 1.32. That yields first 1 and
    // last 3, so the row covers pixels 1 and 2.
    const double a = (b.right - b.left) / 2.0;
    const double c = (b.bottom - b.top) / 2.0;
    first = last = b.left;
    // A zero-width or zero-height box gives every row an empty span.
    if (a <= 0 || c <= 0) {
        return;
    }
    const double cx = b.left + a;
    const double cy = b.top + c;
    const double dy = (y + 0.5 - cy) / c;
    // Rows whose centres lie above or below the ellipse are empty.
    if (dy * dy > 1.0) {
        return;
    }
    const double half = a * std::sqrt(1.0 - dy * dy);
    // Pixel x is inside when its centre x + 0.5 lies within [cx - half, cx + half].
    first = static_cast<int>(std::ceil(cx - half - 0.5));
    last = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    // Clamping keeps rounding from reaching outside the bounding box.
    first = std::max(first, static_cast<int>(b.left));
    last = std::min(last, static_cast<int>(b.right));
}

} // namespace

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    m_kind = Kind::Rect;
    m_bounds = Normalized(left, top, right, bottom);
    return TRUE;
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
    m_kind = Kind::Ellipse;
    m_bounds = Normalized(left, top, right, bottom);
    return TRUE;
}

BOOL CRgn::PtInRegion(int x, int y) const {
    if (m_kind == Kind::None || x < m_bounds.left || x >= m_bounds.right || y < m_bounds.top ||
        y >= m_bounds.bottom) {
        return FALSE;
    }
    if (m_kind == Kind::Rect) {
        return TRUE;
    }
    int first = 0;
    int last = 0;
    EllipseSpan(m_bounds, y, first, last);
    return x >= first && x < last;
}

int CRgn::GetRgnBox(LPRECT rect) const {
    *rect = m_bounds;
    // Returns 1 when no shape was created and 2 for either shape, copying the bounds in both
    // cases.
    return m_kind == Kind::None ? 1 : 2;
}

std::vector<RECT> CRgn::Rects() const {
    std::vector<RECT> rects;
    if (m_kind == Kind::Rect) {
        if (m_bounds.right > m_bounds.left && m_bounds.bottom > m_bounds.top) {
            rects.push_back(m_bounds);
        }
    } else if (m_kind == Kind::Ellipse) {
        // One rectangle, one pixel high, for each row with a non-empty span.
        for (int y = m_bounds.top; y < m_bounds.bottom; ++y) {
            int first = 0;
            int last = 0;
            EllipseSpan(m_bounds, y, first, last);
            if (first < last) {
                rects.push_back(RECT{first, y, last, y + 1});
            }
        }
    }
    return rects;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    auto* region = new CRgn;
    region->CreateEllipticRgn(left, top, right, bottom);
    return region;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto* region = new CRgn;
    region->CreateRectRgn(left, top, right, bottom);
    return region;
}

BOOL PtInRegion(HRGN region, int x, int y) {
    return region != nullptr && region->PtInRegion(x, y);
}

BOOL DeleteObject(HRGN region) {
    // Deleting null does nothing; the result is FALSE only for a null handle.
    delete region;
    return region != nullptr;
}
