#include "model/Ridge.h"

#include "model/Facet.h"
#include "model/Vertex.h"

#include <cstdint>
#include <vector>

namespace {

// True when one of the facet's corners is the vertex. On a perforated mesh
// whether an edge is shared is hard to predict, so the corners are compared
// without a branch each.
bool HoldsVertex(const CFacet& facet, const CVertex* vertex) {
    const int n = facet.GetCornerCount();
    bool holds = false;
    for (int k = 0; k < FACET_MAX_CORNERS; ++k) {
        holds |= (k < n) & (facet.m_pVertex[k] == vertex);
    }
    return holds;
}

// True when a facet other than the one at index self, listed by the start
// vertex, also holds the end vertex.
bool EdgeIsShared(const CFacetArray& facets, INT_PTR self, const CVertex& start,
                  const CVertex* end) {
    const CFacet* all = facets.GetData();
    const INT_PTR count = facets.GetSize();
    bool shared = false;
    for (const DWORD number : start.m_arFacets) {
        const auto other = static_cast<INT_PTR>(number);
        if (other != self && other < count) {
            shared |= HoldsVertex(all[other], end);
        }
    }
    return shared;
}

} // namespace

void FindRidges(const CFacetArray& facets, CRidgeArray& ridges) {
    const CFacet* all = facets.GetData();
    const INT_PTR count = facets.GetSize();
    for (INT_PTR f = 0; f < count; ++f) {
        const CFacet& facet = all[f];
        for (int j = 0; j < facet.GetCornerCount(); ++j) {
            if (facet.m_pVertex[j] != nullptr) {
                facet.m_pVertex[j]->m_nRidge = -1;
            }
        }
    }
    // A scan's boundary can hold many thousand edges: they are found first,
    // one bit per facet corner, and stored once.
    std::vector<std::uint8_t> boundary(static_cast<size_t>(count));
    INT_PTR found = 0;
    for (INT_PTR f = 0; f < count; ++f) {
        const CFacet& facet = all[f];
        const int n = facet.GetCornerCount();
        for (int j = 0; j < n; ++j) {
            const CVertex* start = facet.m_pVertex[j];
            const CVertex* end = facet.m_pVertex[(j + 1) % n];
            if (start == nullptr || end == nullptr || !start->IsValid() || !end->IsValid()) {
                continue;
            }
            if (!EdgeIsShared(facets, f, *start, end)) {
                boundary[static_cast<size_t>(f)] |= static_cast<std::uint8_t>(1u << j);
                ++found;
            }
        }
    }
    ridges.SetSize(found);
    int32_t index = 0;
    for (INT_PTR f = 0; f < count; ++f) {
        const unsigned edges = boundary[static_cast<size_t>(f)];
        if (edges == 0) {
            continue;
        }
        const CFacet& facet = all[f];
        const int n = facet.GetCornerCount();
        for (int j = 0; j < n; ++j) {
            if ((edges & (1u << j)) != 0) {
                CRidge& ridge = ridges.ElementAt(index);
                ridge.m_pStart = facet.m_pVertex[j];
                ridge.m_pEnd = facet.m_pVertex[(j + 1) % n];
                ridge.m_pStart->m_nRidge = index;
                ridge.m_pEnd->m_nRidge = index;
                ++index;
            }
        }
    }
}
