// A running scan of many areas, one object each: the live display follows
// every line of every area in place, the object finished shown as lines
// where its own buffer stood, and holds after each line what a whole rebuild
// shows; each new area changes the active state of two objects only (the
// one finished and the new one), however many the container holds.
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "model/tests/DisplayText.h"
#include "model/tests/LiveScanContainer.h"
#include "model/tests/ScanBlocks.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/Records.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ManyAreasCase {
    const char* what;
    int scanKind;
    tagSCANMODEINFO mode;
    std::vector<tagSCAN_AREA> areas;
    BOOL triangles;
};

void PrintTo(const ManyAreasCase& c, std::ostream* out) {
    *out << c.what;
}

// Plane areas side by side of 2 to 5 lines, some lines with invalid points.
std::vector<tagSCAN_AREA> PlaneAreas() {
    std::vector<tagSCAN_AREA> areas;
    for (int a = 0; a < 7; ++a) {
        areas.push_back(BoxArea(100 * a, 0, 100 * a + 40 + 10 * (a % 3), 40, 10, 2 + a % 4));
    }
    return areas;
}

// Areas of one column (one angle of a rotary scan): one point a line.
std::vector<tagSCAN_AREA> OneColumnAreas() {
    std::vector<tagSCAN_AREA> areas;
    for (int a = 0; a < 5; ++a) {
        areas.push_back(BoxArea(900 + 20 * a, 0, 900 + 20 * a, 60, 10, 3 + a % 3));
    }
    return areas;
}

std::vector<tagSCAN_AREA> PointAreas() {
    std::vector<tagSCAN_AREA> areas;
    for (int a = 0; a < 9; ++a) {
        areas.push_back(PointArea(40 * a, 20 * (a % 3), 300 + a));
    }
    return areas;
}

// Line r of an area: one point for a point area or an area of one column
// (now and then invalid, never for a point scan, which refuses a line
// without a valid point), else the line of ExtendTestLine.
std::vector<tagSCAN_POINT> ManyAreasLine(const tagSCAN_AREA& area, int r) {
    const bool point = area.nAreaForm == SCAN_AREA_POINT;
    if (point || area.x1 == area.x2) {
        return {Pt(area.x1, area.y1 + r * area.nPitchY, 100 + r % 5, point || r % 3 != 2 ? 1 : 0)};
    }
    return ExtendTestLine(area, r);
}

class ScanDisplayManyAreas : public ::testing::TestWithParam<ManyAreasCase> {};

