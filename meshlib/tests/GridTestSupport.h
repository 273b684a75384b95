// Small grids with hand-set cell states for the classification tests.
#pragma once

#include "meshlib/files/MeshPoint.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <string>
#include <vector>

// A grid of n x n x n cells of size 1 (n - 2 cells across the box), all empty.
inline void BuildCubeGrid(CVoxelGrid& grid, int nCells) {
    const float boxMin[3] = {1, 1, 1};
    const float fAcross = static_cast<float>(nCells - 2);
    const float boxMax[3] = {1 + fAcross, 1 + fAcross, 1 + fAcross};
    grid.Build(boxMin, boxMax, 1.0f);
}

inline void SetCell(CVoxelGrid& grid, int i, int j, int k, int nState) {
    grid.SetState(grid.CellNumber(i, j, k), nState);
}

inline int CellState(const CVoxelGrid& grid, int i, int j, int k) {
    return grid.GetState(grid.CellNumber(i, j, k));
}

// Surface cells on the faces of the box lo..hi (inclusive) in every axis.
inline void SetShell(CVoxelGrid& grid, int nLo, int nHi) {
    for (int k = nLo; k <= nHi; ++k)
        for (int j = nLo; j <= nHi; ++j)
            for (int i = nLo; i <= nHi; ++i)
                if (i == nLo || i == nHi || j == nLo || j == nHi || k == nLo || k == nHi)
                    SetCell(grid, i, j, k, CVoxelGrid::CELL_SURFACE);
}

inline int CountState(const CVoxelGrid& grid, int nState) {
    int nCount = 0;
    for (int n = 0; n < grid.GetCellCount(); ++n)
        nCount += grid.GetState(n) == nState;
    return nCount;
}

inline tagMESH_POINT MakePoint(float x, float y, float z, int nBlock = 0, int bWeighted = 0,
                               double dWeight = 0.0) {
    tagMESH_POINT point;
    point.nBlock = nBlock;
    point.x = x;
    point.y = y;
    point.z = z;
    point.bWeighted = bWeighted;
    point.dWeight = dWeight;
    return point;
}
