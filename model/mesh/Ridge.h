// A boundary edge of a mesh: its start and end vertex.
#pragma once

#include "platform/core/collections/Array.h"

#include <cstdint>
#include <vector>

class CVertex;
class CFacet;

class CRidge {
public:
    CRidge() = default;
    CRidge(CVertex* start, CVertex* end) : m_pStart(start), m_pEnd(end) {}
    CRidge(const CRidge&) = default;
    CRidge& operator=(const CRidge&) = default;
    virtual ~CRidge() = default;

    CVertex* m_pStart = nullptr;
    CVertex* m_pEnd = nullptr;
};

class CFacetArray;

class CRidgeArray : public CArray<CRidge, const CRidge&> {};

// Replaces the ridge list with the boundary edges of the facets: for each facet
// in order and each corner j, the edge from corner j to corner j + 1 (the last
// back to the first) when both ends are valid and no other facet in the start
// vertex's facet list holds the end vertex. Both ends take the new ridge's
// index as their ridge index; the corners' other ridge indexes become -1 first.
// Facet numbers in a vertex's list outside the facet array are ignored.
void FindRidges(const CFacetArray& facets, CRidgeArray& ridges);

// The boundary edges of facets by the rule of FindRidges, one byte per facet:
// bit j is set when the edge from corner j to the next one is a boundary edge.
using CBoundaryEdges = std::vector<std::uint8_t>;

// What the facet lists of the facets' corners are known to hold: anything
// (stale or missing numbers), or exactly the facets that have the vertex as a
// corner, each once and in ascending order, which spares reading the other
// facets.
enum class FacetLinks { Any, Exact };

// The boundary edges of facet index f.
std::uint8_t FacetBoundaryEdges(const CFacetArray& facets, INT_PTR f, FacetLinks links);
// The boundary edges of every facet.
CBoundaryEdges FindBoundaryEdges(const CFacetArray& facets, FacetLinks links);
// Fills a ridge list with boundary edges facet by facet: each edge's ends
// take its index as their ridge index (other ridge indexes are left as they
// are). A scan's boundary can hold many thousand edges: the list makes room
// for them at once, and each is constructed in place without zeroing its
// bytes first.
class CRidgeWriter {
public:
    // Empties the list and makes room for at most bound edges.
    CRidgeWriter(CRidgeArray& ridges, INT_PTR bound);
    // Gives back the room not used; later growth takes the usual steps.
    ~CRidgeWriter();
    CRidgeWriter(const CRidgeWriter&) = delete;
    CRidgeWriter& operator=(const CRidgeWriter&) = delete;

    // Appends the facet's edges marked in edges (bit j: from corner j to the
    // next, the last back to the first), in corner order.
    void Add(const CFacet& facet, unsigned edges);

private:
    CRidgeArray& m_ridges;
    int32_t m_nIndex = 0;
};

// Replaces the ridge list with the marked edges, in facet and corner order,
// and gives their ends the new ridges' indexes as FindRidges does; other
// ridge indexes are left as they are.
void StoreRidges(const CFacetArray& facets, const CBoundaryEdges& edges, CRidgeArray& ridges);
