// The facets whose boundary edges a band's removal may change: those that
// hold two of its corners, since only a facet holding both ends of an edge
// makes it a shared one.
#pragma once

#include "model/mesh/FacetMarks.h"

#include <cstddef>
#include <unordered_set>
#include <utility>

class CVertex;

// Marks the neighbours of the bands of one sweep. The facets two vertices
// share do not change during the sweep, so the walk over a pair's common
// facets marks everything the pair can ever mark but the band walking it,
// which goes anyway: a later band on the same pair need not walk it again.
// Pairs with long facet lists are remembered, so that n bands on one edge
// cost n, not n squared; short pairs are cheap to walk again.
class CBandNeighbours {
public:
    // Marks stale (CFacetMarks, in the number fields) each facet other than
    // band that the facet lists of two distinct corners of facet number band
    // both name; the lists hold ascending numbers. A pair an earlier band of
    // the sweep walked is skipped: all it names is stale already but that
    // band, which goes. Returns how many were not stale before.
    int MarkStale(CFacet* facets, DWORD band);

private:
    using Pair = std::pair<const CVertex*, const CVertex*>;
    struct PairHash {
        size_t operator()(const Pair& pair) const {
            const std::hash<const CVertex*> hash;
            return hash(pair.first) * 31 + hash(pair.second);
        }
    };
    // Whether the pair's walk is long enough to remember, and was walked
    // before (the pair is remembered then).
    bool WalkedBefore(const CVertex* a, const CVertex* b);

    std::unordered_set<Pair, PairHash> m_walked;
};
