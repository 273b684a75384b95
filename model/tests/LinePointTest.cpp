// Line and point scans: one grid row that every block extends, the start of a
// line at the area's x1, the refusal of all-invalid point blocks, the log.
#include "FakeViewEngine.h"
#include "RecordingScanLog.h"
#include "model/objects/LineObject.h"
#include "model/objects/PointObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CTestLine = C3DLineObject;
using CTestPoint = C3DPointObject;

BOOL Feed(C3DObject& obj, const std::vector<tagSCAN_POINT>& points, IScanLog* log = nullptr,
          BOOL dropOff = FALSE) {
    // The length passed is 16 per point, so AddScanData takes a byte count. The short-block test
    // passes 15, less than one point.
    return obj.AddScanData(points.data(), static_cast<int>(points.size() * 16), dropOff, log);
}

// Reads only row 0. It is empty while the object has no rows.
std::vector<int32_t> RowX(const C3DObject& obj) {
    std::vector<int32_t> xs;
    if (obj.m_grid.GetSize() > 0) {
        const CVertexArray& row = *obj.m_grid.GetAt(0);
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            xs.push_back(row.GetAt(i).m_ptRaw.x);
        }
    }
    return xs;
}

void SetLineArea(C3DObject& obj, int32_t lineMode, int32_t x1) {
    // Copies the area, changes the two fields and hands it back, so every other area setting
    // stays.
    tagSCAN_AREA area = *obj.GetAreaParam();
    area.nLineMode = lineMode;
    area.x1 = x1;
    obj.SetAreaParam(&area);
}

TEST(LineObject, LineStartsAtX1OnlyInLineModeOne) {
    struct Case {
        int32_t lineMode, x1;
        std::vector<int32_t> stored;
    };
    const Case cases[] = {
        {1, 20, {20, 30, 10}}, // sorted, then rotated to start at x1
        {2, 20, {30, 10, 20}}, // other modes keep the order received
        {1, 30, {30, 10, 20}}, // already starting at x1
        {1, 25, {10, 20, 30}}, // sorted; no point on x1 to start at
        {1, 10, {10, 20, 30}}, // x1 is the smallest: sorting alone starts there
    };
    for (const Case& c : cases) {
        CTestLine line;
        line.Reset();
        SetLineArea(line, c.lineMode, c.x1);
        // The points arrive out of x order, as 30, 10, 20.
        EXPECT_TRUE(Feed(line, {{30, 0, 1, 1}, {10, 0, 2, 1}, {20, 0, 3, 1}}));
        EXPECT_EQ(RowX(line), c.stored) << c.lineMode << " " << c.x1;
    }
}

TEST(LineObject, BlocksExtendOneRowAndAreLogged) {
    CTestLine line;
    line.Reset();
    SetLineArea(line, 2, 0);
    CRecordingScanLog log;
    EXPECT_TRUE(Feed(line, {{1, 2, 3, 1}, {4, 5, 6, 0}}, &log));
    // A null block of 15 bytes holds no whole point, and it adds nothing to the row or the log.
    EXPECT_TRUE(line.AddScanData(nullptr, 15, FALSE, &log)) << "a short block is accepted";
    EXPECT_TRUE(Feed(line, {{7, 8, 9, 1}}, &log));
    ASSERT_EQ(line.m_grid.GetSize(), 1);
    const CVertexArray& row = *line.m_grid[0];
    ASSERT_EQ(row.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        // Vertex numbers continue across blocks, so the row numbers 0, 1, 2 and m_nNextVertexNo
        // reach 3.
        EXPECT_EQ(row[i].m_nNumber, i);
    }
    EXPECT_FALSE(row[1].IsValid());
    EXPECT_EQ(line.m_nNextVertexNo, 3);
    // "row" is logged once, at the start. Each point follows as x,y,z, and the invalid one is
    // prefixed with E.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"row", "1,2,3", "E 4,5,6", "7,8,9"}));
}

