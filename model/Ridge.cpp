#include "model/Ridge.h"

#include "model/Facet.h"
#include "model/Vertex.h"

#include <utility>
#include <vector>

namespace {

// True when a facet other than the one at index self, listed by the start
// vertex, also holds the end vertex.
bool EdgeIsShared(const CFacetArray& facets, INT_PTR self, const CVertex& start,
                  const CVertex* end) {
    for (INT_PTR k = 0; k < start.m_arFacets.GetSize(); ++k) {
        const INT_PTR other = static_cast<INT_PTR>(start.m_arFacets[k]);
        if (other == self) {
            continue;
        }
        const CFacet* facet = facets.GetAtOrNull(other);
        if (facet != nullptr && facet->HasVertex(end)) {
            return true;
        }
    }
    return false;
}

} // namespace

void FindRidges(const CFacetArray& facets, CRidgeArray& ridges) {
    std::vector<std::pair<CVertex*, CVertex*>> found;
    found.reserve(static_cast<size_t>(facets.GetSize()));
    for (INT_PTR f = 0; f < facets.GetSize(); ++f) {
        const CFacet& facet = facets.GetAt(f);
        for (int j = 0; j < facet.GetCornerCount(); ++j) {
            if (facet.m_pVertex[j] != nullptr) {
                facet.m_pVertex[j]->m_nRidge = -1;
            }
        }
    }
    for (INT_PTR f = 0; f < facets.GetSize(); ++f) {
        const CFacet& facet = facets.GetAt(f);
        const int n = facet.GetCornerCount();
        for (int j = 0; j < n; ++j) {
            CVertex* start = facet.m_pVertex[j];
            CVertex* end = facet.m_pVertex[(j + 1) % n];
            if (start == nullptr || end == nullptr || !start->IsValid() || !end->IsValid()) {
                continue;
            }
            if (EdgeIsShared(facets, f, *start, end)) {
                continue;
            }
            const auto index = static_cast<int32_t>(found.size());
            found.emplace_back(start, end);
            start->m_nRidge = index;
            end->m_nRidge = index;
        }
    }
    // A scan's boundary can hold many thousand edges: gathered first, stored once.
    ridges.SetSize(static_cast<INT_PTR>(found.size()));
    for (size_t i = 0; i < found.size(); ++i) {
        CRidge& ridge = ridges.ElementAt(static_cast<INT_PTR>(i));
        ridge.m_pStart = found[i].first;
        ridge.m_pEnd = found[i].second;
    }
}
