// The boundary edges (ridges) of a freshly read mesh, found while its facets
// arrive, when their corners and their neighbours are still in the cache:
// a pass over the whole mesh afterwards would read every facet and vertex
// from memory once more.
//
// A facet edge is a ridge when both ends are valid and no other facet holds
// both ends (as corners anywhere; an edge from a vertex to itself: no other
// facet holds the vertex). Two facets holding the same two vertices meet when
// the later of them arrives: its corners' facet lists then name the earlier
// one, and both facets' edges between the two vertices are marked as shared.
// The ridges are the same, in the same order and with the same ridge indexes
// on their ends, as a search over the finished mesh gives (FindRidges).
//
// A corner's earlier facets are walked only while its list is not long
// (LONG_FACET_LIST): the centre of a fan is a corner of every facet of the
// fan, and walking its list for each of them would take a time that grows
// with the square of the fan.
// An earlier facet that shares two corners with a new one is found through a
// short list when one of them has one. Facets with two corners of long lists
// are noted, and those pairs of vertices are settled once each, from their
// finished lists, when the ridges are stored.
#pragma once

#include "platform/core/Types.h"

#include <cstdint>
#include <vector>

class CFacet;
class CFacetArray;
class CRidgeArray;
class CVertex;

class CFacetEdgeMarks {
public:
    void Reserve(INT_PTR facets) { m_marks.reserve(static_cast<size_t>(facets)); }

    // Links facet number Count() of facets (3 or 4 corners, none null, just
    // built) into its corners' facet lists and marks its edges and those of
    // the earlier facets it shares them with. The lists must name exactly the
    // facets added so far that hold the vertex.
    void LinkAndAdd(CFacet* facets);
    INT_PTR Count() const { return static_cast<INT_PTR>(m_marks.size()); }

    // Replaces the ridge list with the ridges of the facets added, in facet
    // and corner order; both ends of each take its index as their ridge
    // index (other vertices' ridge indexes are left as they are).
    void StoreRidges(const CFacetArray& facets, CRidgeArray& ridges);

private:
    // LinkAndAdd for a facet of N corners.
    template <int N> void LinkAndAddOf(CFacet* facets);
    // Marks the edges between the two vertices in every facet of both their
    // lists, when more than one facet holds both.
    void SettlePair(const CFacet* facets, const CVertex* u, const CVertex* v);
    // Settles each pair of distinct corners with long lists of the noted facets.
    void SettleNotedPairs(const CFacet* facets);

    // Per facet, one bit per edge (edge j runs from corner j to the next).
    static constexpr int SHARED_SHIFT = 0;     // another facet holds both ends
    static constexpr int DEGENERATE_SHIFT = 4; // both ends are the same vertex
    static constexpr int VALID_SHIFT = 8;      // both ends are valid
    // While a facet is added: the positions of its corners that an earlier
    // facet holds (bit j for corner j), cleared again before LinkAndAdd returns.
    static constexpr int POSITIONS_SHIFT = 12;
    static constexpr unsigned EDGE_BITS = 0xF;

    std::vector<std::uint16_t> m_marks;
    // Facets with two distinct corners whose lists were not walked.
    std::vector<DWORD> m_noted;
};
