// What becomes of a family-QRN scan line before it is queued: a rotary line
// is turned to start at the area's first angle and divided by its scale; a
// planar line along x is resampled onto the area's pitch grid, for the
// model "QRN-520" with an averaging window around each grid point.
//
// "Rounded" is half away from zero throughout; the interpolation between
// two samples is done in real arithmetic and rounded once at the end.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/ScanDataQueue.h"

// Converts the line in place, for the area it was scanned in.
using QRNLineConverter = void (*)(CScanDataBlock& line, const tagSCAN_AREA& area);

// The model whose planar lines are averaged.
constexpr const char* QRN_AVERAGING_MODEL = "QRN-520";

// Turns the line so that it starts with its first point at x1 (the points
// before it move to the end in order), then divides x, y and z by the scale
// (toward zero) when it is not 1.
void ConvertRotaryLine(CScanDataBlock& line, const tagSCAN_AREA& area);

// Lines along x: N + 1 points at x1 + k x pitch (N = |x2 - x1| / pitch),
// each from the first sample at or beyond its position; between two samples
// the distance is interpolated. Lines along y: x, y, z divided by the
// scale. Other directions: unchanged.
void ResamplePlanarLine(CScanDataBlock& line, const tagSCAN_AREA& area);

// As ResamplePlanarLine, but each grid point's distance is the mean of the
// valid samples within half a pitch, with the interpolation at the grid
// point between its neighbours counted five times.
void ResamplePlanarLineAveraging(CScanDataBlock& line, const tagSCAN_AREA& area);

// The converter of a mode: planar (first coordinate system as read)
// resamples, averaging for QRN_AVERAGING_MODEL; any other turns.
QRNLineConverter ChooseLineConverter(const tagSCANMODEINFO& modeRead, const char* model);

// value / scale rounded half away from zero, in integers.
int32_t DivideRounded(int64_t value, int64_t scale);
