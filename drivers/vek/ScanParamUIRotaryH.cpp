/*
 * Treats y as the turntable angle. A y pitch is kept to the divisors of Range by WalkUp and
 * WalkDown: ParsePitchY picks the divisor nearest the value typed, and StepPitchY moves to the
 * neighbouring divisor. ParseY wraps an angle into one turn. StepY moves by a tenth of a degree
 * and wraps at ClipHigh(1).
 */
#include "drivers/vek/ScanParamUIRotaryH.h"

#include "drivers/framework/ScanModeInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr float kTurnsPerDegreeSingle = 0.0027777778f;
constexpr double kTurnsPerTenthDegree = 0.002777777777777778 * 0.1;
// Tolerance of the angle wrap, in degrees.
constexpr double kAngleSlack = 0.00002;
// Beyond this the angle is reduced in one step: the loop of single turns
// would take too long, and nothing finer than a turn is left of such a value.
constexpr double kFarAngle = 1e6;

} // namespace

int CScanParamUIRotaryH::GetDecimalsPitchY() const {
    return m_bDivisions ? 0 : 2;
}

int CScanParamUIRotaryH::GetDecimalsY() const {
    return 2;
}

double CScanParamUIRotaryH::DegreesPerStep() const {
    return 360.0 / Resolution(1);
}

CString CScanParamUIRotaryH::FormatPitchY(int steps) const {
    CString text;
    if (!m_bDivisions) {
        text.Format("%.2f", DegreesPerStep() * steps);
    } else if (steps == 0) {
        text = "--";
    } else {
        // In divisions the text is the count of pitches in ClipHigh: 3600 over a pitch of 100
        // shows "36".
        text.Format("%d", static_cast<int>(ClipHigh(1) / int64_t{steps}));
    }
    return text;
}

CString CScanParamUIRotaryH::FormatY(int steps) const {
    CString text;
    text.Format("%.2f", DegreesPerStep() * steps);
    return text;
}

int64_t CScanParamUIRotaryH::Range() const {
    return int64_t{ClipHigh(1)} - ClipLow(1);
}

BOOL CScanParamUIRotaryH::Divides(int64_t pitch) const {
    return pitch >= 1 && Range() % pitch == 0;
}

// A pitch above the range's size never divides it (unless the range is
// empty), so such walks go straight to their limit.
int64_t CScanParamUIRotaryH::WalkUp(int64_t value, int64_t low, int64_t high) const {
    const int64_t size = std::llabs(Range());
    // Example: with a range of 3600, a value of 5000 strictly inside the bounds returns high at
    // once, without walking.
    if (size != 0 && value > size && value > low && value < high) {
        return high;
    }
    // The walk stops at the open bounds even when the value there does not divide the range.
    while (value > low && value < high && !Divides(value)) {
        ++value;
    }
    return value;
}

int64_t CScanParamUIRotaryH::WalkDown(int64_t value, int64_t low, int64_t high) const {
    const int64_t size = std::llabs(Range());
    if (size != 0 && value > size && value > low && value < high) {
        value = std::max(size, low);
    }
    while (value > low && value < high && !Divides(value)) {
        --value;
    }
    return value;
}

int CScanParamUIRotaryH::ParsePitchY(double value) const {
    int64_t wanted;
    if (!m_bDivisions) {
        wanted = RoundHalfAway(Resolution(1) * static_cast<double>(kTurnsPerDegreeSingle) * value);
    } else {
        // Only the whole number counts: 2.7 gives 2 divisions, 1800 steps for a range of 3600. A
        // value of 0.4 counts as 1 division.
        const int divisions = std::max(RoundHalfAway(std::trunc(value)), 1);
        wanted = Range() / divisions;
    }
    // The search stops at the hard clip's y limits, and never goes below 1.
    const int64_t low = std::max(ClipLow(1), 0);
    const int64_t high = ClipHigh(1);
    const int64_t below = WalkDown(wanted, low, high);
    int64_t result = below;
    if (below > low) {
        // Passing low - 1 lets the upward walk also test the value low itself.
        const int64_t above = WalkUp(wanted, low - 1, high);
        // A strict comparison keeps the lower divisor on a tie. With a range of 3600, a wanted 7
        // gives 6 below and 8 above, both 1 away, so 6 is kept.
        if (std::llabs(above - wanted) < std::llabs(below - wanted)) {
            result = above;
        }
    }
    return ClampPitchY(Saturate(result));
}

int CScanParamUIRotaryH::ParseY(double value) const {
    if (!std::isfinite(value)) {
        value = 0;
    } else if (std::fabs(value) > kFarAngle) {
        // fmod keeps the sign. The loops below then bring the remainder into 0 to 360.
        value = std::fmod(value, 360.0);
    }
    // -30 becomes 330 and 370 becomes 10. A value up to kAngleSlack past either end is left as it
    // is.
    while (value < -kAngleSlack) {
        value += 360;
    }
    while (value - 360 > kAngleSlack) {
        value -= 360;
    }
    return ClampY(
        RoundHalfAway(value * Resolution(1) * static_cast<double>(kTurnsPerDegreeSingle)));
}

int CScanParamUIRotaryH::StepPitchY(int value, BOOL up) const {
    const int64_t lo = MinPitch(1);
    const int64_t hi = m_pModeInfo->RotMaxPitch;
    // More divisions mean a smaller pitch.
    const bool increase = m_bDivisions ? !up : up;
    int64_t v = value;
    if (increase) {
        if (v > lo) {
            // Increase: settle on the divisor at or below, go one past it, then walk up. With a
            // range of 3600, 7 goes to 6, then 7, then 8. The decrease branch walks 7 up to 8,
            // then walks 6 down, which stays 6.
            v = WalkDown(v, lo, hi);
        }
        if (v < hi) {
            ++v;
        }
        v = WalkUp(v, lo, hi);
    } else {
        if (v > lo) {
            v = WalkUp(v, lo, hi);
        }
        v = WalkDown(v - 1, lo, hi);
    }
    return ClampPitchY(Saturate(v));
}

int CScanParamUIRotaryH::StepY(int value, BOOL up) const {
    // At 36000 steps per turn a tenth of a degree is 10 steps. A coarser resolution still steps by
    // at least 1.
    const int64_t c = std::max(RoundHalfAway(Resolution(1) * kTurnsPerTenthDegree), 1);
    const int64_t turn = ClipHigh(1);
    // The value is first cut to a multiple of c: 25 with c = 10 starts from 20, so up gives 30 and
    // down gives 10.
    const int64_t v = value / c * c;
    int64_t result;
    if (up) {
        result = v + c;
        // With a turn of 3600, 3610 wraps to 10. Exactly 3600 is kept, and down from 0 gives -10 +
        // 3600 = 3590.
        if (result > turn && turn > 0) {
            result %= turn;
        }
    } else {
        result = v - c;
        if (result < 0) {
            result += turn;
        }
    }
    return ClampY(Saturate(result));
}

int CScanParamUIRotaryH::ClampPitchY(int value) const {
    const int d = MinPitch(1);
    return CutToMultiple(value, d, d, m_pModeInfo->RotMaxPitch);
}

void CScanParamUIRotaryH::FixArea(tagSCAN_AREA* area) const {
    if (area->y1 == 0 && area->y2 == 0) {
        area->y2 = ClipHigh(1);
    }
    if (area->x2 < area->x1) {
        std::swap(area->x1, area->x2);
    }
}
