// The edit logic of the family-QRN scan-area dialogs: texts of lengths and
// angles, pitches snapped to the machine, spin steps and clamps.
#include "drivers/qrn/ScanParamUIQRN.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A turntable machine: 3600 x steps per turn, and 1016 height and depth steps per 25.4 mm.
// HardClip lists the lower x, y, z and then the upper ones, so the turn runs from 0 to 3600, and
// RotMaxPitch caps an x pitch at 900.
tagSCANMODEINFO RotaryRecord() {
    tagSCANMODEINFO m = {};
    m.Resolution[0] = 3600;
    m.Resolution[1] = 1016;
    m.Resolution[2] = 1016;
    const int clip[6] = {0, 0, 0, 3600, 8128, 5080};
    std::copy(clip, clip + 6, m.HardClip);
    m.MinPitch[0] = m.MinPitch[1] = 1;
    m.RotMaxPitch = 900;
    return m;
}

// A flat machine with twice the height's resolution in x, which gives a pitch quantum of 2. Its x
// runs from -2000 to 2000, a width of 4000 steps.
tagSCANMODEINFO PlanarRecord() {
    tagSCANMODEINFO m = {};
    m.Resolution[0] = 2032; // a ratio of 2 to the height's resolution
    m.Resolution[1] = 1016;
    m.Resolution[2] = 1016;
    const int clip[6] = {-2000, 0, 0, 2000, 8128, 5080};
    std::copy(clip, clip + 6, m.HardClip);
    m.MinPitch[0] = m.MinPitch[1] = 1;
    return m;
}

// Members are built in declaration order, so both dialogs get pointers to a record and an area
// that already exist. The tests change m_mode afterwards and expect both dialogs to see the
// change.
class RotaryUI : public ::testing::Test {
protected:
    tagSCANMODEINFO m_mode = RotaryRecord();
    tagSCAN_AREA m_area = {};
    CScanParamUIRotary m_deg{&m_mode, &m_area, TRUE, FALSE};
    CScanParamUIRotary m_div{&m_mode, &m_area, TRUE, TRUE};
};

TEST_F(RotaryUI, PitchInDivisionsIsTheNearestDivisorOfTheTurn) {
    // 7 divisions ask for 514 steps: 450 (8 divisions) is 64 away, 600 is 86.
    EXPECT_EQ(m_div.ParsePitchX(7), 450);
    EXPECT_EQ(m_div.FormatPitchX(450), "8");
    // At equal distance the smaller pitch: 7 steps lie between 6 and 8.
    EXPECT_EQ(m_deg.ParsePitchX(0.7), 6);
    // 10.9 is cut to 10 divisions, and 3600 / 10 = 360 is itself a divisor.
    EXPECT_EQ(m_div.ParsePitchX(10.9), 360) << "the number is cut to whole divisions";
    // 0.5 cuts to zero divisions, which is read as the whole turn and then clamped to RotMaxPitch.
    EXPECT_EQ(m_div.ParsePitchX(0.5), 900) << "below one division: the whole turn, clamped";
    EXPECT_EQ(m_div.ParsePitchX(-3), 900);
    EXPECT_EQ(m_div.FormatPitchX(0), "--");
    EXPECT_EQ(m_deg.FormatPitchX(450), "45.00");
    EXPECT_EQ(m_deg.GetDecimalsPitchX(), 2);
    EXPECT_EQ(m_div.GetDecimalsPitchX(), 0);
}

