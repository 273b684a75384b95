// Meshing of whole surfaces: the incremental strips of a running scan against
// the full rebuild, full-turn rings, unused vertices, grid trimming, facet
// links, the archive form and the display pointers of all rows.
#include "SurfaceFixtures.h"
#include "model/Progress.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A height field with some relief, so that the triangle split has work.
int Relief(int x, int y) {
    // Heights run from 5 to 15. For example, x 10 and y 0 give 70 % 11 = 4, so the height is 9.
    return 5 + (x * 7 + y * 3) % 11;
}

TEST(GridMesh, RunningScanStripsEqualTheFullRebuild) {
    // The check runs once for quadrilaterals and once for triangles.
    for (BOOL triangles : {FALSE, TRUE}) {
        SCOPED_TRACE(triangles);
        auto plane = NewSurface();
        SetArea(*plane, 0, 0, 60, 50, 10);
        int counter = 0;
        for (int r = 0; r < 6; ++r) {
            std::vector<tagSCAN_POINT> row;
            for (int x = 0; x <= 60; x += 10) {
                const int y = r * 10;
                // Two points get 0 instead of 1 as the last argument, (30, 20) and (50, 40), so
                // the strips have holes to mesh around.
                row.push_back(
                    Pt(x, y, Relief(x, y), (x == 30 && r == 2) || (x == 50 && r == 4) ? 0 : 1));
            }
            AddRow(*plane, row);
            // After each added row, world coordinates are refreshed and only the newest strip is
            // meshed. counter must keep pace with the facet count.
            plane->UpdateWorldCoords(NO_ROTATION);
            plane->UpdateLastRows(triangles, plane->m_facets, &counter);
            EXPECT_EQ(plane->m_facets.GetSize(), counter);
        }
        const std::vector<std::string> running = FacetTexts(plane->m_facets);
        EXPECT_GE(running.size(), 25u);
        // A rebuild from scratch must give the same facets, in the same order, as the row-by-row
        // meshing.
        EXPECT_EQ(plane->CreatePolyMesh(triangles, nullptr, nullptr), 1);
        EXPECT_EQ(FacetTexts(plane->m_facets), running);
        EXPECT_TRUE(FacetsLinked(plane->m_facets));
    }
}

TEST(GridMesh, TwoRowsOfFourGiveThreeQuadrilateralsAndRidges) {
    // Four points per row and two rows give three cells.
    auto plane = GridSurface(0, 0, 4, 2, 10);
    plane->CreatePolyMesh(FALSE, nullptr, nullptr);
    ASSERT_EQ(plane->m_facets.GetSize(), 3);
    for (INT_PTR i = 0; i < 3; ++i) {
        EXPECT_EQ(plane->m_facets[i].m_nCount, 4);
    }
    // The outline of the strip: 3 + 3 along the rows, 1 at each end.
    EXPECT_EQ(plane->m_ridges.GetSize(), 8);
    // Meshing leaves the rebuild flag at 1.
    EXPECT_EQ(plane->m_bRebuild, 1);
}

TEST(GridMesh, FullTurnClosesTheRingPartialTurnDoesNot) {
    // At pitch 450 the points lie at 0 to 1350. With x2 at 1800 the area spans four pitches, so a
    // fourth facet joins the last column back to the first. With 1350 there is no fourth facet.
    for (int x2 : {1800, 1350}) {
        SCOPED_TRACE(x2);
        auto rotary = NewSurface<CTestRotary>();
        SetArea(*rotary, 0, 0, x2, 100, 450, 1, -4000);
        for (int y : {0, 100}) {
            AddRow(*rotary,
                   {Pt(0, y, 1000), Pt(450, y, 1000), Pt(900, y, 1000), Pt(1350, y, 1000)});
        }
        rotary->UpdateWorldCoords(NO_ROTATION);
        rotary->CreatePolyMesh(FALSE, nullptr, nullptr);
        ASSERT_EQ(rotary->m_facets.GetSize(), x2 == 1800 ? 4 : 3);
        const CFacet& last = rotary->m_facets[rotary->m_facets.GetSize() - 1];
        // The closing facet holds the last and the first point of row 0.
        const bool closes = last.HasVertex(&rotary->m_grid[0]->ElementAt(3)) &&
                            last.HasVertex(&rotary->m_grid[0]->ElementAt(0));
        EXPECT_EQ(closes, x2 == 1800);
    }
}

