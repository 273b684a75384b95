#include "model/Ridge.h"

#include "model/Facet.h"
#include "model/Vertex.h"

#include <bit>
#include <cstdint>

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

// The same when every facet list holds exactly the facets that have the
// vertex as a corner: a facet holds the end vertex when the end lists it, so
// the two lists are compared and no other facet is read.
bool EdgeIsSharedByLinks(INT_PTR self, const CVertex& start, const CVertex& end) {
    const auto own = static_cast<DWORD>(self);
    bool shared = false;
    for (const DWORD number : start.m_arFacets) {
        for (const DWORD other : end.m_arFacets) {
            shared |= (number == other) & (number != own);
        }
    }
    return shared;
}

} // namespace

std::uint8_t FacetBoundaryEdges(const CFacetArray& facets, INT_PTR f, FacetLinks links) {
    const CFacet& facet = facets.GetData()[f];
    const int n = facet.GetCornerCount();
    unsigned edges = 0;
    for (int j = 0; j < n; ++j) {
        const CVertex* start = facet.m_pVertex[j];
        const CVertex* end = facet.m_pVertex[(j + 1) % n];
        if (start == nullptr || end == nullptr || !start->IsValid() || !end->IsValid()) {
            continue;
        }
        const bool shared = links == FacetLinks::Exact ? EdgeIsSharedByLinks(f, *start, *end)
                                                       : EdgeIsShared(facets, f, *start, end);
        if (!shared) {
            edges |= 1u << j;
        }
    }
    return static_cast<std::uint8_t>(edges);
}

CBoundaryEdges FindBoundaryEdges(const CFacetArray& facets, FacetLinks links) {
    const INT_PTR count = facets.GetSize();
    CBoundaryEdges edges(static_cast<size_t>(count));
    for (INT_PTR f = 0; f < count; ++f) {
        edges[static_cast<size_t>(f)] = FacetBoundaryEdges(facets, f, links);
    }
    return edges;
}

void StoreRidges(const CFacetArray& facets, const CBoundaryEdges& edges, CRidgeArray& ridges) {
    const CFacet* all = facets.GetData();
    const INT_PTR count = facets.GetSize();
    INT_PTR found = 0;
    for (const std::uint8_t marked : edges) {
        found += std::popcount(static_cast<unsigned>(marked));
    }
    // A scan's boundary can hold many thousand edges: they are stored at once.
    ridges.SetSize(found);
    int32_t index = 0;
    for (INT_PTR f = 0; f < count; ++f) {
        const unsigned marked = edges[static_cast<size_t>(f)];
        if (marked == 0) {
            continue;
        }
        const CFacet& facet = all[f];
        const int n = facet.GetCornerCount();
        for (int j = 0; j < n; ++j) {
            if ((marked & (1u << j)) != 0) {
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

void FindRidges(const CFacetArray& facets, CRidgeArray& ridges) {
    const CFacet* all = facets.GetData();
    for (INT_PTR f = 0; f < facets.GetSize(); ++f) {
        for (int j = 0; j < all[f].GetCornerCount(); ++j) {
            if (all[f].m_pVertex[j] != nullptr) {
                all[f].m_pVertex[j]->m_nRidge = -1;
            }
        }
    }
    StoreRidges(facets, FindBoundaryEdges(facets, FacetLinks::Any), ridges);
}
