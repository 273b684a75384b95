#include "GridTestSupport.h"

#include "meshlib/voxels/BlockChooser.h"

#include <gtest/gtest.h>

namespace {
struct tagCHOICE_CASE {
    const char* pszName;
    std::vector<tagMESH_POINT> aPoints;
    int nExpected;
};
} // namespace

TEST(BlockChooser, ChoosesByMeanWeightOrHighestUnweightedBlock) {
    const tagCHOICE_CASE cases[] = {
        {"unweighted block above the weighted best wins",
         {MakePoint(0, 0, 0, 0, 1, 0.8), MakePoint(0, 0, 0, 0, 1, 1.0), MakePoint(0, 0, 0, 2)},
         2},
        {"weighted best above the unweighted block wins",
         {MakePoint(0, 0, 0, 1), MakePoint(0, 0, 0, 3), MakePoint(0, 0, 0, 5, 1, 1.0)},
         5},
        {"highest mean weight wins",
         {MakePoint(0, 0, 0, 0, 1, 0.5), MakePoint(0, 0, 0, 1, 1, 0.7),
          MakePoint(0, 0, 0, 2, 1, 0.6)},
         1},
        {"equal means keep the first block",
         {MakePoint(0, 0, 0, 4, 1, 0.5), MakePoint(0, 0, 0, 1, 1, 0.5)},
         4},
        {"zero and negative means never win",
         {MakePoint(0, 0, 0, 0, 1, 0.0), MakePoint(0, 0, 0, 1, 1, -2.0)},
         CBlockChooser::NO_BLOCK},
    };
    for (const auto& c : cases) {
        CBlockChooser chooser;
        for (const auto& point : c.aPoints)
            chooser.AddPoint(point);
        EXPECT_EQ(chooser.Choose(), c.nExpected) << c.pszName;
    }
}

TEST(BlockReduction, MixedCellKeepsTheChosenBlock) {
    // Block 0 weighted with mean 0.9, block 2 unweighted: the cell keeps block 2.
    std::vector<tagMESH_POINT> aPoints = {
        MakePoint(2.5f, 2.5f, 2.5f, 0, 1, 0.8), MakePoint(2.6f, 2.5f, 2.5f, 2),
        MakePoint(2.4f, 2.5f, 2.5f, 0, 1, 1.0), MakePoint(2.5f, 2.6f, 2.5f, 2)};
    CVoxelGrid grid;
    BuildCubeGrid(grid, 6);
    grid.AssignPoints(aPoints.data(), static_cast<int>(aPoints.size()));
    const CCellPoints& points = grid.Points();
    ASSERT_EQ(points.GetOccupiedCount(), 1);
    ASSERT_EQ(points.GetCount(0), 2);
    EXPECT_EQ(points.GetIndices(0)[0], 1);
    EXPECT_EQ(points.GetIndices(0)[1], 3);
    EXPECT_EQ(grid.GetState(points.GetCellOf(0)), CVoxelGrid::CELL_SURFACE);
}

TEST(BlockReduction, SingleBlockCellFollowsItsNeighbourhood) {
    // Cell (2,2,2) holds two points of block 0, its neighbour (3,2,2) two
    // weighted points of block 1 and the neighbour (2,3,2) one unweighted
    // point of block 0. The neighbourhood (block 1 mean 2, best 1 > unw 0)
    // chooses block 1, so the first cell loses its points but stays a
    // surface cell. The cells decide from the lists before any choice is
    // applied, and over the neighbours' points only: (3,2,2) sees only
    // unweighted block-0 points around it, chooses block 0 and loses its
    // own points; (2,3,2) holds a single point and records nothing.
    std::vector<tagMESH_POINT> aPoints = {
        MakePoint(2.5f, 2.5f, 2.5f, 0), MakePoint(2.6f, 2.5f, 2.5f, 0),
        MakePoint(3.5f, 2.5f, 2.5f, 1, 1, 2.0), MakePoint(3.6f, 2.5f, 2.5f, 1, 1, 2.0),
        MakePoint(2.5f, 3.5f, 2.5f, 0)};
    CVoxelGrid grid;
    BuildCubeGrid(grid, 7);
    grid.AssignPoints(aPoints.data(), static_cast<int>(aPoints.size()));
    const CCellPoints& points = grid.Points();
    auto countIn = [&](int i, int j, int k) {
        return points.GetCount(points.FindSlot(grid.CellNumber(i, j, k)));
    };
    EXPECT_EQ(countIn(2, 2, 2), 0);
    EXPECT_EQ(countIn(3, 2, 2), 0);
    EXPECT_EQ(countIn(2, 3, 2), 1);
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_SURFACE), 3);
}
