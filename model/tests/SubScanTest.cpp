// Sub-scans: admission, border rows copied from the parent, the stitching
// band and the hole it fills, tree paths, search and deletion in the tree.
#include "SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// A surface that counts the living instances of its class.
class CountedSurface : public CTestRect {
public:
    // The constructor and destructor keep a live count, so tests can prove that a rejected or
    // deleted sub-scan was really destroyed.
    CountedSurface() { ++s_alive; }
    ~CountedSurface() override { --s_alive; }
    static int s_alive;
};
int CountedSurface::s_alive = 0;

// The parent: 10 x 10 points at pitch 10 over 0..90; the sub-scan: 7 x 7
// points at pitch 5 over its area 30..60.
std::unique_ptr<CTestRect> Parent() {
    // With 10 x 10 points there are 9 x 9 = 81 quadrilaterals, the count the later tests start
    // from.
    return GridSurface(0, 0, 10, 10, 10, 5);
}
// Returned as a raw pointer because AdmitSubScan takes it over: it destroys a rejected one, and
// the parent's tree destroys an admitted one. The last point lies at 30 + 6 x 5 = 60.
template <typename Surface = CTestRect> Surface* SubScan(int z = 6) {
    return GridSurface<Surface>(30, 30, 7, 7, 5, z).release();
}

// Inclusive on all four edges, so a corner lying exactly on the rectangle's border counts as
// inside.
bool AllCornersIn(const CFacet& f, const CLRect& r) {
    for (int k = 0; k < f.GetCornerCount(); ++k) {
        const tagPOINT3D& p = f.m_pVertex[k]->m_ptRaw;
        if (p.x < r.left || p.x > r.right || p.y < r.top || p.y > r.bottom) {
            return false;
        }
    }
    return true;
}

// Raw x and y of an owned row, in array order, so the tests can check direction as well as
// content.
std::vector<std::pair<int, int>> XY(const CVertexArray& row) {
    std::vector<std::pair<int, int>> out;
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        out.emplace_back(row.GetAt(i).m_ptRaw.x, row.GetAt(i).m_ptRaw.y);
    }
    return out;
}
// The same for a list of vertex pointers, which is what the boundaries hold.
std::vector<std::pair<int, int>> XY(const CVertexPtrArray& list) {
    std::vector<std::pair<int, int>> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        out.emplace_back(list[i]->m_ptRaw.x, list[i]->m_ptRaw.y);
    }
    return out;
}
using XYs = std::vector<std::pair<int, int>>;

// At least 4 x 4 points are needed: 4 x 3 and 3 x 4 fail, and a last row of only 3 points spoils
// an otherwise large enough grid.
TEST(SubScan, MinimumGrid) {
    struct Case {
        int nx, ny;
        BOOL expected;
    };
    for (const Case& c :
         {Case{4, 4, TRUE}, Case{4, 3, FALSE}, Case{3, 4, FALSE}, Case{6, 5, TRUE}}) {
        EXPECT_EQ(GridSurface(0, 0, c.nx, c.ny, 10)->HasMinimumGrid(), c.expected)
            << c.nx << " x " << c.ny;
    }
    auto ragged = GridSurface(0, 0, 4, 4, 10);
    AddRow(*ragged, {Pt(0, 40, 5), Pt(10, 40, 5), Pt(20, 40, 5)});
    EXPECT_FALSE(ragged->HasMinimumGrid());
}

