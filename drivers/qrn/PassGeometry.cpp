/*
 * Converts a pass's planar positions and pitches into axis angle steps through atan of the offset
 * over the sensor-to-plane length, and stretches a helical pass's height to whole turns.
 * PlanarAngleSteps and PlanarPitchSteps share the unrounded AngleSteps and round it differently,
 * while TruncToInt guards each double-to-int cast.
 */
#include "drivers/qrn/PassGeometry.h"

#include "drivers/framework/ScanModeInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Angle in steps (not rounded) of atan(value / length).
double AngleSteps(double value, int resolution, int length) {
    return std::atan(value / length) * QRN_DEGREES_PER_RADIAN * resolution / 360.0;
}

} // namespace

int TruncToInt(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    // Clamped before the cast, which would be undefined out of range: 3e9 gives INT_MAX.
    return static_cast<int>(std::clamp(std::trunc(value), kMin, kMax));
}

int PlanarAngleSteps(int position, int resolution, int length) {
    if (length == 0)
        return 0;
    double steps = AngleSteps(position, resolution, length);
    // Rounded away from zero: 2.1 gives 3, -2.1 gives -3.
    return TruncToInt(steps >= 0 ? std::ceil(steps) : std::floor(steps));
}

int PlanarPitchSteps(int pitchX, const tagSCANMODEINFO& mode) {
    const int length = mode.SensorToTargetPlaneLength;
    const int resolution = mode.Resolution[0];
    if (length == 0)
        return std::max(pitchX, 1);
    double steps = AngleSteps(pitchX, resolution, length);
    int pitch = steps < 1 - 0.00002 ? 1 : RoundHalfAway(steps);
    if (pitch > mode.HardClip[3])
        pitch = 2 * RoundHalfAway(AngleSteps(pitchX * 0.5, resolution, length));
    if (mode.RotMaxPitch > 0)
        pitch = std::min(pitch, mode.RotMaxPitch);
    return pitch;
}

int HelicalTurnSteps(int resolution1) {
    return TruncToInt(resolution1 * 8.0 * QRN_INCH_PER_MM);
}

int HelicalWindowEnd(int y1, int y2, int turnSteps, int upperLimit) {
    if (turnSteps <= 0)
        return y2;
    const int64_t height = static_cast<int64_t>(y2) - y1;
    if (height % turnSteps == 0)
        return y2;
    // Whole turns, rounded up (toward zero for a negative height).
    const int64_t turns = height > 0 ? (height + turnSteps - 1) / turnSteps : height / turnSteps;
    // Example: y1 0, y2 250, turnSteps 100 gives 3 turns and 300, unless upperLimit is lower.
    return static_cast<int>(std::min<int64_t>(upperLimit, y1 + turnSteps * turns));
}
