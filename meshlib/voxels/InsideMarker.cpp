#include "meshlib/voxels/InsideMarker.h"

#include "meshlib/support/PoolRanges.h"
#include "meshlib/voxels/OpenSheetMarker.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
// The six ray bits sit above the two state bits of a cell byte.
constexpr int RAY_SHIFT = 2;

// Cells of one range of the vote on the worker pool.
constexpr std::size_t CELLS_PER_RANGE = 65536;

bool IsEmpty(std::uint8_t nCell) {
    return (nCell & CVoxelGrid::STATE_MASK) == 0;
}

// Walks along nWidth rows side by side (row x starts at cell nFirst + x),
// each on its own: the parity starts with the open bit of the side the walk
// starts from and flips on entering a non-empty cell from an empty one (at
// the start, from a closed side); cells walked with the parity set get the
// bit. Rows along y or z walked side by side along x read the grid a row of
// cells at a time instead of one cell per row and step.
void WalkRows(std::uint8_t* pCells, int nFirst, int nStep, int nCount, int nWidth, bool bOpen,
              std::uint8_t nBit, std::vector<char>& aParity, std::vector<char>& aPreviousFull) {
    aParity.assign(static_cast<std::size_t>(nWidth), bOpen);
    aPreviousFull.assign(static_cast<std::size_t>(nWidth), bOpen);
    for (int n = 0, nRow = nFirst; n < nCount; ++n, nRow += nStep) {
        std::uint8_t* pRow = pCells + nRow;
        for (std::size_t x = 0; x < aParity.size(); ++x) {
            const bool bFull = !IsEmpty(pRow[x]);
            if (bFull && !aPreviousFull[x])
                aParity[x] = !aParity[x];
            if (aParity[x])
                pRow[x] |= nBit;
            aPreviousFull[x] = bFull;
        }
    }
}
} // namespace

void CInsideMarker::Mark(CVoxelGrid& grid, int nOpenSides) {
    CastRays(grid, nOpenSides);
    VoteRays(grid, nOpenSides);
    grid.ClearWorkBits();
    MarkBehindOpenSheet(grid, nOpenSides, m_pPool);
    MarkEnclosed(grid);
}

void CInsideMarker::CastRays(CVoxelGrid& grid, int nOpenSides) {
    const int aCells[3] = {grid.m_nCellsX, grid.m_nCellsY, grid.m_nCellsZ};
    const int aStride[3] = {1, grid.m_nCellsX, grid.m_nCellsX * grid.m_nCellsY};
    std::uint8_t* pCells = grid.CellBytes();
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        const int nInner = aCells[a] - 2;
        if (nInner <= 0)
            continue;
        const bool bOpenLow = (nOpenSides >> (2 * a)) & 1;
        const bool bOpenHigh = (nOpenSides >> (2 * a + 1)) & 1;
        const auto nBitLow = static_cast<std::uint8_t>(1 << (RAY_SHIFT + 2 * a));
        const auto nBitHigh = static_cast<std::uint8_t>(1 << (RAY_SHIFT + 2 * a + 1));
        // Rows along y or z are walked side by side along x, one layer of
        // the remaining axis at a time; rows along x one by one, the layers
        // along y. The layers share no cell, so they are walked in ranges.
        const int o = a == 0 ? b : (b == 0 ? c : b);
        const int nWidth = a == 0 ? 1 : aCells[0] - 2;
        const int nLayers = aCells[o] - 2;
        if (nWidth <= 0 || nLayers <= 0)
            continue;
        pool_ranges::RunRanges(
            m_pPool, static_cast<std::size_t>(nLayers), 1,
            [&](int, std::size_t nFirst, std::size_t nEnd) {
                std::vector<char> aParity, aPreviousFull;
                for (int io = static_cast<int>(nFirst) + 1; io <= static_cast<int>(nEnd); ++io) {
                    auto walkBoth = [&](int nBase) {
                        WalkRows(pCells, nBase + aStride[a], aStride[a], nInner, nWidth, bOpenLow,
                                 nBitLow, aParity, aPreviousFull);
                        WalkRows(pCells, nBase + nInner * aStride[a], -aStride[a], nInner, nWidth,
                                 bOpenHigh, nBitHigh, aParity, aPreviousFull);
                    };
                    if (a != 0) {
                        walkBoth(io * aStride[o] + 1);
                        continue;
                    }
                    for (int ic = 1; ic <= aCells[c] - 2; ++ic)
                        walkBoth(io * aStride[b] + ic * aStride[c]);
                }
            });
    }
}

