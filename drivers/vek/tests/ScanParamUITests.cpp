// The edit logic of the scan-area dialogs: texts of step values, values typed
// by the user in steps, spin steps and clamps, for rectangle, plane and rotary
// scans, and its behaviour on machine records and values that would divide by
// zero or overflow.
#include "drivers/vek/ScanParamUIPlanarH.h"
#include "drivers/vek/ScanParamUIRotaryH.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr BOOL MM = 1;
constexpr BOOL INCH = 0;

struct ModeSpec {
    int res[3] = {1000, 1000, 1000};
    int clip[6] = {0, 0, -2000, 10000, 8000, 2000};
    int minPitch[2] = {1, 1};
    int rotMaxPitch = 0;
};

tagSCANMODEINFO Mode(const ModeSpec& spec) {
    tagSCANMODEINFO mode;
    std::memset(&mode, 0, sizeof mode);
    std::memcpy(mode.Resolution, spec.res, sizeof mode.Resolution);
    std::memcpy(mode.HardClip, spec.clip, sizeof mode.HardClip);
    std::memcpy(mode.MinPitch, spec.minPitch, sizeof mode.MinPitch);
    mode.RotMaxPitch = spec.rotMaxPitch;
    return mode;
}

tagSCAN_AREA Area(int x1, int y1, int x2, int y2) {
    tagSCAN_AREA area;
    std::memset(&area, 0, sizeof area);
    area.nSize = sizeof area;
    area.nAreaForm = SCAN_AREA_BOX;
    area.x1 = x1;
    area.y1 = y1;
    area.x2 = x2;
    area.y2 = y2;
    return area;
}

// A turntable of 3600 steps per turn whose y range is the whole turn.
ModeSpec Turntable() {
    ModeSpec spec;
    spec.res[1] = 3600;
    spec.clip[1] = 0;
    spec.clip[4] = 3600;
    spec.rotMaxPitch = 600;
    return spec;
}

TEST(ScanParamUI, LengthsRoundTripThroughTheUnit) {
    const tagSCANMODEINFO mode = Mode({});
    const CScanParamUIRect mm(&mode, nullptr, MM);
    // 1.0 mm: 1000 x 0.03937008 = 39.37 steps, shown back as 0.99 mm.
    EXPECT_EQ(mm.ParsePitchX(1.0), 39);
    EXPECT_STREQ(mm.FormatPitchX(39), "0.99");
    EXPECT_STREQ(mm.FormatX(5000), "127.0");
    EXPECT_STREQ(mm.FormatZ(-1000), "-25.4");
    EXPECT_EQ(mm.ParseY(25.4), 1000);
    EXPECT_EQ(mm.ParseX(-0.05), 0); // clamped to the hard clip

    const CScanParamUIRect inch(&mode, nullptr, INCH);
    EXPECT_EQ(inch.ParsePitchX(0.039), 39);
    EXPECT_STREQ(inch.FormatPitchX(39), "0.039");
    EXPECT_STREQ(inch.FormatY(2500), "2.500");
    EXPECT_EQ(inch.ParseZValue(1.5), 1500);
    EXPECT_EQ(inch.ParseZValue(9.0), 2000);
    EXPECT_STREQ(inch.FormatZValue(-1500), "-1.500");
}

TEST(ScanParamUI, DecimalsOfTheFieldsByKindAndUnit) {
    const tagSCANMODEINFO mode = Mode(Turntable());
    struct Case {
        const CScanParamUIBase* ui;
        int pitchX, pitchY, x, y, z;
    };
    const CScanParamUIRect rectMm(&mode, nullptr, MM), rectIn(&mode, nullptr, INCH);
    const CScanParamUIPlanarH planarIn(&mode, nullptr, INCH);
    CScanParamUIRotaryH rotaryDeg(&mode, nullptr, MM), rotaryDiv(&mode, nullptr, INCH);
    rotaryDiv.m_bDivisions = 1;
    const Case cases[] = {
        {&rectMm, 1, 1, 1, 1, 1},    {&rectIn, 3, 3, 3, 3, 3},    {&planarIn, 3, 3, 3, 3, 3},
        {&rotaryDeg, 1, 2, 1, 2, 1}, {&rotaryDiv, 3, 0, 3, 2, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ui->GetDecimalsPitchX(), c.pitchX);
        EXPECT_EQ(c.ui->GetDecimalsPitchY(), c.pitchY);
        EXPECT_EQ(c.ui->GetDecimalsX(), c.x);
        EXPECT_EQ(c.ui->GetDecimalsY(), c.y);
        EXPECT_EQ(c.ui->GetDecimalsZ(), c.z);
    }
}

