/*
 * Links runs of facets into their corners' facet lists and takes facet numbers out of them again,
 * giving the lists that AddFacet or RemoveFacet called one by one would give.
 * CInOrderFacetLinker's constructor keeps a sorted copy of every non-empty corner list before any
 * Link call. Link then only checks that copy and the list's last entry, so it must get ascending
 * numbers. CFacetUnlinker removes numbers from short lists at once. It gathers the numbers for
 * long lists and filters each such list once in Finish, which must run before those lists are
 * read.
 */
#include "model/mesh/FacetLinking.h"

#include "model/mesh/Vertex.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <unordered_map>
#include <vector>

// The numbers the corners' lists held before linking began, sorted, for the
// corners whose lists were not empty.
class CInOrderFacetLinker::CEarlierNumbers {
public:
    void Note(const CVertex& v) {
        const CFacetNumberList& list = v.m_arFacets;
        if (list.IsEmpty()) {
            return;
        }
        // Each vertex is copied once: a later corner on the same vertex finds its entry and
        // returns, and every Note runs in the constructor, before any Link.
        const auto [entry, added] = m_lists.try_emplace(&v);
        if (!added) {
            return;
        }
        std::vector<DWORD>& numbers = entry->second;
        numbers.assign(list.begin(), list.end());
        std::sort(numbers.begin(), numbers.end());
        // The span of all copies lets Held turn away most numbers without a hash lookup: with
        // copies {5, 9} and {20}, Held of 3 or 25 is false at once.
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

CInOrderFacetLinker::CInOrderFacetLinker(const CFacetArray& facets, INT_PTR first, INT_PTR end)
    : m_earlier(std::make_unique<CEarlierNumbers>()) {
    // The run must lie inside the array; the same run is then linked.
    assert(0 <= first && first <= end && end <= facets.GetSize());
    const CFacet* data = facets.GetData();
    for (INT_PTR i = first; i < end; ++i) {
        const CFacet& facet = data[i];
        for (int k = 0; k < facet.GetCornerCount(); ++k) {
            if (facet.m_pVertex[k] != nullptr) {
                m_earlier->Note(*facet.m_pVertex[k]);
            }
        }
    }
}

CInOrderFacetLinker::~CInOrderFacetLinker() = default;

void CInOrderFacetLinker::Link(const CFacet& facet, DWORD number) {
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
            m_earlier->Held(*corner, number)) {
            continue;
        }
        list.Add(number);
    }
}

// Each facet's index is its number, so the numbers reach Link in ascending order, as it requires.
void LinkFacetsInOrder(const CFacetArray& facets, INT_PTR first, INT_PTR end) {
    CInOrderFacetLinker linker(facets, first, end);
    const CFacet* data = facets.GetData();
    for (INT_PTR i = first; i < end; ++i) {
        linker.Link(data[i], static_cast<DWORD>(i));
    }
}

// The numbers to go from each long list.
class CFacetUnlinker::CGathered {
public:
    std::unordered_map<CVertex*, std::vector<int32_t>> m_numbers;
};

CFacetUnlinker::CFacetUnlinker() : m_gathered(std::make_unique<CGathered>()) {}

CFacetUnlinker::~CFacetUnlinker() = default;

void CFacetUnlinker::Remove(CVertex* corner, int32_t number) {
    auto& gathered = m_gathered->m_numbers;
    // A corner whose numbers are already being gathered keeps being gathered, so all of its
    // removals wait for Finish.
    if (corner->m_arFacets.GetSize() <= LONG_FACET_LIST &&
        (gathered.empty() || gathered.find(corner) == gathered.end())) {
        corner->RemoveFacet(number);
        return;
    }
    // A number gathered twice is harmless: the filter below drops every entry that matches.
    gathered[corner].push_back(number);
}

void CFacetUnlinker::Unlink(const CFacet& facet) {
    for (int k = 0; k < facet.GetCornerCount(); ++k) {
        if (facet.m_pVertex[k] != nullptr) {
            Remove(facet.m_pVertex[k], facet.m_nNumber);
        }
    }
}

void CFacetUnlinker::Finish() {
    for (auto& [corner, numbers] : m_gathered->m_numbers) {
        CFacetNumberList& list = corner->m_arFacets;
        // A gathered -1 empties the list, as RemoveFacet(-1) would.
        if (std::find(numbers.begin(), numbers.end(), -1) != numbers.end()) {
            list.RemoveAll();
            continue;
        }
        // Sorting lets each entry be checked by binary search. A list of m entries with g gathered
        // numbers costs m log g. The filter keeps the survivors in their order and drops
        // duplicates of a gathered number too.
        std::sort(numbers.begin(), numbers.end());
        INT_PTR kept = 0;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            const DWORD number = list[i];
            if (!std::binary_search(numbers.begin(), numbers.end(), static_cast<int32_t>(number))) {
                list[kept++] = number;
            }
        }
        if (kept < list.GetSize()) {
            list.RemoveAt(kept, list.GetSize() - kept);
        }
    }
    // Clearing leaves the unlinker empty, so it can gather again.
    m_gathered->m_numbers.clear();
}
