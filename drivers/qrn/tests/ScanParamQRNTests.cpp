// The family-QRN scan-parameter holders: default areas of rotary and planar
// modes (one surface, four surfaces, the A/C-axis unit), clipping to the
// machine limits, line counts, and which holder a mode gets.
#include "drivers/qrn/QRNRecords.h"
#include "drivers/qrn/ScanParamQRN.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The mode has 3600 steps a turn and 1016 steps an inch on the other two axes. The clip reaches
// 8128 steps (8 in) of height and 5080 steps (5 in) of radius.
tagSCANMODEINFO RotaryMode() {
    tagSCANMODEINFO m = {};
    m.CoordSys[0] = ROTARY;
    m.Resolution[0] = 3600;
    m.Resolution[1] = 1016;
    m.Resolution[2] = 1016;
    const int clip[6] = {0, 0, 0, 3600, 8128, 5080};
    std::copy(clip, clip + 6, m.HardClip);
    // With these bits the default direction comes out as 1. The next test shows 8|128 giving 8,
    // and 0 giving 1.
    m.ScanDir = 4 | 1;
    m.MinPitch[0] = m.MinPitch[1] = 1;
    m.RotMaxPitch = 300;
    return m;
}

tagSCANMODEINFO PlanarMode(int rotateAxis) {
    tagSCANMODEINFO m = {};
    m.CoordSys[0] = PLANAR;
    m.Resolution[0] = 7200;
    m.Resolution[1] = 1016;
    m.Resolution[2] = 1016;
    const int clip[6] = {-400, 0, 0, 400, 8128, 5080};
    std::copy(clip, clip + 6, m.HardClip);
    m.ScanDir = 16 | 32;
    m.MinPitch[0] = m.MinPitch[1] = 1;
    m.RotateAxis = rotateAxis;
    // When the mode has no turning axis, this value shows up in the header's third word.
    m.AxisRotReso = 360;
    m.RotMaxPitch = 300;
    m.SensorToTargetPlaneLength = 8000;
    m.ACUnit[AC_C_STEPS_PER_TURN] = 3600;
    return m;
}

// The holder is created from the address of info. Members are destroyed in reverse order, so param
// goes before the info it points to.
struct Holder {
    explicit Holder(const tagSCANMODEINFO& record) {
        info.Set(record);
        param.reset(CreateQRNScanParam(&info));
    }
    CScanModeInfo info;
    std::unique_ptr<CScanParam> param;
};

TEST(ScanParamRotary, DefaultIsOneAreaOverTheMachine) {
    Holder h(RotaryMode());
    ASSERT_NE(dynamic_cast<CScanParamRotary*>(h.param.get()), nullptr);
    h.param->BuildDefault();
    // Asked with no buffer, GetBlock returns the size it needs: a 32-byte header and one 56-byte
    // area.
    ASSERT_EQ(h.param->GetBlock(nullptr, 0), 88);
    const tagSCAN_PARAM* header = h.param->GetParam();
    EXPECT_EQ(header->nSize, 88);
    EXPECT_EQ(header->nAreas, 1);
    EXPECT_EQ(header->bZUpper, 0);
    const tagSCAN_AREA* area = h.param->GetArea(0);
    EXPECT_EQ(area->nSize, 56);
    EXPECT_EQ(area->nPitchX, 5) << "3600 / (3600 / 5)";
    EXPECT_EQ(area->nPitchY, 40) << "1 mm";
    EXPECT_EQ(area->bDraft, 0);
    EXPECT_EQ(area->nDirection, 1);
    EXPECT_EQ(area->nSurfaceAngle, 0);
    EXPECT_EQ(area->nKind, SCAN_AREA_BOX);
    EXPECT_EQ(area->x2, 3600);
    EXPECT_EQ(area->y2, 8128);
    EXPECT_EQ(area->z2, 5080);
    // 8128 / 40 = 203.2, rounded up to 204 pitches, and then one more line for the far end makes
    // 205.
    EXPECT_EQ(area->nLines, (8128 + 39) / 40 + 1);
}

TEST(ScanParamRotary, DefaultPitchAndDirectionFromTheMode) {
    tagSCANMODEINFO m = RotaryMode();
    m.HardClip[3] = 3598; // 3598 / (3598 / 5) = 3598 / 719 = 5
    m.ScanDir = 8 | 128;
    Holder a(m);
    a.param->BuildDefault();
    EXPECT_EQ(a.param->GetArea(0)->nPitchX, 5);
    EXPECT_EQ(a.param->GetArea(0)->nDirection, 8);

    m.HardClip[3] = 4; // fewer than five steps: the whole range
    m.ScanDir = 0;
    Holder b(m);
    b.param->BuildDefault();
    EXPECT_EQ(b.param->GetArea(0)->nPitchX, 4);
    EXPECT_EQ(b.param->GetArea(0)->nDirection, 1);
}

