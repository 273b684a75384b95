/*
 * Converts between the step values stored in a family-QRN scan area and the numbers its dialogs
 * show and accept, for planar and rotary areas that share the height axis. Format turns steps into
 * text, Parse turns an entered number into steps, and Step moves a value by one increment. The
 * Clamp methods cut pitches to multiples of a quantum within a 64-bit computed limit. Every method
 * reads the mode record m_pModeInfo and the unit flag m_bMetric; the rotary class also reads
 * m_bDivisions.
 */
#include "drivers/qrn/ScanParamUIQRN.h"

#include "drivers/framework/ScanModeInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// A tenth of a millimetre and of a degree in steps, before rounding.
constexpr double kTenthMmPerInch = 0.003937007874015748;
constexpr double kTurnsPerDegree = 0.002777777777777778;
// Degrees to turns in the single precision that parsing uses.
constexpr float kTurnsPerDegreeSingle = 0.0027777778f;
// Angles beyond this are first brought near the turn with fmod.
constexpr double kLargeAngle = 1e6;

// One step up or down of value on the grid of quantum: up ((value /
// quantum) + 1) x quantum, down ((quantum + value - 1) / quantum - 1) x
// quantum.
int GridStep(int value, int quantum, BOOL up) {
    const long long q = quantum;
    const long long v = value;
    // Computed in 64 bits, then clamped, so values near the int limits cannot overflow. With
    // quantum 4: 10 goes up to 12 and down to 8, and 8 goes up to 12 and down to 4. A value
    // already on the grid moves a full quantum; any other value snaps to the neighbouring grid
    // point.
    const long long result = up ? (v / q + 1) * q : ((q + v - 1) / q - 1) * q;
    return static_cast<int>(std::clamp<long long>(result, INT32_MIN, INT32_MAX));
}

} // namespace

// --- shared ---

int CScanParamUIQRN::GetDecimalsPitchY() const {
    // Metric values show one decimal; the other unit shows three.
    return m_bMetric ? 1 : 3;
}

int CScanParamUIQRN::GetDecimalsY() const {
    return m_bMetric ? 1 : 3;
}

CString CScanParamUIQRN::FormatPitchY(int steps) const {
    return FormatLength(steps, 1, "%.1f");
}

CString CScanParamUIQRN::FormatY(int steps) const {
    return FormatLength(steps, 1, "%.1f");
}

int CScanParamUIQRN::ParsePitchY(double value) const {
    // The value is not rounded to the pitch quantum here; ClampPitchY does the cut.
    return ClampPitchY(LengthToSteps(value, 1));
}

int CScanParamUIQRN::ParseY(double value) const {
    return ClampY(LengthToSteps(value, 1));
}

int CScanParamUIQRN::StepPitchY(int value, BOOL up) const {
    return ClampPitchY(GridStep(value, MinPitch(1), up));
}

int CScanParamUIQRN::StepY(int value, BOOL up) const {
    // If MinPitch[1] is not 1, the unit is a tenth of a millimetre: Resolution[1] (steps per inch)
    // times inches per tenth-millimetre, rounded, and at least 1. A resolution of 1000 gives 0.39,
    // so 1 step; 25400 gives 10.
    int unit = 1;
    if (m_pModeInfo->MinPitch[1] != 1)
        unit = std::max(RoundHalfAway(m_pModeInfo->Resolution[1] * kTenthMmPerInch), 1);
    return ClampY(StepCoordinate(value, up, unit, 1));
}

int CScanParamUIQRN::ClampPitchY(int value) const {
    // The upper bound is the machine's height range, taken in 64 bits so a wide HardClip cannot
    // overflow.
    return CutToMultiple(value, MinPitch(1), MinPitch(1),
                         static_cast<int64_t>(ClipHigh(1)) - ClipLow(1));
}

// --- planar ---

int CScanParamUIPlanar::PitchQuantum() const {
    // Integer division: 400 over 100 gives 4. A first-axis resolution below the second's gives 0,
    // and then MinPitch(0) is used.
    const int ratio = m_pModeInfo->Resolution[0] / Resolution(1);
    return ratio != 0 ? ratio : MinPitch(0);
}

int CScanParamUIPlanar::GetDecimalsPitchX() const {
    return m_bMetric ? 1 : 3;
}

int CScanParamUIPlanar::GetDecimalsX() const {
    return m_bMetric ? 1 : 3;
}

CString CScanParamUIPlanar::FormatPitchX(int steps) const {
    return FormatLength(steps, 0, "%.1f");
}

