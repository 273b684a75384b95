#include "GridTestSupport.h"

#include "meshlib/voxels/CubeLattice.h"
#include "meshlib/voxels/CubeNeighbourWalk.h"

#include <gtest/gtest.h>

#include <random>

namespace {
int NumberOf(CCubeLattice& lattice, const CVoxelCube* pCube) {
    return pCube ? static_cast<int>(pCube - &lattice.GetCube(0)) : CCubeNeighbourWalk::NONE;
}
} // namespace

// Scattered surface cells on a grid of unequal sides, out to the grid's
// border, give cubes with and without neighbours in every direction; the
// walk must find what the position hash finds, also when cubes are skipped.
TEST(CubeNeighbourWalk, FindsTheNeighboursTheLatticeFinds) {
    CVoxelGrid grid;
    const float boxMin[3] = {0, 0, 0};
    const float boxMax[3] = {11, 7, 5};
    grid.Build(boxMin, boxMax, 1.0f);
    std::mt19937 random(3);
    for (int n = 0; n < grid.GetCellCount(); ++n) {
        if (random() % 4 == 0)
            grid.SetState(n, random() % 2 ? CVoxelGrid::CELL_SURFACE : CVoxelGrid::CELL_INSIDE);
    }
    CCubeLattice lattice;
    lattice.Build(grid);
    ASSERT_GT(lattice.GetCubeCount(), 100);
    for (const int nStride : {1, 3}) {
        CCubeNeighbourWalk walk(lattice);
        int nFound = 0;
        for (int nCube = 0; nCube < lattice.GetCubeCount(); nCube += nStride) {
            int aNeighbours[6];
            walk.Neighbours(nCube, aNeighbours);
            for (int nDir = 0; nDir < 6; ++nDir) {
                EXPECT_EQ(aNeighbours[nDir],
                          NumberOf(lattice, lattice.Neighbour(lattice.GetCube(nCube), nDir)))
                    << "cube " << nCube << " direction " << nDir;
                nFound += aNeighbours[nDir] != CCubeNeighbourWalk::NONE;
            }
        }
        EXPECT_GT(nFound, 0);
    }
}