TEST(ScanParamUI, PitchStepsAndClampsKeepToMultiplesOfTheMinimumPitch) {
    ModeSpec spec;
    spec.minPitch[0] = 4;
    spec.minPitch[1] = 3;
    spec.clip[3] = 100;
    const tagSCANMODEINFO mode = Mode(spec);
    const CScanParamUIRect ui(&mode, nullptr, MM);
    EXPECT_EQ(ui.StepPitchX(10, TRUE), 12);
    EXPECT_EQ(ui.StepPitchX(10, FALSE), 8);
    EXPECT_EQ(ui.StepPitchX(12, FALSE), 8);
    EXPECT_EQ(ui.StepPitchX(4, FALSE), 4);    // not below the minimum
    EXPECT_EQ(ui.StepPitchX(100, TRUE), 100); // not beyond the extent
    EXPECT_EQ(ui.StepPitchY(7, TRUE), 9);
    EXPECT_EQ(ui.ClampPitchX(11), 8);
    EXPECT_EQ(ui.ClampPitchX(-50), 4);
    EXPECT_EQ(ui.ClampPitchY(7000), 6999);
    EXPECT_EQ(ui.ClampPitchY(9000), 8000); // the extent limits last
}

TEST(ScanParamUI, CoordinateStepsUseStepsOrTenthsOfAMillimetre) {
    ModeSpec spec;
    spec.res[0] = 1016; // a tenth of a millimetre is 4 steps
    spec.clip[3] = 998;
    spec.minPitch[0] = 2;
    const tagSCANMODEINFO mode = Mode(spec);
    const CScanParamUIRect ui(&mode, nullptr, MM);
    EXPECT_EQ(ui.StepX(9, TRUE), 12);
    EXPECT_EQ(ui.StepX(9, FALSE), 4);
    EXPECT_EQ(ui.StepX(997, TRUE), 996); // the next unit would pass x2
    EXPECT_EQ(ui.StepX(993, TRUE), 996);
    EXPECT_EQ(ui.StepX(2, FALSE), 0);
    EXPECT_EQ(ui.StepY(500, TRUE), 501); // y's minimum pitch is 1: single steps
    EXPECT_EQ(ui.StepY(0, FALSE), 0);
}

TEST(ScanParamUI, HeightStepsAreHalfMillimetres) {
    ModeSpec spec;
    spec.res[2] = 1016; // half a millimetre is 20 steps
    const tagSCANMODEINFO mode = Mode(spec);
    const CScanParamUIRect ui(&mode, nullptr, MM);
    EXPECT_EQ(ui.StepZValue(0, TRUE), 20);
    EXPECT_EQ(ui.StepZValue(25, TRUE), 40);
    EXPECT_EQ(ui.StepZValue(25, FALSE), 20);
    EXPECT_EQ(ui.StepZValue(20, FALSE), 0);
    EXPECT_EQ(ui.StepZValue(-20, TRUE), 0);
    EXPECT_EQ(ui.StepZValue(-20, FALSE), -40);
    EXPECT_EQ(ui.StepZValue(1990, TRUE), 2000);
    EXPECT_EQ(ui.StepZValue(2000, TRUE), 2000);
}

