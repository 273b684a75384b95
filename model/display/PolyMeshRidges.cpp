// Boundary edges of a mesh object and their hand-over to the view.
#include "model/objects/PolyMeshObject.h"

#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"

#include <algorithm>

namespace {

// Buffer type of line segments, two vertices each.
constexpr int RIDGE_BUFFER_TYPE = 1;

} // namespace

void C3DPolyMeshObject::ClearRidgeIndexes() {
    // Grid vertices and listed vertices are both reset, because FindRidges only touches facet
    // corners. Any other vertex would otherwise keep an old ridge index.
    ForEachGridVertex([](CVertex& v) { v.m_nRidge = -1; });
    for (INT_PTR i = 0; i < m_vertices.GetSize(); ++i) {
        m_vertices[i].m_nRidge = -1;
    }
}

BOOL C3DPolyMeshObject::BuildRidges() {
    // The indexes must be cleared before FindRidges runs, or they would wipe the indexes it
    // assigns.
    ClearRidgeIndexes();
    FindRidges(m_facets, m_ridges);
    return TRUE;
}

void C3DPolyMeshObject::ShowRidges(IGLViewVertexBufferCtrl* pCtrl, COLORREF colour, int size) {
    // A mesh holds at most one ridge buffer, and the old one leaves the control first.
    if (m_pRidgeBuffer != nullptr) {
        HideRidges(pCtrl);
    }
    const auto nRidges = static_cast<int>(m_ridges.GetSize());
    // Ridge k takes vertices 2k and 2k+1. With 3 ridges the buffer holds 6 vertices, and ridge 1
    // uses vertices 2 and 3.
    IGLViewVertexBuffer* buffer = pCtrl->CreateBuffer(RIDGE_BUFFER_TYPE, 2 * nRidges, 0);
    if (buffer == nullptr) {
        return;
    }
    for (int k = 0; k < nRidges; ++k) {
        const CRidge& ridge = m_ridges[k];
        int i = 2 * k;
        for (CVertex* end : {ridge.m_pStart, ridge.m_pEnd}) {
            const float xyz[3] = {end->m_vWorld.x, end->m_vWorld.y, end->m_vWorld.z};
            // Only the vertex pointer goes to the buffer. The vertex's display vertex and number
            // are left untouched, unlike in HandOverVertex.
            buffer->SetVertex(i++, xyz, end);
        }
    }
    float matrix[16];
    std::copy(std::begin(m_matrix), std::end(m_matrix), matrix);
    buffer->SetModelMatrix(matrix);
    buffer->SetColour(colour, 1.0f);
    buffer->SetActive(TRUE);
    buffer->SetLineWidthAndPointSize(size, size);
    buffer->SetDepthTest(TRUE);
    buffer->SetVisible(m_bVisible);
    pCtrl->Insert(buffer, nullptr);
    // The buffer is remembered only once it is inserted, so a failed CreateBuffer leaves the
    // pointer null.
    m_pRidgeBuffer = buffer;
}

void C3DPolyMeshObject::HideRidges(IGLViewVertexBufferCtrl* pCtrl) {
    if (m_pRidgeBuffer == nullptr) {
        return;
    }
    pCtrl->Remove(m_pRidgeBuffer);
    // With the pointer cleared, a second HideRidges does nothing.
    m_pRidgeBuffer = nullptr;
}