// Admission drops the child's outer ring, which lies on the area edge, leaving 5 rows with x from
// 35 to 55. The border rows take the parent's points on the area edge, and they run y2 right to
// left, y1 left to right, x1 downward and x2 upward.
TEST(SubScan, AdmissionTrimsAndBuildsBordersOrDestroys) {
    auto parent = Parent();
    C3DRectObject* child = SubScan();
    ASSERT_TRUE(AdmitSubScan(parent.get(), child));
    ASSERT_EQ(parent->m_subScans, std::vector<C3DRectObject*>{child});
    EXPECT_EQ(child->m_pParent, parent.get());
    ASSERT_EQ(child->m_grid.GetSize(), 5);
    EXPECT_EQ(RowX(*child->m_grid[0]), (std::vector<int>{35, 40, 45, 50, 55}));

    EXPECT_EQ(XY(child->m_borderRows[BORDER_Y2]), (XYs{{60, 60}, {50, 60}, {40, 60}, {30, 60}}));
    EXPECT_EQ(XY(child->m_borderRows[BORDER_Y1]), (XYs{{30, 30}, {40, 30}, {50, 30}, {60, 30}}));
    EXPECT_EQ(XY(child->m_borderRows[BORDER_X1]), (XYs{{30, 60}, {30, 50}, {30, 40}, {30, 30}}));
    EXPECT_EQ(XY(child->m_borderRows[BORDER_X2]), (XYs{{60, 30}, {60, 40}, {60, 50}, {60, 60}}));
    // Border vertices are numbered after the child's 25 grid points in the order y2, y1, x1, x2,
    // so the fourth x2 point is 25 + 4 + 4 + 4 + 3 = 40.
    EXPECT_EQ(child->m_borderRows[BORDER_X2][3].m_nNumber, 25 + 15);
    EXPECT_EQ(child->m_borderRows[BORDER_Y1][0].m_arFacets.GetSize(), 0);

    // The boundaries are the trimmed grid's own outer points at 35 and 55, wound in the same
    // direction as the border rows.
    EXPECT_EQ(XY(child->m_boundaries[BORDER_Y2]),
              (XYs{{55, 55}, {50, 55}, {45, 55}, {40, 55}, {35, 55}}));
    EXPECT_EQ(XY(child->m_boundaries[BORDER_Y1]),
              (XYs{{35, 35}, {40, 35}, {45, 35}, {50, 35}, {55, 35}}));
    EXPECT_EQ(XY(child->m_boundaries[BORDER_X1]),
              (XYs{{35, 55}, {35, 50}, {35, 45}, {35, 40}, {35, 35}}));
    EXPECT_EQ(XY(child->m_boundaries[BORDER_X2]),
              (XYs{{55, 35}, {55, 40}, {55, 45}, {55, 50}, {55, 55}}));

    // Built borders are kept.
    child->m_borderRows[BORDER_Y2].RemoveAt(0);
    // A border row that already exists is not rebuilt, so the row shortened to 3 stays at 3.
    child->BuildStitchBorders(parent.get());
    EXPECT_EQ(child->m_borderRows[BORDER_Y2].GetSize(), 3);

    // A 4 x 3 sub-scan fails the minimum grid: it is destroyed and the parent keeps its single
    // child.
    const int before = CountedSurface::s_alive;
    auto* tooSmall = GridSurface<CountedSurface>(30, 30, 4, 3, 5).release();
    EXPECT_FALSE(AdmitSubScan(parent.get(), tooSmall));
    EXPECT_EQ(CountedSurface::s_alive, before);
    EXPECT_EQ(parent->m_subScans.size(), 1u);
}

// The row at y2 or the nearest one below it is taken, reversed in x: a bottom of 65 takes y 60, a
// bottom of 70 takes y 70 itself, and 200 is beyond every row, so the result is empty.
TEST(SubScan, EdgeY2TakesTheRowAtOrJustBelowIt) {
    auto parent = Parent();
    CVertexArray row;
    parent->CopyAreaEdgeY2(row, CLRect(30, 50, 30, 65));
    EXPECT_EQ(XY(row), (XYs{{50, 60}, {40, 60}, {30, 60}}));
    parent->CopyAreaEdgeY2(row, CLRect(30, 50, 30, 70));
    EXPECT_EQ(XY(row), (XYs{{50, 70}, {40, 70}, {30, 70}}));
    parent->CopyAreaEdgeY2(row, CLRect(30, 50, 30, 200)); // no row reaches y2
    EXPECT_EQ(row.GetSize(), 0);
}

