// Scanner steps to millimetres and back for the three object variants.
#include "model/scan/StepConversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every axis takes 1016 steps per 25.4 mm, so one step is 0.025 mm: 1016 steps give 25.4 mm, 2032
// give 50.8 and 508 give 12.7, as the first test expects.
tagSCAN_HEADER PlaneHeader() {
    tagSCAN_HEADER h{};
    h.Resolution[0] = h.Resolution[1] = h.Resolution[2] = 1016;
    return h;
}

// Axis x is circumferential at 1800 steps per turn, so 450 steps are 90 degrees, 900 are 180 and
// 1800 wrap to 0; y and z keep the plane scale of 1016 steps per 25.4 mm.
tagSCAN_HEADER RotaryHeader() {
    tagSCAN_HEADER h{};
    h.nCoordSys[0] = COORDSYS_CIRCUMFERENTIAL;
    h.Resolution[0] = 1800;
    h.Resolution[1] = h.Resolution[2] = 1016;
    h.nAxisRotReso = 1800;
    return h;
}

// No object rotation on any axis, so world coordinates come from the step scale alone.
const float kNoRotation[3] = {0, 0, 0};

// One step of slack, because the way back from float millimetres truncates or rounds to whole
// steps.
void ExpectWithinOneStep(const tagPOINT3D& back, const tagPOINT3D& raw) {
    EXPECT_LE(std::abs(back.x - raw.x), 1) << raw.x;
    EXPECT_LE(std::abs(back.y - raw.y), 1) << raw.y;
    EXPECT_LE(std::abs(back.z - raw.z), 1) << raw.z;
}

// The plane and base conversions agree for a plane header; the round trip also covers negative
// steps and values of several inches.
TEST(StepConversion, PlaneStepsToMillimetresAndBack) {
    const tagSCAN_HEADER h = PlaneHeader();
    const StepFrame f{h, 0};
    VECTORF mm;
    RawToWorldPlane(f, tagPOINT3D{1016, 2032, 508}, mm, kNoRotation);
    EXPECT_FLOAT_EQ(mm.x, 25.4f);
    EXPECT_FLOAT_EQ(mm.y, 50.8f);
    EXPECT_FLOAT_EQ(mm.z, 12.7f);
    RawToWorldBase(f, tagPOINT3D{1016, 2032, 508}, mm, kNoRotation);
    EXPECT_FLOAT_EQ(mm.y, 50.8f);

    for (const tagPOINT3D raw :
         {tagPOINT3D{1016, 2032, 508}, tagPOINT3D{-333, 17, 4001}, tagPOINT3D{6069, 4069, 2000}}) {
        RawToWorldPlane(f, raw, mm, kNoRotation);
        tagPOINT3D back{};
        WorldToRaw(f, mm, back, kNoRotation);
        ExpectWithinOneStep(back, raw);
    }
}

// The rotation keeps the vector's length to within 1e-3 mm but moves the vector, and passing the
// same angles to WorldToRaw brings the steps back within one.
TEST(StepConversion, ObjectRotationIsUndoneOnTheWayBack) {
    const tagSCAN_HEADER h = PlaneHeader();
    const StepFrame f{h, 0};
    const float rot[3] = {30, -45, 90};
    const tagPOINT3D raw{1000, -2000, 3000};
    VECTORF mm;
    RawToWorldBase(f, raw, mm, rot);
    VECTORF plain;
    RawToWorldBase(f, raw, plain, kNoRotation);
    EXPECT_NEAR(mm.Length(), plain.Length(), 1e-3);
    EXPECT_FALSE(mm == plain);
    tagPOINT3D back{};
    WorldToRaw(f, mm, back, rot);
    ExpectWithinOneStep(back, raw);
}

