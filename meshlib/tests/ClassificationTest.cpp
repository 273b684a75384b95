#include "GridTestSupport.h"

#include "meshlib/voxels/GridCleanup.h"
#include "meshlib/voxels/InsideMarker.h"
#include "meshlib/voxels/Voxelizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

TEST(BridgeGaps, BridgesOneCellGapButNotTwo) {
    CVoxelGrid grid;
    BuildCubeGrid(grid, 10);
    SetCell(grid, 2, 3, 3, CVoxelGrid::CELL_SURFACE);
    SetCell(grid, 4, 3, 3, CVoxelGrid::CELL_SURFACE);
    SetCell(grid, 2, 6, 6, CVoxelGrid::CELL_SURFACE);
    SetCell(grid, 5, 6, 6, CVoxelGrid::CELL_SURFACE);
    CVoxelizer().BridgeGaps(grid);
    EXPECT_EQ(CellState(grid, 3, 3, 3), CVoxelGrid::CELL_BRIDGE);
    EXPECT_EQ(CellState(grid, 3, 6, 6), CVoxelGrid::CELL_EMPTY);
    EXPECT_EQ(CellState(grid, 4, 6, 6), CVoxelGrid::CELL_EMPTY);
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_BRIDGE), 1);
}

TEST(BridgeGaps, BridgesDiagonalStepAndIgnoresNewBridges) {
    CVoxelGrid grid;
    BuildCubeGrid(grid, 10);
    // A step: (2,3,3) and (4,4,3) are joined through (3,3,3) (L surface, H+
    // surface along x/y) and through (3,4,3) (H surface, L- surface).
    SetCell(grid, 2, 3, 3, CVoxelGrid::CELL_SURFACE);
    SetCell(grid, 4, 4, 3, CVoxelGrid::CELL_SURFACE);
    CVoxelizer().BridgeGaps(grid);
    EXPECT_EQ(CellState(grid, 3, 3, 3), CVoxelGrid::CELL_BRIDGE);
    EXPECT_EQ(CellState(grid, 3, 4, 3), CVoxelGrid::CELL_BRIDGE);
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_BRIDGE), 2);
}

TEST(MarkInside, ClosedHollowShellIsFilledByTheEnclosureStep) {
    CVoxelGrid grid;
    BuildCubeGrid(grid, 12);
    SetShell(grid, 2, 8);
    CInsideMarker().Mark(grid, 0);
    const int nInterior = 5 * 5 * 5;
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_INSIDE), nInterior);
    EXPECT_EQ(CellState(grid, 5, 5, 5), CVoxelGrid::CELL_INSIDE);
    EXPECT_EQ(CellState(grid, 1, 5, 5), CVoxelGrid::CELL_EMPTY);
    EXPECT_EQ(CellState(grid, 9, 9, 9), CVoxelGrid::CELL_EMPTY);
}

TEST(MarkInside, ShellWithAHoleIsNotEnclosed) {
    CVoxelGrid grid;
    BuildCubeGrid(grid, 12);
    SetShell(grid, 2, 8);
    // A hole in the -x wall lets the walk along -x from the row behind it reach the border.
    SetCell(grid, 2, 5, 5, CVoxelGrid::CELL_EMPTY);
    CInsideMarker().Mark(grid, 0);
    EXPECT_EQ(CellState(grid, 5, 5, 5), CVoxelGrid::CELL_EMPTY);
    EXPECT_EQ(CellState(grid, 3, 5, 5), CVoxelGrid::CELL_EMPTY);
    EXPECT_EQ(CellState(grid, 5, 4, 5), CVoxelGrid::CELL_INSIDE);
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_INSIDE), 5 * 5 * 5 - 5);
}