TEST(GridMesh, VerticesWithoutFacetsLoseTheirValidFlag) {
    auto plane = NewSurface();
    SetArea(*plane, 0, 0, 30, 20, 10);
    AddRow(*plane, {Pt(0, 0, 5), Pt(10, 0, 5), Pt(20, 0, 5), Pt(30, 0, 5)});
    AddRow(*plane, {Pt(0, 10, 5), Pt(10, 10, 5), Pt(20, 10, 5, 0), Pt(30, 10, 5, 0)});
    // The last point of this row is valid, but every neighbour it could share a cell with is not.
    AddRow(*plane, {Pt(0, 20, 5, 0), Pt(10, 20, 5, 0), Pt(20, 20, 5, 0), Pt(30, 20, 5)});
    plane->UpdateWorldCoords(NO_ROTATION);
    plane->CreatePolyMesh(FALSE, nullptr, nullptr);
    EXPECT_TRUE(plane->m_grid[0]->GetAt(0).IsValid());
    EXPECT_FALSE(plane->m_grid[2]->GetAt(3).IsValid()); // isolated among invalid points
    EXPECT_TRUE(FacetsLinked(plane->m_facets));

    auto empty = NewSurface();
    // An empty surface still reports success, with no facets.
    EXPECT_EQ(empty->CreatePolyMesh(TRUE, nullptr, nullptr), 1);
    EXPECT_EQ(empty->m_facets.GetSize(), 0);
}

// The valid flags of the grid's points, row by row.
std::vector<bool> ValidFlags(const C3DRectObject& surface) {
    std::vector<bool> flags;
    for (INT_PTR r = 0; r < surface.m_grid.GetSize(); ++r) {
        for (INT_PTR i = 0; i < surface.m_grid[r]->GetSize(); ++i)
            flags.push_back(surface.m_grid[r]->GetAt(i).IsValid() != FALSE);
    }
    return flags;
}

TEST(GridMesh, AGridWithoutAnyFacetKeepsItsMeasuredPoints) {
    // One line; two lines of which the second was not measured; two lines
    // whose strip lies flat on the area's z1. None makes a facet: the points
    // measured stay valid, the others stay invalid.
    auto oneLine = NewSurface();
    SetArea(*oneLine, 0, 0, 30, 10, 10);
    AddRow(*oneLine, {Pt(0, 0, 5), Pt(10, 0, 6), Pt(20, 0, 7, 0), Pt(30, 0, 8)});
    auto secondUnmeasured = NewSurface();
    SetArea(*secondUnmeasured, 0, 0, 30, 10, 10);
    AddRow(*secondUnmeasured, {Pt(0, 0, 5), Pt(10, 0, 6), Pt(20, 0, 7), Pt(30, 0, 8, 0)});
    AddRow(*secondUnmeasured,
           {Pt(0, 10, 5, 0), Pt(10, 10, 5, 0), Pt(20, 10, 5, 0), Pt(30, 10, 5, 0)});
    auto flat = NewSurface();
    SetArea(*flat, 0, 0, 30, 10, 10);
    // Sets z1 equal to every height below, so the strip lies flat on it.
    flat->GetAreaParam()->z1 = 5;
    AddRow(*flat, {Pt(0, 0, 5), Pt(10, 0, 5), Pt(20, 0, 5), Pt(30, 0, 5)});
    AddRow(*flat, {Pt(0, 10, 5), Pt(10, 10, 5), Pt(20, 10, 5), Pt(30, 10, 5)});
    for (auto* surface : {oneLine.get(), secondUnmeasured.get(), flat.get()}) {
        // Taken before meshing, so it holds the flags as measured.
        const std::vector<bool> measured = ValidFlags(*surface);
        surface->UpdateWorldCoords(NO_ROTATION);
        surface->CreatePolyMesh(FALSE, nullptr, nullptr);
        EXPECT_EQ(surface->m_facets.GetSize(), 0);
        EXPECT_EQ(ValidFlags(*surface), measured);
    }
}

