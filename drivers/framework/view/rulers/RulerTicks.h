// Ruler ticks of the scan-area views: the choice of the tick step from a
// table of round values (the first whose length on the screen exceeds a
// least number of pixels, and leaves the labels their room) and the ticks of a ruler that fall
// inside the view, so that a ruler far longer than the view costs no more than the ticks shown.
#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <span>

// Tick values of one unit and the inches one value stands for.
struct RulerStepTable {
    std::span<const int> values;
    double inchesPerValue;
};

// The first value of the table whose length in pixels (pixels(inches))
// exceeds minPixels and the room its labels need between neighbouring
// ticks (room(value), pixels); 0 when none does.
template <class Pixels, class Room>
int PickRulerStep(const RulerStepTable& table, double minPixels, Pixels pixels, Room room) {
    for (const int value : table.values) {
        const double length = pixels(value * table.inchesPerValue);
        if (length > minPixels && length >= room(value)) {
            return value;
        }
    }
    return 0;
}

// The same without labels to make room for.
template <class Pixels>
int PickRulerStep(const RulerStepTable& table, double minPixels, Pixels pixels) {
    return PickRulerStep(table, minPixels, pixels, [](int) { return 0.0; });
}

// Ticks 0 .. count - 1 lie at (x0 + i dx, y0 + i dy). The first and last
// index whose tick lies inside bounds grown by margin on every side; first >
// last when none does. Ticks that do not move on the screen (dx and dy both
// below half a pixel) are all shown by the first one.
struct TickRange {
    int64_t first;
    int64_t last;
};
TickRange VisibleTicks(double x0, double y0, double dx, double dy, const CRect& bounds, int margin,
                       int64_t count);