TEST(MarkInside, OpenSheetHasItsInsideTowardsTheOpenZSide) {
    // A sheet seen along z: the ray vote and the enclosure mark nothing, so
    // the volume behind it is found from the open z side. With both z sides
    // open the material lies below (the program's plane scan), with only the
    // high side open above; without an open z side nothing is marked. The
    // outermost layer, which no ray walks, is marked only behind a sheet in
    // the first inner layer (a flat scan): elsewhere the inner cells carry it.
    struct tagCASE {
        int nOpenSides;
        int nSheetK;
        int nFromK, nToK; // layers marked inside
    };
    for (const tagCASE& c :
         {tagCASE{0x30, 4, 1, 3}, tagCASE{0x10, 4, 1, 3}, tagCASE{0x20, 4, 5, 6},
          tagCASE{0x30, 1, 0, 0}, tagCASE{0x20, 6, 7, 7}, tagCASE{0x00, 4, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.nOpenSides << " " << c.nSheetK);
        CVoxelGrid grid;
        BuildCubeGrid(grid, 8);
        for (int j = 1; j <= 6; ++j)
            for (int i = 1; i <= 6; ++i)
                SetCell(grid, i, j, c.nSheetK, CVoxelGrid::CELL_SURFACE);
        CInsideMarker().Mark(grid, c.nOpenSides);
        const int nLayers = std::max(c.nToK - c.nFromK + 1, 0);
        EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_INSIDE), 6 * 6 * nLayers);
        for (int k = c.nFromK; k <= c.nToK; ++k) {
            EXPECT_EQ(CellState(grid, 1, 1, k), CVoxelGrid::CELL_INSIDE) << k;
            EXPECT_EQ(CellState(grid, 6, 6, k), CVoxelGrid::CELL_INSIDE) << k;
            // The outer columns beside the sheet stay empty: its rim is open.
            EXPECT_EQ(CellState(grid, 0, 3, k), CVoxelGrid::CELL_EMPTY) << k;
            EXPECT_EQ(CellState(grid, 3, 7, k), CVoxelGrid::CELL_EMPTY) << k;
        }
    }
}

TEST(MarkInside, SheetDippingIntoTheFirstLayerKeepsTheMaterialUnderItThroughTheCleanUp) {
    // A sheet at k = 3 with a dip of one cell into the first inner layer:
    // only the outermost cell under the dip can carry the material there,
    // and it must outlast the clean-up, which empties thin inside cells.
    // Elsewhere the outermost layer stays empty (a solid closes over the
    // inner cells).
    CVoxelGrid grid;
    BuildCubeGrid(grid, 14);
    for (int j = 1; j <= 12; ++j)
        for (int i = 1; i <= 12; ++i)
            SetCell(grid, i, j, i == 6 && j == 7 ? 1 : 3, CVoxelGrid::CELL_SURFACE);
    SetCell(grid, 6, 7, 2, CVoxelGrid::CELL_SURFACE);
    SetCell(grid, 6, 7, 3, CVoxelGrid::CELL_SURFACE);
    CInsideMarker().Mark(grid, 0x30);
    CGridCleanup().Clean(grid, 0x30);
    EXPECT_EQ(CellState(grid, 6, 7, 0), CVoxelGrid::CELL_INSIDE);
    EXPECT_EQ(CellState(grid, 5, 7, 1), CVoxelGrid::CELL_INSIDE);
    EXPECT_EQ(CellState(grid, 10, 3, 2), CVoxelGrid::CELL_INSIDE);
    EXPECT_EQ(CellState(grid, 10, 3, 0), CVoxelGrid::CELL_EMPTY);
}

TEST(MarkInside, AirInAPitOfAnOpenSheetStaysEmpty) {
    // A square pit in a sheet two cells thick: its floor at k = 2, its walls
    // rising one layer per cell to a flat rim at k = 5. Rows across the pit
    // cross two walls, so the ray vote takes the air in the pit for inside;
    // every column crosses the sheet once, which puts that air in front of
    // it and the volume below it inside (down to the first inner layer).
    CVoxelGrid grid;
    BuildCubeGrid(grid, 16);
    auto height = [](int i, int j) {
        return 2 + std::min(std::max(std::abs(i - 8), std::abs(j - 8)), 3);
    };
    for (int j = 1; j <= 14; ++j)
        for (int i = 1; i <= 14; ++i) {
            SetCell(grid, i, j, height(i, j), CVoxelGrid::CELL_SURFACE);
            SetCell(grid, i, j, height(i, j) + 1, CVoxelGrid::CELL_SURFACE);
        }
    CInsideMarker().Mark(grid, 0x30);
    for (int j = 1; j <= 14; ++j)
        for (int i = 1; i <= 14; ++i)
            for (int k = 0; k <= 15; ++k) {
                const int h = height(i, j);
                if (k >= h && k <= h + 1)
                    continue; // the sheet
                const bool bInside = k >= 1 && k < h;
                const int nExpected = bInside ? CVoxelGrid::CELL_INSIDE : CVoxelGrid::CELL_EMPTY;
                EXPECT_EQ(CellState(grid, i, j, k), nExpected) << i << " " << j << " " << k;
            }
}

