// Point lists of the occupied cells of a voxel grid.
//
// The lists are stored one after another in one index array (indices into
// the point store, in store order within a cell); the occupied cells are
// kept in ascending cell number and found through a hash of their numbers.
// Building the lists moves the points of the store into list order (cell
// by cell, the earlier store order kept within a cell; points of no cell
// last), so the passes that walk the cells read the store front to back
// whatever order the scan delivered the points in.
// A list can only shrink after it is built (block reduction). With a worker
// pool the cells are found, sorted and the store rewritten in ranges; the
// lists are the same for any number of ranges.
#pragma once

#include "meshlib/files/MeshPoint.h"
#include "meshlib/support/LargeBlockAllocator.h"
#include "meshlib/voxels/CellKeyMap.h"

#include <cstdint>
#include <vector>

class CParallelRanges;
class CVoxelGrid;

class CCellPoints {
public:
    // Builds the lists: every point goes to the list of its grid cell. The
    // store's points are reordered into list order. pPool may be null.
    void Assign(const CVoxelGrid& grid, tagMESH_POINT* pPoints, int nPoints,
                CParallelRanges* pPool = nullptr);
    void Free();

    // Occupied cells in ascending cell number ("slot" o = 0 .. count-1).
    int GetOccupiedCount() const { return static_cast<int>(m_aCell.size()); }
    // No list holds more points in all than this (lists only shrink).
    std::size_t GetListedPointBound() const { return m_aIndex.size(); }
    int GetCellOf(int nSlot) const { return m_aCell[nSlot]; }
    // Slot of a cell, or -1 when the cell never held points.
    int FindSlot(int nCell) const { return m_map.Find(static_cast<std::uint64_t>(nCell)); }

    int GetCount(int nSlot) const { return m_aCount[nSlot]; }
    const std::int32_t* GetIndices(int nSlot) const { return m_aIndex.data() + m_aStart[nSlot]; }
    tagMESH_POINT& GetPoint(std::int32_t nIndex) const { return m_pPoints[nIndex]; }
    // Keeps only the points of the given block, in list order (none when no
    // point belongs to it, e.g. for block -1).
    void KeepBlock(int nSlot, int nBlock);

private:
    // A (cell, point index) pair, the cell in the high half. Made without a
    // value, so that the arrays of pairs are first written (their fresh
    // pages faulted in) by the passes on the pool, not by their sizing.
    struct tagCELL_PAIR {
        std::uint64_t nPair;
        tagCELL_PAIR() {} // leaves nPair unset on purpose
    };
    using CCellPairs = std::vector<tagCELL_PAIR>;

    // Rewrites the store in the order of the sorted (cell, index) pairs.
    void StoreInListOrder(const CCellPairs& aPairs, CParallelRanges* pPool);

    tagMESH_POINT* m_pPoints = nullptr;
    CLargeVector<std::int32_t> m_aCell;
    CLargeVector<std::int32_t> m_aStart;
    CLargeVector<std::int32_t> m_aCount;
    CLargeVector<std::int32_t> m_aIndex;
    CCellKeyMap m_map;
};