CString CScanParamUIPlanar::FormatX(int steps) const {
    if (!m_bMetric)
        return FormatLength(steps, 0, "%.1f");
    // Steps divided by steps per inch give inches, and times MM_PER_INCH times 10 give tenths of a
    // millimetre. With a resolution of 1000, 39 steps give 9.906 tenths, floor(9.956) is 9, and
    // the text is "0.9". Negative values are cut toward zero the same way, with ceil.
    const double tenths = static_cast<double>(steps) / Resolution(0) * MM_PER_INCH * 10;
    const double cut = tenths >= 0 ? std::floor(tenths + 0.05) : std::ceil(tenths - 0.05);
    CString text;
    text.Format("%.1f", cut / 10 + 0.0); // + 0.0: no "-0.0"
    return text;
}

int CScanParamUIPlanar::ParsePitchX(double value) const {
    const int quantum = PitchQuantum();
    const int steps = LengthToSteps(value, 0);
    // The product is built in 64 bits and saturated. With quantum 4, 10 steps give 2.5, which
    // rounds away from zero to 3, so the pitch is 12.
    return ClampPitchX(Saturate(
        static_cast<int64_t>(RoundHalfAway(static_cast<double>(steps) / quantum)) * quantum));
}

int CScanParamUIPlanar::ParseX(double value) const {
    return ClampX(LengthToSteps(value, 0));
}

int CScanParamUIPlanar::StepPitchX(int value, BOOL up) const {
    return ClampPitchX(GridStep(value, PitchQuantum(), up));
}

int CScanParamUIPlanar::StepX(int value, BOOL up) const {
    // The resolution ratio; when it is 0 the pitch quantum, so that a step
    // always moves.
    int unit = m_pModeInfo->Resolution[0] / Resolution(1);
    if (unit == 0)
        unit = PitchQuantum();
    return ClampX(StepCoordinate(value, up, unit, 0));
}

int CScanParamUIPlanar::ClampPitchX(int value) const {
    const int ratio = m_pModeInfo->Resolution[0] / Resolution(1);
    return CutToMultiple(value, MinPitch(0), ratio, static_cast<int64_t>(ClipHigh(0)) - ClipLow(0));
}

void CScanParamUIPlanar::FixArea(tagSCAN_AREA* area) const {
    if (area->x2 < area->x1)
        std::swap(area->x1, area->x2);
    if (area->y2 < area->y1)
        std::swap(area->y1, area->y2);
}

// --- rotary ---

int CScanParamUIRotary::Span() const {
    // The extent of the turn between the lower and upper x limits. Divides accepts only a positive
    // pitch with no remainder: with a span of 3600, 8 divides and 7 does not.
    return m_pModeInfo->HardClip[3] - m_pModeInfo->HardClip[0];
}

BOOL CScanParamUIRotary::Divides(int pitch) const {
    return pitch > 0 && Span() % pitch == 0;
}

int CScanParamUIRotary::GetDecimalsPitchX() const {
    return m_bDivisions ? 0 : 2;
}

int CScanParamUIRotary::GetDecimalsX() const {
    return 2;
}

CString CScanParamUIRotary::FormatPitchX(int steps) const {
    CString text;
    // Degrees treat Resolution[0] as steps per full turn: 10 steps of 3600 show as "1.00".
    // Divisions are HardClip[3] divided by the pitch, in integers: 90 steps show as 40.
    if (!m_bDivisions)
        text.Format("%.2f", steps * 360.0 / m_pModeInfo->Resolution[0]);
    else if (steps == 0)
        text = "--";
    else
        text.Format("%d", m_pModeInfo->HardClip[3] / steps);
    return text;
}

CString CScanParamUIRotary::FormatX(int steps) const {
    CString text;
    text.Format("%.2f", steps * 360.0 / m_pModeInfo->Resolution[0]);
    return text;
}

