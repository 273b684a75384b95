// Ruler ticks of the scan-area views: the choice of the tick step from a
// table of round values (the first whose length on the screen exceeds a
// least number of pixels and leaves the labels their room, among those that
// an axis of the machine can tick: a machine step apart at least), the
// machine steps of each tick (its value rounded to whole steps, so that a
// tick never drifts from its label however far out it lies), and the ticks
// of a ruler that fall inside the view, so that a ruler far longer than the
// view costs no more than the ticks shown.
#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <span>

// Round step values of one unit, finest first, and the inches a value of 1
// stands for.
struct RulerStepTable {
    std::span<const double> values;
    double inchesPerValue;
};

// The rulers' round values finer than a millimetre and than a tenth of an
// inch keep a zoomed ruler labelled; the coarser ones are the rulers' own.
inline constexpr double kRulerMillimetres[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,  2,
                                               5,    10,   20,   50,  100, 200, 500};
inline constexpr double kRulerInches[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2,
                                          0.4,   1,     2,     4,    10,   20,   40};

// A range of tick indices, first to last; first > last for none.
struct TickRange {
    int64_t first;
    int64_t last;
};

// A tick step: its value in the ruler's unit (millimetres or inches; 0 for
// none) and its length in inches.
struct RulerStep {
    double value = 0.0;
    double inches = 0.0;
};

// The machine steps a step of that many inches spans on an axis of the
// resolution (steps an inch; below 1 counts as 1).
double MachineStepsOf(double inches, int resolution);
// The machine steps from a ruler's first tick to its tick of the index,
// for a step of stepSteps machine steps: index steps rounded to whole
// machine steps, half away from zero.
int64_t TickSteps(int64_t index, double stepSteps);
// Whether an axis can tick a step of stepSteps: its ticks lie one machine
// step apart at least.
bool TicksWholeSteps(double stepSteps);
// The most machine steps between two neighbouring ticks of the step (its
// length rounded up: the ticks are rounded to whole steps).
int64_t LongestTickGap(double stepSteps);
// The indices of the ticks origin + TickSteps(index, stepSteps) that lie
// within from .. to (first > last for none): the ticks of a ruler that
// counts from its start (origin = from), or of one that ticks the
// multiples of the step (origin 0).
TickRange TicksWithin(int64_t origin, int64_t from, int64_t to, double stepSteps);
// The finest step of the table that an axis of the resolution can tick;
// none when none can.
RulerStep FinestRulerStep(const RulerStepTable& table, int resolution);

// The first step of the table that an axis of the resolution can tick, whose
// length in pixels (pixels(inches)) exceeds minPixels and the room its
// labels need between neighbouring ticks (room(step), pixels); none when
// none does.
template <class Pixels, class Room>
RulerStep PickRulerStep(const RulerStepTable& table, int resolution, double minPixels,
                        Pixels pixels, Room room) {
    for (const double value : table.values) {
        const RulerStep step{value, value * table.inchesPerValue};
        if (!TicksWholeSteps(MachineStepsOf(step.inches, resolution))) {
            continue;
        }
        const double length = pixels(step.inches);
        if (length > minPixels && length >= room(step)) {
            return step;
        }
    }
    return {};
}

// The same without labels to make room for.
template <class Pixels>
RulerStep PickRulerStep(const RulerStepTable& table, int resolution, double minPixels,
                        Pixels pixels) {
    return PickRulerStep(table, resolution, minPixels, pixels,
                         [](const RulerStep&) { return 0.0; });
}

// The longest gap between the ticks of a view's finest step, as a part of
// the view's shorter side, that the views' zoom limits keep to: any stretch
// of a ruler twice as long shows two ticks with their labels.
inline constexpr double kFinestTickGapOfView = 1.0 / 3.0;

// Ticks 0 .. count - 1 lie at (x0 + i dx, y0 + i dy). The first and last
// index whose tick lies inside bounds grown by margin on every side; first >
// last when none does. Ticks that do not move on the screen (dx and dy both
// below half a pixel) are all shown by the first one.
TickRange VisibleTicks(double x0, double y0, double dx, double dy, const CRect& bounds, int margin,
                       int64_t count);
