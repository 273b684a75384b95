#include "model/mesh/BandNeighbours.h"

#include "model/mesh/AscendingLists.h"
#include "model/mesh/Vertex.h"

#include <algorithm>

namespace {

// A pair whose shorter facet list is at least this long is remembered once
// walked. A shorter one is shared by fewer bands than this, each walking
// it in a few hundred steps at most.
constexpr INT_PTR REMEMBERED_LIST = 16;

} // namespace

bool CBandNeighbours::WalkedBefore(const CVertex* a, const CVertex* b) {
    if (std::min(a->m_arFacets.GetSize(), b->m_arFacets.GetSize()) < REMEMBERED_LIST) {
        return false;
    }
    return !m_walked.insert(a < b ? Pair{a, b} : Pair{b, a}).second;
}

int CBandNeighbours::MarkStale(CFacet* facets, DWORD band) {
    const CFacet& facet = facets[band];
    const int n = facet.GetCornerCount();
    // The distinct corners.
    const CVertex* corners[FACET_MAX_CORNERS] = {};
    int count = 0;
    for (int k = 0; k < n; ++k) {
        const CVertex* corner = facet.m_pVertex[k];
        bool seen = corner == nullptr;
        for (int i = 0; i < k; ++i) {
            seen |= facet.m_pVertex[i] == corner;
        }
        if (!seen) {
            corners[count++] = corner;
        }
    }
    int marked = 0;
    for (int i = 0; i < count; ++i) {
        for (int k = i + 1; k < count; ++k) {
            if (WalkedBefore(corners[i], corners[k])) {
                continue;
            }
            const CFacetNumberList& a = corners[i]->m_arFacets;
            const CFacetNumberList& b = corners[k]->m_arFacets;
            ForEachCommon(a.begin(), a.end(), b.begin(), b.end(), [&](DWORD x) {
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
