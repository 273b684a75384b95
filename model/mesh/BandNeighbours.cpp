#include "model/mesh/BandNeighbours.h"

#include "model/mesh/AscendingLists.h"
#include "model/mesh/Vertex.h"

int MarkBandNeighboursStale(CFacet* facets, DWORD band) {
    const CFacet& facet = facets[band];
    const int n = facet.GetCornerCount();
    // The distinct corners' lists.
    const CFacetNumberList* lists[FACET_MAX_CORNERS] = {};
    int count = 0;
    for (int k = 0; k < n; ++k) {
        const CVertex* corner = facet.m_pVertex[k];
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
                              if (x != band && !marks.IsStale()) {
                                  marks.SetStale();
                                  marks.StoreIn(facets[x]);
                                  ++marked;
                              }
                              return true;
                          });
        }
    }
    return marked;
}