// Area 30 to 60 holds 3 x 3 of the parent's quadrilaterals whole, so 81 - 9 = 72 remain, and the
// cut only drops facets while the points inside stay valid.
TEST(SubScan, StitchingFillsTheHoleCutIntoTheParent) {
    auto parent = Parent();
    C3DRectObject* child = SubScan();
    ASSERT_TRUE(AdmitSubScan(parent.get(), child));
    parent->CreatePolyMesh(FALSE, nullptr, nullptr);

    // 81 quadrilaterals, less the 9 whose corners all lie in the area, edges included.
    const CLRect area(30, 60, 30, 60);
    EXPECT_EQ(parent->m_facets.GetSize(), 81 - 9);
    for (INT_PTR i = 0; i < parent->m_facets.GetSize(); ++i) {
        EXPECT_FALSE(AllCornersIn(parent->m_facets[i], area)) << i;
    }
    EXPECT_TRUE(FacetsLinked(parent->m_facets));
    // The parent's points inside keep their valid flag.
    EXPECT_TRUE(parent->m_grid[4]->GetAt(4).IsValid());

    // The sub-scan: its own 16 quadrilaterals plus the band.
    EXPECT_GT(child->m_facets.GetSize(), 16 + 4 * 4);
    EXPECT_TRUE(FacetsLinked(child->m_facets));
    for (int k = 0; k < BORDER_COUNT; ++k) {
        for (INT_PTR i = 0; i < child->m_boundaries[k].GetSize(); ++i) {
            EXPECT_GT(child->m_boundaries[k][i]->m_arFacets.GetSize(), 0);
        }
    }
    // Each corner of the area is one vertex in the band: the second copy is unused.
    auto uses = [&](const CVertex* v) {
        int n = 0;
        for (INT_PTR i = 0; i < child->m_facets.GetSize(); ++i) {
            n += child->m_facets[i].HasVertex(v) ? 1 : 0;
        }
        return n;
    };
    // The corners shared by two border rows enter the band through the y rows; the copies at the
    // ends of x1 and x2 are left out of every facet.
    const CVertexArray* b = child->m_borderRows;
    EXPECT_EQ(uses(&b[BORDER_X1][0]), 0);
    EXPECT_EQ(uses(&b[BORDER_X1][b[BORDER_X1].GetSize() - 1]), 0);
    EXPECT_EQ(uses(&b[BORDER_X2][0]), 0);
    EXPECT_EQ(uses(&b[BORDER_X2][b[BORDER_X2].GetSize() - 1]), 0);
    EXPECT_GT(uses(&b[BORDER_Y2][0]), 0);
    EXPECT_GT(uses(&b[BORDER_Y2][b[BORDER_Y2].GetSize() - 1]), 0);
    EXPECT_GT(child->m_ridges.GetSize(), 0);
}

// A 3 x 3 grid gives 4 quadrilaterals.
TEST(SubScan, CutIsInclusive) {
    auto plane = GridSurface(0, 0, 3, 3, 10);
    plane->CreatePolyMesh(FALSE, nullptr, nullptr);
    ASSERT_EQ(plane->m_facets.GetSize(), 4);
    // The first quadrilateral lies on the rectangle's edges: it goes; the
    // others keep corners outside.
    plane->CutChildArea(CLRect(0, 10, 0, 10));
    EXPECT_EQ(plane->m_facets.GetSize(), 3);
    EXPECT_TRUE(FacetsLinked(plane->m_facets));
    // After the first cut, x up to 19 and y up to 20 holds only the quadrilateral spanning x 0 to
    // 10 and y 10 to 20, leaving 2.
    plane->CutChildArea(CLRect(0, 19, 0, 20));
    EXPECT_EQ(plane->m_facets.GetSize(), 2);
}

