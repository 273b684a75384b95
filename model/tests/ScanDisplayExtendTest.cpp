// The live display of a running scan kept up line by line: the current
// surface's polygon buffer receives the newest vertices and facets in place,
// and after every line the buffers hold what a whole rebuild of the display
// would make. Two containers take the same lines; one display is extended,
// the other built again each time, and their buffers are compared.
#include "model/display/DisplayHandOver.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "model/tests/DisplayText.h"
#include "model/tests/LiveScanContainer.h"
#include "model/tests/ScanBlocks.h"
#include "model/tests/SurfaceFixtures.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/VertexBufferCtrl.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

class ScanDisplayExtend : public ::testing::TestWithParam<BOOL> {};

TEST_P(ScanDisplayExtend, EveryLineLeavesTheBuffersOfAWholeRebuild) {
    ScanBlock block(0, {BoxArea(0, 0, 90, 60, 10, 7), BoxArea(200, 0, 260, 40, 10, 5)});
    LiveScanContainer extended(block);
    LiveScanContainer rebuilt(block);
    extended.triangles = rebuilt.triangles = GetParam();
    for (int a = 0; a < block.Param()->nAreas; ++a) {
        const tagSCAN_AREA& area = *ScanParamAreaAt(block.Param(), block.Bytes(), a);
        for (int r = 0; r < area.nLines; ++r) {
            const std::vector<tagSCAN_POINT> line = ExtendTestLine(area, r);
            extended.Feed(line, true);
            rebuilt.Feed(line, false);
            ASSERT_EQ(DisplayText(extended.ctrl), DisplayText(rebuilt.ctrl))
                << "area " << a << " line " << r;
        }
    }
    // Most lines were shown in place: all but the first two of each area and
    // the line that moves on to the next area.
    EXPECT_GE(extended.extended, 7 + 5 - 5);
    EXPECT_NE(DisplayText(extended.ctrl).find(" p "), std::string::npos);
    EXPECT_EQ(DisplayText(extended.ctrl).find("UNLINKED"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(QuadsAndTriangles, ScanDisplayExtend, ::testing::Values(FALSE, TRUE));

TEST(ScanDisplayExtendRefusal, DisplayBuiltOtherwiseIsNotExtended) {
    ScanBlock block(0, {BoxArea(0, 0, 30, 30, 10, 4)});
    LiveScanContainer scan(block);
    const tagSCAN_AREA& area = *ScanParamAreaAt(block.Param(), block.Bytes(), 0);
    scan.Feed(ExtendTestLine(area, 0), true);
    scan.Feed(ExtendTestLine(area, 1), true);
    // Built without the current-only rule (or forgotten): the whole display
    // has to be made again.
    ASSERT_TRUE(scan.complex.BuildDisplay(&scan.ctrl, FALSE, FALSE, TRUE));
    EXPECT_FALSE(scan.complex.ExtendScanDisplay(&scan.ctrl, TRUE));
    scan.complex.BuildDisplay(&scan.ctrl, FALSE, TRUE, TRUE);
    EXPECT_TRUE(scan.complex.ExtendScanDisplay(&scan.ctrl, TRUE));
    scan.complex.ForgetDisplay();
    EXPECT_FALSE(scan.complex.ExtendScanDisplay(&scan.ctrl, TRUE));
    // A buffer the control dropped is not touched.
    scan.complex.BuildDisplay(&scan.ctrl, FALSE, TRUE, TRUE);
    scan.ctrl.Remove(nullptr);
    EXPECT_FALSE(scan.complex.ExtendScanDisplay(&scan.ctrl, TRUE));
    // In polygon-mesh mode nothing of the scan is shown.
    scan.complex.BuildDisplay(&scan.ctrl, FALSE, TRUE, TRUE);
    scan.complex.m_bPolyMeshMode = TRUE;
    EXPECT_FALSE(scan.complex.ExtendScanDisplay(&scan.ctrl, TRUE));
}

// The vertices that the buffers of the control show, in buffer order.
std::vector<const CVertex*> ShownVertices(IGLViewVertexBufferCtrl& ctrl) {
    std::vector<const CVertex*> shown;
    for (IGLViewVertexBuffer** it = ctrl.Begin(); it != ctrl.End(); ++it) {
        IGLViewVertexArray* vertices = (*it)->GetVertexArray();
        for (int i = 0; i < vertices->GetCount(); ++i) {
            shown.push_back(static_cast<const CVertex*>(vertices->GetAt(i)->GetUserData()));
        }
    }
    return shown;
}

// The object's valid grid vertices, in grid order.
std::vector<const CVertex*> ValidGridVertices(const C3DObject& object) {
    std::vector<const CVertex*> valid;
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
        const CVertexArray& row = *object.m_grid.GetAt(r);
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            if (row.GetAt(i).IsValid()) {
                valid.push_back(&row.GetAt(i));
            }
        }
    }
    return valid;
}

// A scan whose lines make no facet shows its grid as one buffer of points;
// each line joins that buffer in place, as the whole rebuild would show it,
// so that the display of a line never builds the other objects again. Once
// facets come (the plane's wider lines), the object's own buffer is made
// again as polygons. Cases: a rotary area of one angle, one point a line,
// every third one invalid; a plane whose first lines hold one point.
struct PointsScanCase {
    const char* what;
    tagSCANMODEINFO mode;
    tagSCAN_AREA area;
    int pointLines; // the first lines, of one point each
};

void PrintTo(const PointsScanCase& c, std::ostream* out) {
    *out << c.what;
}

class ScanDisplayExtendPoints : public ::testing::TestWithParam<PointsScanCase> {};

// Line r of the case's area: one point on the area's x1 while r is below
// pointLines (every third invalid), then the lines of ExtendTestLine.
std::vector<tagSCAN_POINT> PointsTestLine(const PointsScanCase& c, int r) {
    if (r >= c.pointLines) {
        return ExtendTestLine(c.area, r);
    }
    return {Pt(c.area.x1, c.area.y1 + r * c.area.nPitchY, 100 + r % 5, r % 3 == 2 ? 0 : 1)};
}

TEST_P(ScanDisplayExtendPoints, EachLineShowsExactlyTheValidPointsWithoutAWholeRebuild) {
    const PointsScanCase& c = GetParam();
    ScanBlock block(0, {c.area});
    LiveScanContainer extended(block, c.mode);
    LiveScanContainer rebuilt(block, c.mode);
    for (int r = 0; r < c.area.nLines; ++r) {
        const std::vector<tagSCAN_POINT> line = PointsTestLine(c, r);
        extended.Feed(line, true);
        rebuilt.Feed(line, false);
        ASSERT_EQ(extended.extended, r + 1) << "line " << r << " needed a whole rebuild";
        ASSERT_EQ(DisplayText(extended.ctrl), DisplayText(rebuilt.ctrl)) << "line " << r;
        const auto& object = dynamic_cast<const C3DRectObject&>(*extended.complex.GetAt(0));
        if (r < c.pointLines) {
            ASSERT_EQ(object.m_facets.GetSize(), 0) << "line " << r;
            ASSERT_EQ(extended.ctrl.End() - extended.ctrl.Begin(), 1) << "line " << r;
            EXPECT_EQ((*extended.ctrl.Begin())->GetType(), DISPLAY_POINTS) << "line " << r;
            ASSERT_EQ(ShownVertices(extended.ctrl), ValidGridVertices(object)) << "line " << r;
        }
    }
    const auto& object = dynamic_cast<const C3DRectObject&>(*extended.complex.GetAt(0));
    EXPECT_EQ(object.m_facets.GetSize() > 0, c.pointLines < c.area.nLines);
}

INSTANTIATE_TEST_SUITE_P(
    Scans, ScanDisplayExtendPoints,
    ::testing::Values(PointsScanCase{"OneAngle", ModeRecord(ROTARY, RECTANGULAR),
                                     BoxArea(900, 0, 900, 300, 10, 31), 31},
                      PointsScanCase{"PlaneFirstLinesOfOnePoint",
                                     ModeRecord(RECTANGULAR, RECTANGULAR),
                                     BoxArea(0, 0, 90, 60, 10, 7), 3}),
    [](const ::testing::TestParamInfo<PointsScanCase>& info) { return info.param.what; });

// The world positions of every grid vertex, in grid order.
std::vector<VECTORF> GridWorldPositions(const C3DObject& object) {
    std::vector<VECTORF> out;
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
        for (INT_PTR i = 0; i < object.m_grid.GetAt(r)->GetSize(); ++i) {
            out.push_back(object.m_grid.GetAt(r)->GetAt(i).m_vWorld);
        }
    }
    return out;
}

