/*
 * Converts between the planar dialog's typed numbers and machine steps, and formats steps back as
 * text. Lengths go through LengthSteps: millimetres become inches, times Resolution y, rounded
 * half away from zero. Lengths are then floored to the resolution ratio and bounded by the hard
 * clip's y range. Angles map to turntable positions modulo AxisRotReso. Nothing is stored beyond
 * the mode reference and the unit flag, so an instance can be made freshly for each use.
 */
#include "drivers/vek/setarea3d/PlanarFields.h"

#include "drivers/framework/ScanModeInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Inches per millimetre, as the fields convert.
constexpr double kInchPerMm = 0.03937008;
// 0.1 mm in inches.
constexpr double kTenthMmInches = 0.003937007874015748;

// The largest multiple of step not above value (step positive).
long long FloorToMultiple(long long value, long long step) {
    // C++ remainders keep the dividend's sign, so a negative rest is lifted by step: value -7,
    // step 4 gives rest -3, then 1, and the result is -8.
    long long rest = value % step;
    if (rest < 0) {
        rest += step;
    }
    return value - rest;
}

} // namespace

int CPlanarFields::Ratio() const {
    // Resolution 400 in x and 800 in y give 2.
    return m_mode.Resolution[0] > 0 ? m_mode.Resolution[1] / m_mode.Resolution[0] : 0;
}

long long CPlanarFields::Range() const {
    // Widened before subtracting so that a clip spanning most of the int range cannot overflow.
    return static_cast<long long>(m_mode.HardClip[4]) - m_mode.HardClip[1];
}

long long CPlanarFields::LengthSteps(double value) const {
    const double inches = m_bMetric ? value * kInchPerMm : value;
    // 10 mm at Resolution y 800: 0.3937008 inches times 800 is 314.96, rounded to 315.
    return RoundHalfAway(static_cast<long double>(inches) * m_mode.Resolution[1]);
}

int CPlanarFields::ParseDepth(double value) const {
    if (value < -0.00002) {
        value = -value;
    }
    // The cap comes before the flooring, so the result never exceeds Range: 315 with ratio 2
    // becomes 314.
    long long steps = std::min(LengthSteps(value), Range());
    if (const int g = Ratio(); g != 0) {
        steps = FloorToMultiple(steps, g);
    }
    return static_cast<int>(steps);
}

int CPlanarFields::ParseOffset(double value) const {
    long long steps = LengthSteps(value);
    if (const int g = Ratio(); g != 0) {
        steps = FloorToMultiple(steps, g);
    }
    return static_cast<int>(std::clamp<long long>(steps, m_mode.HardClip[1], m_mode.HardClip[4]));
}

int CPlanarFields::ParseAngle(double value) const {
    const int positions = m_mode.AxisRotReso;
    if (positions < 1) {
        return 0;
    }
    // With 360 positions: 90.4 degrees gives 90; 360 gives 360 % 360 = 0; -90 gives -90 and then
    // 270.
    const long long index = RoundHalfAway(static_cast<long double>(positions) * value / 360.0);
    long long turned = index % positions;
    if (turned < 0) {
        turned += positions;
    }
    return static_cast<int>(turned);
}

CString CPlanarFields::LengthText(double inches) const {
    CString text;
    if (!m_bMetric) {
        text.Format("%.3f", inches);
        return text;
    }
    // Adding 0.05 tenths (0.005 mm) before flooring: 12.349 mm is 123.49 tenths, then 123.54,
    // floored to 123, shown as "12.3". Negatives mirror this with ceil.
    double tenths = inches * 25.4 * 10.0;
    tenths = tenths >= 0 ? std::floor(tenths + 0.05) : std::ceil(tenths - 0.05);
    text.Format("%.1f", tenths / 10.0);
    return text;
}

CString CPlanarFields::DepthText(int y1, int y2) const {
    // A zero or negative resolution is treated as 1 to avoid dividing by zero.
    const double resY = std::max(m_mode.Resolution[1], 1);
    return LengthText(y2 / resY - y1 / resY);
}

CString CPlanarFields::OffsetText(int steps) const {
    return LengthText(steps / static_cast<double>(std::max(m_mode.Resolution[1], 1)));
}

CString CPlanarFields::AngleText(int index) const {
    CString text;
    const int positions = m_mode.AxisRotReso;
    text.Format("%.2f", positions < 1 ? 0.0 : index * 360.0 / positions);
    return text;
}

int CPlanarFields::StepAngle(int index, BOOL up) const {
    const int positions = m_mode.AxisRotReso;
    if (positions < 1) {
        return 0;
    }
    // Wraps around: from AxisRotReso - 1 up gives 0, from 0 down gives -1 and then AxisRotReso -
    // 1.
    long long next = (static_cast<long long>(index) + (up ? 1 : -1)) % positions;
    if (next < 0) {
        next += positions;
    }
    return static_cast<int>(next);
}

int CPlanarFields::SpinStep() const {
    if (m_mode.MinPitch[0] == 1) {
        return 1;
    }
    // Resolution x 1200 times 0.1 mm in inches is 4.72, rounded to 5.
    return std::max(RoundHalfAway(m_mode.Resolution[0] * static_cast<long double>(kTenthMmInches)),
                    1);
}

int CPlanarFields::SurfaceStep(int surfaces) const {
    // With 360 positions, 4 surfaces give 90 and 7 give 51.
    return surfaces > 0 && m_mode.AxisRotReso > 0 ? m_mode.AxisRotReso / surfaces : 0;
}
