// Builds the facets of one facet block of a scan-data stream. Corner numbers
// index the surface's vertices in reading order (grid rows, then border
// rows). Every corner count, corner number and the number of facets is
// checked against what the block announced and the vertices read; anything
// else makes the stream malformed. The surface's ridges are found as the
// facets arrive.
#pragma once

#include "document/FacetEdgeMarks.h"
#include "model/mesh/VertexPtrArray.h"

#include <cstdint>

class C3DRectObject;
class CFacetArray;

class CStreamFacetReader {
public:
    // announced: the block's facet count; negative makes the stream malformed.
    CStreamFacetReader(C3DRectObject& surface, int32_t announced);

    void SetColor(int32_t color) { m_nColor = color; }
    // One facet: corners[0..count-1] are vertex numbers. A count other than 3
    // or 4, a number outside the vertices read or more facets than announced
    // make the stream malformed.
    void AddFacet(int32_t count, const int32_t* corners);
    // Cuts the facet array to the facets read and replaces the surface's
    // ridges with theirs (the ridge indexes of the vertices that end no ridge
    // stay as read).
    void Finish();

private:
    // Vertex number k in reading order.
    CVertex* VertexAt(int32_t k) { return m_pFirstVertex ? m_pFirstVertex + k : m_vertices[k]; }

    C3DRectObject& m_surface;
    CFacetArray& m_facets;
    CFacetEdgeMarks m_edges;
    // Vertex k is m_pFirstVertex + k when the vertices lie one after the
    // other in memory (no list of a million pointers to build), else m_vertices[k].
    CVertex* m_pFirstVertex = nullptr;
    CVertexPtrArray m_vertices;
    INT_PTR m_nVertices = 0;
    int32_t m_nAnnounced;
    INT_PTR m_nRead = 0;
    int32_t m_nColor = 0;
};

// Throws the archive exception of a malformed stream.
[[noreturn]] void ThrowMalformedStream();
