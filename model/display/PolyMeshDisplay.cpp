// How the polygon mesh shows itself: one polygon buffer of its whole vertex
// list and facet list.
#include "model/display/DisplayHandOver.h"
#include "model/objects/PolyMeshObject.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"

BOOL C3DPolyMeshObject::BuildDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL /*bAsLines*/,
                                     BOOL /*bKeepBottomFacets*/) {
    // An object with nothing to rebuild counts as success.
    if (!BeginDisplayRebuild(*this)) {
        return TRUE;
    }
    IGLViewVertexBuffer* pBuffer =
        pCtrl->CreateBuffer(DISPLAY_POLYGONS, static_cast<int>(m_vertices.GetSize()),
                            static_cast<int>(m_facets.GetSize()));
    if (pBuffer == nullptr) {
        // The rebuild flag is already cleared here, so this failure does not trigger a rebuild on
        // its own.
        return FALSE;
    }
    m_pBuffer = pBuffer;
    for (INT_PTR i = 0; i < m_vertices.GetSize(); ++i) {
        CVertex& vertex = m_vertices.ElementAt(i);
        // HandOverVertex overwrites the number with the buffer index i. The mesh's own number is
        // restored afterwards, and SetFacetIndex below sends these restored numbers as corner
        // indexes.
        const int32_t number = vertex.m_nNumber;
        HandOverVertex(pBuffer, static_cast<int>(i), vertex);
        vertex.m_nNumber = number;
    }
    for (INT_PTR i = 0; i < m_facets.GetSize(); ++i) {
        SetFacetIndex(pBuffer, static_cast<int>(i), m_facets.ElementAt(i));
    }
    // A mesh buffer is always active, and the object's visible flag is not applied to it.
    InsertObjectBuffer(pCtrl, pBuffer, *this, TRUE, FALSE);
    return TRUE;
}