TEST(ScanParamRotary, LineCountsByDirection) {
    Holder h(RotaryMode());
    tagSCAN_AREA area = {};
    area.nSize = sizeof area;
    area.nKind = SCAN_AREA_BOX;
    area.y1 = 0;
    area.y2 = 100;
    area.nPitchY = 10;
    const struct {
        int direction;
        int lines;
    } cases[] = {{4, 10}, {8, 10}, {1, 11}, {2, 11}, {3, 11}, {16, 0}, {128, 0}};
    for (const auto& c : cases) {
        area.nDirection = c.direction;
        EXPECT_EQ(h.param->CountLines(&area), c.lines) << "direction " << c.direction;
    }
    area.y2 = 95;
    area.nDirection = 4;
    // 95 / 10 rounds up to 10.
    EXPECT_EQ(h.param->CountLines(&area), 10) << "a part pitch is a line";
    area.nPitchY = 0;
    // A pitch of zero gives zero lines rather than a division by zero.
    EXPECT_EQ(h.param->CountLines(&area), 0);
    area.nKind = SCAN_AREA_POINT;
    // A point area counts as one line whatever its pitch.
    EXPECT_EQ(h.param->CountLines(&area), 1);
}

// A block of the given boxes.
std::vector<int32_t> Block(const std::vector<tagSCAN_AREA>& areas) {
    std::vector<int32_t> words(8, 0);
    for (const tagSCAN_AREA& area : areas) {
        const int32_t* w = reinterpret_cast<const int32_t*>(&area);
        words.insert(words.end(), w, w + area.nSize / 4);
    }
    words[0] = static_cast<int32_t>(words.size() * 4);
    words[7] = static_cast<int32_t>(areas.size());
    return words;
}

tagSCAN_AREA Box(int x1, int y1, int z1, int x2, int y2, int z2) {
    tagSCAN_AREA a = {};
    a.nSize = sizeof a;
    a.nPitchX = 36;
    a.nPitchY = 10;
    a.nDirection = 1;
    a.nKind = SCAN_AREA_BOX;
    a.x1 = x1, a.y1 = y1, a.z1 = z1, a.x2 = x2, a.y2 = y2, a.z2 = z2;
    return a;
}

TEST(ScanParamRotary, ClipStoresTheEndOfTheTurnAsItsStart) {
    Holder h(RotaryMode());
    // The first box overshoots every limit and is clipped to the machine. The last box keeps y1
    // above y2.
    std::vector<int32_t> block = Block({Box(-5, -1, -2, 4000, 9000, 6000), // the whole turn
                                        Box(900, 0, 0, 3600, 100, 0),      // ends at the end
                                        Box(3600, 0, 0, 1800, 100, 0),     // starts there
                                        Box(900, 500, 0, 1800, 100, 0)});
    ASSERT_TRUE(h.param->SetBlock(reinterpret_cast<tagSCAN_PARAM*>(block.data())));
    EXPECT_TRUE(h.param->Clip());
    const tagSCAN_AREA* whole = h.param->GetArea(0);
    EXPECT_EQ(whole->x1, 0);
    EXPECT_EQ(whole->x2, 3600);
    EXPECT_EQ(whole->y1, 0);
    EXPECT_EQ(whole->y2, 8128);
    EXPECT_EQ(whole->z2, 5080);
    // An end at 3600 is stored as position 0.
    EXPECT_EQ(h.param->GetArea(1)->x2, 0);
    EXPECT_EQ(h.param->GetArea(2)->x1, 0);
    EXPECT_EQ(h.param->GetArea(3)->y1, 500) << "the rotary holder does not order the corners";
    // Lines are recounted after clipping: 100 / 10 + 1 = 11 with direction 1.
    EXPECT_EQ(h.param->GetArea(1)->nLines, 11);
}

TEST(ScanParamPlanar, OneSurfaceWithoutATurningAxis) {
    Holder h(PlanarMode(0));
    ASSERT_NE(dynamic_cast<CScanParamPlanar*>(h.param.get()), nullptr)
        << "chosen by the coordinate system as read";
    h.param->BuildDefault();
    const tagSCAN_PARAM* header = h.param->GetParam();
    EXPECT_EQ(header->nSize, 88);
    EXPECT_EQ(header->nAreas, 1);
    EXPECT_EQ(header->bZUpper, 360) << "the word at offset 8: AxisRotReso";
    const tagSCAN_AREA* area = h.param->GetArea(0);
    EXPECT_EQ(area->nPitchX, 40) << "1 mm on the converted resolution";
    EXPECT_EQ(area->nPitchY, 40);
    EXPECT_EQ(area->nDirection, 16);
    EXPECT_EQ(area->nKind, SCAN_AREA_BOX);
    EXPECT_EQ(area->x1, h.info.GetConverted().HardClip[0]);
    EXPECT_EQ(area->x2, h.info.GetConverted().HardClip[3]);
    // Direction 16 counts lines across x: the rounded-up number of 40-step pitches, plus one.
    EXPECT_EQ(area->nLines, (area->x2 - area->x1 + 39) / 40 + 1);
}

