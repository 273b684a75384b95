// Regular grid of cubic cells over the moved point box.
//
// Every cell is one byte: its state in the low two bits and six work bits
// used by the classification passes. Point lists exist only for occupied
// cells (CCellPoints), so besides the byte per cell the memory grows with the
// points, not with the grid's volume. Cells are named by their number
// i + nx * (j + ny * k); the outermost layer never receives points.
#pragma once

#include "meshlib/support/LargeBlockAllocator.h"
#include "meshlib/voxels/CellPoints.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <vector>

class CParallelRanges;
struct tagMESH_POINT;

class CVoxelGrid {
public:
    enum eCELL_STATE : int { CELL_EMPTY = 0, CELL_SURFACE = 1, CELL_BRIDGE = 2, CELL_INSIDE = 3 };
    static constexpr std::uint8_t STATE_MASK = 0x03;
    // Work bit of the passes that mark cells (block reduction, inside trimming).
    static constexpr std::uint8_t MARK_BIT = 0x04;

    float m_vMin[3] = {0, 0, 0};
    float m_vMax[3] = {0, 0, 0};
    BOOL m_bValid = FALSE;
    int m_nCellsX = 0;
    int m_nCellsY = 0;
    int m_nCellsZ = 0;

    // Cells of size fCellSize over the box, one spare layer on every side.
    // Throws the memory exception when the grid would exceed MAX_GRID_CELLS.
    // pPool (may be null) makes the cells' pages ready before they are cleared.
    void Build(const float boxMin[3], const float boxMax[3], float fCellSize,
               CParallelRanges* pPool = nullptr);
    // Appends every point to its cell (reordering the store cell by cell,
    // see CCellPoints), makes occupied cells surface cells and reduces cells
    // that mix scan blocks to one block. pPool (may be null) sorts the
    // points into their cells in ranges.
    void AssignPoints(tagMESH_POINT* pPoints, int nPoints, CParallelRanges* pPool = nullptr);
    void Free();

    int GetCellCount() const { return static_cast<int>(m_aCells.size()); }
    int CellsAlong(int nAxis) const;
    int CellNumber(int i, int j, int k) const { return i + m_nCellsX * (j + m_nCellsY * k); }
    void CellCoords(int nCell, int& i, int& j, int& k) const;
    int GetState(int nCell) const { return m_aCells[nCell] & STATE_MASK; }
    void SetState(int nCell, int nState) {
        m_aCells[nCell] = static_cast<std::uint8_t>((m_aCells[nCell] & ~STATE_MASK) | nState);
    }
    // The cell bytes for the classification passes (state plus work bits).
    std::uint8_t* CellBytes() { return m_aCells.data(); }
    const std::uint8_t* CellBytes() const { return m_aCells.data(); }
    // Clears the work bits of every cell.
    void ClearWorkBits();

    // Cell of a position, or -1 outside the grid; never a cell of the outer layer.
    int PointToCell(const float p[3]) const;
    void CellCentre(int nCell, float vCentre[3]) const;
    // Face neighbour in direction DIR_MINUS_X .. DIR_PLUS_Z, or -1 at the border.
    int Neighbour(int nCell, int nDir) const;
    // The 26 cells around the cell in the order of g_aNeighbourOffsets26,
    // -1 for those beyond the border.
    void Neighbours26(int nCell, int aCells[26]) const;
    // Appends the up to 26 cells around the cell; returns how many.
    int CollectNeighbours26(int nCell, int aCells[26]) const;

    CCellPoints& Points() { return m_points; }
    const CCellPoints& Points() const { return m_points; }

private:
    CLargeVector<std::uint8_t> m_aCells;
    CCellPoints m_points;
};
