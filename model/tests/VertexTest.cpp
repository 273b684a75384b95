// Vertices and facets: construction, copying, facet lists, normals and the
// facet array's element life cycle.
#include "model/mesh/Vertex.h"
#include "model/mesh/Facet.h"
#include "model/mesh/VertexArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Copies a vertex's facet numbers out in list order, for comparing with vectors.
std::vector<DWORD> FacetList(const CVertex& v) {
    std::vector<DWORD> out;
    for (INT_PTR i = 0; i < v.m_arFacets.GetSize(); ++i) {
        out.push_back(v.m_arFacets[i]);
    }
    return out;
}

// A default vertex has number −1, the valid flag, no ridge and no view vertex. In the driver
// constructor, any nonzero valid (here 5) sets VERTEX_VALID and FALSE leaves no flags. The
// four-argument form takes the number last.
TEST(Vertex, DefaultsAndDriverPoints) {
    const CVertex v;
    EXPECT_EQ(v.m_nNumber, -1);
    EXPECT_EQ(v.m_dwFlags, VERTEX_VALID);
    EXPECT_EQ(v.m_nRidge, -1);
    EXPECT_EQ(v.m_pViewVertex, nullptr);
    EXPECT_EQ(CVertex(1, 2, 3, FALSE, 7).m_dwFlags, 0u);
    EXPECT_EQ(CVertex(1, 2, 3, 5, 7).m_dwFlags, VERTEX_VALID);
    EXPECT_EQ(CVertex(1, 2, 3, 7).m_nNumber, 7);
}

// Assignment copies the position and facet list but keeps the target's ridge (22). Copy
// construction takes the source's ridge (11).
TEST(Vertex, AssignmentKeepsTheTargetsRidgeCopyTakesIt) {
    CVertex a(1, 2, 3, 4);
    a.m_nRidge = 11;
    a.AddFacet(5);
    a.AddFacet(6);
    CVertex b;
    b.m_nRidge = 22;
    b = a;
    EXPECT_EQ(b.m_nRidge, 22);
    EXPECT_EQ(FacetList(b), (std::vector<DWORD>{5, 6}));
    EXPECT_EQ(b.m_ptRaw.z, 3);
    const CVertex c(a);
    EXPECT_EQ(c.m_nRidge, 11);
    EXPECT_EQ(FacetList(c), (std::vector<DWORD>{5, 6}));
}

// AddFacet skips a number already listed. RemoveFacet drops every copy, even one added straight
// into m_arFacets, and −1 empties the whole list.
TEST(Vertex, FacetListAddRemove) {
    CVertex v;
    v.AddFacet(3);
    v.AddFacet(3);
    v.AddFacet(4);
    EXPECT_EQ(FacetList(v), (std::vector<DWORD>{3, 4}));
    v.m_arFacets.Add(3); // a duplicate made behind its back
    v.RemoveFacet(3);
    EXPECT_EQ(FacetList(v), (std::vector<DWORD>{4}));
    v.AddFacet(9);
    v.RemoveFacet(-1);
    EXPECT_TRUE(FacetList(v).empty());
}