TEST(ScanParamPlanar, FourSurfacesAQuarterTurnApart) {
    Holder h(PlanarMode(1));
    h.param->BuildDefault();
    const tagSCAN_PARAM* header = h.param->GetParam();
    // 32 + 4 × 56 = 256 bytes. The 90 in the third word is the quarter turn between surfaces.
    EXPECT_EQ(header->nSize, 32 + 4 * 56);
    EXPECT_EQ(header->nAreas, 4);
    EXPECT_EQ(header->bZUpper, 90);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h.param->GetArea(i)->nSurfaceAngle, i * 90);
        EXPECT_EQ(h.param->GetArea(i)->nKind, SCAN_AREA_BOX);
    }
}

TEST(ScanParamPlanar, ACUnitSurfacesDifferOnlyInTheirCAngle) {
    Holder h(PlanarMode(ROTATE_AXIS_AC));
    h.param->BuildDefault();
    const tagSCAN_PARAM* header = h.param->GetParam();
    // A/C areas are 68 bytes each, so the block is 32 + 272 = 304 bytes.
    EXPECT_EQ(header->nSize, 32 + 4 * 68);
    EXPECT_EQ(header->nAreas, 4);
    EXPECT_EQ(header->bZUpper, 90);
    for (int i = 0; i < 4; ++i) {
        const tagSCAN_AREA* area = h.param->GetArea(i);
        EXPECT_EQ(area->nSize, SCAN_AREA_AC_SIZE);
        EXPECT_EQ(area->nKind, SCAN_AREA_AC_KIND);
        EXPECT_EQ(area->nSurfaceAngle, 0);
        int32_t a = -1, c = -1;
        GetAreaACAngles(area, a, c);
        EXPECT_EQ(a, 0);
        // The C angles step by 900, a quarter of the 3600 steps a turn.
        EXPECT_EQ(c, i * 900);
    }
}

TEST(ScanParamPlanar, ClipOrdersBoxesAndLeavesTheACUpperCornerAlone) {
    Holder h(PlanarMode(ROTATE_AXIS_AC));
    h.param->BuildDefault();
    const tagSCANMODEINFO& r = h.info.GetConverted();
    tagSCAN_AREA* ac = h.param->GetArea(0);
    ac->x1 = r.HardClip[0] - 10;
    ac->x2 = r.HardClip[0] - 20; // below and before x1
    ac->y2 = 99999;
    // Both corner pairs are given swapped (x1 > x2, y1 > y2) and z2 goes past the limit. The box
    // becomes area 4, after the four defaults.
    tagSCAN_AREA box = Box(r.HardClip[3] - 5, 50, 10, r.HardClip[0] + 5, 20, 9999);
    ASSERT_NE(h.param->AddArea(&box), nullptr);
    EXPECT_TRUE(h.param->Clip());
    ac = h.param->GetArea(0);
    EXPECT_EQ(ac->x1, r.HardClip[0]) << "lower corner raised";
    EXPECT_EQ(ac->x2, r.HardClip[0] - 20) << "upper corner of an A/C area untouched";
    EXPECT_EQ(ac->y2, 99999);
    const tagSCAN_AREA* ordered = h.param->GetArea(4);
    EXPECT_EQ(ordered->x1, r.HardClip[0] + 5);
    EXPECT_EQ(ordered->x2, r.HardClip[3] - 5);
    EXPECT_EQ(ordered->y1, 20);
    EXPECT_EQ(ordered->y2, 50);
    // z2 is clipped to the upper z limit, while x and y only swap.
    EXPECT_EQ(ordered->z2, r.HardClip[5]);
}

TEST(ScanParamPlanar, LineCountsOverYOrX) {
    Holder h(PlanarMode(0));
    tagSCAN_AREA area = Box(0, 0, 0, 100, 45, 0);
    area.nPitchX = 10;
    area.nDirection = 48;
    // Direction 48 (16|32) counts across x: 100 / 10 + 1 = 11.
    EXPECT_EQ(h.param->CountLines(&area), 11);
    area.nDirection = 3;
    // Direction 3 counts across y: 45 / 10 rounds up to 5, plus one gives 6.
    EXPECT_EQ(h.param->CountLines(&area), 6);
    area.nDirection = 4;
    EXPECT_EQ(h.param->CountLines(&area), 0);
}

TEST(ScanParamQRN, OtherModesGetNoHolder) {
    tagSCANMODEINFO m = RotaryMode();
    // Only the first coordinate system picks the holder, so a rotary second axis is not enough.
    m.CoordSys[0] = RECTANGULAR;
    m.CoordSys[1] = ROTARY;
    CScanModeInfo info;
    info.Set(m);
    EXPECT_EQ(CreateQRNScanParam(&info), nullptr);
    // With no mode info, no holder is made either.
    EXPECT_EQ(CreateQRNScanParam(nullptr), nullptr);
}

} // namespace