// The facets no rectangle holds whole, in order, found corner by corner.
std::vector<std::string> FacetsOutside(const CFacetArray& facets,
                                       const std::vector<CLRect>& rects) {
    std::vector<std::string> kept;
    for (INT_PTR i = 0; i < facets.GetSize(); ++i) {
        bool held = false;
        for (const CLRect& rect : rects) {
            // A facet counts as held only when one rectangle holds all its corners; corners spread
            // over two overlapping rectangles keep it.
            held = held || AllCornersIn(facets[i], rect);
        }
        if (!held) {
            kept.push_back(FacetText(facets[i]));
        }
    }
    return kept;
}

TEST(SubScan, CuttingManyAreasAtOnceKeepsEveryFacetNoAreaHoldsWhole) {
    struct Case {
        const char* what;
        int x0, y0, pitch;
        std::vector<CLRect> rects;
    };
    // The int32 limits test areas that reach the very ends of the raw range.
    const int LOW = std::numeric_limits<int32_t>::min();
    const int HIGH = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {"an area beside the surface", 0, 0, 10, {CLRect(200, 300, 0, 50)}},
        {"one area, its edges on grid lines", 0, 0, 10, {CLRect(20, 50, 30, 60)}},
        {"areas apart, between and on grid lines",
         0,
         0,
         10,
         {CLRect(5, 37, 5, 37), CLRect(60, 90, 10, 40), CLRect(10, 30, 70, 110)}},
        {"areas overlapping and one inside another",
         0,
         0,
         10,
         {CLRect(20, 60, 20, 60), CLRect(40, 80, 40, 80), CLRect(30, 40, 30, 40)}},
        {"an empty area (x2 before x1) beside a real one",
         0,
         0,
         10,
         {CLRect(60, 20, 20, 60), CLRect(70, 100, 0, 30)}},
        {"areas reaching past the surface",
         0,
         0,
         10,
         {CLRect(-50, 30, -50, 200), CLRect(90, 500, 90, 500)}},
        {"an area over everything", 0, 0, 10, {CLRect(0, 110, 0, 110), CLRect(20, 30, 20, 30)}},
        {"a surface over most of the raw range",
         -2000000000,
         -2000000000,
         190000000,
         {CLRect(LOW, HIGH, LOW, -1000000000), CLRect(-1000000000, HIGH, -500000000, HIGH)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto surface = NewSurface();
        // The grid spans 11 pitches (12 points per row). For the largest case that is
        // -2,000,000,000 + 11 x 190,000,000 = 90,000,000, which still fits in int32.
        SetArea(*surface, c.x0, c.y0, c.x0 + 11 * c.pitch, c.y0 + 11 * c.pitch, c.pitch);
        // Uneven heights: triangles of both diagonals beside quadrilaterals.
        FillGrid(*surface, c.x0, c.y0, 12, 12, c.pitch, [&](int x, int y) {
            // Heights (7i + 3j) mod 5 in grid units, for example 2 at i 1, j 0, so triangle mode
            // splits many steps.
            return ((x - c.x0) / c.pitch * 7 + (y - c.y0) / c.pitch * 3) % 5;
        });
        surface->CreatePolyMesh(TRUE, nullptr, nullptr);
        // The expected survivors are found by brute force on the uncut mesh before CutChildAreas
        // runs.
        const std::vector<std::string> expected = FacetsOutside(surface->m_facets, c.rects);
        surface->CutChildAreas(c.rects);
        EXPECT_EQ(FacetTexts(surface->m_facets), expected);
        EXPECT_TRUE(FacetsLinked(surface->m_facets));
        // Each surviving facet corner must match exactly one facet entry in a grid vertex, so the
        // two totals are equal only if the cut left no stale links behind.
        INT_PTR links = 0, corners = 0;
        for (INT_PTR r = 0; r < surface->m_grid.GetSize(); ++r) {
            for (INT_PTR i = 0; i < surface->m_grid[r]->GetSize(); ++i) {
                links += surface->m_grid[r]->GetAt(i).m_arFacets.GetSize();
            }
        }
        for (INT_PTR f = 0; f < surface->m_facets.GetSize(); ++f) {
            corners += surface->m_facets[f].GetCornerCount();
        }
        EXPECT_EQ(links, corners) << "no vertex lists a facet that went";
    }
}

// With every point invalid the sub-scan is still admitted, but meshing the parent removes and
// destroys it because it has no facets, and so cuts no hole.
TEST(SubScan, SubScanWithoutFacetsIsDestroyed) {
    auto parent = Parent();
    const int before = CountedSurface::s_alive;
    auto* blank = GridSurface<CountedSurface>(30, 30, 6, 6, 5).release();
    for (INT_PTR r = 0; r < blank->m_grid.GetSize(); ++r) {
        for (INT_PTR i = 0; i < blank->m_grid[r]->GetSize(); ++i) {
            blank->m_grid[r]->ElementAt(i).SetFlag(VERTEX_VALID, FALSE);
        }
    }
    ASSERT_TRUE(AdmitSubScan(parent.get(), blank));
    parent->CreatePolyMesh(FALSE, nullptr, nullptr);
    EXPECT_TRUE(parent->m_subScans.empty());
    EXPECT_EQ(CountedSurface::s_alive, before);
    EXPECT_EQ(parent->m_facets.GetSize(), 81); // no hole without a sub-scan
}

// Both children of top get the bare index 3, while the nested scan under the second child, at
// index 1, gets "3,1".
TEST(SubScan, TreePaths) {
    auto top = Parent();
    C3DRectObject* first = SubScan();
    C3DRectObject* second = SubScan();
    ASSERT_TRUE(AdmitSubScan(top.get(), first));
    ASSERT_TRUE(AdmitSubScan(top.get(), second));
    C3DRectObject* nested = GridSurface(40, 40, 5, 5, 2).release();
    ASSERT_TRUE(AdmitSubScan(second, nested));
    top->SetChildPaths(3);
    EXPECT_STREQ(first->GetGroupName(), "\x01"
                                        "3");
    EXPECT_STREQ(second->GetGroupName(), "\x01"
                                         "3");
    EXPECT_STREQ(nested->GetGroupName(), "\x01"
                                         "3,1");

    int count = 0;
    // The second argument set to TRUE skips hidden objects: hiding one of the four leaves 3.
    top->CountWithChildren(&count, FALSE);
    EXPECT_EQ(count, 4);
    second->m_bVisible = 0;
    count = 0;
    top->CountWithChildren(&count, TRUE);
    EXPECT_EQ(count, 3);

    // The search covers the start object and its subtree, so first, which has no children, cannot
    // find nested.
    EXPECT_EQ(FindInHierarchy(top.get(), nested), nested);
    EXPECT_EQ(FindInHierarchy(top.get(), top.get()), top.get());
    EXPECT_EQ(FindInHierarchy(first, nested), nullptr);
}

// The chain follows the second child at each level, so each step adds ",1". A name is cut back at
// a comma until it has at most 31 characters: 123456 gives 7 characters plus 2 per level, and
// 12345 at depth 13 would reach 32, so it is cut to 30.
TEST(SubScan, PathTooLongForTheGroupIsCutAtAWholeIndex) {
    for (int index : {123456, 12345}) {
        SCOPED_TRACE(index);
        auto top = Parent();
        C3DRectObject* level = top.get();
        std::vector<C3DRectObject*> chain;
        for (int depth = 0; depth < 14; ++depth) {
            // Each link stands behind a sibling, so that the path holds 1s.
            for (int k = 0; k < 2; ++k) {
                auto* child = new CTestRect;
                child->m_pParent = level;
                level->m_subScans.push_back(child);
            }
            chain.push_back(level->m_subScans.back());
            level = chain.back();
        }
        top->SetChildPaths(index);
        std::string full = "\x01" + std::to_string(index);
        for (C3DRectObject* s : chain) {
            std::string expected = full;
            while (expected.size() > 31) {
                expected.resize(expected.rfind(','));
            }
            EXPECT_EQ(std::string(s->GetGroupName()), expected);
            full += ",1";
        }
        EXPECT_LT(std::string(chain.back()->GetGroupName()).size(), full.size());
    }
}

// Deleting the child also destroys its nested scan (live count back from before + 2) and gives the
// parent its 81 quadrilaterals again, linked.
TEST(SubScan, DeletingASubScanRestoresTheParentsMesh) {
    auto parent = Parent();
    const int before = CountedSurface::s_alive;
    auto* child = SubScan<CountedSurface>();
    ASSERT_TRUE(AdmitSubScan(parent.get(), child));
    ASSERT_TRUE(AdmitSubScan(child, GridSurface<CountedSurface>(40, 40, 5, 5, 2).release()));
    parent->CreatePolyMesh(FALSE, nullptr, nullptr);
    ASSERT_EQ(parent->m_facets.GetSize(), 72);
    EXPECT_EQ(CountedSurface::s_alive, before + 2);

    DeleteSubScan(child);
    EXPECT_TRUE(parent->m_subScans.empty());
    EXPECT_EQ(CountedSurface::s_alive, before);
    EXPECT_EQ(parent->m_facets.GetSize(), 81);
    EXPECT_TRUE(FacetsLinked(parent->m_facets));
}

// Leaving the scope destroys the parent, which takes both counted descendants with it.
TEST(SubScan, DeletingAParentTakesItsTree) {
    const int before = CountedSurface::s_alive;
    {
        auto parent = Parent();
        auto* child = SubScan<CountedSurface>();
        ASSERT_TRUE(AdmitSubScan(parent.get(), child));
        ASSERT_TRUE(AdmitSubScan(child, GridSurface<CountedSurface>(40, 40, 5, 5, 2).release()));
        parent->CreatePolyMesh(TRUE, nullptr, nullptr);
        EXPECT_EQ(CountedSurface::s_alive, before + 2);
    }
    EXPECT_EQ(CountedSurface::s_alive, before);
}

} // namespace

