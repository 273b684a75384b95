// The cutting rule and the splitting of picked boxes around child scans.
#include "RescanFixtures.h"

#include <gtest/gtest.h>

namespace {

// One case: the box to cut, the box it is cut around, CutAround's expected result, the part of the
// box kept in place, and the pieces expected to be pushed to pending.
struct CutCase {
    const char* name;
    CRect box, other;
    bool cut;
    CRect kept;
    std::vector<CRect> pieces;
};

// CutAround returns false only when the box lies inside or equals the other, and then changes
// nothing. Otherwise it keeps one side outside the overlap and pends the rest. For example, box
// 0,0,10,10 against 5,5,20,20 keeps 0,0,10,5 and pends 0,5,10,10, which still overlaps the other.
// When the boxes are disjoint or only touch, it returns true with the box unchanged.
TEST(AreaCutting, OneCutKeepsTheSideOutsideTheOverlapAndPendsTheRest) {
    const CutCase cases[] = {
        {"overlap below", {0, 0, 10, 10}, {5, 5, 20, 20}, true, {0, 0, 10, 5}, {{0, 5, 10, 10}}},
        {"overlap above",
         {0, 10, 10, 20},
         {-5, 0, 5, 15},
         true,
         {0, 15, 10, 20},
         {{0, 10, 10, 15}}},
        {"overlap right, full height", {0, 0, 10, 10}, {5, -5, 20, 20}, true, {0, 0, 5, 10}, {}},
        {"overlap left, full height", {0, 0, 10, 10}, {-5, -5, 4, 20}, true, {4, 0, 10, 10}, {}},
        {"overlap in the middle column",
         {0, 0, 10, 10},
         {3, -5, 6, 20},
         true,
         {0, 0, 3, 10},
         {{3, 0, 10, 10}}},
        {"touching edge only", {0, 0, 10, 10}, {10, 0, 20, 10}, true, {0, 0, 10, 10}, {}},
        {"disjoint", {0, 0, 10, 10}, {30, 30, 40, 40}, true, {0, 0, 10, 10}, {}},
        {"box inside the other", {2, 2, 8, 8}, {0, 0, 10, 10}, false, {2, 2, 8, 8}, {}},
        {"box equal to the other", {0, 0, 10, 10}, {0, 0, 10, 10}, false, {0, 0, 10, 10}, {}},
    };
    for (const CutCase& c : cases) {
        CRect box = c.box;
        std::vector<CRect> pending;
        EXPECT_EQ(CutAround(box, c.other, pending), c.cut) << c.name;
        EXPECT_EQ(box, c.kept) << c.name;
        EXPECT_EQ(pending, c.pieces) << c.name;
    }
}

// Child boxes are normalised, so 60,70,50,40 becomes 50,40,60,70, and are kept in the order they
// were added; a null source or a rotary surface yields none.
TEST(AreaCutting, ChildScansOfAPlaneSourceInTheirOrderNormalised) {
    auto surface = SurfaceOver(0, 0, 100, 100);
    AddChildScan(*surface, 10, 10, 20, 20);
    AddChildScan(*surface, 60, 70, 50, 40);
    std::vector<RECT> rects;
    CollectChildRects(rects, surface.get());
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(CRect(rects[0]), CRect(10, 10, 20, 20));
    EXPECT_EQ(CRect(rects[1]), CRect(50, 40, 60, 70));

    std::vector<RECT> none;
    CollectChildRects(none, nullptr);
    auto rotary = NewSurface<CTestRotary>();
    CollectChildRects(none, rotary.get());
    EXPECT_TRUE(none.empty());
}

// Area of a set of boxes on the integer grid, counted cell by cell.
int CoveredCells(const std::vector<CRect>& boxes, const CRect& within) {
    // Each integer cell in within is counted once if any box holds it; the break stops a cell
    // under overlapping boxes from counting twice. PtInRect excludes the right and bottom edges,
    // so a w by h box covers w*h cells.
    int cells = 0;
    for (int y = within.top; y < within.bottom; ++y) {
        for (int x = within.left; x < within.right; ++x) {
            for (const CRect& b : boxes) {
                if (b.PtInRect(POINT{x, y})) {
                    ++cells;
                    break;
                }
            }
        }
    }
    return cells;
}

// The box 10,10,70,50 is 60 by 40, or 2400 cells. The first child lies wholly inside it (20 by 20,
// 400 cells). The second overlaps it from x 50 to 60 and y 10 to 30 (200 cells). The pieces must
// therefore cover 1800 cells.
TEST(AreaCutting, SplitLeavesExactlyThePartsOutsideTheChildBoxes) {
    const std::vector<RECT> children = {CRect(20, 20, 40, 40), CRect(50, 0, 60, 30)};
    tagRESCAN_PARAM param = BoxParam(10, 10, 70, 50);
    param.pArea->nLines = 77;
    std::vector<tagRESCAN_PARAM> out;
    SplitAroundRects(out, children, param);
    ASSERT_FALSE(out.empty());
    const std::vector<CRect> boxes = BoxesOf(out);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_FALSE(boxes[i].IsRectEmpty());
        for (const RECT& child : children) {
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(boxes[i], child)) << "piece " << i;
        }
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(boxes[i], boxes[j])) << i << " and " << j;
        }
        // A piece is a copy of the area: z, pitch and the rest stay.
        EXPECT_EQ(out[i].pArea->z2, 100);
        EXPECT_EQ(out[i].pArea->nLines, 77);
    }
    // 60 x 40 less the child parts inside it: 20 x 20 and 10 x 20.
    EXPECT_EQ(CoveredCells(boxes, CRect(0, 0, 80, 60)), 60 * 40 - 400 - 200);
}

// A box wholly inside a child yields no piece. A box that shares only the child's edge at x = 50
// does not overlap it and is kept whole.
TEST(AreaCutting, SplitEndsForABoxInsideAChildAndKeepsTouchingBoxesWhole) {
    const std::vector<RECT> children = {CRect(0, 0, 50, 50)};
    std::vector<tagRESCAN_PARAM> out;
    SplitAroundRects(out, children, BoxParam(10, 10, 20, 20));
    EXPECT_TRUE(out.empty());

    SplitAroundRects(out, children, BoxParam(50, 0, 70, 50));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(BoxOf(out[0]), CRect(50, 0, 70, 50));
}

} // namespace
