// The step-to-pixel mapping of a 2D view of the table: steps per pixel in x
// and y, and the pixel where model x = 0 and y = 0 lie. Model y grows up the
// screen, pixel y down. The arithmetic is in double precision, rounding half
// away from zero; a result beyond the int range gives its nearest end.
#pragma once

#include "drivers/framework/ScanModeInfo.h"

#include <climits>

struct tagMAP_2D {
    double dScaleX = 1.0; // steps per pixel in x
    double dScaleY = 1.0; // steps per pixel in y
    int nOriginX = 0;     // pixel x of model x = 0
    int nOriginY = 0;     // pixel y of model y = 0
};

inline bool operator==(const tagMAP_2D& a, const tagMAP_2D& b) {
    return a.dScaleX == b.dScaleX && a.dScaleY == b.dScaleY && a.nOriginX == b.nOriginX &&
           a.nOriginY == b.nOriginY;
}

// a + b (or a - b) kept inside the int range.
inline int SaturatingAdd(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(sum < INT_MIN ? INT_MIN : sum > INT_MAX ? INT_MAX : sum);
}

inline int MapToPixelX(const tagMAP_2D& map, int x) {
    return SaturatingAdd(map.nOriginX, RoundHalfAway(static_cast<double>(x) / map.dScaleX));
}

inline int MapToPixelY(const tagMAP_2D& map, int y) {
    return SaturatingAdd(
        map.nOriginY, -static_cast<long long>(RoundHalfAway(static_cast<double>(y) / map.dScaleY)));
}

inline int MapFromPixelX(const tagMAP_2D& map, int px) {
    return RoundHalfAway((static_cast<double>(px) - map.nOriginX) * map.dScaleX);
}

inline int MapFromPixelY(const tagMAP_2D& map, int py) {
    return RoundHalfAway((static_cast<double>(map.nOriginY) - py) * map.dScaleY);
}
