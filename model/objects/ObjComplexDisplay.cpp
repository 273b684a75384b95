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

namespace {

// The control's newest buffer, or null.
IGLViewVertexBuffer* NewestBuffer(IGLViewVertexBufferCtrl* pCtrl) {
    return pCtrl->Begin() == pCtrl->End() ? nullptr : pCtrl->End()[-1];
}

} // namespace

BOOL C3DObjComplex::CanMoveScanDisplayOn(IGLViewVertexBufferCtrl* pCtrl) const {
    // A rebuild shows the list's objects but the current one as lines, in
    // list order, then the current one. The object shown until now joined
    // the list at its first line and is its last; when its one buffer is the
    // newest, showing it as lines at the end leaves what a rebuild shows.
    const C3DObject* pShown = m_pScanShown;
    return pShown != nullptr && !IsEmpty() && GetAt(GetSize() - 1) == pShown &&
           (pShown->m_pBuffer == nullptr || pShown->m_pBuffer == NewestBuffer(pCtrl)) &&
           m_pCurrent->m_pBuffer == nullptr;
}

BOOL C3DObjComplex::ExtendScanDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bKeepBottomFacets) {
    C3DObject* pCurrent = m_pCurrent;
    if (m_bPolyMeshMode || pCurrent == nullptr || m_pScanShown == nullptr) {
        return FALSE;
    }
    auto* pSurface = dynamic_cast<C3DRectObject*>(pCurrent);
    if (m_pScanShown != pCurrent) {
        // The scan moved on to its next object: the one shown until now is
        // shown as lines, as the other objects are.
        if (!CanMoveScanDisplayOn(pCtrl)) {
            return FALSE;
        }
        C3DObject* pDone = m_pScanShown;
        if (pDone->m_pBuffer != nullptr) {
            pCtrl->Remove(pDone->m_pBuffer);
        }
        pDone->ForgetDisplay();
        m_pScanShown = pCurrent;
        if (!pDone->BuildDisplay(pCtrl, TRUE, bKeepBottomFacets)) {
            return FALSE;
        }
    } else if (pSurface == nullptr && pCurrent->m_pBuffer != nullptr) {
        // A line or point scan's one buffer is made again, at the end where
        // it stands.
        if (pCurrent->m_pBuffer != NewestBuffer(pCtrl)) {
            return FALSE;
        }
        pCtrl->Remove(pCurrent->m_pBuffer);
        pCurrent->ForgetDisplay();
    }
    if (pCurrent->m_pBuffer == nullptr) {
        // Nothing to show when last shown: the object is built as the
        // rebuild would show it (last, after the others), a surface's points
        // as points until it has facets.
        pCurrent->m_bRebuild = 1;
        return pCurrent->BuildDisplay(pCtrl, FALSE, bKeepBottomFacets);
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
