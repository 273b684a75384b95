#include "meshlib/voxels/Voxelizer.h"

#include "meshlib/files/MeshPoint.h"
#include "meshlib/pipeline/MeshProgress.h"
#include "meshlib/support/PoolRanges.h"
#include "meshlib/voxels/CellSizeSearch.h"
#include "meshlib/voxels/GridCleanup.h"
#include "meshlib/voxels/InsideMarker.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {
// The box of the points: the first point, widened by each range's box (the
// same whatever the ranges, as minimum and maximum do not depend on the
// order; points that compare with nothing are passed over as before).
void PointBox(const tagMESH_POINT* pPoints, int nPoints, CParallelRanges* pPool, float boxMin[3],
              float boxMax[3]) {
    const auto nCount = static_cast<std::size_t>(nPoints);
    constexpr float INF = std::numeric_limits<float>::infinity();
    const int nRanges = pool_ranges::RangeCount(pPool, nCount, pool_ranges::POINTS_PER_RANGE);
    std::vector<std::array<float, 6>> aBoxes(static_cast<std::size_t>(nRanges),
                                             {INF, INF, INF, -INF, -INF, -INF});
    pool_ranges::RunRanges(pPool, nCount, pool_ranges::POINTS_PER_RANGE,
                           [&](int nRange, std::size_t nBegin, std::size_t nEnd) {
                               std::array<float, 6>& box = aBoxes[nRange];
                               for (std::size_t n = nBegin; n < nEnd; ++n) {
                                   const float p[3] = {pPoints[n].x, pPoints[n].y, pPoints[n].z};
                                   for (int a = 0; a < 3; ++a) {
                                       if (p[a] < box[a])
                                           box[a] = p[a];
                                       if (p[a] > box[3 + a])
                                           box[3 + a] = p[a];
                                   }
                               }
                           });
    const float aFirst[3] = {pPoints[0].x, pPoints[0].y, pPoints[0].z};
    for (int a = 0; a < 3; ++a) {
        boxMin[a] = boxMax[a] = aFirst[a];
        for (const std::array<float, 6>& box : aBoxes) {
            if (box[a] < boxMin[a])
                boxMin[a] = box[a];
            if (box[3 + a] > boxMax[a])
                boxMax[a] = box[3 + a];
        }
    }
}

// Axis pairs (U, V) of the bridge test, in the order they are tried.
constexpr int BRIDGE_AXES[6][2] = {{1, 0}, {0, 1}, {2, 1}, {1, 2}, {2, 0}, {0, 2}};

// Cells along x that the bridge test passes over at once where no surface
// cell is near: most of a grid's volume is empty.
constexpr int BRIDGE_RUN = 8;

// True when a surface cell may lie among the cells x - 1 .. x + BRIDGE_RUN of
// the given rows (nCell is the cell at x in the row at offset 0); read a
// machine word at a time.
bool MaySurfaceNear(const std::uint8_t* pCells, int nCell, const int* pRowOffsets, int nRows) {
    static_assert(BRIDGE_RUN == sizeof(std::uint64_t));
    constexpr std::uint64_t LOW_BITS = 0x0101010101010101ull;
    static_assert(CVoxelGrid::CELL_SURFACE == 1 && CVoxelGrid::STATE_MASK == 3);
    std::uint64_t nSurface = 0;
    for (int r = 0; r < nRows; ++r) {
        for (const int nFrom : {nCell + pRowOffsets[r] - 1, nCell + pRowOffsets[r] + 1}) {
            std::uint64_t nWord;
            std::memcpy(&nWord, pCells + nFrom, sizeof(nWord));
            nSurface |= nWord & ~(nWord >> 1) & LOW_BITS; // state bits 01
        }
    }
    return nSurface != 0;
}
} // namespace

void CVoxelizer::SetProgress(int nPos) {
    if (m_pProgress)
        m_pProgress->SetPos(nPos);
}

