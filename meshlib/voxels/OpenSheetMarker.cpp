#include "meshlib/voxels/OpenSheetMarker.h"

#include "meshlib/support/PoolRanges.h"
#include "meshlib/voxels/SheetColumns.h"
#include "meshlib/voxels/SilhouetteColumns.h"
#include "meshlib/voxels/VoteHollows.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
constexpr int OPEN_LOW_Z = 0x10;
constexpr int OPEN_HIGH_Z = 0x20;

// Work bit of the cells found behind a sheet, before the opening.
constexpr std::uint8_t BEHIND_BIT = 0x80;

// Columns of one range of the walk on the worker pool.
constexpr std::size_t COLUMNS_PER_RANGE = 4096;

int StateOf(std::uint8_t nCell) {
    return nCell & CVoxelGrid::STATE_MASK;
}

// Every value of an nX x nY layer becomes the least (bGreatest false) or the
// greatest of the 3 x 3 values around it; values beyond the layer count as 0.
// Separable: along x into the scratch layer, then along y back.
void Filter3x3(std::vector<std::uint8_t>& aValues, std::vector<std::uint8_t>& aScratch, int nX,
               int nY, bool bGreatest) {
    auto pick = [bGreatest](std::uint8_t a, std::uint8_t b) {
        return bGreatest ? std::max(a, b) : std::min(a, b);
    };
    for (int j = 0; j < nY; ++j) {
        const std::uint8_t* pIn = &aValues[static_cast<std::size_t>(j) * nX];
        std::uint8_t* pOut = &aScratch[static_cast<std::size_t>(j) * nX];
        for (int i = 0; i < nX; ++i) {
            const std::uint8_t nLow = i > 0 ? pIn[i - 1] : 0;
            const std::uint8_t nHigh = i + 1 < nX ? pIn[i + 1] : 0;
            pOut[i] = pick(pick(nLow, pIn[i]), nHigh);
        }
    }
    for (int j = 0; j < nY; ++j) {
        const std::uint8_t* pMiddle = &aScratch[static_cast<std::size_t>(j) * nX];
        const std::uint8_t* pLow = j > 0 ? pMiddle - nX : nullptr;
        const std::uint8_t* pHigh = j + 1 < nY ? pMiddle + nX : nullptr;
        std::uint8_t* pOut = &aValues[static_cast<std::size_t>(j) * nX];
        for (int i = 0; i < nX; ++i)
            pOut[i] = pick(pick(pLow ? pLow[i] : 0, pMiddle[i]), pHigh ? pHigh[i] : 0);
    }
}

// Sets aKeep on the cells with the BEHIND_BIT that lie in a 3 x 3 square of
// such cells and inside cells centred on one with the bit (an opening of
// the layer), clears it elsewhere and clears the bit.
void OpenLayer(std::uint8_t* pLayer, int nX, int nY, std::vector<std::uint8_t>& aKeep,
               std::vector<std::uint8_t>& aScratch) {
    const std::size_t nCells = aKeep.size();
    for (std::size_t c = 0; c < nCells; ++c)
        aKeep[c] = (pLayer[c] & BEHIND_BIT) || StateOf(pLayer[c]) == CVoxelGrid::CELL_INSIDE;
    Filter3x3(aKeep, aScratch, nX, nY, false);
    for (std::size_t c = 0; c < nCells; ++c)
        aKeep[c] &= (pLayer[c] & BEHIND_BIT) != 0;
    Filter3x3(aKeep, aScratch, nX, nY, true);
    for (std::size_t c = 0; c < nCells; ++c) {
        aKeep[c] &= (pLayer[c] & BEHIND_BIT) != 0;
        pLayer[c] &= static_cast<std::uint8_t>(~BEHIND_BIT);
    }
}

void SetInside(std::uint8_t* pLayer, const std::vector<std::uint8_t>& aMark) {
    for (std::size_t c = 0; c < aMark.size(); ++c) {
        if (aMark[c])
            pLayer[c] |= CVoxelGrid::CELL_INSIDE;
    }
}
// Marks the outermost layer on the material side (see the header): the
// cells the opening keeps where the first inner cell is not inside, with a
// margin of two cells.
void MarkOuterLayer(std::uint8_t* pOuter, const std::uint8_t* pInner,
                    const std::vector<std::uint8_t>& aSheet, int nX, int nY,
                    std::vector<std::uint8_t>& aKeep, std::vector<std::uint8_t>& aScratch) {
    const std::size_t nCells = aSheet.size();
    bool bBehind = false;
    for (std::size_t c = 0; c < nCells; ++c) {
        if (aSheet[c] && StateOf(pOuter[c]) == CVoxelGrid::CELL_EMPTY) {
            pOuter[c] |= BEHIND_BIT;
            bBehind = true;
        }
    }
    if (!bBehind)
        return;
    OpenLayer(pOuter, nX, nY, aKeep, aScratch);
    std::vector<std::uint8_t> aNeeded(nCells);
    for (std::size_t c = 0; c < nCells; ++c)
        aNeeded[c] = aKeep[c] && StateOf(pInner[c]) != CVoxelGrid::CELL_INSIDE;
    Filter3x3(aNeeded, aScratch, nX, nY, true);
    Filter3x3(aNeeded, aScratch, nX, nY, true);
    for (std::size_t c = 0; c < nCells; ++c)
        aNeeded[c] &= aKeep[c];
    SetInside(pOuter, aNeeded);
}
} // namespace

