/*
 * Assign finds each point's cell and packs cell and store index into one 64-bit pair. It stably
 * radix-sorts the pairs by cell and rewrites the point store in that order. One scan of the sorted
 * pairs then fills the parallel per-slot arrays of cell, start and count. After the rewrite, list
 * entry n is store position n, so the index array starts as 0..n-1. A hash then maps cell numbers
 * to slots. KeepBlock later only compacts a slot's indices in place, leaving its start unchanged.
 */
#include "meshlib/voxels/CellPoints.h"

#include "meshlib/files/MeshPoint.h"
#include "meshlib/support/PoolRanges.h"
#include "meshlib/support/StableRadixSort.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {
// Cell key of the points of no cell: above every cell number, so that
// sorting puts them last, in store order.
constexpr std::uint64_t NO_CELL = 0xFFFFFFFFu;
} // namespace

void CCellPoints::Assign(const CVoxelGrid& grid, tagMESH_POINT* pPoints, int nPoints,
                         CParallelRanges* pPool) {
    // The slot arrays are built by push_back, so data from an earlier Assign must go first.
    Free();
    m_pPoints = pPoints;
    // Sorting (cell, point index) pairs groups the points by cell and keeps
    // store order inside each cell.
    CCellPairs aPairs;
    aPairs.reserve(static_cast<std::size_t>(nPoints));
    large_block::AdviseCapacity(aPairs);
    aPairs.resize(static_cast<std::size_t>(nPoints));
    pool_ranges::RunRanges(pPool, aPairs.size(), pool_ranges::POINTS_PER_RANGE,
                           [&](int, std::size_t nBegin, std::size_t nEnd) {
                               for (std::size_t n = nBegin; n < nEnd; ++n) {
                                   const float p[3] = {pPoints[n].x, pPoints[n].y, pPoints[n].z};
                                   const int nCell = grid.PointToCell(p);
                                   const std::uint64_t nKey =
                                       nCell >= 0 ? static_cast<std::uint64_t>(nCell) : NO_CELL;
                                   // The cell goes in the high half and the store index in the low
                                   // half. For example, cell 5 and point 9 give (5<<32)|9. Each
                                   // range writes only its own pairs.
                                   aPairs[n].nPair = (nKey << 32) | n;
                               }
                           });
    {
        CCellPairs aBuffer;
        aBuffer.reserve(aPairs.size());
        large_block::AdviseCapacity(aBuffer);
        // The sort key is the high half only. Stability keeps ascending store index within a cell,
        // and NO_CELL pairs sort last.
        StableRadixSort(
            aPairs, aBuffer,
            [](const tagCELL_PAIR& pair) { return static_cast<std::uint32_t>(pair.nPair >> 32); },
            pPool, pool_ranges::POINTS_PER_RANGE);
    }
    StoreInListOrder(aPairs, pPool);
    std::size_t nListed = aPairs.size();
    // Points in no cell stay at the end of the store but join no list.
    while (nListed > 0 && (aPairs[nListed - 1].nPair >> 32) == NO_CELL)
        --nListed;
    m_aIndex.resize(nListed);
    for (std::size_t n = 0; n < nListed; ++n) {
        const auto nCell = static_cast<std::int32_t>(aPairs[n].nPair >> 32);
        // Because the pairs are sorted, a change of cell opens a new slot. For example, cells
        // 3,3,7 give cells {3,7}, starts {0,2} and counts {2,1}.
        if (m_aCell.empty() || m_aCell.back() != nCell) {
            m_aCell.push_back(nCell);
            m_aStart.push_back(static_cast<std::int32_t>(n));
            m_aCount.push_back(0);
        }
        ++m_aCount.back();
        m_aIndex[n] = static_cast<std::int32_t>(n);
    }
    // Slot numbers ascend with cell number, matching the order of m_aCell.
    m_map.Reset(m_aCell.size());
    for (std::size_t n = 0; n < m_aCell.size(); ++n)
        m_map.Insert(static_cast<std::uint64_t>(m_aCell[n]), static_cast<std::int32_t>(n));
}

void CCellPoints::StoreInListOrder(const CCellPairs& aPairs, CParallelRanges* pPool) {
    // Raw storage: every record is written once by the copy below, which
    // runs in ranges (as does the first touch of its pages).
    struct tagFREE {
        void operator()(tagMESH_POINT* p) const { large_block::Free(p); }
    };
    const std::size_t nPoints = aPairs.size();
    // At least one record is allocated, so the request is never for zero bytes.
    const std::unique_ptr<tagMESH_POINT, tagFREE> pOrdered(static_cast<tagMESH_POINT*>(
        large_block::Allocate(std::max<std::size_t>(nPoints, 1) * sizeof(tagMESH_POINT))));
    static_assert(std::is_trivially_copyable_v<tagMESH_POINT>);
    pool_ranges::RunRanges(pPool, nPoints, pool_ranges::POINTS_PER_RANGE,
                           [&](int, std::size_t nBegin, std::size_t nEnd) {
                               // This is a gather: record n of the buffer comes from the old store
                               // position held in the pair's low half.
                               for (std::size_t n = nBegin; n < nEnd; ++n)
                                   std::memcpy(static_cast<void*>(pOrdered.get() + n),
                                               m_pPoints + (aPairs[n].nPair & 0xFFFFFFFFu),
                                               sizeof(tagMESH_POINT));
                           });
    // The copy back starts only after the gather is complete. Gathering straight into the store
    // would overwrite records not yet read.
    pool_ranges::RunRanges(pPool, nPoints, pool_ranges::POINTS_PER_RANGE,
                           [&](int, std::size_t nBegin, std::size_t nEnd) {
                               std::memcpy(static_cast<void*>(m_pPoints + nBegin),
                                           pOrdered.get() + nBegin,
                                           (nEnd - nBegin) * sizeof(tagMESH_POINT));
                           });
}

void CCellPoints::Free() {
    m_pPoints = nullptr;
    CLargeVector<std::int32_t>().swap(m_aCell);
    CLargeVector<std::int32_t>().swap(m_aStart);
    CLargeVector<std::int32_t>().swap(m_aCount);
    CLargeVector<std::int32_t>().swap(m_aIndex);
    m_map.Free();
}

void CCellPoints::KeepBlock(int nSlot, int nBlock) {
    // Kept indices move to the front in list order, and only the count shrinks. Entries past the
    // new count are left but no longer read.
    std::int32_t* pIndex = m_aIndex.data() + m_aStart[nSlot];
    int nKept = 0;
    for (int n = 0; n < m_aCount[nSlot]; ++n) {
        if (m_pPoints[pIndex[n]].nBlock == nBlock)
            pIndex[nKept++] = pIndex[n];
    }
    m_aCount[nSlot] = nKept;
}
