#include "document/stream/StreamFacetReader.h"

#include "document/stream/StreamObjects.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"
#include "model/objects/RectObject.h"
#include "platform/core/Exceptions.h"

#include <algorithm>

void ThrowMalformedStream() {
    AfxThrowArchiveException(CArchiveException::badIndex);
}

CStreamFacetReader::CStreamFacetReader(C3DRectObject& surface, int32_t announced)
    : m_surface(surface), m_facets(SurfaceFacets(surface)), m_nAnnounced(announced) {
    if (announced < 0)
        ThrowMalformedStream();
    m_pFirstVertex = ContiguousSurfaceVertices(surface, m_nVertices);
    if (m_pFirstVertex == nullptr) {
        CollectSurfaceVertices(surface, m_vertices);
        m_nVertices = m_vertices.GetSize();
    }
    // The announced count is only trusted as far as the vertices read could
    // use it; more room comes as facets arrive. The room is taken as the
    // growth step, so the first facet allocates it and every facet is built
    // once, in place, as it is read (no zero-filled array written twice).
    // The vertices were just read: their facet lists start empty.
    const INT_PTR reserve = std::min<INT_PTR>(announced, 2 * m_nVertices + 16);
    m_facets.RemoveAllAndUnlink();
    m_facets.SetSize(0, reserve);
    m_edges.Reserve(reserve);
}

void CStreamFacetReader::AddFacet(int32_t count, const int32_t* corners) {
    if (count != 3 && count != 4)
        ThrowMalformedStream();
    if (m_nRead >= m_nAnnounced)
        ThrowMalformedStream();
    for (int i = 0; i < count; ++i) {
        if (corners[i] < 0 || corners[i] >= m_nVertices)
            ThrowMalformedStream();
    }
    const INT_PTR index = m_nRead;
    CFacet& facet = m_facets.AddDefault();
    facet.m_nNumber = static_cast<int32_t>(index);
    facet.m_nColor = m_nColor;
    facet.m_nCount = count;
    for (int i = 0; i < count; ++i)
        facet.m_pVertex[i] = VertexAt(corners[i]);
    m_edges.LinkAndAdd(m_facets.GetData());
    ++m_nRead;
}

void CStreamFacetReader::Finish() {
    m_facets.SetSize(m_nRead, 0); // later edits grow in the array's own steps
    m_facets.FreeExtra();
    m_edges.StoreRidges(m_facets, m_surface.m_ridges);
}
