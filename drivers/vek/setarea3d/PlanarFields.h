// CPlanarFields: the depth, offset and angle fields of the planar set-area
// dialog, and their spins. Depth and offset are lengths along y (steps of
// Resolution y per inch), shown in millimetres cut to the tenth or in inches;
// the angle is a turntable position (a surface index, AxisRotReso positions
// per turn) shown in degrees. Depth and offset steps stay multiples of the
// resolution ratio Res y / Res x, so a window edge lies on a line of the
// scan. A mode without turntable positions (AxisRotReso below 1) has only
// the position 0.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

class CPlanarFields {
public:
    CPlanarFields(const tagSCANMODEINFO& mode, BOOL metric) : m_mode(mode), m_bMetric(metric) {}

    // A depth typed in the unit, in steps: made positive, at most the hard
    // clip's depth, cut down to a multiple of the resolution ratio.
    int ParseDepth(double value) const;
    // An offset typed in the unit, in steps: cut down to a multiple of the
    // resolution ratio, then kept inside the hard clip's y range.
    int ParseOffset(double value) const;
    // An angle in degrees as the nearest turntable position, 0 to
    // AxisRotReso - 1.
    int ParseAngle(double value) const;

    // y2 - y1 in the unit: "%.1f" millimetres (the tenth cut, not rounded,
    // with a tolerance of 0.005 mm) or "%.3f" inches.
    CString DepthText(int y1, int y2) const;
    CString OffsetText(int steps) const;
    // "%.2f" degrees of the position.
    CString AngleText(int index) const;

    // The next turntable position (up) or the one before, round the turn.
    int StepAngle(int index, BOOL up) const;
    // The step of the depth and offset spins: 0.1 mm in x steps, or 1 on a
    // machine whose minimum x pitch is 1; at least 1.
    int SpinStep() const;
    // Res y / Res x (integer division); 0 when Res x is not positive.
    int Ratio() const;
    // AxisRotReso / surfaces (integer division): the positions between two
    // surfaces; 0 for no surfaces or no turntable positions.
    int SurfaceStep(int surfaces) const;
    // The hard clip's y range.
    long long Range() const;

private:
    // Steps of a length typed in the unit (rounded half away from zero).
    long long LengthSteps(double value) const;
    CString LengthText(double inches) const;

    const tagSCANMODEINFO& m_mode;
    BOOL m_bMetric;
};