class FacetFixture : public ::testing::Test {
protected:
    // Four vertices forming a counter-clockwise unit square, numbered 0 to 3. Only world positions
    // are set, and Quad points a facet at all four without linking it into their lists.
    void SetUp() override {
        row.SetSize(4);
        const float pos[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (int i = 0; i < 4; ++i) {
            row[i].m_vWorld = VECTORF(pos[i][0], pos[i][1], pos[i][2]);
            row[i].m_nNumber = i;
        }
    }
    CFacet Quad(int number) {
        CFacet f;
        f.m_nNumber = number;
        f.m_nCount = 4;
        for (int k = 0; k < 4; ++k) {
            f.m_pVertex[k] = &row[k];
        }
        return f;
    }
    CVertexArray row;
};

// Counter-clockwise order gives the normal +z. Flip reverses the order, so corner 0 becomes row[3]
// and the normal turns to −z. Three collinear corners, (0,0,0), (1,0,0) and (2,0,0), give a zero
// normal and no HasNormal.
TEST_F(FacetFixture, NormalsOfQuadsTrianglesAndDegenerateFacets) {
    const CFacet quad = Quad(0);
    EXPECT_TRUE(quad.GetNormal() == VECTORF(0, 0, 1));
    EXPECT_TRUE(quad.HasNormal());
    CFacet flipped = quad;
    flipped.Flip();
    EXPECT_TRUE(flipped.GetNormal() == VECTORF(0, 0, -1));
    EXPECT_EQ(flipped.m_pVertex[0], &row[3]);

    row[2].m_vWorld = VECTORF(2, 0, 0);
    CFacet line;
    line.m_nCount = 3;
    line.m_pVertex[0] = &row[0];
    line.m_pVertex[1] = &row[1];
    line.m_pVertex[2] = &row[2];
    EXPECT_TRUE(line.GetNormal().IsZero());
    EXPECT_FALSE(line.HasNormal());
}

// AllCornersAtZ reads raw z, not world z. HasVertex looks at four corners at most, so a count of
// 99 still finds row[3].
TEST_F(FacetFixture, CornerTests) {
    CFacet f = Quad(0);
    EXPECT_TRUE(f.AllCornersAtZ(0));
    row[2].m_ptRaw.z = 5;
    EXPECT_FALSE(f.AllCornersAtZ(0));
    EXPECT_FALSE(f.AllCornersSelected());
    for (int i = 0; i < 4; ++i) {
        row[i].SetFlag(VERTEX_SELECTED, TRUE);
    }
    EXPECT_TRUE(f.AllCornersSelected());
    EXPECT_TRUE(f.HasVertex(&row[3]));
    CVertex other;
    EXPECT_FALSE(f.HasVertex(&other));
    f.m_nCount = 99; // a corrupt count never reads past the four corners
    EXPECT_TRUE(f.HasVertex(&row[3]));
}

// Adding 100 facets, trimming, inserting and removing all move facets without touching the
// corners' lists, which still hold 100 numbers. Only the Unlink forms take numbers out of the
// lists.
TEST_F(FacetFixture, GrowingTheArrayKeepsFacetListsTemporariesDoNotUnlink) {
    CFacetArray facets;
    for (int i = 0; i < 100; ++i) {
        {
            CFacet temp = Quad(i);
            facets.Add(temp);
        } // the temporary is gone: it must not take i out of the corners' lists
        for (int k = 0; k < 4; ++k) {
            row[k].AddFacet(i);
        }
    }
    facets.FreeExtra();
    facets.InsertAt(0, Quad(1000));
    facets.RemoveAt(0);
    EXPECT_EQ(row[2].m_arFacets.GetSize(), 100);
    EXPECT_EQ(facets[99].m_pVertex[3], &row[3]);

    facets.RemoveAtAndUnlink(50);
    EXPECT_EQ(row[0].m_arFacets.GetSize(), 99);
    facets.RemoveAllAndUnlink();
    EXPECT_EQ(row[3].m_arFacets.GetSize(), 0);
}

// ReplaceInFacets rewrites each listed facet that uses row[1] and skips 77, which is past the
// array. The new vertex gains the numbers 0 and 1, and row[1] keeps its own list. GetAtOrNull
// gives null at 2 and at −1. FlipAll reverses every facet.
TEST_F(FacetFixture, ReplaceInFacetsAndLookup) {
    CFacetArray facets;
    facets.Add(Quad(0));
    facets.Add(Quad(1));
    row[1].AddFacet(0);
    row[1].AddFacet(1);
    row[1].AddFacet(77); // no such facet: ignored
    CVertex other;
    row[1].ReplaceInFacets(&other, facets);
    EXPECT_EQ(facets[0].m_pVertex[1], &other);
    EXPECT_EQ(facets[1].m_pVertex[1], &other);
    EXPECT_EQ(FacetList(other), (std::vector<DWORD>{0, 1}));
    EXPECT_EQ(row[1].m_arFacets.GetSize(), 3) << "the replaced vertex keeps its list";
    EXPECT_EQ(facets.GetAtOrNull(2), nullptr);
    EXPECT_EQ(facets.GetAtOrNull(-1), nullptr);
    facets.FlipAll();
    EXPECT_EQ(facets[0].m_pVertex[0], &row[3]);
}

// A long list (the centre of a fan) takes the other vertex's numbers from a
// set instead of searching its list for each facet: the outcome is the short
// list's, whatever the other vertex held, up to the list's last entry.
TEST(Vertex, ReplaceInFacetsOfAFanAsInAShortList) {
    struct Case {
        const char* name;
        int fan;                  // facets around the centre, all in its list
        std::vector<DWORD> held;  // the other vertex's list before
        std::vector<DWORD> extra; // further entries of the centre's list
    };
    // Take L = LONG_FACET_LIST. In the third case the other vertex already holds 7 and the last
    // fan facet, L+7. Its list should end as 7, L+7, then 0 to 6 and 8 to L+6, each taken once.
    const Case cases[] = {
        {"a short fan", 5, {}, {}},
        {"the list's last entry a fan facet", LONG_FACET_LIST + 1, {}, {}},
        {"the other holding the last fan facet", LONG_FACET_LIST + 8, {7, LONG_FACET_LIST + 7}, {}},
        {"the other holding facets beyond the fan", 40, {900, 3}, {}},
        {"stale numbers before the last fan facet", 40, {1}, {777, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVertex centre;
        CVertexArray rim;
        rim.SetSize(c.fan + 1);
        CFacetArray facets;
        for (int i = 0; i < c.fan; ++i) {
            CFacet f;
            f.m_nNumber = i;
            f.m_nCount = 3;
            f.m_pVertex[0] = &rim[i];
            f.m_pVertex[1] = &centre;
            f.m_pVertex[2] = &rim[i + 1];
            facets.Add(f);
            centre.m_arFacets.Add(static_cast<DWORD>(i));
        }
        for (const DWORD number : c.extra)
            centre.m_arFacets.Add(number);
        CVertex other;
        for (const DWORD number : c.held)
            other.m_arFacets.Add(number);
        // The centre's own list must come through the replacement unchanged, extra entries
        // included.
        const std::vector<DWORD> before = FacetList(centre);

        centre.ReplaceInFacets(&other, facets);

        // Other's list: what it held, then each fan facet it did not hold.
        std::vector<DWORD> expected = c.held;
        for (int i = 0; i < c.fan; ++i) {
            EXPECT_EQ(facets[i].m_pVertex[1], &other) << i;
            if (std::find(expected.begin(), expected.end(), static_cast<DWORD>(i)) ==
                expected.end())
                expected.push_back(static_cast<DWORD>(i));
        }
        EXPECT_EQ(FacetList(other), expected);
        EXPECT_EQ(FacetList(centre), before);
    }
}

// The weight is the angle in degrees between the transformed facet normal (0,0,1) and the
// direction: 0 for +z, 180 for −3z, and 0 for a zero direction. The translation 5, 6, 7 leaves
// both angles unchanged.
TEST_F(FacetFixture, DirectionWeight) {
    CFacetArray facets;
    facets.Add(Quad(0));
    row[0].AddFacet(0);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    EXPECT_EQ(row[0].GetDirectionWeight(identity, VECTORF(0, 0, 1), facets), 0.0f);
    EXPECT_EQ(row[0].GetDirectionWeight(identity, VECTORF(0, 0, -3), facets), 180.0f);
    EXPECT_EQ(row[0].GetDirectionWeight(identity, VECTORF(0, 0, 0), facets), 0.0f);
    // A quarter turn about X maps the direction (0, 1, 0) onto (0, 0, 1).
    const float turnX[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(row[0].GetDirectionWeight(turnX, VECTORF(0, 1, 0), facets), 0.0f);
}

// GetLastRow is null on an empty grid. Rows of 1, 2 and 3 vertices count 6 in all. ClearFacetLinks
// empties every facet list, and DeleteRows leaves no rows.
TEST(VertexGrid, RowsCountsAndFacetLinks) {
    CVertex2DArray grid;
    EXPECT_EQ(grid.GetLastRow(), nullptr);
    for (int r = 0; r < 3; ++r) {
        auto* row = new CVertexArray;
        row->SetSize(r + 1);
        row->ElementAt(0).AddFacet(4);
        grid.Add(row);
    }
    EXPECT_EQ(grid.GetVertexCount(), 6);
    EXPECT_EQ(grid.GetLastRow()->GetSize(), 3);
    grid.ClearFacetLinks();
    EXPECT_EQ(grid[0]->ElementAt(0).m_arFacets.GetSize(), 0);
    grid.DeleteRows();
    EXPECT_EQ(grid.GetSize(), 0);
}

} // namespace