int CVoxelizer::Voxelize(tagMESH_POINT* pPoints, int nPoints, CVoxelGrid& grid, int nGapSize,
                         int nOpenSides) {
    grid.Free();
    if (nPoints <= 0)
        return 1;
    float boxMin[3], boxMax[3];
    PointBox(pPoints, nPoints, m_pPool, boxMin, boxMax);
    for (int a = 0; a < 3; ++a) {
        m_vOrigin[a] = boxMin[a] - (boxMax[a] - boxMin[a]);
        boxMin[a] -= m_vOrigin[a];
        boxMax[a] -= m_vOrigin[a];
    }
    pool_ranges::RunRanges(m_pPool, static_cast<std::size_t>(nPoints),
                           pool_ranges::POINTS_PER_RANGE,
                           [&](int, std::size_t nBegin, std::size_t nEnd) {
                               for (std::size_t n = nBegin; n < nEnd; ++n) {
                                   pPoints[n].x -= m_vOrigin[0];
                                   pPoints[n].y -= m_vOrigin[1];
                                   pPoints[n].z -= m_vOrigin[2];
                               }
                           });
    const float fCellSize =
        CCellSizeSearch(m_pProgress, m_pPool).Find(pPoints, nPoints, boxMin, boxMax, nGapSize);
    grid.Build(boxMin, boxMax, fCellSize, m_pPool);
    SetProgress(10);
    grid.AssignPoints(pPoints, nPoints, m_pPool);
    BridgeGaps(grid);
    CInsideMarker(m_pPool).Mark(grid, nOpenSides);
    CGridCleanup().Clean(grid, nOpenSides);
    std::uint8_t* pCells = grid.CellBytes();
    for (int n = 0; n < grid.GetCellCount(); ++n) {
        if ((pCells[n] & CVoxelGrid::STATE_MASK) == CVoxelGrid::CELL_BRIDGE)
            grid.SetState(n, CVoxelGrid::CELL_SURFACE);
    }
    SetProgress(20);
    return 1;
}

void CVoxelizer::BridgeGaps(CVoxelGrid& grid) {
    const int aCells[3] = {grid.m_nCellsX, grid.m_nCellsY, grid.m_nCellsZ};
    const int aStride[3] = {1, grid.m_nCellsX, grid.m_nCellsX * grid.m_nCellsY};
    std::uint8_t* pCells = grid.CellBytes();
    auto isSurface = [pCells](int nCell) {
        return (pCells[nCell] & CVoxelGrid::STATE_MASK) == CVoxelGrid::CELL_SURFACE;
    };
    int nCell = 0;
    int aPos[3];
    for (aPos[2] = 0; aPos[2] < aCells[2]; ++aPos[2]) {
        for (aPos[1] = 0; aPos[1] < aCells[1]; ++aPos[1]) {
            // Cancel is looked at once per row of cells: a check pumps the
            // caller's messages, too costly for every one of millions of cells.
            if (m_pProgress)
                m_pProgress->CheckCancel();
            // The rows around this one (within one step in y and z).
            int aRowOffsets[9];
            int nRows = 0;
            for (int dz = -1; dz <= 1; ++dz)
                for (int dy = -1; dy <= 1; ++dy) {
                    if (aPos[1] + dy >= 0 && aPos[1] + dy < aCells[1] && aPos[2] + dz >= 0 &&
                        aPos[2] + dz < aCells[2])
                        aRowOffsets[nRows++] = dy * aStride[1] + dz * aStride[2];
                }
            for (aPos[0] = 0; aPos[0] < aCells[0]; ++aPos[0], ++nCell) {
                // A bridge needs a surface cell within one step in every axis.
                while (aPos[0] >= 1 && aPos[0] + BRIDGE_RUN < aCells[0] &&
                       !MaySurfaceNear(pCells, nCell, aRowOffsets, nRows)) {
                    aPos[0] += BRIDGE_RUN;
                    nCell += BRIDGE_RUN;
                }
                if ((pCells[nCell] & CVoxelGrid::STATE_MASK) != CVoxelGrid::CELL_EMPTY)
                    continue;
                for (const auto& axes : BRIDGE_AXES) {
                    const int u = axes[0];
                    const int v = axes[1];
                    if (aPos[u] < 1 || aPos[u] > aCells[u] - 2)
                        continue;
                    const int nLow = nCell - aStride[u];
                    const int nHigh = nCell + aStride[u];
                    const bool bHasMinus = aPos[v] >= 1;
                    const bool bHasPlus = aPos[v] <= aCells[v] - 2;
                    const bool bLow = isSurface(nLow);
                    const bool bHigh = isSurface(nHigh);
                    const bool bLowMinus = bHasMinus && isSurface(nLow - aStride[v]);
                    const bool bLowPlus = bHasPlus && isSurface(nLow + aStride[v]);
                    const bool bHighMinus = bHasMinus && isSurface(nHigh - aStride[v]);
                    const bool bHighPlus = bHasPlus && isSurface(nHigh + aStride[v]);
                    const bool bBridge =
                        (bLow && (bHigh || bHighMinus || bHighPlus)) ||
                        (bHigh && (bLowMinus || bLowPlus)) ||
                        (!bLow && !bHigh && ((bLowMinus && bHighPlus) || (bLowPlus && bHighMinus)));
                    if (bBridge) {
                        grid.SetState(nCell, CVoxelGrid::CELL_BRIDGE);
                        break;
                    }
                }
            }
        }
    }
}
