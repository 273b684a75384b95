/*
 * Marks removed facets one bit each and keeps, for each 64-facet word, how many facets were
 * removed before it. A new number is the old one minus the removed facets below it, and Apply
 * compacts a list in place.
 */
#include "model/FacetRenumbering.h"

#include "model/BitCount.h"

CFacetRenumbering::CFacetRenumbering(INT_PTR count, const std::vector<DWORD>& removed)
    : m_removed(static_cast<size_t>((count + 63) / 64)), m_removedBefore(m_removed.size()),
      m_first(removed.empty() ? static_cast<DWORD>(count) : removed.front()) {
    for (const DWORD facet : removed) {
        m_removed[facet / 64] |= std::uint64_t{1} << (facet % 64);
    }
    int32_t before = 0;
    for (size_t w = 0; w < m_removed.size(); ++w) {
        m_removedBefore[w] = before;
        before += BitCount(m_removed[w]);
    }
}

int32_t CFacetRenumbering::NewNumber(DWORD facet) const {
    const std::uint64_t word = m_removed[facet / 64];
    const std::uint64_t bit = std::uint64_t{1} << (facet % 64);
    if ((word & bit) != 0) {
        return -1;
    }
    // Example: with facets 3, 65 and 68 removed, facet 70 is in word 1, which has one removed
    // facet before it and two removed bits below bit 6, so it becomes 67.
    return static_cast<int32_t>(facet) - m_removedBefore[facet / 64] - BitCount(word & (bit - 1));
}

void CFacetRenumbering::Apply(CFacetNumberList& list) const {
    const INT_PTR size = list.GetSize();
    DWORD* numbers = list.GetData();
    // The list is ascending, so a last number below the first removed facet leaves the list as it
    // is.
    if (size == 0 || numbers[size - 1] < m_first) {
        return;
    }
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < size; ++i) {
        const int32_t number =
            numbers[i] < m_first ? static_cast<int32_t>(numbers[i]) : NewNumber(numbers[i]);
        numbers[kept] = static_cast<DWORD>(number);
        kept += number >= 0 ? 1 : 0;
    }
    if (kept < size) {
        list.RemoveAt(kept, size - kept);
    }
}
