// Inside marking of closed objects with the z sides open, as the program
// meshes every scan: a closed object keeps only the volume it encloses, the
// same as with every side closed, where a noisy scan makes the rows and
// columns of cells cross it an odd number of times.
#include "GridTestSupport.h"

#include "meshlib/voxels/GridCleanup.h"
#include "meshlib/voxels/InsideMarker.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Classifies a copy of the grid with the z sides open and another with
// every side closed, and expects the same state in every cell.
void ExpectSameAsWithClosedSides(const CVoxelGrid& grid) {
    CVoxelGrid open = grid;
    CVoxelGrid closed = grid;
    for (auto* pGrid : {&open, &closed}) {
        const int nOpenSides = pGrid == &open ? 0x30 : 0;
        CInsideMarker().Mark(*pGrid, nOpenSides);
        CGridCleanup().Clean(*pGrid, nOpenSides);
    }
    for (int n = 0; n < open.GetCellCount(); ++n) {
        int i, j, k;
        open.CellCoords(n, i, j, k);
        ASSERT_EQ(open.GetState(n), closed.GetState(n)) << i << " " << j << " " << k;
    }
}

} // namespace

TEST(ClosedObjectWithOpenSides, ThickSilhouetteLeavesNothingBelowTheObject) {
    // A box whose side walls are three cells thick, standing clear of the
    // floor of the grid: every column through a wall meets one run of
    // surface cells, like a sheet's, in a band three columns wide, which
    // the opening of a layer keeps. The columns inside the band are crossed
    // twice (bottom and top), so the band is a silhouette's, and nothing
    // under the walls is inside.
    CVoxelGrid grid;
    BuildCubeGrid(grid, 40);
    for (int k = 5; k <= 30; ++k)
        for (int j = 3; j <= 36; ++j)
            for (int i = 3; i <= 36; ++i) {
                const bool bWall = i <= 5 || i >= 34 || j <= 5 || j >= 34;
                if (bWall || k == 5 || k == 30)
                    SetCell(grid, i, j, k, CVoxelGrid::CELL_SURFACE);
            }
    ExpectSameAsWithClosedSides(grid);
    // The enclosed volume only.
    CInsideMarker().Mark(grid, 0x30);
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_INSIDE), 28 * 28 * 24);
}

TEST(ClosedObjectWithOpenSides, DentInATopInTheFirstLayerStaysEmpty) {
    // A closed box whose top lies in the last inner layer but one, with a
    // patch of surface cells on it in the last layer (noise): a ring of four
    // cells round an empty one. The rows through that cell cross the ring
    // once on either side and the columns from the open top reach it first,
    // so the ray vote takes it for inside; it lies above the top, outside
    // the box, and stays empty.
    CVoxelGrid grid;
    BuildCubeGrid(grid, 12);
    SetShell(grid, 1, 9);
    for (const auto& [di, dj] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        SetCell(grid, 5 + di, 5 + dj, 10, CVoxelGrid::CELL_SURFACE);
    ExpectSameAsWithClosedSides(grid);
    CInsideMarker().Mark(grid, 0x30);
    EXPECT_EQ(CellState(grid, 5, 5, 10), CVoxelGrid::CELL_EMPTY);
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_INSIDE), 7 * 7 * 7);
}

TEST(ClosedObjectWithOpenSides, SheetWithAnOutlierAboveItKeepsTheMaterialUnderIt) {
    // An outlier over the middle of a sheet makes its column crossed twice,
    // like a closed object's, but it stands alone among columns crossed
    // once: under the sheet everything is as without the outlier, under the
    // outlier's column too once the clean-up fills the pocket.
    CVoxelGrid sheet;
    BuildCubeGrid(sheet, 20);
    for (int j = 1; j <= 18; ++j)
        for (int i = 1; i <= 18; ++i)
            SetCell(sheet, i, j, 4, CVoxelGrid::CELL_SURFACE);
    CVoxelGrid outlier = sheet;
    SetCell(outlier, 9, 9, 12, CVoxelGrid::CELL_SURFACE);
    for (auto* pGrid : {&sheet, &outlier}) {
        CInsideMarker().Mark(*pGrid, 0x30);
        CGridCleanup().Clean(*pGrid, 0x30);
    }
    EXPECT_EQ(CellState(outlier, 9, 9, 2), CVoxelGrid::CELL_INSIDE);
    EXPECT_EQ(CellState(outlier, 12, 6, 2), CVoxelGrid::CELL_INSIDE);
    for (int k = 0; k <= 4; ++k)
        for (int j = 0; j <= 19; ++j)
            for (int i = 0; i <= 19; ++i)
                EXPECT_EQ(CellState(outlier, i, j, k), CellState(sheet, i, j, k))
                    << i << " " << j << " " << k;
}
