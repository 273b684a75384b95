// A boundary edge of a mesh: its start and end vertex.
#pragma once

#include "platform/core/Array.h"

class CVertex;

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
