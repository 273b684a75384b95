/*
 * Walks every z layer once, starting from the material side, and records for each column the
 * parity of its runs of sheet cells and the first and last layer holding a sheet cell, with layer
 * numbers counted from that side.
 */
#include "meshlib/voxels/SheetColumns.h"

#include <algorithm>

CSheetColumns::CSheetColumns(const CVoxelGrid& grid, bool bMaterialLow)
    : m_nFirst(bMaterialLow ? 0 : grid.m_nCellsZ - 1), m_nStep(bMaterialLow ? 1 : -1),
      m_nLayer(static_cast<std::size_t>(grid.m_nCellsX) * grid.m_nCellsY), m_aOdd(m_nLayer, 0),
      m_aFirstSheet(m_nLayer, grid.m_nCellsZ), m_aLastSheet(m_nLayer, -1) {
    std::vector<std::uint8_t> aPrevious(m_nLayer, 0);
    for (int n = 0; n < grid.m_nCellsZ; ++n) {
        const std::uint8_t* pLayer =
            grid.CellBytes() + static_cast<std::size_t>(m_nFirst + n * m_nStep) * m_nLayer;
        for (std::size_t c = 0; c < m_nLayer; ++c) {
            const std::uint8_t bSheet = IsSheet(pLayer[c]);
            // The parity flips only where a sheet cell follows a non-sheet cell, so a column of
            // sheet, sheet, empty, sheet flips twice and ends even.
            m_aOdd[c] ^= bSheet & !aPrevious[c];
            aPrevious[c] = bSheet;
            if (bSheet) {
                m_aFirstSheet[c] = std::min(m_aFirstSheet[c], n);
                m_aLastSheet[c] = n;
            }
        }
    }
}
