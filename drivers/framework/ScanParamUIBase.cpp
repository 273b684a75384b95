/*
 * Implements the shared parts of the scan-area edit logic: clamps against the mode record's hard
 * clip, whose low corner sits at index axis and high corner at axis + 3, or against the edited
 * area's own corners; steps-to-text and text-to-steps conversion in millimetres or inches; and the
 * one-unit spin step. The family classes supply the pure virtual format, parse and step members
 * and build them on these protected helpers. All step arithmetic ends in Limit and Saturate, so
 * results stay in the int32 range.
 */
#include "drivers/framework/ScanParamUIBase.h"

#include "drivers/framework/ScanModeInfo.h"

#include <algorithm>
#include <cassert>
#include <climits>

CScanParamUIBase::CScanParamUIBase(const tagSCANMODEINFO* modeInfo, tagSCAN_AREA* area, BOOL metric)
    : m_pModeInfo(modeInfo), m_pArea(area), m_bMetric(metric) {
    assert(modeInfo != nullptr);
}

int CScanParamUIBase::GetDecimalsZ() const {
    // One decimal in millimetres matches FormatZ's "%.1f", and three in inches matches the "%.3f"
    // that FormatLength uses for inches.
    return m_bMetric ? 1 : 3;
}

CString CScanParamUIBase::FormatZ(int steps) const {
    // Axis 2 picks the z resolution.
    return FormatLength(steps, 2, "%.1f");
}

int CScanParamUIBase::ClampX(int value) const {
    return Limit(value, ClipLow(0), ClipHigh(0));
}

int CScanParamUIBase::ClampY(int value) const {
    return Limit(value, ClipLow(1), ClipHigh(1));
}

int CScanParamUIBase::ClampZ(int value) const {
    return Limit(value, ClipLow(2), ClipHigh(2));
}

int CScanParamUIBase::ClampDragX(int value) const {
    return ClampX(value);
}

int CScanParamUIBase::ClampDragY(int value) const {
    return ClampY(value);
}

int CScanParamUIBase::ClampDragZ(int value) const {
    return ClampZ(value);
}

int CScanParamUIBase::ClampToAreaX(int value) const {
    assert(m_pArea != nullptr);
    // Limit raises before it lowers, so with x1 above x2 the result is x2: value 5, x1 10, x2 0 is
    // raised to 10, then lowered to 0.
    return Limit(value, m_pArea->x1, m_pArea->x2);
}

int CScanParamUIBase::ClampToAreaY(int value) const {
    assert(m_pArea != nullptr);
    return Limit(value, m_pArea->y1, m_pArea->y2);
}

tagSCAN_AREA* CScanParamUIBase::ConvertArea(tagSCAN_AREA* area) const {
    return area;
}

CString CScanParamUIBase::FormatLength(int steps, int axis, LPCTSTR mmFormat) const {
    // Resolution is at least 1, so this never divides by zero; 600 steps at 1200 steps per inch is
    // 0.5 inch, shown as 12.7 in millimetres.
    const double inches = static_cast<double>(steps) / Resolution(axis);
    CString text;
    if (m_bMetric) {
        text.Format(mmFormat, inches * MM_PER_INCH);
    } else {
        text.Format("%.3f", inches);
    }
    return text;
}

int CScanParamUIBase::Resolution(int axis) const {
    return std::max(m_pModeInfo->Resolution[axis], 1);
}

int CScanParamUIBase::LengthToSteps(double value, int axis) const {
    double steps = value * Resolution(axis);
    if (m_bMetric) {
        steps *= static_cast<double>(INCH_PER_MM_SINGLE);
    }
    return RoundHalfAway(steps);
}

int CScanParamUIBase::MinPitch(int axis) const {
    return std::max(m_pModeInfo->MinPitch[axis], 1);
}

int CScanParamUIBase::CutToMultiple(int64_t value, int quantum, int64_t low, int64_t high) {
    assert(quantum > 0);
    // Integer division truncates toward zero, so negative values are cut upwards: -7 with quantum
    // 5 gives -5 before the limits apply.
    return Limit(value / quantum * quantum, low, high);
}

int CScanParamUIBase::Limit(int64_t value, int64_t low, int64_t high) {
    if (value < low) {
        value = low;
    }
    if (value > high) {
        value = high;
    }
    return Saturate(value);
}

int CScanParamUIBase::Saturate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

int CScanParamUIBase::StepCoordinate(int value, BOOL up, int unit, int axis) const {
    const int64_t d = std::max(unit, 1);
    // v is value cut toward zero to a multiple of d. With value 17 and unit 5, up gives 20 when 20
    // is within ClipHigh, otherwise 15; down gives 10 when 10 is at least ClipLow.
    const int64_t v = value / d * d;
    if (up) {
        return Saturate(v + d <= ClipHigh(axis) ? v + d : v);
    }
    return Saturate(v - d >= ClipLow(axis) ? v - d : v);
}