TEST(ScanParamUI, MinimumSizeMovesOnlyTheFlaggedCorner) {
    // 5 mm is round(1000 x 0.19685) = 197 steps.
    const tagSCANMODEINFO mode = Mode({});
    const CScanParamUIRect ui(&mode, nullptr, MM);
    tagSCAN_AREA area = Area(1000, 2000, 1100, 2050);
    ui.EnforceMinSize(&area, MINSIZE_MOVE_X2);
    EXPECT_EQ(area.x1, 1000);
    EXPECT_EQ(area.x2, 1197);
    EXPECT_EQ(area.y2, 2050); // no y flag: the short side stays
    ui.EnforceMinSize(&area, MINSIZE_MOVE_Y1);
    EXPECT_EQ(area.y1, 2050 - 197);

    tagSCAN_AREA narrow = Area(1000, 0, 1100, 500);
    EXPECT_EQ(ui.EnforceMinSize(&narrow, MINSIZE_MOVE_Y2), &narrow);
    EXPECT_EQ(narrow.x1, 1000);
    EXPECT_EQ(narrow.x2, 1100);
    ui.EnforceMinSize(&narrow, MINSIZE_MOVE_X1);
    EXPECT_EQ(narrow.x1, 1100 - 197);
}

TEST(ScanParamUI, ClampsToTheHardClipAndToTheArea) {
    const tagSCANMODEINFO mode = Mode({});
    tagSCAN_AREA area = Area(100, 200, 300, 400);
    const CScanParamUIRect ui(&mode, &area, MM);
    EXPECT_EQ(ui.ClampX(-5), 0);
    EXPECT_EQ(ui.ClampDragX(10001), 10000);
    EXPECT_EQ(ui.ClampDragY(9000), 8000);
    EXPECT_EQ(ui.ClampDragZ(-2001), -2000);
    EXPECT_EQ(ui.ClampToAreaX(50), 100);
    EXPECT_EQ(ui.ClampToAreaY(401), 400);
    EXPECT_EQ(ui.ConvertArea(&area), &area);
}

TEST(ScanParamUIPlanarH, PitchYFollowsTheResolutionRatio) {
    ModeSpec spec;
    spec.res[1] = 2000; // ratio 2
    const tagSCANMODEINFO mode = Mode(spec);
    const CScanParamUIPlanarH ui(&mode, nullptr, INCH);
    EXPECT_EQ(ui.ParsePitchY(0.0025), 4); // 5 steps cut to a multiple of 2
    EXPECT_EQ(ui.ParsePitchY(0.0), 1);    // at least 1
    EXPECT_EQ(ui.StepY(5, TRUE), 6);
    EXPECT_EQ(ui.StepY(5, FALSE), 2);
}

TEST(ScanParamUIPlanarH, YIsShownCutToTheTenthBelow) {
    ModeSpec spec;
    spec.res[1] = 10000;
    const tagSCANMODEINFO mode = Mode(spec);
    const CScanParamUIPlanarH planar(&mode, nullptr, MM);
    const CScanParamUIRect rect(&mode, nullptr, MM);
    EXPECT_STREQ(planar.FormatY(390), "0.9"); // 0.9906 mm
    EXPECT_STREQ(rect.FormatY(390), "1.0");
    EXPECT_STREQ(planar.FormatY(-390), "-0.9");
    EXPECT_STREQ(planar.FormatY(393), "1.0"); // 0.9982 mm: within 0.005 of 1.0
    const CScanParamUIPlanarH inch(&mode, nullptr, INCH);
    EXPECT_STREQ(inch.FormatY(390), "0.039");
}

TEST(ScanParamUIPlanarH, FixAreaOrdersBothAxes) {
    const tagSCANMODEINFO mode = Mode({});
    const CScanParamUIPlanarH planar(&mode, nullptr, MM);
    tagSCAN_AREA area = Area(500, 900, 100, 300);
    planar.FixArea(&area);
    EXPECT_EQ(area.x1, 100);
    EXPECT_EQ(area.x2, 500);
    EXPECT_EQ(area.y1, 300);
    EXPECT_EQ(area.y2, 900);

    const CScanParamUIRect rect(&mode, nullptr, MM);
    tagSCAN_AREA kept = Area(500, 900, 100, 300);
    rect.FixArea(&kept);
    EXPECT_EQ(kept.x1, 500);
    EXPECT_EQ(kept.y1, 900);
}

