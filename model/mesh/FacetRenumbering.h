// The new numbers of a facet array's facets after some of them are removed,
// applied to facet number lists in place. One bit per facet and a running
// count per 64 facets: a small table even for a large mesh, and each number
// is looked up in constant time. Lookups that move through the facets in
// order find the new numbers of the facets just ahead in a small window.
#pragma once

#include "model/mesh/FacetNumberList.h"

#include <cstdint>
#include <vector>

class CFacetRenumbering {
public:
    // count facets, none of which goes yet.
    explicit CFacetRenumbering(INT_PTR count);

    // Marks a facet below count to go, in any order; before CountRemoved.
    void Remove(DWORD facet) { m_removed[facet / 64] |= std::uint64_t{1} << (facet % 64); }
    // Counts the facets that go; once, after the last Remove and before the
    // first lookup.
    void CountRemoved();

    // Lookups of facets from first on are to come: the new numbers of the
    // facets from first to WINDOW - 1 later are kept at hand. first must not
    // decrease from call to call; after CountRemoved.
    void MoveWindow(DWORD first);

    // The new number of a facet that stays; -1 for one that goes.
    int32_t NewNumber(DWORD facet) const {
        return facet - m_windowFirst < m_windowEnd - m_windowFirst ? m_window[facet % WINDOW]
                                                                   : LookUp(facet);
    }
    // Renumbers the list, which holds numbers below count in ascending order,
    // and drops the numbers of the facets that go.
    void Apply(CFacetNumberList& list) const;

    static constexpr DWORD WINDOW = 4096;

private:
    // The new number from the tables.
    int32_t LookUp(DWORD facet) const;

    DWORD m_count = 0;
    std::vector<std::uint64_t> m_removed; // bit per facet
    std::vector<int32_t> m_removedBefore; // per 64 facets: the removed ones before them
    DWORD m_first = 0;                    // the first facet that goes
    // The new numbers of the facets from m_windowFirst to m_windowEnd, each
    // at its number modulo WINDOW, and the next one's.
    std::vector<int32_t> m_window;
    DWORD m_windowFirst = 0;
    DWORD m_windowEnd = 0;
    int32_t m_nextNumber = 0;
};
