/*
 * Maps old facet numbers to new ones after removals. A staying facet's new number is its old one
 * minus the removed facets before it: a stored count per 64-facet word plus the set bits below it
 * in its own word. Calls go Remove, then CountRemoved, then MoveWindow, NewNumber and Apply.
 */
#include "model/mesh/FacetRenumbering.h"

#include "model/mesh/BitCount.h"

#include <algorithm>
#include <bit>

// Words round up (65 facets take 2). m_first starts at count, meaning no facet goes.
CFacetRenumbering::CFacetRenumbering(INT_PTR count)
    : m_count(static_cast<DWORD>(count)), m_removed(static_cast<size_t>((count + 63) / 64)),
      m_removedBefore(m_removed.size()), m_first(static_cast<DWORD>(count)) {}

void CFacetRenumbering::CountRemoved() {
    int32_t before = 0;
    for (size_t w = 0; w < m_removed.size(); ++w) {
        m_removedBefore[w] = before;
        // The sum is still zero only up to the first word holding a removal, so m_first is that
        // word's lowest set bit.
        if (m_removed[w] != 0 && before == 0) {
            m_first = static_cast<DWORD>(64 * w + std::countr_zero(m_removed[w]));
        }
        before += BitCount(m_removed[w]);
    }
}

void CFacetRenumbering::MoveWindow(DWORD first) {
    if (m_window.empty()) {
        m_window.resize(WINDOW);
    }
    // The end is the smaller of first + WINDOW and count, written so that the sum cannot overflow.
    const DWORD end = first < m_count && m_count - first > WINDOW ? first + WINDOW : m_count;
    for (; m_windowEnd < end; ++m_windowEnd) {
        const bool goes = (m_removed[m_windowEnd / 64] >> (m_windowEnd % 64) & 1u) != 0;
        m_window[m_windowEnd % WINDOW] = goes ? -1 : m_nextNumber++;
    }
    m_windowFirst = std::min(first, m_windowEnd);
}

int32_t CFacetRenumbering::LookUp(DWORD facet) const {
    const std::uint64_t word = m_removed[facet / 64];
    const std::uint64_t bit = std::uint64_t{1} << (facet % 64);
    if ((word & bit) != 0) {
        return -1;
    }
    // For example, facet 70 is in word 1. With 3 removals before word 1 and 2 among facets 64..69,
    // its new number is 70 - 3 - 2 = 65.
    return static_cast<int32_t>(facet) - m_removedBefore[facet / 64] - BitCount(word & (bit - 1));
}

void CFacetRenumbering::Apply(CFacetNumberList& list) const {
    const INT_PTR size = list.GetSize();
    DWORD* numbers = list.GetData();
    // The list ascends, so if its last number is below m_first, no entry changes.
    if (size == 0 || numbers[size - 1] < m_first) {
        return;
    }
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < size; ++i) {
        const int32_t number =
            numbers[i] < m_first ? static_cast<int32_t>(numbers[i]) : NewNumber(numbers[i]);
        numbers[kept] = static_cast<DWORD>(number);
        // A removed facet's -1 is written at kept but not counted, so the next staying number
        // overwrites it or RemoveAt cuts it off.
        kept += number >= 0 ? 1 : 0;
    }
    if (kept < size) {
        list.RemoveAt(kept, size - kept);
    }
}
