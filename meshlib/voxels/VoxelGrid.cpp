/*
 * Builds and addresses the byte-per-cell grid. Build sizes it over the box with one spare layer on
 * every side and clears every cell to empty. AssignPoints makes the cells of the points surface
 * cells, then runs the block reduction when the points come from more than one block. Positions,
 * numbers, coordinates and centres of cells convert into each other, and the neighbour methods
 * give -1 past the border.
 */
#include "meshlib/voxels/VoxelGrid.h"

#include "meshlib/files/MeshPoint.h"
#include "meshlib/support/ReserveOnPool.h"
#include "meshlib/voxels/BlockReducer.h"
#include "meshlib/voxels/CellNeighbourhood.h"
#include "meshlib/voxels/GridLimits.h"

#include <cmath>

namespace {
// Block reduction only changes cells where points of two blocks meet.
bool HasSeveralBlocks(const tagMESH_POINT* pPoints, int nPoints) {
    // With zero or one point the loop does not run and no reduction follows.
    for (int n = 1; n < nPoints; ++n) {
        if (pPoints[n].nBlock != pPoints[0].nBlock)
            return true;
    }
    return false;
}
} // namespace

void CVoxelGrid::Build(const float boxMin[3], const float boxMax[3], float fCellSize,
                       CParallelRanges* pPool) {
    Free();
    const std::int64_t nTotal = GridCellCount(boxMin, boxMax, fCellSize);
    // A negative count makes Build throw before any cells are reserved.
    if (nTotal < 0)
        ThrowGridTooLarge();
    int aCells[3];
    for (int a = 0; a < 3; ++a) {
        const std::int64_t nAcross = CellsAcross(boxMax[a] - boxMin[a], fCellSize);
        // The two extra cells are the spare layers: min moves back one cell and max ends nAcross +
        // 1 cells past the box start, so each axis spans its cell count times the cell size.
        // Example: nAcross 5, cell size 2, box from 0 gives 7 cells from -2 to 12.
        aCells[a] = static_cast<int>(nAcross + 2);
        m_vMin[a] = boxMin[a] - fCellSize;
        m_vMax[a] = boxMin[a] + static_cast<float>(nAcross + 1) * fCellSize;
    }
    m_nCellsX = aCells[0];
    m_nCellsY = aCells[1];
    m_nCellsZ = aCells[2];
    reserve_on_pool::ReserveOnPool(m_aCells, static_cast<std::size_t>(nTotal), pPool);
    // Zero is CELL_EMPTY with every work bit clear.
    m_aCells.assign(static_cast<std::size_t>(nTotal), 0);
}

void CVoxelGrid::Free() {
    for (float& f : m_vMin)
        f = 0;
    for (float& f : m_vMax)
        f = 0;
    m_bValid = FALSE;
    m_nCellsX = m_nCellsY = m_nCellsZ = 0;
    // Swapping with an empty vector drops the storage itself, which clearing would keep.
    CLargeVector<std::uint8_t>().swap(m_aCells);
    m_points.Free();
}

void CVoxelGrid::AssignPoints(tagMESH_POINT* pPoints, int nPoints, CParallelRanges* pPool) {
    m_points.Assign(*this, pPoints, nPoints, pPool);
    for (int nSlot = 0; nSlot < m_points.GetOccupiedCount(); ++nSlot)
        SetState(m_points.GetCellOf(nSlot), CELL_SURFACE);
    // The block reduction marks cells with a work bit, so the work bits are cleared before it
    // runs.
    ClearWorkBits();
    if (HasSeveralBlocks(pPoints, nPoints))
        CBlockReducer().Reduce(*this);
}

void CVoxelGrid::ClearWorkBits() {
    for (std::uint8_t& nCell : m_aCells)
        nCell &= STATE_MASK;
}

int CVoxelGrid::CellsAlong(int nAxis) const {
    return nAxis == 0 ? m_nCellsX : (nAxis == 1 ? m_nCellsY : m_nCellsZ);
}

void CVoxelGrid::CellCoords(int nCell, int& i, int& j, int& k) const {
    // Inverse of CellNumber. Example with 4 by 3 cells per layer: cell 17 gives i 1 and row 4, so
    // j 1 and k 1.
    i = nCell % m_nCellsX;
    const int nRow = nCell / m_nCellsX;
    j = nRow % m_nCellsY;
    k = nRow / m_nCellsY;
}

int CVoxelGrid::PointToCell(const float p[3]) const {
    if (m_aCells.empty())
        return -1;
    int aIndex[3];
    for (int a = 0; a < 3; ++a) {
        const int nCells = CellsAlong(a);
        const float fScaled =
            (p[a] - m_vMin[a]) * static_cast<float>(nCells) / (m_vMax[a] - m_vMin[a]);
        // The negated test rejects a NaN position, too; the open range keeps values just below 0,
        // which truncate to 0.
        if (!(fScaled > -1.0f && fScaled < static_cast<float>(nCells)))
            return -1;
        int nIndex = static_cast<int>(std::trunc(fScaled));
        // Clamping to 1 .. nCells - 2 keeps points out of the outer layer: with 7 cells, 6.9
        // truncates to 6 and becomes 5, and -0.5 becomes 0 and then 1.
        if (nIndex < 1)
            nIndex = 1;
        if (nIndex > nCells - 2)
            nIndex = nCells - 2;
        aIndex[a] = nIndex;
    }
    return CellNumber(aIndex[0], aIndex[1], aIndex[2]);
}

void CVoxelGrid::CellCentre(int nCell, float vCentre[3]) const {
    int aIndex[3];
    CellCoords(nCell, aIndex[0], aIndex[1], aIndex[2]);
    for (int a = 0; a < 3; ++a)
        vCentre[a] = m_vMin[a] + (static_cast<float>(aIndex[a]) + 0.5f) * (m_vMax[a] - m_vMin[a]) /
                                     static_cast<float>(CellsAlong(a));
}

int CVoxelGrid::Neighbour(int nCell, int nDir) const {
    int i, j, k;
    CellCoords(nCell, i, j, k);
    const tagCELL_OFFSET& d = g_aNeighbourOffsets26[nDir];
    i += d.dx;
    j += d.dy;
    k += d.dz;
    // The bounds are tested on the coordinates, because adding an offset to the cell number would
    // wrap from the end of one row into the next.
    if (i < 0 || j < 0 || k < 0 || i >= m_nCellsX || j >= m_nCellsY || k >= m_nCellsZ)
        return -1;
    return CellNumber(i, j, k);
}

void CVoxelGrid::Neighbours26(int nCell, int aCells[26]) const {
    int i, j, k;
    CellCoords(nCell, i, j, k);
    for (int n = 0; n < 26; ++n) {
        const tagCELL_OFFSET& d = g_aNeighbourOffsets26[n];
        const int ni = i + d.dx;
        const int nj = j + d.dy;
        const int nk = k + d.dz;
        const bool bInside =
            ni >= 0 && nj >= 0 && nk >= 0 && ni < m_nCellsX && nj < m_nCellsY && nk < m_nCellsZ;
        aCells[n] = bInside ? CellNumber(ni, nj, nk) : -1;
    }
}

int CVoxelGrid::CollectNeighbours26(int nCell, int aCells[26]) const {
    Neighbours26(nCell, aCells);
    int nFound = 0;
    for (int n = 0; n < 26; ++n) {
        // Compacts in place in the offsets' order; nFound never passes n, so no entry is
        // overwritten before it is read.
        if (aCells[n] >= 0)
            aCells[nFound++] = aCells[n];
    }
    return nFound;
}
