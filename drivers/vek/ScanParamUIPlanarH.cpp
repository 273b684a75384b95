/*
 * Replaces the rectangle rules of the y axis. The y pitch is cut and the y coordinate stepped by
 * the resolution ratio, metric y text is rounded to a tenth of a millimetre, and FixArea orders x
 * and y.
 */
#include "drivers/vek/ScanParamUIPlanarH.h"

#include <cmath>
#include <utility>

CString CScanParamUIPlanarH::FormatY(int steps) const {
    if (!m_bMetric) {
        return CScanParamUIRect::FormatY(steps);
    }
    // Tenths of a millimetre, cut towards zero unless within 0.005 mm of the next.
    double tenths = static_cast<double>(steps) / Resolution(1) * MM_PER_INCH * 10;
    // Example: 12.96 tenths gives floor(13.01) = 13, shown as "1.3"; 12.94 gives floor(12.99) =
    // 12, shown as "1.2". A negative value rounds towards zero the same way through ceil.
    tenths = tenths >= 0 ? std::floor(tenths + 0.05) : std::ceil(tenths - 0.05);
    CString text;
    text.Format("%.1f", tenths / 10);
    return text;
}

int CScanParamUIPlanarH::ResolutionRatio() const {
    // Integer quotient: a y resolution of 400 over an x resolution of 100 gives 4.
    const int ratio = Resolution(1) / Resolution(0);
    return ratio != 0 ? ratio : MinPitch(1);
}

int CScanParamUIPlanarH::ParsePitchY(double value) const {
    const int q = ResolutionRatio();
    // Example, with a ratio of 4: 10 steps become 10 / 4 * 4 = 8 before the clamp.
    return ClampPitchY(LengthToSteps(value, 1) / q * q);
}

int CScanParamUIPlanarH::StepY(int value, BOOL up) const {
    return ClampY(StepCoordinate(value, up, ResolutionRatio(), 1));
}

int CScanParamUIPlanarH::ClampPitchY(int value) const {
    // The difference is taken in 64 bits, because ClipHigh - ClipLow can exceed the int range.
    return CutToMultiple(value, MinPitch(1), 1, int64_t{ClipHigh(1)} - ClipLow(1));
}

void CScanParamUIPlanarH::FixArea(tagSCAN_AREA* area) const {
    if (area->x2 < area->x1) {
        std::swap(area->x1, area->x2);
    }
    if (area->y2 < area->y1) {
        std::swap(area->y1, area->y2);
    }
}