// A surface whose strips fail as if memory ran out.
class FailingSurface : public CTestRect {
public:
    void TriangulateStrip(CVertexPtrArray&, CVertexPtrArray&, CFacetArray&, int*, BOOL,
                          BOOL) override {
        // Every strip fails, so CreatePolyMesh cannot finish.
        AfxThrowMemoryException();
    }
};

TEST(GridMesh, AFailureLeavesTheCallersProgressAlone) {
    auto surface = GridSurface<FailingSurface>(0, 0, 3, 3, 10);
    CProgress progress;
    int pos = 0;
    bool thrown = false;
    try {
        surface->CreatePolyMesh(FALSE, &progress, &pos);
    } catch (CMemoryException* e) {
        e->Delete();
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(surface->m_facets.GetSize(), 0);
    // After the failure, the position counter passed in reads 1.
    EXPECT_EQ(pos, 1);
    progress.End(); // still the caller's, still alive
}

TEST(GridMesh, LinkFacetsToVerticesRebuildsGridListsHereAndBelow) {
    auto parent = GridSurface(0, 0, 10, 10, 10);
    // Released because the raw pointer is handed to AdmitSubScan. The test does not delete it.
    auto* child = GridSurface(30, 30, 7, 7, 5, 6).release();
    ASSERT_TRUE(AdmitSubScan(parent.get(), child));
    parent->CreatePolyMesh(FALSE, nullptr, nullptr);
    for (C3DRectObject* s : {parent.get(), child}) {
        // Clears the links and plants a facet number, 999, that matches no facet, in both parent
        // and sub-scan. LinkFacetsToVertices must then rebuild both lists.
        s->m_grid.ClearFacetLinks();
        s->m_grid[1]->ElementAt(1).AddFacet(999);
    }
    parent->LinkFacetsToVertices();
    for (C3DRectObject* s : {parent.get(), child}) {
        EXPECT_TRUE(FacetsLinked(s->m_facets));
        const CVertex& v = s->m_grid[1]->GetAt(1);
        for (INT_PTR i = 0; i < v.m_arFacets.GetSize(); ++i) {
            EXPECT_NE(v.m_arFacets[i], 999u);
        }
    }
}

TEST(GridMesh, TrimGridEdges) {
    auto plane = GridSurface(0, 0, 5, 4, 10);
    // A 5 by 4 grid loses its outer ring and keeps two rows of three, at x 10, 20, 30 and y 10 and
    // 20.
    plane->TrimGridEdges();
    ASSERT_EQ(plane->m_grid.GetSize(), 2);
    EXPECT_EQ(RowX(*plane->m_grid[0]), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(plane->m_grid[0]->GetAt(0).m_ptRaw.y, 10);
    EXPECT_EQ(plane->m_grid[1]->GetAt(0).m_ptRaw.y, 20);

    // A 2 by 2 grid has no inner points and is left as it was.
    auto thin = GridSurface(0, 0, 2, 2, 10);
    thin->TrimGridEdges();
    EXPECT_EQ(thin->m_grid.GetSize(), 2);
    EXPECT_EQ(thin->m_grid[0]->GetSize(), 2);
}

TEST(GridMesh, ClearVertexViewsReachesGridBorderRowsAndSubScans) {
    auto parent = GridSurface(0, 0, 10, 10, 10);
    auto* child = GridSurface(30, 30, 7, 7, 5).release();
    ASSERT_TRUE(AdmitSubScan(parent.get(), child));
    int dummy = 0;
    // Never dereferenced: the test only checks that every m_pViewVertex is set back to null.
    auto* fake = reinterpret_cast<CGLViewVertex*>(&dummy);
    for (C3DRectObject* s : {parent.get(), child}) {
        CVertexPtrArray all;
        s->CollectVertices(&all, FALSE, FALSE);
        for (INT_PTR i = 0; i < all.GetSize(); ++i) {
            all[i]->m_pViewVertex = fake;
        }
    }
    parent->ClearVertexViews();
    for (C3DRectObject* s : {parent.get(), child}) {
        CVertexPtrArray all;
        s->CollectVertices(&all, FALSE, FALSE);
        for (INT_PTR i = 0; i < all.GetSize(); ++i) {
            EXPECT_EQ(all[i]->m_pViewVertex, nullptr);
        }
    }
}

TEST(GridMesh, ArchiveKeepsBorderRowsAndFacets) {
    auto parent = GridSurface(0, 0, 10, 10, 10);
    auto* child = GridSurface(30, 30, 7, 7, 5).release();
    ASSERT_TRUE(AdmitSubScan(parent.get(), child));
    parent->CreatePolyMesh(FALSE, nullptr, nullptr);
    ASSERT_EQ(parent->m_subScans.size(), 1u);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        child->Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    CTestRect copy;
    {
        CArchive ar(&file, CArchive::load);
        copy.Serialize(ar);
    }
    for (int k = 0; k < BORDER_COUNT; ++k) {
        EXPECT_EQ(RowX(copy.m_borderRows[k]), RowX(child->m_borderRows[k]));
    }
    EXPECT_EQ(FacetTexts(copy.m_facets), FacetTexts(child->m_facets));
    EXPECT_TRUE(FacetsLinked(copy.m_facets));
    EXPECT_EQ(copy.m_ridges.GetSize(), child->m_ridges.GetSize());
    EXPECT_GT(copy.m_ridges.GetSize(), 0);
}

TEST(GridMesh, CollectAndNumberIncludeBorderRows) {
    auto parent = GridSurface(0, 0, 10, 10, 10);
    auto* child = GridSurface(30, 30, 7, 7, 5).release();
    ASSERT_TRUE(AdmitSubScan(parent.get(), child));
    const int border = 16;
    // 25 grid points come first, then 16 border-row points, so the first point of the Y2 border
    // row is numbered 25.
    EXPECT_EQ(child->CollectVertices(nullptr, TRUE, TRUE), 25 + border);
    EXPECT_EQ(child->NumberVertices(FALSE), 25 + border);
    EXPECT_EQ(child->m_borderRows[BORDER_Y2][0].m_nNumber, 25);
    child->m_borderRows[BORDER_Y1][1].SetFlag(VERTEX_SELECTED, TRUE);
    // With only selected points numbered, the one selected border-row point is the whole count.
    EXPECT_EQ(child->NumberVertices(TRUE), 1);
    tagPOINT3D min{}, max{};
    ASSERT_TRUE(parent->GetRawBounds(&min, &max, TRUE));
    // The parent's ten columns at pitch 10 span x 0 to 90.
    EXPECT_EQ(max.x, 90);
}

TEST(GridMesh, FacetDirectionTests) {
    auto plane = GridSurface(0, 0, 2, 2, 10);
    plane->CreatePolyMesh(FALSE, nullptr, nullptr);
    ASSERT_EQ(plane->m_facets.GetSize(), 1);
    const CFacet* flat = &plane->m_facets[0];
    EXPECT_FALSE(plane->CheckFacetDirection(flat)); // faces the sensor, not across it
    // The same flat facet passes the check with rotate axis 2 and fails with axis 1. A null facet
    // fails.
    plane->m_header.nRotateAxis = 2;
    EXPECT_TRUE(plane->CheckFacetDirection(flat));
    plane->m_header.nRotateAxis = 1;
    EXPECT_FALSE(plane->CheckFacetDirection(flat));
    EXPECT_FALSE(plane->CheckFacetDirection(nullptr));
}

} // namespace
