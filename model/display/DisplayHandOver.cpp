/*
 * Moves scan model data into view engine vertex buffers. HandOverVertex writes each vertex's
 * buffer position into the vertex's number field, and SetFacetIndex reads those numbers back as
 * polygon corners, so a buffer's vertices must be handed over before its facets.
 * InsertObjectBuffer is the last step for each buffer, after its contents are set.
 */
#include "model/display/DisplayHandOver.h"

#include "model/display/DisplayVertex.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"
#include "model/mesh/VertexArray.h"
#include "model/mesh/VertexPtrArray.h"
#include "model/objects/3DObject.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"

#include <algorithm>
#include <iterator>

BOOL BeginDisplayRebuild(C3DObject& object) {
    if (object.m_bRebuild == 0) {
        return FALSE;
    }
    // The flag is cleared before any buffer is made, so a BuildDisplay that fails after this point
    // leaves it clear.
    object.m_bRebuild = 0;
    return TRUE;
}

void HandOverVertex(IGLViewVertexBuffer* pBuffer, int j, CVertex& vertex) {
    const float xyz[3] = {vertex.m_vWorld.x, vertex.m_vWorld.y, vertex.m_vWorld.z};
    // SetVertex takes the position as three floats, so the world position is copied into a local
    // array first.
    CGLViewVertex* pView = pBuffer->SetVertex(j, xyz, &vertex);
    // A null display vertex is stored as well; only the selection step needs a non-null pointer.
    vertex.m_pViewVertex = pView;
    vertex.m_nNumber = j;
    if (pView != nullptr) {
        DisplayVertexSetSelected(pView, vertex.IsSelected());
    }
}

void HandOverVertices(IGLViewVertexBuffer* pBuffer, const CVertexPtrArray& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        HandOverVertex(pBuffer, static_cast<int>(i), *list.GetAt(i));
    }
}

void InsertObjectBuffer(IGLViewVertexBufferCtrl* pCtrl, IGLViewVertexBuffer* pBuffer,
                        C3DObject& object, BOOL bActive, BOOL bSetVisible) {
    float matrix[16];
    // SetModelMatrix gets a local copy of the object's 16 matrix values, not the object's own
    // array.
    std::copy(std::begin(object.m_matrix), std::end(object.m_matrix), matrix);
    pBuffer->SetModelMatrix(matrix);
    pBuffer->SetMaterial(&object.m_material);
    pBuffer->SetActive(bActive);
    if (bSetVisible) {
        pBuffer->SetVisible(object.m_bVisible);
    }
    pCtrl->Insert(pBuffer, nullptr);
}

void ShowValidRuns(IGLViewVertexBufferCtrl* pCtrl, CVertexArray& row, C3DObject& object,
                   BOOL bSetVisible) {
    const INT_PTR n = row.GetSize();
    INT_PTR i = 0;
    while (i < n) {
        if (!row.ElementAt(i).IsValid()) {
            ++i;
            continue;
        }
        // Row validity V V x V V V gives runs [0,2) and [3,6): one polyline of 2 vertices, then
        // one of 3.
        INT_PTR end = i;
        while (end < n && row.ElementAt(end).IsValid()) {
            ++end;
        }
        const int length = static_cast<int>(end - i);
        // A run of one valid vertex makes no buffer, but i still jumps past it.
        if (length >= 2) {
            IGLViewVertexBuffer* pBuffer = pCtrl->CreateBuffer(DISPLAY_POLYLINE, length, 0);
            if (pBuffer == nullptr) {
                // Buffers already inserted for earlier runs stay in the control.
                return;
            }
            for (int j = 0; j < length; ++j) {
                HandOverVertex(pBuffer, j, row.ElementAt(i + j));
            }
            InsertObjectBuffer(pCtrl, pBuffer, object, object.m_bActive, bSetVisible);
        }
        i = end;
    }
}

void SetFacetIndex(IGLViewVertexBuffer* pBuffer, int index, CFacet& facet) {
    // Slots past the corner count stay 0; only the first n are read, because n is passed.
    int numbers[FACET_MAX_CORNERS] = {0, 0, 0, 0};
    const int n = facet.GetCornerCount();
    for (int c = 0; c < n; ++c) {
        // A missing corner is sent as -1, not as a vertex number.
        numbers[c] = facet.m_pVertex[c] != nullptr ? facet.m_pVertex[c]->m_nNumber : -1;
    }
    pBuffer->SetIndex(index, numbers, n, TRUE, &facet);
}
