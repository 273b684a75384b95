// Unit conversion and clamping of the page setup's print rectangle.
#include "app/print/PrintRectGeometry.h"

#include "platform/core/MulDiv.h"

#include <cmath>

namespace {

constexpr double TWIPS_PER_MM = 56.69291338582677;
constexpr double MM_PER_TWIP = 0.017638888888888888;
constexpr double TWIPS_PER_INCH = 1440.0;
constexpr double INCH_PER_TWIP = 0.0006944444444444445;

int Width(const RECT& r) {
    return r.right - r.left;
}

int Height(const RECT& r) {
    return r.bottom - r.top;
}

void Shift(RECT& r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

// One side of the rectangle along an axis: a start below 0 is cut to 0,
// the end first moved by as much when it is below 0 too. True when cut.
bool CutBelowZero(LONG& low, LONG& high) {
    if (low >= 0) {
        return false;
    }
    if (high < 0) {
        high -= low;
    }
    low = 0;
    return true;
}

// An end beyond the limit is cut to it, the start first moved by as much
// when it is beyond too; a start then below 0 becomes 0 and the end the
// limit less that start. True when cut.
bool CutAboveLimit(LONG& low, LONG& high, LONG limit) {
    if (high <= limit) {
        return false;
    }
    if (low > limit) {
        low += limit - high;
    }
    high = limit;
    if (low < 0) {
        high = limit - low;
        low = 0;
    }
    return true;
}

// The height follows the width; the bottom is cut at the paper.
void HeightFromWidth(RECT& r, SIZE paper, SIZE aspect) {
    r.bottom = r.top + MulDiv(Width(r), aspect.cy, aspect.cx);
    if (r.bottom > paper.cy) {
        r.bottom = paper.cy;
        r.right = r.left + MulDiv(paper.cy - r.top, aspect.cx, aspect.cy);
    }
}

// The width follows the height; the right side is cut at the paper.
void WidthFromHeight(RECT& r, SIZE paper, SIZE aspect) {
    r.right = r.left + MulDiv(Height(r), aspect.cx, aspect.cy);
    if (r.right > paper.cx) {
        r.right = paper.cx;
        r.bottom = r.top + MulDiv(paper.cx - r.left, aspect.cy, aspect.cx);
    }
}

// A rectangle still larger than the paper shrinks by its larger excess.
void FitLargerExcess(RECT& r, SIZE paper, SIZE aspect) {
    const int wideBy = Width(r) - paper.cx;
    const int highBy = Height(r) - paper.cy;
    if (wideBy <= 0 && highBy <= 0) {
        return;
    }
    if (wideBy > highBy) {
        r.right = paper.cx;
        r.bottom = r.top + MulDiv(paper.cx - r.left, aspect.cy, aspect.cx);
    } else {
        r.bottom = paper.cy;
        r.right = r.left + MulDiv(paper.cy - r.top, aspect.cx, aspect.cy);
    }
}

} // namespace

double TwipsToUnit(int twips, int unit) {
    return twips * (unit == PRINT_UNIT_MM ? MM_PER_TWIP : INCH_PER_TWIP);
}

int UnitToTwips(double value, int unit) {
    const double twips = value * (unit == PRINT_UNIT_MM ? TWIPS_PER_MM : TWIPS_PER_INCH);
    return static_cast<int>(twips < 0 ? -std::floor(-twips + 0.5) : std::floor(twips + 0.5));
}

int UnitDecimals(int unit) {
    return unit == PRINT_UNIT_MM ? 1 : 2;
}

void ClampMovedPrintRect(RECT& r, SIZE paper) {
    if (r.left < 0) {
        Shift(r, -r.left, 0);
    }
    if (r.top < 0) {
        Shift(r, 0, -r.top);
    }
    if (r.right > paper.cx) {
        Shift(r, paper.cx - r.right, 0);
    }
    if (r.bottom > paper.cy) {
        Shift(r, 0, paper.cy - r.bottom);
    }
}

void ClampResizedPrintRect(RECT& r, int edited, SIZE paper, SIZE aspect) {
    int mode = edited;
    const bool cutLeft = CutBelowZero(r.left, r.right);
    if (CutAboveLimit(r.left, r.right, paper.cx) || cutLeft) {
        mode = PRINT_EDITED_HORIZONTAL;
    }
    if (CutBelowZero(r.top, r.bottom)) {
        mode = PRINT_EDITED_VERTICAL;
    }
    if (CutAboveLimit(r.top, r.bottom, paper.cy)) {
        WidthFromHeight(r, paper, aspect);
    } else if (mode == PRINT_EDITED_HORIZONTAL) {
        HeightFromWidth(r, paper, aspect);
    } else if (mode == PRINT_EDITED_VERTICAL) {
        WidthFromHeight(r, paper, aspect);
    }
    FitLargerExcess(r, paper, aspect);
}