void MarkBehindOpenSheet(CVoxelGrid& grid, int nOpenSides, CParallelRanges* pPool) {
    if ((nOpenSides & (OPEN_LOW_Z | OPEN_HIGH_Z)) == 0)
        return;
    const int nX = grid.m_nCellsX;
    const int nY = grid.m_nCellsY;
    const int nZ = grid.m_nCellsZ;
    if (nX < 3 || nY < 3 || nZ < 3)
        return;
    const CSheetColumns columns(grid, (nOpenSides & OPEN_LOW_Z) != 0);
    const std::size_t nLayer = columns.m_nLayer;
    // Columns through hollows of closed objects, and at their silhouettes,
    // are left to the other steps.
    std::vector<std::uint8_t> aSheet(nLayer, 0);
    FindVoteHollows(grid, columns, aSheet);
    for (std::size_t c = 0; c < nLayer; ++c)
        aSheet[c] = columns.m_aOdd[c] && !aSheet[c];
    DropSilhouetteColumns(columns, nX, nY, aSheet);
    // The walk from the material side: a cell is in front of the sheet when
    // an odd number of runs lies between it and that side. The outermost
    // layer is never a sheet cell and changes no parity: it is marked last.
    // The walk also clears the hollows' work bit.
    // The walk of a column reads and changes only that column's cells, and
    // a layer's opening only that layer's cells (never a sheet cell, which
    // is all the walk reads of other layers): the columns are walked in
    // ranges, then the layers opened in ranges.
    std::vector<std::uint8_t> aLayerBehind(static_cast<std::size_t>(nZ), 0);
    pool_ranges::RunRanges(
        pPool, nLayer, COLUMNS_PER_RANGE, [&](int, std::size_t nBegin, std::size_t nEnd) {
            std::vector<std::uint8_t> aFront(nEnd - nBegin, 0), aPrevious(nEnd - nBegin, 0);
            for (int n = 1; n < nZ; ++n) {
                std::uint8_t* pLayer = columns.Layer(grid, n);
                bool bBehind = false;
                for (std::size_t c = nBegin; c < nEnd; ++c) {
                    const std::uint8_t nCell = pLayer[c];
                    const std::uint8_t bSheet = CSheetColumns::IsSheet(nCell);
                    aFront[c - nBegin] ^= bSheet & !aPrevious[c - nBegin];
                    aPrevious[c - nBegin] = bSheet;
                    if (nCell & HOLLOW_CELL_BIT)
                        pLayer[c] &= static_cast<std::uint8_t>(~HOLLOW_CELL_BIT);
                    if (bSheet)
                        continue;
                    const int nState = StateOf(nCell);
                    if (!aSheet[c]) {
                        if (nState == CVoxelGrid::CELL_INSIDE && !(nCell & HOLLOW_CELL_BIT) &&
                            columns.IsOutsideCrossings(c, n))
                            pLayer[c] &= static_cast<std::uint8_t>(~CVoxelGrid::STATE_MASK);
                        continue;
                    }
                    if (aFront[c - nBegin]) {
                        if (nState == CVoxelGrid::CELL_INSIDE)
                            pLayer[c] &= static_cast<std::uint8_t>(~CVoxelGrid::STATE_MASK);
                    } else if (nState == CVoxelGrid::CELL_EMPTY) {
                        pLayer[c] |= BEHIND_BIT;
                        bBehind = true;
                    }
                }
                if (bBehind)
                    std::atomic_ref<std::uint8_t>(aLayerBehind[static_cast<std::size_t>(n)])
                        .store(1, std::memory_order_relaxed);
            }
        });
    pool_ranges::RunRanges(pPool, static_cast<std::size_t>(nZ - 1), 1,
                           [&](int, std::size_t nBegin, std::size_t nEnd) {
                               std::vector<std::uint8_t> aKeep(nLayer), aScratch(nLayer);
                               for (std::size_t n = nBegin + 1; n <= nEnd; ++n) {
                                   if (!aLayerBehind[n])
                                       continue;
                                   std::uint8_t* pLayer = columns.Layer(grid, static_cast<int>(n));
                                   OpenLayer(pLayer, nX, nY, aKeep, aScratch);
                                   SetInside(pLayer, aKeep);
                               }
                           });
    std::vector<std::uint8_t> aKeep(nLayer), aScratch(nLayer);
    MarkOuterLayer(columns.Layer(grid, 0), columns.Layer(grid, 1), aSheet, nX, nY, aKeep, aScratch);
}