TEST_F(RotaryUI, AnglesWrapIntoTheTurn) {
    // -90 wraps to 270 degrees. 450.25 wraps to 90.25, whose 902.5 steps round up to 903. NaN
    // gives 0.
    EXPECT_EQ(m_deg.ParseX(-90), 2700);
    EXPECT_EQ(m_deg.ParseX(720), 3600) << "360 stays 360";
    EXPECT_EQ(m_deg.ParseX(450.25), 903);
    EXPECT_EQ(m_deg.ParseX(1e300), m_deg.ParseX(std::fmod(1e300, 360.0)));
    EXPECT_EQ(m_deg.ParseX(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(m_deg.FormatX(900), "90.00");
    // 0.1 degree is one step of 3600 per turn; up past the end wraps.
    EXPECT_EQ(m_deg.StepX(3600, TRUE), 1);
    EXPECT_EQ(m_deg.StepX(0, FALSE), 3599);
    EXPECT_EQ(m_deg.StepX(100, TRUE), 101);
}

TEST_F(RotaryUI, FewerThan1800StepsPerTurnStillStep) {
    // With 1000 steps per turn, a tenth of a degree is under one step, yet a step still moves by
    // one.
    m_mode.Resolution[0] = 1000;
    m_mode.HardClip[3] = 1000;
    EXPECT_EQ(m_deg.StepX(10, TRUE), 11);
    EXPECT_EQ(m_deg.StepX(10, FALSE), 9);
}

TEST_F(RotaryUI, PitchStepsGoFromDivisorToDivisor) {
    // The divisors of 3600 next to 450 (8 divisions) are 400 and 600.
    EXPECT_EQ(m_deg.StepPitchX(450, TRUE), 600);
    // From 451, which lies between divisors, up goes to the next divisor above, 600.
    EXPECT_EQ(m_deg.StepPitchX(451, TRUE), 600);
    EXPECT_EQ(m_deg.StepPitchX(450, FALSE), 400);
    EXPECT_EQ(m_deg.StepPitchX(500, FALSE), 450);
    // In divisions "up" adds divisions: a smaller pitch.
    EXPECT_EQ(m_div.StepPitchX(450, TRUE), 400);
    EXPECT_EQ(m_div.StepPitchX(450, FALSE), 600);
    EXPECT_EQ(m_deg.StepPitchX(900, TRUE), 900) << "RotMaxPitch";
    EXPECT_EQ(m_deg.StepPitchX(1, FALSE), 1) << "MinPitch";
    // With the turn's end at 0 there are no divisors, so the pitch stays as it is.
    m_mode.HardClip[3] = 0;
    EXPECT_EQ(m_deg.StepPitchX(450, TRUE), 450) << "no turn to divide";
}

TEST_F(RotaryUI, AreaFixAndHeights) {
    tagSCAN_AREA area = {};
    area.y1 = 500;
    area.y2 = 100;
    // FixArea sorts the y range into order and widens an empty x range, 0 to 0, to the whole turn.
    m_deg.FixArea(&area);
    EXPECT_EQ(area.x2, 3600) << "an empty range is the whole turn";
    EXPECT_EQ(area.y1, 100);
    EXPECT_EQ(area.y2, 500);
    tagSCAN_AREA wrapping = {};
    wrapping.x1 = 2700;
    wrapping.x2 = 900;
    m_deg.FixArea(&wrapping);
    EXPECT_EQ(wrapping.x1, 2700) << "a range through zero stays";
    // 1016 steps are 25.4 mm, so a 1 mm pitch is 40 steps. A pitch of 9000 is capped at the height
    // range, 8128.
    EXPECT_EQ(m_deg.FormatY(1016), "25.4");
    EXPECT_EQ(m_deg.ParseY(25.4), 1016);
    EXPECT_EQ(m_deg.ParsePitchY(1.0), 40);
    EXPECT_EQ(m_deg.ParseY(-5), 0) << "clamped to the machine";
    EXPECT_EQ(m_deg.ClampPitchY(9000), 8128);
}

class PlanarUI : public ::testing::Test {
protected:
    tagSCANMODEINFO m_mode = PlanarRecord();
    tagSCAN_AREA m_area = {};
    CScanParamUIPlanar m_mm{&m_mode, &m_area, TRUE};
    CScanParamUIPlanar m_in{&m_mode, &m_area, FALSE};
};

TEST_F(PlanarUI, PositionsAreCutToATenthOfAMillimetre) {
    // 12.349 mm and -12.349 mm on 2032 steps per inch.
    const int steps = static_cast<int>(std::lround(12.349 / 25.4 * 2032));
    EXPECT_EQ(m_mm.FormatX(steps), "12.3");
    EXPECT_EQ(m_mm.FormatX(-steps), "-12.3");
    EXPECT_EQ(m_mm.FormatX(-1), "0.0") << "no negative zero";
    EXPECT_EQ(m_in.FormatX(2032), "1.000");
    EXPECT_EQ(m_mm.FormatPitchX(80), "1.0");
}

TEST_F(PlanarUI, PitchSnapsToTheResolutionRatio) {
    EXPECT_EQ(m_mm.PitchQuantum(), 2);
    EXPECT_EQ(m_mm.ParsePitchX(1.0), 80) << "1 mm is 80 steps, a multiple of 2";
    EXPECT_EQ(m_mm.ParsePitchX(0.0375), 4) << "3 steps, rounded to two quanta";
    // Pitch steps move one quantum up (80 to 82) or down to a multiple (81 to 80). The width clamp
    // is 2000 - (-2000) = 4000.
    EXPECT_EQ(m_mm.StepPitchX(80, TRUE), 82);
    EXPECT_EQ(m_mm.StepPitchX(81, FALSE), 80);
    EXPECT_EQ(m_mm.StepPitchX(2, FALSE), 2) << "at least the ratio";
    EXPECT_EQ(m_mm.ClampPitchX(99999), 4000) << "at most the width";
    EXPECT_EQ(m_mm.StepX(11, TRUE), 12);
    EXPECT_EQ(m_mm.StepX(1999, TRUE), 2000);
    EXPECT_EQ(m_mm.StepX(2000, TRUE), 2000) << "the step would leave the machine";
}

TEST_F(PlanarUI, ZeroRatioFallsBackOnTheMinimumPitch) {
    // 508 / 1016 is 0 in whole numbers, so the quantum falls back to MinPitch x, which is 3, and
    // both kinds of step move by 3.
    m_mode.Resolution[0] = 508; // below the height's resolution: ratio 0
    m_mode.MinPitch[0] = 3;
    EXPECT_EQ(m_mm.PitchQuantum(), 3);
    EXPECT_EQ(m_mm.StepX(9, TRUE), 12) << "a step still moves";
    EXPECT_EQ(m_mm.StepPitchX(9, TRUE), 12);
    m_mode.MinPitch[0] = 0;
    EXPECT_EQ(m_mm.PitchQuantum(), 1);
    EXPECT_EQ(m_mm.StepX(9, FALSE), 8);
}

TEST_F(PlanarUI, HeightStepsAndAreaOrder) {
    EXPECT_EQ(m_mm.StepY(100, TRUE), 101) << "one step while MinPitch y is 1";
    m_mode.MinPitch[1] = 2;
    // 0.1 mm is 4 steps. With MinPitch y at 2, pitches keep to multiples of 2: 5 steps go to 6 or
    // 4, and 7 clamps to 6.
    EXPECT_EQ(m_mm.StepY(100, TRUE), 104) << "0.1 mm is 4 steps";
    EXPECT_EQ(m_mm.StepPitchY(5, TRUE), 6);
    EXPECT_EQ(m_mm.StepPitchY(5, FALSE), 4);
    EXPECT_EQ(m_mm.ClampPitchY(7), 6);
    tagSCAN_AREA corners = {};
    corners.x1 = 10, corners.y1 = 90, corners.x2 = -10, corners.y2 = 20;
    m_mm.FixArea(&corners);
    EXPECT_EQ(corners.x1, -10);
    EXPECT_EQ(corners.x2, 10);
    EXPECT_EQ(corners.y1, 20);
    EXPECT_EQ(corners.y2, 90);
    EXPECT_EQ(m_mm.ClampX(-99999), -2000);
    m_area.x1 = 5;
    m_area.x2 = 50;
    // ClampToAreaX keeps x within the fixture's m_area, 5 to 50, which the dialog was given by
    // pointer.
    EXPECT_EQ(m_mm.ClampToAreaX(60), 50);
    EXPECT_EQ(m_mm.FormatZ(1016), "25.4");
    EXPECT_EQ(m_in.FormatZ(1016), "1.000");
    EXPECT_EQ(m_mm.GetDecimalsZ(), 1);
    EXPECT_EQ(m_in.GetDecimalsZ(), 3);
}

} // namespace
