#include "meshlib/voxels/CellPoints.h"

#include "meshlib/files/MeshPoint.h"
#include "meshlib/support/StableRadixSort.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <algorithm>
#include <cstddef>

void CCellPoints::Assign(const CVoxelGrid& grid, tagMESH_POINT* pPoints, int nPoints) {
    Free();
    m_pPoints = pPoints;
    // Sorting (cell, point index) pairs groups the points by cell and keeps
    // store order inside each cell.
    std::vector<std::uint64_t> aPairs;
    aPairs.reserve(static_cast<std::size_t>(nPoints));
    large_block::AdviseCapacity(aPairs);
    std::vector<std::int32_t> aOutside; // points of no cell
    for (int n = 0; n < nPoints; ++n) {
        const float p[3] = {pPoints[n].x, pPoints[n].y, pPoints[n].z};
        const int nCell = grid.PointToCell(p);
        if (nCell >= 0)
            aPairs.push_back((static_cast<std::uint64_t>(nCell) << 32) |
                             static_cast<std::uint32_t>(n));
        else
            aOutside.push_back(n);
    }
    {
        std::vector<std::uint64_t> aBuffer;
        aBuffer.reserve(aPairs.size());
        large_block::AdviseCapacity(aBuffer);
        StableRadixSort(aPairs, aBuffer, [](std::uint64_t nPair) {
            return static_cast<std::uint32_t>(nPair >> 32);
        });
    }
    StoreInListOrder(aPairs, aOutside);
    m_aIndex.resize(aPairs.size());
    for (std::size_t n = 0; n < aPairs.size(); ++n) {
        const auto nCell = static_cast<std::int32_t>(aPairs[n] >> 32);
        if (m_aCell.empty() || m_aCell.back() != nCell) {
            m_aCell.push_back(nCell);
            m_aStart.push_back(static_cast<std::int32_t>(n));
            m_aCount.push_back(0);
        }
        ++m_aCount.back();
        m_aIndex[n] = static_cast<std::int32_t>(n);
    }
    m_map.Reset(m_aCell.size());
    for (std::size_t n = 0; n < m_aCell.size(); ++n)
        m_map.Insert(static_cast<std::uint64_t>(m_aCell[n]), static_cast<std::int32_t>(n));
}

void CCellPoints::StoreInListOrder(const std::vector<std::uint64_t>& aPairs,
                                   const std::vector<std::int32_t>& aOutside) {
    std::vector<tagMESH_POINT> aOrdered;
    aOrdered.reserve(aPairs.size() + aOutside.size());
    large_block::AdviseCapacity(aOrdered);
    for (const std::uint64_t nPair : aPairs)
        aOrdered.push_back(m_pPoints[nPair & 0xFFFFFFFFu]);
    for (const std::int32_t n : aOutside)
        aOrdered.push_back(m_pPoints[n]);
    std::copy(aOrdered.begin(), aOrdered.end(), m_pPoints);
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
    std::int32_t* pIndex = m_aIndex.data() + m_aStart[nSlot];
    int nKept = 0;
    for (int n = 0; n < m_aCount[nSlot]; ++n) {
        if (m_pPoints[pIndex[n]].nBlock == nBlock)
            pIndex[nKept++] = pIndex[n];
    }
    m_aCount[nSlot] = nKept;
}