TEST(ScanParamUIRotaryH, PitchIsTheNearestDivisorOfTheTurn) {
    const tagSCANMODEINFO mode = Mode(Turntable());
    CScanParamUIRotaryH ui(&mode, nullptr, MM);
    EXPECT_EQ(ui.ParsePitchY(0.7), 6);  // 7 steps: 6 and 8 divide 3600, the smaller wins
    EXPECT_EQ(ui.ParsePitchY(1.1), 10); // 11 steps: 10 and 12 are 1 away
    EXPECT_EQ(ui.ParsePitchY(4.7), 48); // 47 steps: 45 is 2 below, 48 is 1 above
    EXPECT_EQ(ui.ParsePitchY(90), 600); // 900 steps, beyond RotMaxPitch
    ui.m_bDivisions = 1;
    EXPECT_EQ(ui.ParsePitchY(7), 450); // 514 steps: 450 is 64 below, 600 is 86 above
    EXPECT_EQ(ui.ParsePitchY(7.9), 450);
    EXPECT_EQ(ui.ParsePitchY(12), 300);
    // Fewer than one division counts as one: the whole turn, limited to RotMaxPitch.
    EXPECT_EQ(ui.ParsePitchY(0.5), 600);
    EXPECT_EQ(ui.ParsePitchY(-3), 600);
}

TEST(ScanParamUIRotaryH, PitchStepsGoFromDivisorToDivisor) {
    const tagSCANMODEINFO mode = Mode(Turntable());
    CScanParamUIRotaryH ui(&mode, nullptr, MM);
    EXPECT_EQ(ui.StepPitchY(6, TRUE), 8);
    EXPECT_EQ(ui.StepPitchY(7, TRUE), 8);
    EXPECT_EQ(ui.StepPitchY(6, FALSE), 5);
    EXPECT_EQ(ui.StepPitchY(7, FALSE), 6);
    EXPECT_EQ(ui.StepPitchY(450, TRUE), 600); // no divisor between
    EXPECT_EQ(ui.StepPitchY(600, TRUE), 600); // RotMaxPitch
    EXPECT_EQ(ui.StepPitchY(1, FALSE), 1);    // the minimum pitch
    ui.m_bDivisions = 1;                      // up means more divisions: a smaller pitch
    EXPECT_EQ(ui.StepPitchY(6, TRUE), 5);
    EXPECT_EQ(ui.StepPitchY(6, FALSE), 8);
}

TEST(ScanParamUIRotaryH, AnglesWrapIntoOneTurn) {
    const tagSCANMODEINFO mode = Mode(Turntable());
    const CScanParamUIRotaryH ui(&mode, nullptr, MM);
    EXPECT_EQ(ui.ParseY(-90), 2700);
    EXPECT_EQ(ui.ParseY(720), 3600);
    EXPECT_EQ(ui.ParseY(360), 3600);
    EXPECT_EQ(ui.ParseY(725), 50);
    EXPECT_STREQ(ui.FormatY(2700), "270.00");
    EXPECT_STREQ(ui.FormatPitchY(5), "0.50");

    ModeSpec fine = Turntable();
    fine.res[1] = 36000; // a tenth of a degree is 10 steps
    fine.clip[4] = 36000;
    const tagSCANMODEINFO fineMode = Mode(fine);
    const CScanParamUIRotaryH fineUi(&fineMode, nullptr, MM);
    EXPECT_EQ(fineUi.StepY(35995, TRUE), 36000);
    EXPECT_EQ(fineUi.StepY(36000, TRUE), 10);
    EXPECT_EQ(fineUi.StepY(5, FALSE), 35990);
    EXPECT_EQ(fineUi.StepY(125, FALSE), 110);
}

TEST(ScanParamUIRotaryH, DivisionsAreShownFromTheTurn) {
    const tagSCANMODEINFO mode = Mode(Turntable());
    CScanParamUIRotaryH ui(&mode, nullptr, MM);
    ui.m_bDivisions = 1;
    EXPECT_STREQ(ui.FormatPitchY(450), "8");
    EXPECT_STREQ(ui.FormatPitchY(0), "--");
}