TEST(ScanWorldCoords, NewestVerticesArePlacedAsTheWholeObjectWouldBe) {
    // A plane object takes each line as a new row; a line object's one row
    // grows by each line.
    auto surface = NewSurface<C3DRectObject>();
    SetArea(*surface, 0, 0, 40, 40, 10);
    C3DLineObject line;
    line.m_header = surface->m_header;
    line.SetAreaParam(surface->GetAreaParam());
    const float rot[3] = {90.0f, 0.0f, 30.0f};
    for (C3DObject* object :
         {static_cast<C3DObject*>(surface.get()), static_cast<C3DObject*>(&line)}) {
        AddRow(*object, {Pt(0, 0, 5), Pt(10, 0, 6, 0), Pt(20, 0, 7)});
        object->UpdateWorldCoords(rot);
        const GridEnd end = object->GetGridEnd();
        AddRow(*object, {Pt(0, 10, 8), Pt(10, 10, 9), Pt(20, 10, 10, 0)});
        object->UpdateWorldCoordsAfter(end, rot);
        const std::vector<VECTORF> placed = GridWorldPositions(*object);
        object->UpdateWorldCoords(rot);
        const std::vector<VECTORF> whole = GridWorldPositions(*object);
        ASSERT_EQ(placed.size(), 6u) << object->GetTypeName();
        for (size_t k = 0; k < whole.size(); ++k) {
            EXPECT_EQ(placed[k].x, whole[k].x) << object->GetTypeName() << " " << k;
            EXPECT_EQ(placed[k].y, whole[k].y) << object->GetTypeName() << " " << k;
            EXPECT_EQ(placed[k].z, whole[k].z) << object->GetTypeName() << " " << k;
        }
        EXPECT_NE(placed.back().y, 0.0f) << object->GetTypeName();
    }
}

} // namespace

// The first extension of a scan's display (its third line: the second one
// makes the polygon buffer) makes room for the rest of the scan: the packed
// positions never move again up to its last line, while the display still
// equals a whole rebuild (above).
TEST(ScanDisplayExtendReserve, PositionsStayPutUpToTheLastLine) {
    ScanBlock block(0, {BoxArea(0, 0, 300, 200, 10, 40)});
    LiveScanContainer scan(block);
    const tagSCAN_AREA& area = *ScanParamAreaAt(block.Param(), block.Bytes(), 0);
    const float* positions = nullptr;
    int count = 0;
    for (int r = 0; r < area.nLines; ++r) {
        scan.Feed(ExtendTestLine(area, r), true);
        if (r < 2) {
            continue;
        }
        ASSERT_EQ(scan.ctrl.End() - scan.ctrl.Begin(), 1);
        IGLViewVertexArray* vertices = (*scan.ctrl.Begin())->GetVertexArray();
        int now = 0;
        const float* packed = vertices->GetPositions(&now);
        if (positions == nullptr) {
            positions = packed;
        }
        ASSERT_EQ(packed, positions) << "line " << r;
        ASSERT_GT(now, count) << "line " << r;
        count = now;
    }
}