// 450 of 1800 steps is a quarter turn, so the radius z of 1016 steps (25.4 mm) lands wholly on x;
// z comes out exactly 0.0 instead of a tiny cosine remainder.
TEST(StepConversion, RotaryQuarterTurnPutsTheRadiusOnX) {
    const tagSCAN_HEADER h = RotaryHeader();
    const StepFrame f{h, 0};
    VECTORF mm;
    RawToWorldRotary(f, tagPOINT3D{450, 0, 1016}, mm, kNoRotation);
    EXPECT_FLOAT_EQ(mm.x, 25.4f);
    EXPECT_EQ(mm.y, 0.0f);
    EXPECT_EQ(mm.z, 0.0f) << "snapped to exactly zero";

    for (const tagPOINT3D raw : {tagPOINT3D{450, 0, 1016}, tagPOINT3D{100, 300, 2000},
                                 tagPOINT3D{-700, -5, 1500}, tagPOINT3D{1300, 77, 999}}) {
        RawToWorldBase(f, raw, mm, kNoRotation);
        tagPOINT3D back{};
        WorldToRaw(f, mm, back, kNoRotation);
        // atan2 gives angles in (-180, 180]: compare modulo one turn.
        const int dx = ((back.x - raw.x) % 1800 + 1800) % 1800;
        EXPECT_TRUE(dx <= 1 || dx >= 1799) << raw.x << " -> " << back.x;
        EXPECT_LE(std::abs(back.y - raw.y), 1);
        EXPECT_LE(std::abs(back.z - raw.z), 1);
    }
}

TEST(StepConversion, RotaryAngleRoundsOtherAxesTruncate) {
    tagSCAN_HEADER h = RotaryHeader();
    h.Resolution[0] = 4; // a quarter turn per step: the angle falls on .5 steps
    const StepFrame f{h, 0};
    tagPOINT3D raw{};
    // 45 degrees is half a step: rounded away from zero to 1, -45 to -1.
    WorldToRaw(f, VECTORF(10, 0, 10), raw, kNoRotation);
    EXPECT_EQ(raw.x, 1);
    WorldToRaw(f, VECTORF(-10, 0, 10), raw, kNoRotation);
    EXPECT_EQ(raw.x, -1);
    // y truncates toward zero on both sides.
    WorldToRaw(f, VECTORF(0, 1.9f / INCH_PER_MM / 1016, 10), raw, kNoRotation);
    EXPECT_EQ(raw.y, 1);
    WorldToRaw(f, VECTORF(0, -1.9f / INCH_PER_MM / 1016, 10), raw, kNoRotation);
    EXPECT_EQ(raw.y, -1);
}

// With only axis B circumferential, the base conversion gives the origin both ways and overwrites
// the preset 1s and 5s; in the rotary conversion 254 of 1016 steps is a quarter turn.
TEST(StepConversion, OnlyAxisBCircumferentialInTheBaseGivesTheOrigin) {
    tagSCAN_HEADER h = PlaneHeader();
    h.nCoordSys[1] = COORDSYS_CIRCUMFERENTIAL;
    const StepFrame f{h, 0};
    VECTORF mm(1, 1, 1);
    RawToWorldBase(f, tagPOINT3D{100, 200, 300}, mm, kNoRotation);
    EXPECT_TRUE(mm == VECTORF(0, 0, 0));
    tagPOINT3D raw{5, 5, 5};
    WorldToRaw(f, VECTORF(10, 20, 30), raw, kNoRotation);
    EXPECT_EQ(raw.x, 0);
    EXPECT_EQ(raw.y, 0);
    EXPECT_EQ(raw.z, 0);
    // The rotary class converts it with y as the angle.
    RawToWorldRotary(f, tagPOINT3D{1016, 254, 1016}, mm, kNoRotation);
    EXPECT_FLOAT_EQ(mm.x, 25.4f);
    EXPECT_NEAR(mm.y, 25.4f * std::sin(254.0 * 360 / 1016 * DEG_TO_RAD_D), 1e-4);
}

// At 2,000,000 steps per 25.4 mm one step is 1.27e-5 mm and is snapped to zero, but two steps
// (2.54e-5 mm) are kept, so the snapping threshold lies between the two.
TEST(StepConversion, TinyComponentsSnapToZero) {
    tagSCAN_HEADER h = PlaneHeader();
    h.Resolution[0] = h.Resolution[1] = h.Resolution[2] = 2000000;
    const StepFrame f{h, 0};
    VECTORF mm;
    RawToWorldBase(f, tagPOINT3D{1, -1, 2}, mm, kNoRotation); // 1.27e-5 and 2.54e-5 mm
    EXPECT_EQ(mm.x, 0.0f);
    EXPECT_EQ(mm.y, 0.0f);
    EXPECT_NE(mm.z, 0.0f);
}

