// Regions: rectangles and ellipses, as sets of pixels (right and bottom edges
// outside). Plain C++; usable without a window system.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"

#include <vector>

class CRgn {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    int GetRgnBox(LPRECT rect) const;
    // The region as rectangles of whole rows: one span per row for an ellipse.
    std::vector<RECT> Rects() const;

private:
    enum class Kind { None, Rect, Ellipse };
    Kind m_kind = Kind::None;
    RECT m_bounds{};
};

// Handle-style calls over CRgn.
using HRGN = CRgn*;
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL DeleteObject(HRGN region);