TEST(MarkInside, ClosedShellWithAHoleTowardsTheSensorKeepsItsHollowInside) {
    // A box on the floor of the grid with a 4 x 4 hole in its top: the
    // columns through the hole meet only its floor, like a sheet, but the
    // ray vote has taken the hollow for inside and the hollow reaches under
    // the top, into columns crossed twice. The hollow stays inside and
    // nothing is marked under the box.
    CVoxelGrid grid;
    BuildCubeGrid(grid, 12);
    SetShell(grid, 1, 10);
    for (int j = 4; j <= 7; ++j)
        for (int i = 4; i <= 7; ++i)
            SetCell(grid, i, j, 10, CVoxelGrid::CELL_EMPTY);
    CInsideMarker().Mark(grid, 0x30);
    for (int k = 2; k <= 9; ++k) {
        EXPECT_EQ(CellState(grid, 5, 6, k), CVoxelGrid::CELL_INSIDE) << k;
        EXPECT_EQ(CellState(grid, 2, 2, k), CVoxelGrid::CELL_INSIDE) << k;
    }
    EXPECT_EQ(CellState(grid, 5, 6, 0), CVoxelGrid::CELL_EMPTY);
    EXPECT_EQ(CellState(grid, 5, 6, 11), CVoxelGrid::CELL_EMPTY);
}

TEST(MarkInside, ClosedShellWithOpenZSidesGainsNothingBelowItsWalls) {
    // Every column through the walls meets one run of surface cells, so the
    // outermost layer below them is found behind a sheet: a ring one cell
    // wide, which the opening of the layer drops. Only the enclosed volume
    // is inside, as with closed sides.
    CVoxelGrid open;
    BuildCubeGrid(open, 12);
    SetShell(open, 1, 10);
    CVoxelGrid closed = open;
    CInsideMarker().Mark(open, 0x30);
    CInsideMarker().Mark(closed, 0);
    EXPECT_EQ(CountState(open, CVoxelGrid::CELL_INSIDE), 8 * 8 * 8);
    for (int n = 0; n < open.GetCellCount(); ++n)
        ASSERT_EQ(open.GetState(n), closed.GetState(n)) << n;
}

TEST(MarkInside, VoteMarksCellsBetweenWallsTowardsAnOpenSide) {
    // Two walls x = 2 and x = 6. Cells between them get both x bits and,
    // with z open, both z bits; the vote also needs a y bit, which only an
    // open y side gives (no y walk crosses a wall).
    CVoxelGrid grid;
    BuildCubeGrid(grid, 9);
    for (int k = 1; k <= 7; ++k)
        for (int j = 1; j <= 7; ++j) {
            SetCell(grid, 2, j, k, CVoxelGrid::CELL_SURFACE);
            SetCell(grid, 6, j, k, CVoxelGrid::CELL_SURFACE);
        }
    CVoxelGrid open = grid;
    CInsideMarker().Mark(grid, 0x30);
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_INSIDE), 0);
    CInsideMarker().Mark(open, 0x34);
    EXPECT_EQ(CellState(open, 4, 4, 4), CVoxelGrid::CELL_INSIDE);
    EXPECT_EQ(CellState(open, 1, 4, 4), CVoxelGrid::CELL_EMPTY);
    EXPECT_EQ(CountState(open, CVoxelGrid::CELL_INSIDE), 3 * 7 * 7);
}

TEST(GridCleanup, ThinInsideAndBridgeCellsAreRemovedAlongClosedAxes) {
    CVoxelGrid grid;
    BuildCubeGrid(grid, 8);
    SetCell(grid, 3, 3, 3, CVoxelGrid::CELL_INSIDE);
    SetCell(grid, 3, 3, 4, CVoxelGrid::CELL_INSIDE);
    CVoxelGrid openX = grid;
    CGridCleanup().RemoveThinCells(grid, 0);
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_INSIDE), 0);
    // With x and y open, only z is tested: the pair is not thin along z for
    // the first cell (its +z neighbour is inside) but the second then sees
    // an empty cell below it.
    CGridCleanup().RemoveThinCells(openX, 0x0F);
    EXPECT_EQ(CellState(openX, 3, 3, 3), CVoxelGrid::CELL_INSIDE);
    EXPECT_EQ(CellState(openX, 3, 3, 4), CVoxelGrid::CELL_INSIDE);
}

TEST(GridCleanup, PlaneFillTakesTheRingState) {
    // A 3 x 3 x 3 block with an empty centre: the centre's ring in the xy
    // plane is all inside, so the centre becomes inside; a ring of surface
    // cells leaves it as it is.
    for (const int nState : {CVoxelGrid::CELL_INSIDE, CVoxelGrid::CELL_SURFACE}) {
        CVoxelGrid grid;
        BuildCubeGrid(grid, 8);
        for (int k = 2; k <= 4; ++k)
            for (int j = 2; j <= 4; ++j)
                for (int i = 2; i <= 4; ++i)
                    SetCell(grid, i, j, k, nState);
        SetCell(grid, 3, 3, 3, CVoxelGrid::CELL_EMPTY);
        CGridCleanup().FillPlanes(grid);
        const int nExpected = nState == CVoxelGrid::CELL_INSIDE ? nState : CVoxelGrid::CELL_EMPTY;
        EXPECT_EQ(CellState(grid, 3, 3, 3), nExpected) << nState;
        EXPECT_EQ(CountState(grid, nState), nState == CVoxelGrid::CELL_INSIDE ? 27 : 26);
    }
}

