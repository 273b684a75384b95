/*
 * Shows rectangle lengths with 1 decimal when metric and 3 otherwise. Typed values go through
 * LengthToSteps and the Clamp methods. Pitches step by multiples of MinPitch, and coordinates step
 * by CoordinateUnit. The 5 mm minimum that EnforceMinSize keeps is turned into steps once, in the
 * constructor.
 */
#include "drivers/vek/ScanParamUIRect.h"

#include "drivers/framework/ScanModeInfo.h"

namespace {

constexpr double kInchPerFiveMm = 0.19685039370078738;
constexpr double kInchPerTenthMm = 0.003937007874015748;

} // namespace

// Example: at 1000 steps per inch, 5 mm is 1000 * 0.19685 = 196.85, which is stored as 197 steps.
CScanParamUIRect::CScanParamUIRect(const tagSCANMODEINFO* modeInfo, tagSCAN_AREA* area, BOOL metric)
    : CScanParamUIVEK(modeInfo, area, metric),
      m_nMinWidth(RoundHalfAway(Resolution(0) * kInchPerFiveMm)),
      m_nMinHeight(RoundHalfAway(Resolution(1) * kInchPerFiveMm)) {}

int CScanParamUIRect::GetDecimalsPitchX() const {
    return m_bMetric ? 1 : 3;
}

int CScanParamUIRect::GetDecimalsPitchY() const {
    return m_bMetric ? 1 : 3;
}

int CScanParamUIRect::GetDecimalsX() const {
    return m_bMetric ? 1 : 3;
}

int CScanParamUIRect::GetDecimalsY() const {
    return m_bMetric ? 1 : 3;
}

CString CScanParamUIRect::FormatPitchX(int steps) const {
    return FormatLength(steps, 0, "%.2f");
}

CString CScanParamUIRect::FormatPitchY(int steps) const {
    return FormatLength(steps, 1, "%.2f");
}

CString CScanParamUIRect::FormatX(int steps) const {
    return FormatLength(steps, 0, "%.1f");
}

CString CScanParamUIRect::FormatY(int steps) const {
    return FormatLength(steps, 1, "%.1f");
}

int CScanParamUIRect::ParsePitchX(double value) const {
    return ClampPitchX(LengthToSteps(value, 0));
}

int CScanParamUIRect::ParsePitchY(double value) const {
    return ClampPitchY(LengthToSteps(value, 1));
}

int CScanParamUIRect::ParseX(double value) const {
    return ClampX(LengthToSteps(value, 0));
}

int CScanParamUIRect::ParseY(double value) const {
    return ClampY(LengthToSteps(value, 1));
}

int64_t CScanParamUIRect::StepMultiple(int value, BOOL up, int quantum) {
    const int64_t d = quantum;
    // Quantum 5 and value 12: up gives 5 * (2 + 1) = 15, down gives 5 * (16 / 5 - 1) = 10. Value
    // 15 down also gives 10. The 64-bit result is saturated by its callers.
    return up ? d * (value / d + 1) : d * ((d + value - 1) / d - 1);
}

int CScanParamUIRect::StepPitchX(int value, BOOL up) const {
    return ClampPitchX(Saturate(StepMultiple(value, up, MinPitch(0))));
}

int CScanParamUIRect::StepPitchY(int value, BOOL up) const {
    return ClampPitchY(Saturate(StepMultiple(value, up, MinPitch(1))));
}

int CScanParamUIRect::CoordinateUnit(int axis) const {
    // An axis with a minimum pitch of 1 steps one step at a time. Otherwise the unit is a tenth of
    // a millimetre: at 1000 steps per inch, 3.937 rounds to 4 steps.
    if (m_pModeInfo->MinPitch[axis] == 1) {
        return 1;
    }
    return RoundHalfAway(Resolution(axis) * kInchPerTenthMm);
}

int CScanParamUIRect::StepX(int value, BOOL up) const {
    return ClampX(StepCoordinate(value, up, CoordinateUnit(0), 0));
}

int CScanParamUIRect::StepY(int value, BOOL up) const {
    return ClampY(StepCoordinate(value, up, CoordinateUnit(1), 1));
}

int CScanParamUIRect::ClampPitchX(int value) const {
    const int d = MinPitch(0);
    // The hard clip's extent is taken in 64 bits, because ClipHigh - ClipLow can overflow an int.
    return CutToMultiple(value, d, d, int64_t{ClipHigh(0)} - ClipLow(0));
}

int CScanParamUIRect::ClampPitchY(int value) const {
    const int d = MinPitch(1);
    return CutToMultiple(value, d, d, int64_t{ClipHigh(1)} - ClipLow(1));
}

void CScanParamUIRect::FixArea(tagSCAN_AREA*) const {}

tagSCAN_AREA* CScanParamUIRect::EnforceMinSize(tagSCAN_AREA* area, UINT flags) const {
    // Differences in 64 bits keep far-apart corners from overflowing. When both flags of an axis
    // are set, the first corner is the one moved.
    if (int64_t{area->x2} - area->x1 < m_nMinWidth) {
        if (flags & MINSIZE_MOVE_X1) {
            // Example: x2 = 1000 and a minimum width of 197 give x1 = 803.
            area->x1 = Saturate(int64_t{area->x2} - m_nMinWidth);
        } else if (flags & MINSIZE_MOVE_X2) {
            area->x2 = Saturate(int64_t{area->x1} + m_nMinWidth);
        }
    }
    if (int64_t{area->y2} - area->y1 < m_nMinHeight) {
        if (flags & MINSIZE_MOVE_Y1) {
            area->y1 = Saturate(int64_t{area->y2} - m_nMinHeight);
        } else if (flags & MINSIZE_MOVE_Y2) {
            area->y2 = Saturate(int64_t{area->y1} + m_nMinHeight);
        }
    }
    return area;
}
