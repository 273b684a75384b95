// The columns of a voxel grid along z, walked from the side of an open sheet
// that holds the material (see OpenSheetMarker.h): for every column the
// parity of its runs of sheet cells (surface and bridge cells) and its first
// and last sheet cell.
#pragma once

#include "meshlib/voxels/VoxelGrid.h"

#include <cstdint>
#include <vector>

class CSheetColumns {
public:
    // Layers are numbered from the material side: layer n is grid layer
    // m_nFirst + n * m_nStep. A column is a cell of a layer.
    int m_nFirst = 0;
    int m_nStep = 1;
    std::size_t m_nLayer = 0;         // cells per layer
    std::vector<std::uint8_t> m_aOdd; // an odd number of runs
    std::vector<int> m_aFirstSheet;   // layer of the first sheet cell, layers when none
    std::vector<int> m_aLastSheet;    // layer of the last sheet cell, -1 when none

    // bMaterialLow: the material lies towards low z.
    CSheetColumns(const CVoxelGrid& grid, bool bMaterialLow);

    static bool IsSheet(std::uint8_t nCell) {
        const int nState = nCell & CVoxelGrid::STATE_MASK;
        return nState == CVoxelGrid::CELL_SURFACE || nState == CVoxelGrid::CELL_BRIDGE;
    }
    // First cell of layer n.
    std::uint8_t* Layer(CVoxelGrid& grid, int n) const {
        return grid.CellBytes() + static_cast<std::size_t>(m_nFirst + n * m_nStep) * m_nLayer;
    }
    // Layer number of a grid cell.
    int LayerOf(int nCell) const {
        const int k = static_cast<int>(static_cast<std::size_t>(nCell) / m_nLayer);
        return (k - m_nFirst) * m_nStep;
    }
    // A cell of a column with sheet cells that lies before its first or
    // after its last sheet cell: beyond every crossing of the column.
    bool IsOutsideCrossings(std::size_t nColumn, int n) const {
        return m_aLastSheet[nColumn] >= 0 &&
               (n < m_aFirstSheet[nColumn] || n > m_aLastSheet[nColumn]);
    }
    // A cell of a column crossed an even number of times with sheet cells
    // above and below it: inside a closed surface.
    bool IsCovered(std::size_t nColumn, int n) const {
        return !m_aOdd[nColumn] && m_aFirstSheet[nColumn] < n && n < m_aLastSheet[nColumn];
    }
};
