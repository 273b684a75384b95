#include "model/mesh/FacetLinking.h"

#include "model/mesh/Vertex.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// The numbers the corners' lists held before linking began, sorted, for the
// corners whose lists were not empty.
class CEarlierNumbers {
public:
    void Note(const CVertex& v) {
        const CFacetNumberList& list = v.m_arFacets;
        if (list.IsEmpty()) {
            return;
        }
        const auto [entry, added] = m_lists.try_emplace(&v);
        if (!added) {
            return;
        }
        std::vector<DWORD>& numbers = entry->second;
        numbers.assign(list.begin(), list.end());
        std::sort(numbers.begin(), numbers.end());
        m_lowest = std::min(m_lowest, numbers.front());
        m_highest = std::max(m_highest, numbers.back());
    }

    // True when the vertex's list held the number before linking began.
    bool Held(const CVertex& v, DWORD number) const {
        if (number < m_lowest || number > m_highest) {
            return false; // also when no list held anything
        }
        const auto entry = m_lists.find(&v);
        return entry != m_lists.end() &&
               std::binary_search(entry->second.begin(), entry->second.end(), number);
    }

private:
    std::unordered_map<const CVertex*, std::vector<DWORD>> m_lists;
    DWORD m_lowest = std::numeric_limits<DWORD>::max();
    DWORD m_highest = 0;
};

} // namespace

void LinkFacetsInOrder(const CFacetArray& facets, INT_PTR first, INT_PTR end) {
    assert(0 <= first && first <= end && end <= facets.GetSize());
    const CFacet* data = facets.GetData();
    CEarlierNumbers earlier;
    for (INT_PTR i = first; i < end; ++i) {
        const CFacet& facet = data[i];
        for (int k = 0; k < facet.GetCornerCount(); ++k) {
            if (facet.m_pVertex[k] != nullptr) {
                earlier.Note(*facet.m_pVertex[k]);
            }
        }
    }
    for (INT_PTR i = first; i < end; ++i) {
        const CFacet& facet = data[i];
        const auto number = static_cast<DWORD>(i);
        for (int k = 0; k < facet.GetCornerCount(); ++k) {
            CVertex* corner = facet.m_pVertex[k];
            if (corner == nullptr) {
                continue;
            }
            CFacetNumberList& list = corner->m_arFacets;
            // The numbers added so far are below this one, except this one
            // when an earlier corner of the facet is this vertex too: it is
            // the last entry then.
            if ((!list.IsEmpty() && list[list.GetSize() - 1] == number) ||
                earlier.Held(*corner, number)) {
                continue;
            }
            list.Add(number);
        }
    }
}