// The 3 x 3 grid gives 4 facets, so the foreign band facet gets number 4. Deleting its object
// unlinks only that number from keeper's vertices, and the 7 keeper added itself stays.
TEST(SubScan, AnObjectGoneTakesItsFacetsOutOfOtherObjectsVertices) {
    // Facets use their own object's vertices; should one use another
    // object's vertex, its number must not stay behind in that vertex's list
    // when its object goes.
    auto keeper = GridSurface(0, 0, 3, 3, 10);
    auto* gone = GridSurface(100, 0, 3, 3, 10).release();
    gone->CreatePolyMesh(FALSE, nullptr, nullptr);
    const INT_PTR own = gone->m_facets.GetSize();
    ASSERT_GT(own, 0);
    CFacet band;
    band.m_nCount = 3;
    band.m_pVertex[0] = &keeper->m_grid[1]->ElementAt(1);
    band.m_pVertex[1] = &keeper->m_grid[1]->ElementAt(2);
    band.m_pVertex[2] = &gone->m_grid[0]->ElementAt(0);
    band.m_nNumber = static_cast<int32_t>(own);
    gone->m_facets.Add(band);
    band.LinkToCorners(static_cast<DWORD>(own));
    keeper->m_grid[1]->ElementAt(1).AddFacet(7); // a number of the keeper's own
    delete gone;
    EXPECT_EQ(keeper->m_grid[1]->GetAt(1).m_arFacets.GetSize(), 1);
    EXPECT_EQ(keeper->m_grid[1]->GetAt(1).m_arFacets[0], 7u);
    EXPECT_EQ(keeper->m_grid[1]->GetAt(2).m_arFacets.GetSize(), 0);
}
