#include "meshlib/voxels/VoteHollows.h"

#include "meshlib/voxels/SheetColumns.h"
#include "meshlib/voxels/VoxelGrid.h"

namespace {
// Work bits: a cell reached by a region walk; a cell in front of a sheet.
constexpr std::uint8_t REACHED_BIT = 0x40;
constexpr std::uint8_t FRONT_BIT = 0x20;
static_assert(((REACHED_BIT | FRONT_BIT) & (HOLLOW_CELL_BIT | CVoxelGrid::STATE_MASK)) == 0);

// A region is a hollow when its covered cells are at least 1 / HOLLOW_SHARE
// of its cells in front of a sheet. A sphere missing the top 5% of its
// height has a share of about 1 / 2, missing its top 15% one of 1 / 5; the
// air over a valley with an outlier above it one of 1 / 200 or less.
constexpr std::size_t HOLLOW_SHARE = 16;

bool IsInside(std::uint8_t nCell) {
    return (nCell & CVoxelGrid::STATE_MASK) == CVoxelGrid::CELL_INSIDE;
}

// Sets FRONT_BIT on the cells with an odd number of runs between them and
// the material side.
void MarkFront(CVoxelGrid& grid, const CSheetColumns& columns) {
    std::vector<std::uint8_t> aFront(columns.m_nLayer, 0), aPrevious(columns.m_nLayer, 0);
    for (int n = 0; n < grid.m_nCellsZ; ++n) {
        std::uint8_t* pLayer = columns.Layer(grid, n);
        for (std::size_t c = 0; c < columns.m_nLayer; ++c) {
            const std::uint8_t bSheet = CSheetColumns::IsSheet(pLayer[c]);
            aFront[c] ^= bSheet & !aPrevious[c];
            aPrevious[c] = bSheet;
            if (aFront[c] && !bSheet)
                pLayer[c] |= FRONT_BIT;
        }
    }
}
} // namespace

void FindVoteHollows(CVoxelGrid& grid, const CSheetColumns& columns,
                     std::vector<std::uint8_t>& aClosed) {
    const int nX = grid.m_nCellsX;
    const int nY = grid.m_nCellsY;
    const int nZ = grid.m_nCellsZ;
    const std::size_t nLayer = columns.m_nLayer;
    std::uint8_t* pCells = grid.CellBytes();
    std::vector<int> aSeeds;
    for (int n = 0; n < nZ; ++n) {
        const std::uint8_t* pLayer = columns.Layer(grid, n);
        for (std::size_t c = 0; c < nLayer; ++c) {
            if (IsInside(pLayer[c]) && columns.IsCovered(c, n))
                aSeeds.push_back(static_cast<int>(pLayer - pCells) + static_cast<int>(c));
        }
    }
    if (aSeeds.empty())
        return;
    MarkFront(grid, columns);
    std::vector<int> aRegion;
    for (const int nSeed : aSeeds) {
        if (pCells[nSeed] & REACHED_BIT)
            continue;
        // The region of the seed, walked across faces through inside cells.
        aRegion.assign(1, nSeed);
        pCells[nSeed] |= REACHED_BIT;
        std::size_t nCovered = 0;
        std::size_t nFront = 0;
        for (std::size_t nNext = 0; nNext < aRegion.size(); ++nNext) {
            const int nCell = aRegion[nNext];
            const auto c = static_cast<std::size_t>(nCell) % nLayer;
            if (columns.IsCovered(c, columns.LayerOf(nCell)))
                ++nCovered;
            else if (columns.m_aOdd[c] && (pCells[nCell] & FRONT_BIT))
                ++nFront;
            const int i = static_cast<int>(c % static_cast<std::size_t>(nX));
            const int j = static_cast<int>(c / static_cast<std::size_t>(nX));
            const int k = static_cast<int>(static_cast<std::size_t>(nCell) / nLayer);
            const int aNeighbours[6] = {i > 0 ? nCell - 1 : -1,
                                        i < nX - 1 ? nCell + 1 : -1,
                                        j > 0 ? nCell - nX : -1,
                                        j < nY - 1 ? nCell + nX : -1,
                                        k > 0 ? nCell - static_cast<int>(nLayer) : -1,
                                        k < nZ - 1 ? nCell + static_cast<int>(nLayer) : -1};
            for (const int nNeighbour : aNeighbours) {
                if (nNeighbour >= 0 && IsInside(pCells[nNeighbour]) &&
                    !(pCells[nNeighbour] & REACHED_BIT)) {
                    pCells[nNeighbour] |= REACHED_BIT;
                    aRegion.push_back(nNeighbour);
                }
            }
        }

        if (HOLLOW_SHARE * nCovered < nFront)
            continue;
        for (const int nCell : aRegion) {
            aClosed[static_cast<std::size_t>(nCell) % nLayer] = 1;
            pCells[nCell] |= HOLLOW_CELL_BIT;
        }
    }
    constexpr auto KEPT = static_cast<std::uint8_t>(CVoxelGrid::STATE_MASK | HOLLOW_CELL_BIT);
    for (int n = 0; n < grid.GetCellCount(); ++n)
        pCells[n] &= KEPT;
}