TEST(ScanParamUIRotaryH, FixAreaMakesAnUnsetRangeTheFullTurn) {
    const tagSCANMODEINFO mode = Mode(Turntable());
    const CScanParamUIRotaryH ui(&mode, nullptr, MM);
    tagSCAN_AREA unset = Area(800, 0, 200, 0);
    ui.FixArea(&unset);
    EXPECT_EQ(unset.y2, 3600);
    EXPECT_EQ(unset.x1, 200);
    EXPECT_EQ(unset.x2, 800);
    tagSCAN_AREA angles = Area(0, 3000, 10, 1000);
    ui.FixArea(&angles);
    EXPECT_EQ(angles.y1, 3000); // angles are not reordered
    EXPECT_EQ(angles.y2, 1000);
}

// Machine records with zero resolutions or minimum pitches, and values
// beyond any int, give clamped results instead of a division by zero or an
// undefined conversion.
TEST(ScanParamUI, ZeroDivisorsAndHugeValuesStayInRange) {
    ModeSpec zero = Turntable();
    zero.res[0] = 0;
    zero.res[2] = 10; // half a millimetre rounds to 0 steps
    zero.minPitch[0] = 0;
    zero.minPitch[1] = 0;
    const tagSCANMODEINFO mode = Mode(zero);
    const double huge = 1e300;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    const CScanParamUIRect rect(&mode, nullptr, MM);
    EXPECT_EQ(rect.StepPitchX(5, TRUE), 6);
    EXPECT_EQ(rect.ClampPitchX(5), 5);
    EXPECT_EQ(rect.ParsePitchX(huge), 10000);
    EXPECT_EQ(rect.ParseX(-huge), 0);
    EXPECT_EQ(rect.ParseX(nan), 0);
    EXPECT_EQ(rect.ParseZValue(huge), 2000);
    EXPECT_EQ(rect.StepZValue(0, TRUE), 1);
    EXPECT_STREQ(rect.FormatX(3), "76.2"); // a zero resolution reads as 1

    ModeSpec fineX; // y resolution below x: ratio 0
    fineX.res[0] = 2000;
    fineX.minPitch[1] = 0;
    const tagSCANMODEINFO planarMode = Mode(fineX);
    const CScanParamUIPlanarH planar(&planarMode, nullptr, INCH);
    EXPECT_EQ(planar.ResolutionRatio(), 1);
    EXPECT_EQ(planar.ParsePitchY(0.005), 5);
    EXPECT_EQ(planar.StepY(5, TRUE), 6);

    CScanParamUIRotaryH rotary(&mode, nullptr, MM);
    const int far = rotary.ParseY(huge);
    EXPECT_GE(far, 0);
    EXPECT_LE(far, 3600);
    EXPECT_EQ(rotary.ParseY(-std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(rotary.ParsePitchY(huge), 600);
    EXPECT_EQ(rotary.StepPitchY(0x7FFFFFF0, TRUE), 600);
    EXPECT_EQ(rotary.StepPitchY(0x7FFFFFF0, FALSE), 600);
    rotary.m_bDivisions = 1;
    EXPECT_EQ(rotary.ParsePitchY(huge), 1);
    EXPECT_EQ(rotary.ParsePitchY(nan), 600);
}

// A y range starting below zero: the divisor search never reaches pitch 0.
TEST(ScanParamUIRotaryH, NegativeRangeStartDoesNotSearchThroughZero) {
    ModeSpec spec = Turntable();
    spec.clip[1] = -100;
    spec.clip[4] = 3500; // range 3600
    const tagSCANMODEINFO mode = Mode(spec);
    const CScanParamUIRotaryH ui(&mode, nullptr, MM);
    EXPECT_EQ(ui.ParsePitchY(0.7), 6);
    EXPECT_EQ(ui.ParsePitchY(-5), 1);
    EXPECT_EQ(ui.StepY(0, FALSE), 3499);
}

} // namespace