// Table axis 2 with 4 divisions: index 1 turns the point 90 degrees, so 1016 steps on x come out
// as -25.4 mm on z and go back to x with z exactly 0.
TEST(StepConversion, TableSurfaceRotatesRawPoints) {
    tagSCAN_HEADER h = PlaneHeader();
    h.nRotateAxis = 2;
    h.nAxisRotReso = 4; // index 1 is a quarter turn
    const StepFrame f{h, 1};
    VECTORF mm;
    RawToWorldPlane(f, tagPOINT3D{1016, 0, 0}, mm, kNoRotation);
    EXPECT_NEAR(mm.x, 0, 1e-4);
    EXPECT_NEAR(mm.z, -25.4f, 1e-4);
    tagPOINT3D back{};
    WorldToRaw(f, mm, back, kNoRotation);
    EXPECT_LE(std::abs(back.x - 1016), 1);
    EXPECT_EQ(back.z, 0);
}

// With every divisor zero the results stay finite. TruncateToStep saturates at the int32 limits,
// maps NaN to 0 and cuts toward zero (-2.9 gives -2), while RoundToStep sends halves away from
// zero.
TEST(StepConversion, ZeroResolutionsNeverProduceNaNSteps) {
    tagSCAN_HEADER h{}; // every resolution and the table divisions 0
    h.nRotateAxis = 1;
    const StepFrame f{h, 3};
    VECTORF mm(7, 7, 7);
    RawToWorldBase(f, tagPOINT3D{100, 200, 300}, mm, kNoRotation);
    EXPECT_FALSE(std::isnan(mm.x) || std::isinf(mm.x));
    tagPOINT3D raw{};
    WorldToRaw(f, VECTORF(1e30f, -1e30f, std::nanf("")), raw, kNoRotation);
    EXPECT_EQ(raw.x, 0);
    EXPECT_EQ(TruncateToStep(1e30), INT32_MAX);
    EXPECT_EQ(TruncateToStep(-1e30), INT32_MIN);
    EXPECT_EQ(TruncateToStep(std::nan("")), 0);
    EXPECT_EQ(TruncateToStep(-2.9), -2);
    EXPECT_EQ(RoundToStep(-2.5), -3);
    EXPECT_EQ(RoundToStep(2.5), 3);
}

// A plane's first scan looks along -z, and 90 degrees about x turns that into +y. Added scans
// (index 1) and rotary objects get the zero vector.
TEST(StepConversion, ScanDirection) {
    const tagSCAN_HEADER plane = PlaneHeader();
    VECTORF d = ComputeScanDirection(StepFrame{plane, 0}, 0, kNoRotation);
    EXPECT_TRUE(d == VECTORF(0, 0, -1));
    d = ComputeScanDirection(StepFrame{plane, 0}, 1, kNoRotation);
    EXPECT_TRUE(d == VECTORF(0, 0, 0)) << "added scans have no direction";
    const tagSCAN_HEADER rotary = RotaryHeader();
    d = ComputeScanDirection(StepFrame{rotary, 0}, 0, kNoRotation);
    EXPECT_TRUE(d == VECTORF(0, 0, 0));
    const float rot[3] = {90, 0, 0};
    d = ComputeScanDirection(StepFrame{plane, 0}, 0, rot);
    EXPECT_TRUE(d == VECTORF(0, 1, 0));
}

// The table quarter turn moves the sensor direction from +y to -x, with y snapped to 0. Rotary
// area steps 0 to 900 span 0 to 180 degrees, and the middle angle of 90 degrees gives -x.
TEST(StepConversion, SensorDirections) {
    tagSCAN_HEADER h = PlaneHeader();
    h.nRotateAxis = 2;
    h.nAxisRotReso = 4;
    double out[3];
    PlaneSensorDirection(StepFrame{h, 0}, out);
    EXPECT_EQ(out[1], 1.0);
    PlaneSensorDirection(StepFrame{h, 1}, out);
    EXPECT_EQ(out[0], -1.0);
    EXPECT_EQ(out[1], 0.0) << "snapped";
    h.nRotateAxis = 1;
    PlaneSensorDirection(StepFrame{h, 0}, out);
    EXPECT_EQ(out[2], -1.0);

    const tagSCAN_HEADER r = RotaryHeader();
    tagSCAN_AREA area{};
    area.x1 = 0;
    area.x2 = 900; // 0 to 180 degrees: middle 90
    RotarySensorDirection(r, area, out);
    EXPECT_NEAR(out[0], -1.0, 1e-9);
    EXPECT_NEAR(out[1], 0.0, 1e-9);
}

} // namespace
