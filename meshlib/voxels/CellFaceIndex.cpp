/*
 * Builds a table of (cell, face) entries that are added in any order, and then answers which faces
 * lie in a cell. Finish sorts the entries by cell, with the faces of each cell in ascending order,
 * and copies each entry's face centre into three coordinate arrays in the same entry order.
 * Lookups depend on that sort, so Finish must run after the last Add and before any query. The
 * plain lookup does a binary search for every cell, while the forward reader keeps a cursor so
 * that ascending queries only step forward.
 */
#include "meshlib/voxels/CellFaceIndex.h"

#include "meshlib/support/PoolRanges.h"
#include "meshlib/support/StableRadixSort.h"

#include <algorithm>

void CCellFaceIndex::Clear() {
    m_aEntries.clear();
    m_aX.clear();
    m_aY.clear();
    m_aZ.clear();
}

void CCellFaceIndex::Finish(const std::vector<VECTORF>& aFaceCentres, CParallelRanges* pPool) {
    // Both sorts and the centre copy split the entries into ranges of 65536.
    constexpr std::size_t ENTRIES_PER_RANGE = 1 << 16;
    // By face, then stably by cell; the first sort is left out when the
    // faces came in ascending order, as they do from point assignment.
    const bool bFacesAscending =
        std::is_sorted(m_aEntries.begin(), m_aEntries.end(),
                       [](const auto& l, const auto& r) { return l.second < r.second; });
    // Two stable passes give the order: faces first, then cells, with faces still ascending inside
    // a cell. For example, (5,4),(2,3),(5,1) becomes (5,1),(2,3),(5,4) by face, then
    // (2,3),(5,1),(5,4) by cell.
    if (!bFacesAscending) {
        StableRadixSort(
            m_aEntries, m_aSortBuffer,
            [](const std::pair<int, int>& entry) { return AscendingKey(entry.second); }, pPool,
            ENTRIES_PER_RANGE);
    }
    StableRadixSort(
        m_aEntries, m_aSortBuffer,
        [](const std::pair<int, int>& entry) { return AscendingKey(entry.first); }, pPool,
        ENTRIES_PER_RANGE);
    // The three arrays run parallel to the entries, so entry i's centre is (m_aX[i], m_aY[i],
    // m_aZ[i]). Each range writes only its own indices.
    m_aX.resize(m_aEntries.size());
    m_aY.resize(m_aEntries.size());
    m_aZ.resize(m_aEntries.size());
    pool_ranges::RunRanges(pPool, m_aEntries.size(), ENTRIES_PER_RANGE,
                           [&](int, std::size_t nBegin, std::size_t nEnd) {
                               for (std::size_t i = nBegin; i < nEnd; ++i) {
                                   const VECTORF& c =
                                       aFaceCentres[static_cast<std::size_t>(m_aEntries[i].second)];
                                   m_aX[i] = c.x;
                                   m_aY[i] = c.y;
                                   m_aZ[i] = c.z;
                               }
                           });
}

// This is valid only on the sorted entries. It returns Count() when every cell is below nCell.
std::size_t CCellFaceIndex::LowerBound(int nCell) const {
    return static_cast<std::size_t>(
        std::lower_bound(m_aEntries.begin(), m_aEntries.end(), nCell,
                         [](const auto& entry, int n) { return entry.first < n; }) -
        m_aEntries.begin());
}

void CCellFaceIndex::AppendFaces(int nCell, std::vector<int>& aOut) const {
    // A cell below 0 lies outside the grid and never has entries.
    if (nCell < 0)
        return;
    for (std::size_t i = LowerBound(nCell); i < m_aEntries.size() && m_aEntries[i].first == nCell;
         ++i)
        aOut.push_back(m_aEntries[i].second);
}

std::pair<std::size_t, std::size_t> CCellFaceIndex::CForwardReader::Run(int nFirstCell,
                                                                        int nLastCell) {
    const auto& aEntries = m_pIndex->m_aEntries;
    const std::size_t nEntries = aEntries.size();
    // The cursor is kept only while the entry before it belongs to a cell below nFirstCell, which
    // proves no wanted entry lies behind it. For example, if entry 9 has cell 7, a request for
    // cell 7 seeks afresh.
    if (m_nNext == 0 || aEntries[m_nNext - 1].first >= nFirstCell) {
        // First asked, or asked out of order: find the run afresh.
        m_nNext = m_pIndex->LowerBound(nFirstCell);
    }
    while (m_nNext < nEntries && aEntries[m_nNext].first < nFirstCell)
        ++m_nNext;
    std::size_t nEnd = m_nNext;
    // The end is found by a linear scan. When no cell in the span has entries, the run is empty
    // (begin equals end).
    while (nEnd < nEntries && aEntries[nEnd].first <= nLastCell)
        ++nEnd;
    return {m_nNext, nEnd};
}

void CCellFaceIndex::CForwardReader::AppendFaces(int nCell, std::vector<int>& aOut) {
    if (nCell < 0)
        return;
    // The cursor stays at the start of the run, so asking for the same cell again needs no new
    // search.
    const auto [nFirst, nEnd] = Run(nCell, nCell);
    for (std::size_t i = nFirst; i < nEnd; ++i)
        aOut.push_back(m_pIndex->FaceAt(i));
}
