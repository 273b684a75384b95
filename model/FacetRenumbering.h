// The new numbers of a facet array's facets after some of them are removed,
// applied to facet number lists in place. One bit per facet and a running
// count per 64 facets: a small table even for a large mesh, and each number
// is looked up in constant time.
#pragma once

#include "model/FacetNumberList.h"

#include <cstdint>
#include <vector>

class CFacetRenumbering {
public:
    // count facets, of which the listed ones (ascending, each below count) go.
    CFacetRenumbering(INT_PTR count, const std::vector<DWORD>& removed);

    // The new number of a facet that stays; -1 for one that goes.
    int32_t NewNumber(DWORD facet) const;
    // Renumbers the list, which holds numbers below count in ascending order,
    // and drops the numbers of the facets that go.
    void Apply(CFacetNumberList& list) const;

private:
    std::vector<std::uint64_t> m_removed; // bit per facet
    std::vector<int32_t> m_removedBefore; // per 64 facets: the removed ones before them
    DWORD m_first = 0;                    // the first facet that goes
};