TEST_P(ScanDisplayManyAreas, EveryLineOfEveryAreaIsShownInPlaceAsAWholeRebuildShowsIt) {
    const ManyAreasCase& c = GetParam();
    ScanBlock block(c.scanKind, c.areas);
    LiveScanContainer extended(block, c.mode);
    LiveScanContainer rebuilt(block, c.mode);
    extended.triangles = rebuilt.triangles = c.triangles;
    int lines = 0;
    for (size_t a = 0; a < c.areas.size(); ++a) {
        for (int r = 0; r < c.areas[a].nLines; ++r) {
            const std::vector<tagSCAN_POINT> line = ManyAreasLine(c.areas[a], r);
            extended.Feed(line, true);
            rebuilt.Feed(line, false);
            ++lines;
            ASSERT_EQ(extended.extended, lines)
                << "area " << a << " line " << r << " needed a whole rebuild";
            ASSERT_EQ(DisplayText(extended.ctrl), DisplayText(rebuilt.ctrl))
                << "area " << a << " line " << r;
        }
    }
    ASSERT_EQ(extended.complex.GetSize(), static_cast<INT_PTR>(c.areas.size()));
    EXPECT_EQ(DisplayText(extended.ctrl).find("UNLINKED"), std::string::npos);
    // The finished objects' buffers inactive and faded, the last object's
    // (the newest buffer) active and opaque.
    IGLViewVertexBufferCtrl& ctrl = extended.ctrl;
    ASSERT_GT(ctrl.GetCount(), 0);
    for (IGLViewVertexBuffer** it = ctrl.Begin(); it != ctrl.End(); ++it) {
        const bool last = it + 1 == ctrl.End();
        tagGLVIEW_MATERIAL material{};
        (*it)->GetMaterial(&material);
        EXPECT_EQ(!!(*it)->IsActive(), last) << it - ctrl.Begin();
        EXPECT_EQ(material.diffuse[3], last ? 1.0f : 0.25f) << it - ctrl.Begin();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scans, ScanDisplayManyAreas,
    ::testing::Values(
        ManyAreasCase{"PlaneQuads", 0, ModeRecord(RECTANGULAR, RECTANGULAR), PlaneAreas(), FALSE},
        ManyAreasCase{"PlaneTriangles", 0, ModeRecord(RECTANGULAR, RECTANGULAR), PlaneAreas(),
                      TRUE},
        ManyAreasCase{"RotaryAngles", 0, ModeRecord(ROTARY, RECTANGULAR), OneColumnAreas(), FALSE},
        ManyAreasCase{"Lines", 1, ModeRecord(RECTANGULAR, RECTANGULAR), PlaneAreas(), FALSE},
        ManyAreasCase{"Points", 2, ModeRecord(RECTANGULAR, RECTANGULAR), PointAreas(), FALSE}),
    [](const ::testing::TestParamInfo<ManyAreasCase>& info) { return info.param.what; });

// A surface that counts the changes of its active state.
class CCountedSurface : public C3DRectObject {
public:
    void SetActive(BOOL bActive, BOOL bRecursive) override {
        ++s_nChanges;
        C3DRectObject::SetActive(bActive, bRecursive);
    }
    static C3DObject* Make(ScanObjectClass cls) {
        return cls == ScanObjectClass::Plane ? new CCountedSurface : MakeTestScanObject(cls);
    }
    static int s_nChanges;
};

int CCountedSurface::s_nChanges = 0;

// Scans the areas of the block to their last lines; after each area (its
// successor current) the changes of active states since the one before are
// noted, and every object is checked: only the current one is active.
std::vector<int> ScanNotingActiveChanges(C3DObjComplex& complex, ScanBlock& block) {
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    EXPECT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
    std::vector<int> changes;
    for (int a = 0; a < block.Param()->nAreas; ++a) {
        const tagSCAN_AREA& area = *ScanParamAreaAt(block.Param(), block.Bytes(), a);
        CCountedSurface::s_nChanges = 0;
        for (int r = 0; r < area.nLines; ++r) {
            const std::vector<tagSCAN_POINT> line = ExtendTestLine(area, r);
            BOOL done = FALSE;
            EXPECT_NE(complex.AddScanData(line.data(), static_cast<int>(line.size() * 16), &done,
                                          FALSE, nullptr),
                      nullptr);
        }
        changes.push_back(CCountedSurface::s_nChanges);
        for (INT_PTR i = 0; i < complex.GetSize(); ++i) {
            const C3DObject& object = *complex[i];
            const bool current = &object == complex.GetCurrentObject();
            EXPECT_EQ(!!object.m_bActive, current) << "area " << a << " object " << i;
            EXPECT_EQ(object.m_material.diffuse[3], current ? 1.0f : 0.25f)
                << "area " << a << " object " << i;
        }
        if (a + 1 < block.Param()->nAreas) {
            EXPECT_TRUE(complex.GetCurrentObject()->m_bActive) << "area " << a;
        }
    }
    complex.EndScan(nullptr);
    return changes;
}

TEST(ScanActiveObject, EachNewAreaChangesTheFinishedAndTheNewObjectOnly) {
    const ScanObjectMaker before = SetScanObjectMaker(&CCountedSurface::Make);
    C3DObjComplex complex;
    // An earlier scan leaves its objects active; the next scan's start makes
    // them inactive once.
    ScanBlock earlier(0);
    for (int a = 0; a < 6; ++a) {
        earlier.Append(BoxArea(100 * a, 200, 100 * a + 30, 220, 10, 3));
    }
    ScanNotingActiveChanges(complex, earlier);
    ScanBlock block(0);
    for (int a = 0; a < 8; ++a) {
        block.Append(BoxArea(100 * a, 0, 100 * a + 30, 20, 10, 3));
    }
    const std::vector<int> changes = ScanNotingActiveChanges(complex, block);
    SetScanObjectMaker(before);
    // Each area up to the last: the finished object inactive, the next one
    // active; the last stays current until the scan's end.
    std::vector<int> expected(8, 2);
    expected.back() = 0;
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(complex.GetSize(), 14);
}

} // namespace