void CInsideMarker::VoteRays(CVoxelGrid& grid, int nOpenSides) {
    if ((nOpenSides & 0x3F) == 0)
        return;
    std::uint8_t* pCells = grid.CellBytes();
    pool_ranges::RunRanges(m_pPool, static_cast<std::size_t>(grid.GetCellCount()), CELLS_PER_RANGE,
                           [&](int, std::size_t nBegin, std::size_t nEnd) {
                               for (std::size_t n = nBegin; n < nEnd; ++n) {
                                   if (!IsEmpty(pCells[n]))
                                       continue;
                                   const int nBits = pCells[n] >> RAY_SHIFT;
                                   const int nX = nBits & 0x03;
                                   const int nY = (nBits >> 2) & 0x03;
                                   const int nZ = (nBits >> 4) & 0x03;
                                   const int nSet = (nX & 1) + (nX >> 1) + (nY & 1) + (nY >> 1) +
                                                    (nZ & 1) + (nZ >> 1);
                                   if (nSet <= 3 || nX == 0 || nY == 0 || nZ == 0)
                                       continue;
                                   bool bInside;
                                   if (nOpenSides & 0x03)
                                       bInside = nY == 3 || nZ == 3;
                                   else if (nOpenSides & 0x0C)
                                       bInside = nX == 3 || nZ == 3;
                                   else
                                       bInside = nX == 3 || nY == 3;
                                   if (bInside)
                                       grid.SetState(static_cast<int>(n), CVoxelGrid::CELL_INSIDE);
                               }
                           });
}

// A cell is enclosed when a walk in each direction meets a non-empty cell
// before the border. Walks towards lower numbers cross cells already decided
// in this pass, so they use running "seen non-empty" flags over the current
// states; walks towards higher numbers cross cells not yet decided, so they
// use the last non-empty position of the states before the pass.
void CInsideMarker::MarkEnclosed(CVoxelGrid& grid) {
    const int nX = grid.m_nCellsX;
    const int nY = grid.m_nCellsY;
    const int nZ = grid.m_nCellsZ;
    std::uint8_t* pCells = grid.CellBytes();
    const auto nPlane = static_cast<std::size_t>(nX) * nY;

    std::vector<int> aLastZ(nPlane, -1);
    for (int k = 0, nCell = 0; k < nZ; ++k) {
        for (std::size_t n = 0; n < nPlane; ++n, ++nCell) {
            if (!IsEmpty(pCells[nCell]))
                aLastZ[n] = k;
        }
    }
    std::vector<char> aSeenZ(nPlane, 0);
    std::vector<int> aLastY(nX);
    std::vector<char> aSeenY(nX);
    for (int k = 0; k < nZ; ++k) {
        std::uint8_t* pPlane = pCells + k * nPlane;
        for (int i = 0; i < nX; ++i)
            aLastY[i] = -1;
        for (int j = 0; j < nY; ++j) {
            for (int i = 0; i < nX; ++i) {
                if (!IsEmpty(pPlane[j * nX + i]))
                    aLastY[i] = j;
            }
        }
        std::fill(aSeenY.begin(), aSeenY.end(), 0);
        for (int j = 0; j < nY; ++j) {
            std::uint8_t* pRow = pPlane + j * nX;
            int nLastX = -1;
            for (int i = 0; i < nX; ++i) {
                if (!IsEmpty(pRow[i]))
                    nLastX = i;
            }
            bool bSeenX = false;
            for (int i = 0; i < nX; ++i) {
                const std::size_t nColumn = static_cast<std::size_t>(j) * nX + i;
                if (IsEmpty(pRow[i]) && bSeenX && i < nLastX && aSeenY[i] && j < aLastY[i] &&
                    aSeenZ[nColumn] && k < aLastZ[nColumn])
                    grid.SetState(static_cast<int>(k * nPlane + nColumn), CVoxelGrid::CELL_INSIDE);
                if (!IsEmpty(pRow[i])) {
                    bSeenX = true;
                    aSeenY[i] = 1;
                    aSeenZ[nColumn] = 1;
                }
            }
        }
    }
}