TEST(GridCleanup, PlaneFillFindsARingAfterAnyRunOfEmptyCells) {
    // An empty cell at every x along a long row, ringed by inside cells: in
    // a 3 x 3 x 3 block (its cell before along x is inside), or in a 3 x 3
    // yz slab backed by a full slab at x + 1 (only its cell before along y
    // is inside). Empty runs of every length and alignment lie before it.
    for (const bool bBlock : {true, false}) {
        for (int x = 2; x <= 28; ++x) {
            CVoxelGrid grid;
            BuildCubeGrid(grid, 32);
            for (int i = bBlock ? x - 1 : x; i <= x + 1; ++i)
                for (int j = 4; j <= 6; ++j)
                    for (int k = 6; k <= 8; ++k)
                        SetCell(grid, i, j, k, CVoxelGrid::CELL_INSIDE);
            SetCell(grid, x, 5, 7, CVoxelGrid::CELL_EMPTY);
            CGridCleanup().FillPlanes(grid);
            EXPECT_EQ(CellState(grid, x, 5, 7), CVoxelGrid::CELL_INSIDE) << bBlock << " " << x;
            EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_INSIDE), bBlock ? 27 : 18)
                << bBlock << " " << x;
        }
    }
}

TEST(GridCleanup, LooseBridgeIsRemovedWithItsBridgeNeighbours) {
    CVoxelGrid grid;
    BuildCubeGrid(grid, 8);
    SetCell(grid, 2, 3, 3, CVoxelGrid::CELL_SURFACE);
    SetCell(grid, 3, 3, 3, CVoxelGrid::CELL_BRIDGE);
    SetCell(grid, 3, 4, 3, CVoxelGrid::CELL_BRIDGE);
    SetCell(grid, 4, 4, 3, CVoxelGrid::CELL_SURFACE);
    CVoxelGrid guarded = grid;
    CGridCleanup().RemoveLooseBridges(grid, 0);
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_BRIDGE), 0);
    // An inside neighbour protects a bridge; the other bridge, unprotected,
    // would take its bridge neighbour with it, so both get one.
    SetCell(guarded, 3, 3, 4, CVoxelGrid::CELL_INSIDE);
    SetCell(guarded, 3, 4, 4, CVoxelGrid::CELL_INSIDE);
    CGridCleanup().RemoveLooseBridges(guarded, 0);
    EXPECT_EQ(CountState(guarded, CVoxelGrid::CELL_BRIDGE), 2);
}

TEST(GridCleanup, TrimInsideWalksLargeRegionsWithoutRecursion) {
    // A solid block of inside cells inside a surface shell: one inside
    // region of 66^3 cells, far deeper than a recursive walk could go.
    CVoxelGrid grid;
    const int n = 70;
    BuildCubeGrid(grid, n);
    for (int k = 1; k <= n - 2; ++k)
        for (int j = 1; j <= n - 2; ++j)
            for (int i = 1; i <= n - 2; ++i) {
                const bool bWall =
                    i == 1 || j == 1 || k == 1 || i == n - 2 || j == n - 2 || k == n - 2;
                SetCell(grid, i, j, k, bWall ? CVoxelGrid::CELL_SURFACE : CVoxelGrid::CELL_INSIDE);
            }
    // A notch: the inside cell at (2,2,2) loses two walls and touches two empty cells.
    SetCell(grid, 1, 2, 2, CVoxelGrid::CELL_EMPTY);
    SetCell(grid, 2, 1, 2, CVoxelGrid::CELL_EMPTY);
    CGridCleanup().TrimInside(grid, 0);
    EXPECT_EQ(CellState(grid, 2, 2, 2), CVoxelGrid::CELL_EMPTY);
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_INSIDE), 66 * 66 * 66 - 1);
}

TEST(BridgeGaps, FindsAGapAfterAnyRunOfEmptyCells) {
    // One gap at every x along a long row: empty runs of every length and
    // alignment lie before it.
    for (int x = 2; x <= 29; ++x) {
        CVoxelGrid grid;
        BuildCubeGrid(grid, 32);
        SetCell(grid, x - 1, 5, 7, CVoxelGrid::CELL_SURFACE);
        SetCell(grid, x + 1, 5, 7, CVoxelGrid::CELL_SURFACE);
        CVoxelizer().BridgeGaps(grid);
        EXPECT_EQ(CellState(grid, x, 5, 7), CVoxelGrid::CELL_BRIDGE) << x;
        EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_BRIDGE), 1) << x;
    }
}
