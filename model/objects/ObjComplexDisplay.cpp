// The container's display: every object's buffers made, forgotten or given
// new materials at once. Before the buffer control drops all buffers, every
// object forgets its own, so that no object keeps a pointer to a deleted
// buffer and every object is shown again by the rebuild that follows.
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "model/objects/RectObject.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"

BOOL C3DObjComplex::BuildDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bAsLines, BOOL bCurrentOnly,
                                 BOOL bKeepBottomFacets) {
    ForgetDisplay();
    pCtrl->Remove(nullptr);
    if (m_bPolyMeshMode) {
        // The scan objects are not shown: their vertices lose their display vertices.
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            GetAt(i)->ClearVertexViews();
        }
        return m_pPolyMesh == nullptr ? TRUE : m_pPolyMesh->BuildDisplay(pCtrl, FALSE, FALSE);
    }
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        C3DObject* pObject = GetAt(i);
        if (bCurrentOnly && pObject == m_pCurrent) {
            continue;
        }
        const BOOL bLines = bCurrentOnly ? TRUE : bAsLines;
        if (!pObject->BuildDisplay(pCtrl, bLines, bKeepBottomFacets)) {
            return FALSE;
        }
    }
    if (bCurrentOnly && m_pCurrent != nullptr) {
        if (!m_pCurrent->BuildDisplay(pCtrl, bAsLines, bKeepBottomFacets)) {
            return FALSE;
        }
        if (!bAsLines) {
            m_pScanShown = m_pCurrent;
        }
    }
    return TRUE;
}

BOOL C3DObjComplex::ExtendScanDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bKeepBottomFacets) {
    auto* pSurface = dynamic_cast<C3DRectObject*>(m_pCurrent);
    if (m_bPolyMeshMode || pSurface == nullptr || m_pScanShown != m_pCurrent) {
        return FALSE;
    }
    if (pSurface->m_pBuffer == nullptr) {
        // Nothing to show when last shown: the object is built as the
        // rebuild would show it (last, after the others), its points as
        // points until it has facets.
        pSurface->m_bRebuild = 1;
        return pSurface->BuildDisplay(pCtrl, FALSE, bKeepBottomFacets);
    }
    return pSurface->ExtendFacetDisplay(pCtrl, bKeepBottomFacets);
}

void C3DObjComplex::ForgetDisplay() {
    m_pScanShown = nullptr;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        GetAt(i)->ForgetDisplay();
    }
    if (m_pPolyMesh != nullptr) {
        m_pPolyMesh->ForgetDisplay();
    }
}

void C3DObjComplex::UpdateMaterials() {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        GetAt(i)->UpdateViewMaterial();
    }
}

void C3DObjComplex::ShowRidges(IGLViewVertexBufferCtrl* pCtrl, COLORREF colour, int size) {
    if (m_bPolyMeshMode) {
        if (m_pPolyMesh != nullptr) {
            m_pPolyMesh->ShowRidges(pCtrl, colour, size);
        }
        return;
    }
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (auto* pSurface = dynamic_cast<C3DPolyMeshObject*>(GetAt(i))) {
            pSurface->ShowRidges(pCtrl, colour, size);
        }
    }
}

void C3DObjComplex::HideRidges(IGLViewVertexBufferCtrl* pCtrl) {
    if (m_pPolyMesh != nullptr) {
        m_pPolyMesh->HideRidges(pCtrl);
    }
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (auto* pSurface = dynamic_cast<C3DPolyMeshObject*>(GetAt(i))) {
            pSurface->HideRidges(pCtrl);
        }
    }
}
