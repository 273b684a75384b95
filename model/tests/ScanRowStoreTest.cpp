// The rows of a running scan: copies of the intake's vertices made as an
// assigned array makes them, laid one after the other in shared blocks that
// outlive the store, and the facet room a scan area's line count reserves.
#include "model/scan/ScanRowStore.h"
#include "SurfaceFixtures.h"
#include "model/mesh/VertexPtrArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Heap vertices as the intake makes them, with fields of every kind set.
class IntakeList {
public:
    explicit IntakeList(int n, int y = 0) {
        for (int i = 0; i < n; ++i) {
            auto* v = new CVertex(10 * i, y, 100 - i, i % 3 != 0, 1000 + i);
            v->m_vWorld = VECTORF(0.5f * i, 1.5f, -2.0f);
            v->SetFlag(VERTEX_SELECTED, i % 2);
            v->m_nRidge = 7; // not copied by assignment
            m_list.Add(v);
        }
    }
    ~IntakeList() { m_list.DeleteVertices(); }
    const CVertexPtrArray& List() const { return m_list; }

private:
    CVertexPtrArray m_list;
};

void ExpectAssignedCopies(const CVertexArray& row, const CVertexPtrArray& list) {
    ASSERT_EQ(row.GetSize(), list.GetSize());
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        CVertex expected;
        expected = *list[i];
        const CVertex& v = row[i];
        EXPECT_EQ(v.m_nNumber, expected.m_nNumber);
        EXPECT_EQ(v.m_ptRaw.x, expected.m_ptRaw.x);
        EXPECT_EQ(v.m_ptRaw.y, expected.m_ptRaw.y);
        EXPECT_EQ(v.m_ptRaw.z, expected.m_ptRaw.z);
        EXPECT_EQ(v.m_vWorld.x, expected.m_vWorld.x);
        EXPECT_EQ(v.m_vWorld.y, expected.m_vWorld.y);
        EXPECT_EQ(v.m_vWorld.z, expected.m_vWorld.z);
        EXPECT_EQ(v.m_dwFlags, expected.m_dwFlags);
        EXPECT_EQ(v.m_nRidge, -1);
        EXPECT_EQ(v.m_arFacets.GetSize(), 0);
        EXPECT_EQ(v.m_pViewVertex, nullptr);
    }
}

TEST(ScanRowStore, RowsAreAssignedCopiesOneAfterTheOtherAndOutliveTheStore) {
    std::vector<std::unique_ptr<CVertexArray>> rows;
    IntakeList a(5, 0), b(3, 10), empty(0);
    {
        CScanRowStore store;
        rows.push_back(store.NewRow(a.List(), 4));
        rows.push_back(store.NewRow(empty.List(), 3));
        rows.push_back(store.NewRow(b.List(), 2));
    }
    ExpectAssignedCopies(*rows[0], a.List());
    EXPECT_EQ(rows[1]->GetSize(), 0);
    ExpectAssignedCopies(*rows[2], b.List());
    EXPECT_EQ(rows[2]->GetData(), rows[0]->GetData() + 5) << "one block for the area's rows";
    // A row may still grow and remove vertices: its storage becomes its own.
    rows[0]->RemoveAt(0);
    rows[2]->SetSize(40);
    EXPECT_EQ(rows[2]->ElementAt(2).m_nNumber, 1002);
    rows.clear(); // the block goes with its last row (the sanitizer checks)
}

TEST(ScanRowStore, FullBlockOrLastRowStartsAFreshBlock) {
    IntakeList line(1000);
    struct Case {
        INT_PTR firstRowsToCome, secondRowsToCome;
        bool sameBlock;
    } cases[] = {
        {3, 2, true},   // room for three rows
        {1, 0, false},  // the area's last row ends the store's block
        {0, 0, true},   // an unknown count takes a block of several rows
        {-5, -6, true}, // so do more rows than the area announced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstRowsToCome);
        CScanRowStore store;
        const auto first = store.NewRow(line.List(), c.firstRowsToCome);
        const auto second = store.NewRow(line.List(), c.secondRowsToCome);
        EXPECT_EQ(second->GetData() == first->GetData() + 1000, c.sameBlock);
        ExpectAssignedCopies(*second, line.List());
    }
    // Rows beyond the block's room go to a new block.
    CScanRowStore store;
    const auto first = store.NewRow(line.List(), 1);
    const auto second = store.NewRow(line.List(), 3);
    const auto third = store.NewRow(line.List(), 2);
    const auto fourth = store.NewRow(line.List(), 1);
    EXPECT_EQ(third->GetData(), second->GetData() + 1000);
    EXPECT_EQ(fourth->GetData(), third->GetData() + 1000);
    const auto fifth = store.NewRow(line.List(), 0);
    EXPECT_NE(fifth->GetData(), fourth->GetData() + 1000);
    ExpectAssignedCopies(*fifth, line.List());
}

TEST(ScanRowStore, ScanAreaReservesItsFacetsSoThatTheRunningStripsNeverMove) {
    auto plane = NewSurface();
    SetArea(*plane, 0, 0, 990, 190, 10);
    plane->GetAreaParam()->nLines = 20;
    int counter = 0;
    const CFacet* first = nullptr;
    for (int r = 0; r < 20; ++r) {
        std::vector<tagSCAN_POINT> row;
        for (int x = 0; x <= 990; x += 10) {
            row.push_back(Pt(x, r * 10, 5 + (x + r) % 7));
        }
        AddRow(*plane, row);
        plane->UpdateWorldCoords(NO_ROTATION);
        plane->UpdateLastRows(TRUE, plane->m_facets, &counter);
        if (r == 1) {
            first = plane->m_facets.GetData();
        }
        EXPECT_EQ(plane->m_facets.GetData(), first) << r;
    }
    EXPECT_EQ(plane->m_grid[19]->GetData(), plane->m_grid[0]->GetData() + 19 * 100);
    const std::vector<std::string> running = FacetTexts(plane->m_facets);
    EXPECT_GT(running.size(), 19u * 99);
    plane->CreatePolyMesh(TRUE, nullptr, nullptr);
    EXPECT_EQ(FacetTexts(plane->m_facets), running);
}

TEST(ScanRowStore, FacetReserveCoversTheLinesToComeWithinItsBound) {
    auto plane = NewSurface();
    AddRow(*plane, {Pt(0, 0, 1), Pt(10, 0, 1)});
    struct Case {
        int32_t lines;
        INT_PTR perStrip, reserve;
    } cases[] = {
        {0, 200, 200},                        // count unknown: the strip alone
        {1, 200, 200},                        // the last line
        {11, 200, 200 * 11},                  // the grid's one row and ten to come
        {2000000000, 2000, INT_PTR{1} << 22}, // bounded
        {-3, 200, 200},
    };
    for (const Case& c : cases) {
        plane->GetAreaParam()->nLines = c.lines;
        EXPECT_EQ(plane->ReserveForScanLines(c.perStrip), c.reserve) << c.lines;
    }
}

} // namespace
