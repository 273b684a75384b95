/*
 * Marks as stale each facet other than facet band that shares at least two of band's distinct
 * corners, and returns how many it newly marked. Such facets are found by merging the facet lists
 * of each pair of corners. The lists must be ascending for the merge to find every common number.
 */
#include "model/BandNeighbours.h"

#include "model/Vertex.h"

namespace {

// Calls visit(x) for every number x both ascending lists hold.
template <typename Visit>
void ForEachCommon(const DWORD* a, const DWORD* aEnd, const DWORD* b, const DWORD* bEnd,
                   Visit visit) {
    while (a != aEnd && b != bEnd) {
        const DWORD x = *a;
        const DWORD y = *b;
        if (x == y) {
            visit(x);
        }
        // Equal numbers advance both lists, and otherwise only the smaller side moves: 3 against 5
        // moves a alone.
        a += x <= y ? 1 : 0;
        b += y <= x ? 1 : 0;
    }
}

} // namespace

int MarkBandNeighboursStale(CFacet* facets, DWORD band) {
    const CFacet& facet = facets[band];
    const int n = facet.GetCornerCount();
    // The distinct corners' lists.
    const CFacetNumberList* lists[FACET_MAX_CORNERS] = {};
    int count = 0;
    for (int k = 0; k < n; ++k) {
        const CVertex* corner = facet.m_pVertex[k];
        // Null corners and repeats of an earlier corner get no list, so a pair never merges a list
        // with itself.
        bool seen = corner == nullptr;
        for (int i = 0; i < k; ++i) {
            seen |= facet.m_pVertex[i] == corner;
        }
        if (!seen) {
            lists[count++] = &corner->m_arFacets;
        }
    }
    int marked = 0;
    for (int i = 0; i < count; ++i) {
        for (int k = i + 1; k < count; ++k) {
            ForEachCommon(lists[i]->begin(), lists[i]->end(), lists[k]->begin(), lists[k]->end(),
                          [&](DWORD x) {
                              CFacetMarks marks = CFacetMarks::In(facets[x]);
                              // A facet sharing three corners turns up in several pairs, but the
                              // stale check counts it only once.
                              if (x != band && !marks.IsStale()) {
                                  marks.SetStale();
                                  marks.StoreIn(facets[x]);
                                  ++marked;
                              }
                          });
        }
    }
    return marked;
}