TEST(LineObject, LogHoldsTheLineAsStored) {
    CTestLine line;
    line.Reset();
    SetLineArea(line, 1, 20);
    CRecordingScanLog log;
    Feed(line, {{30, 0, 0, 1}, {10, 0, 0, 1}, {20, 0, 0, 1}}, &log);
    // The log shows the order after rotating to x1, not the order received.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"row", "20,0,0", "30,0,0", "10,0,0"}));
}

TEST(PointObject, AllInvalidBlockIsRefused) {
    CTestPoint point;
    point.Reset();
    CRecordingScanLog log;
    // A refused block creates no row and logs nothing, not even "row".
    EXPECT_FALSE(Feed(point, {{1, 1, 1, 0}, {2, 2, 2, 0}}, &log));
    EXPECT_EQ(point.m_grid.GetSize(), 0);
    EXPECT_TRUE(log.calls.empty());

    EXPECT_TRUE(Feed(point, {{3, 3, 3, 1}, {4, 4, 4, 0}}, &log));
    // A later all-invalid block is refused too, while the points already stored stay.
    EXPECT_FALSE(Feed(point, {{5, 5, 5, 0}}, &log));
    EXPECT_TRUE(Feed(point, {{6, 6, 6, 1}}, &log));
    EXPECT_EQ(RowX(point), (std::vector<int32_t>{3, 4, 6}));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"row", "3,3,3", "E 4,4,4", "6,6,6"}));
}

TEST(LinePointObjects, IdentityAreasAndPitchFilter) {
    CTestLine line;
    CTestPoint point;
    line.Reset();
    point.Reset();
    EXPECT_STREQ(line.GetTypeName(), "LINE");
    EXPECT_STREQ(point.GetTypeName(), "POINT");
    EXPECT_EQ(line.GetAreaParam()->nSize, 56);
    EXPECT_EQ(point.GetAreaParam()->nSize, 44);

    tagSCAN_AREA area = *line.GetAreaParam();
    area.x1 = 1;
    area.x2 = 2;
    area.y1 = 3;
    area.y2 = 4;
    line.SetAreaParam(&area);
    area.nSize = 44;
    point.SetAreaParam(&area);
    EXPECT_EQ(line.GetAreaRect(), CLRect(1, 2, 3, 4));
    // Against the line's rect, the second and fourth values repeat x1 and y1.
    EXPECT_EQ(point.GetAreaRect(), CLRect(1, 1, 3, 3));

    // Line mode 2 with pitch 10: the interior point 15 is off the pitch and dropped.
    area.nSize = 56;
    area.nLineMode = 2;
    area.nPitchX = 10;
    line.SetAreaParam(&area);
    // Fed with drop-off on. x 15 is not on the pitch of 10, and it is the only point removed.
    Feed(line, {{0, 0, 0, 1}, {15, 0, 0, 1}, {30, 0, 0, 1}, {40, 0, 0, 1}}, nullptr, TRUE);
    EXPECT_EQ(RowX(line), (std::vector<int32_t>{0, 30, 40}));
}

TEST(LinePointObjects, ShownVerticesFollowTheGrowingRow) {
    CTestPoint point;
    point.Reset();
    Feed(point, {{1, 0, 0, 1}});
    // The address of the first point inside the row's storage.
    CVertex* first = &(*point.m_grid[0])[0];
    CGLViewVertex shown;
    shown.SetUserData(first);
    first->m_pViewVertex = &shown;

    // A thousand more points make the row reallocate. The shown vertex's user data and the point's
    // m_pViewVertex must then follow the moved point.
    std::vector<tagSCAN_POINT> many(1000, tagSCAN_POINT{2, 0, 0, 1});
    Feed(point, many);
    CVertex* moved = &(*point.m_grid[0])[0];
    ASSERT_NE(moved, first) << "the row's storage must have moved for this test";
    EXPECT_EQ(shown.GetUserData(), moved);
    EXPECT_EQ(moved->m_pViewVertex, &shown);
}

} // namespace
