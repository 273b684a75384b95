// Joins two consecutive rows of vertex pointers by a strip of quadrilaterals
// and triangles. The open strip serves plane rows (and the stitching bands of
// sub-scans), the closed strip the rings of a rotary scan that covers a full
// turn.
//
// Both write facets into slots of an array the caller has sized to at least
// *pCounter plus the strip's bound below, starting at slot *pCounter. A kept facet
// advances *pCounter; a rejected one is removed from the array in place (the
// array shrinks by one). Facets are numbered by their slot; facet numbers are
// not added to the corners' facet lists here.
#pragma once

#include "model/mesh/Facet.h"
#include "model/mesh/VertexPtrArray.h"

#include <cstdint>
#include <optional>

// rowA is the earlier row. A facet whose corners all lie at baseZ (raw z) is
// rejected when baseZ is given; so is a facet without a normal. bTriangles
// splits each quadrilateral along the diagonal whose ends differ less in
// height (equal differences keep the quadrilateral).
void TriangulateOpenStrip(const CVertexPtrArray& rowA, const CVertexPtrArray& rowB,
                          CFacetArray& facets, int* pCounter, BOOL bTriangles,
                          std::optional<int32_t> baseZ);

// Both rows are closed rings walked in lock step; the shorter ring ends in a
// fan on its closing edge. Only facets without a normal are rejected.
void TriangulateClosedStrip(const CVertexPtrArray& rowA, const CVertexPtrArray& rowB,
                            CFacetArray& facets, int* pCounter, BOOL bTriangles);

// The most facets an open strip of rows of a and b vertices makes: each step
// moves on in one row or both, and makes two facets only when it moves on in
// both. A long row beside a row of one point makes a - 1 of them, not 2 * a.
inline INT_PTR OpenStripFacetBound(INT_PTR a, INT_PTR b) {
    return a > 0 && b > 0 ? a + b - 2 : 0;
}

// The most facets a closed strip makes: at most two a step, a step for each
// vertex of the longer ring.
inline INT_PTR ClosedStripFacetBound(INT_PTR a, INT_PTR b) {
    return a > 0 && b > 0 ? 2 * (a > b ? a : b) : 0;
}