int CScanParamUIRotary::ParsePitchX(double value) const {
    const int span = Span();
    int wanted;
    if (m_bDivisions) {
        // Fewer than one division asks for the whole turn.
        const double divisions = std::isfinite(value) ? std::clamp(std::trunc(value), 1.0, 1e9) : 1;
        wanted = span / static_cast<int>(divisions);
    } else {
        // Degrees to steps use the single-precision constant: 1.5 degrees of a 3600-step turn give
        // 15.
        wanted = RoundHalfAway(m_pModeInfo->Resolution[0] *
                               static_cast<double>(kTurnsPerDegreeSingle) * value);
    }
    const int low = m_pModeInfo->HardClip[0];
    const int high = m_pModeInfo->HardClip[3];
    // The code searches down and then up from the wanted pitch for a divisor of the span, stopping
    // at the x limits or at 0, and keeps the nearer result. For a span of 3600 and 7 divisions,
    // the wanted pitch is 514; the search finds 450 below and 600 above, so it returns 450 (8
    // divisions).
    int below = wanted;
    while (below > low && below < high && below > 0 && !Divides(below))
        --below;
    int above = wanted;
    while (below > low && above < high && above > 0 && !Divides(above))
        ++above;
    const long long distBelow = std::llabs(static_cast<long long>(below) - wanted);
    const long long distAbove = std::llabs(static_cast<long long>(above) - wanted);
    return ClampPitchX(distBelow <= distAbove ? below : above);
}

int CScanParamUIRotary::ParseX(double value) const {
    // Non-finite angles become 0. Huge angles are first reduced with fmod so that the loops stay
    // short. The loops then bring the angle into about 0 to 360 with a small tolerance, so 370
    // becomes 10, -90 becomes 270, and 360 itself stays 360.
    double angle = std::isfinite(value) ? value : 0.0;
    if (std::fabs(angle) > kLargeAngle)
        angle = std::fmod(angle, 360.0);
    while (angle < -0.00002)
        angle += 360;
    while (angle > 360.00002)
        angle = static_cast<float>(angle - 360);
    return ClampX(RoundHalfAway(angle * m_pModeInfo->Resolution[0] *
                                static_cast<double>(kTurnsPerDegreeSingle)));
}

int CScanParamUIRotary::StepPitchX(int value, BOOL up) const {
    const int low = MinPitch(0);
    const int high = m_pModeInfo->RotMaxPitch;
    // In divisions mode, up means more divisions, which is a smaller pitch, so the direction
    // flips.
    const bool larger = (up != FALSE) != (m_bDivisions != FALSE);
    if (Span() <= 0)
        return ClampPitchX(value); // no turn to divide
    int pitch = value;
    // To get a larger pitch, the code walks down to the divisor at or below the value, moves one
    // past it, and walks up to the next divisor. The smaller case mirrors this. With a span of
    // 3600: 500 goes larger to 600 and smaller to 450; 450 goes larger to 600 and smaller to 400.
    // MinPitch(0) and RotMaxPitch stop every walk.
    if (larger) {
        if (pitch > low) {
            while (pitch < high && pitch > low && !Divides(pitch))
                --pitch;
        }
        if (pitch < high)
            ++pitch;
        while (pitch > low && pitch < high && !Divides(pitch))
            ++pitch;
    } else {
        while (pitch < high && !Divides(pitch))
            ++pitch;
        if (pitch > low) {
            --pitch;
            while (pitch > low && pitch < high && !Divides(pitch))
                --pitch;
        }
    }
    return ClampPitchX(pitch);
}

int CScanParamUIRotary::StepX(int value, BOOL up) const {
    // A tenth of a degree in steps, at least 1: 3600 steps per turn give 1, and 36000 give 10. The
    // value is snapped down to a multiple of this unit before it moves.
    const int unit = std::max(RoundHalfAway(m_pModeInfo->Resolution[0] * kTurnsPerDegree * 0.1), 1);
    const int turn = m_pModeInfo->HardClip[3];
    int angle = unit * (value / unit) + (up ? unit : -unit);
    // A move to exactly the turn's end stays there. Only a move past the end wraps: with a turn of
    // 3600, 3600 up becomes 10 when the unit is 10. A move below 0 adds a turn, so 0 down becomes
    // 3599 when the unit is 1.
    if (up && angle > turn && turn > 0)
        angle %= turn;
    if (!up && angle < 0)
        angle += turn;
    return ClampX(angle);
}

int CScanParamUIRotary::ClampPitchX(int value) const {
    const int quantum = MinPitch(0);
    const int64_t highest =
        m_pModeInfo->RotMaxPitch >= quantum ? m_pModeInfo->RotMaxPitch : INT32_MAX;
    return CutToMultiple(value, quantum, quantum, highest);
}

void CScanParamUIRotary::FixArea(tagSCAN_AREA* area) const {
    if (area->x1 == 0 && area->x2 == 0)
        area->x2 = ClipHigh(0);
    if (area->y2 < area->y1)
        std::swap(area->y1, area->y2);
}
