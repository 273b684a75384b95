#include "drivers/vek/ScanParamUIVEK.h"

#include "drivers/framework/ScanModeInfo.h"

#include <algorithm>
#include <cstdint>

namespace {

// Inches per half millimetre.
constexpr double kInchPerHalfMm = 0.01968503937007874;

} // namespace

CString CScanParamUIVEK::FormatZValue(int steps) const {
    return FormatZ(steps);
}

int CScanParamUIVEK::ParseZValue(double value) const {
    return ClampZ(LengthToSteps(value, 2));
}

int CScanParamUIVEK::StepZValue(int value, BOOL up) const {
    // A machine too coarse for half a millimetre steps by single steps.
    const int64_t d = std::max(RoundHalfAway(Resolution(2) * kInchPerHalfMm), 1);
    const int64_t v = value;
    int64_t result;
    if (up) {
        result = d * (v / d + 1);
    } else if (v >= 0) {
        result = d * ((v + d - 1) / d) - d;
    } else {
        result = d * ((v - d + 1) / d) - d;
    }
    return ClampZ(Saturate(result));
}
