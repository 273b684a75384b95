#include "meshlib/CellFaceIndex.h"

#include <algorithm>

void CCellFaceIndex::Finish() {
    // Sorting the (cell, face) pairs whole needs no buffer, unlike a
    // stable sort by cell.
    std::sort(m_aEntries.begin(), m_aEntries.end());
}

void CCellFaceIndex::CForwardReader::AppendFaces(int nCell, std::vector<int>& aOut) {
    if (nCell < 0)
        return;
    const std::vector<std::pair<int, int>>& aEntries = *m_pEntries;
    const std::size_t nEntries = aEntries.size();
    if (m_nNext > 0 && aEntries[m_nNext - 1].first >= nCell) {
        // Asked out of order: find the run afresh.
        m_nNext = static_cast<std::size_t>(
            std::lower_bound(aEntries.begin(), aEntries.end(), nCell,
                             [](const auto& entry, int n) { return entry.first < n; }) -
            aEntries.begin());
    }
    while (m_nNext < nEntries && aEntries[m_nNext].first < nCell)
        ++m_nNext;
    for (std::size_t i = m_nNext; i < nEntries && aEntries[i].first == nCell; ++i)
        aOut.push_back(aEntries[i].second);
}
