// The document's edit operations: each records its undo step first, keeps the
// views from drawing while the container changes and marks the document
// modified; a change that fails or is cancelled is taken back at once.
#include "document/SkavoDoc.h"
#include "document/undo/UndoParam.h"
#include "model/edit/AbnormalFaces.h"
#include "model/files/PolyMeshHandOver.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

// The surface a sub-scan hangs below; null for a top-level object.
const C3DObject* ParentOf(const C3DObject* object) {
    const auto* surface = dynamic_cast<const C3DRectObject*>(object);
    return surface != nullptr ? surface->m_pParent : nullptr;
}

// True when a sub-scan to delete hangs below a surface that stays: deleting
// it meshes that surface and its other sub-scans anew, and only the whole
// document brings back the facets they had (facets deleted as abnormal,
// say). The objects are the uppermost of those to delete.
bool RemeshesASurface(const std::vector<C3DObject*>& uppermost) {
    return std::any_of(uppermost.begin(), uppermost.end(),
                       [](const C3DObject* object) { return ParentOf(object) != nullptr; });
}

} // namespace

BOOL CSkavoDoc::RunUndoableEdit(BOOL bMeshStep, const std::function<int()>& change,
                                BOOL bNoPartialRedo) {
    const BOOL bWasModified = IsModified();
    // Every object and sub-scan as one list for the undo step.
    m_pObjects->FlattenHierarchy();
    try {
        if (bMeshStep) {
            PushUndoReplacePolyMesh();
        } else {
            PushUndoSnapshot();
        }
    } catch (CException* e) {
        ReportAndDelete(e);
        m_pObjects->RebuildHierarchy();
        return FALSE;
    }
    EnableViewDrawing(FALSE);
    int result = 0;
    try {
        result = change();
    } catch (CException* e) {
        ReportAndDelete(e);
        result = 0;
    }
    BOOL bTakenBack = FALSE;
    if (result == 0) {
        // The objects come back from the step just pushed; the partly changed
        // state becomes the redo step unless bNoPartialRedo drops it.
        try {
            Undo();
            bTakenBack = TRUE;
        } catch (CException* e) {
            ReportAndDelete(e);
        }
        if (bTakenBack && bNoPartialRedo) {
            m_undo.DiscardRedo();
        }
    }
    ApplyObjectRotation();
    m_pObjects->RebuildHierarchy();
    SetModifiedFlag(bTakenBack && bNoPartialRedo ? bWasModified : TRUE);
    EnableViewDrawing(TRUE);
    return TRUE;
}

BOOL CSkavoDoc::RemoveNoise(BOOL bEnable, int nType) {
    return RunUndoableEdit(
        FALSE, [&] { return m_pObjects->RemoveNoise(bEnable, m_pObjects->HasSelection(), nType); });
}

// A cancelled reflection leaves nothing behind: a half-reflected state is no
// step worth redoing.
BOOL CSkavoDoc::Invert() {
    return RunUndoableEdit(
        IsPolyMeshMode(), [&] { return m_pObjects->Invert(); }, TRUE);
}

BOOL CSkavoDoc::Mirror() {
    return RunUndoableEdit(
        IsPolyMeshMode(), [&] { return m_pObjects->Mirror(); }, TRUE);
}

BOOL CSkavoDoc::DeleteAbnormalFaces(const tagDEL_ABNORMAL_OPT* pOptions) {
    return RunUndoableEdit(FALSE, [&] { return m_pObjects->DeleteAbnormalFaces(pOptions); });
}

BOOL CSkavoDoc::CreatePolyMesh(const tagPT2MESH_PARAM* pParam) {
    try {
        PushUndoReplacePolyMesh();
    } catch (CException* e) {
        ReportAndDelete(e);
        return FALSE;
    }
    EnableViewDrawing(FALSE);
    int result = 0;
    try {
        result = m_pObjects->CreatePolyMeshFromPoints(pParam);
    } catch (CException* e) {
        ReportAndDelete(e);
        result = 0;
    }
    if (result == 0) {
        // The step goes again, and what it holds comes back first, so that a
        // failure part way never costs the old mesh.
        try {
            m_undo.RevertLast();
        } catch (CException* e) {
            ReportAndDelete(e);
        }
    }
    SetModifiedFlag(TRUE);
    EnableViewDrawing(TRUE);
    return result;
}

void CSkavoDoc::DeletePolyMesh() {
    try {
        PushUndoDeletePolyMesh();
    } catch (CException* e) {
        ReportAndDelete(e);
        return;
    }
    EnableViewDrawing(FALSE);
    m_pObjects->DeletePolyMesh();
    SetModifiedFlag(TRUE);
    EnableViewDrawing(TRUE);
}

void CSkavoDoc::DeleteObjects(const std::vector<C3DObject*>& objects) {
    // The listed objects with everything below them, in tree order (a
    // surface before its sub-scans), and of them the uppermost: a sub-scan
    // goes with the surface above it.
    const std::unordered_set<const C3DObject*> listed(objects.begin(), objects.end());
    C3DObjArray all;
    m_pObjects->CollectAll(all);
    std::unordered_set<const C3DObject*> doomed;
    std::vector<C3DObject*> uppermost;
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        const bool belowDoomed = doomed.count(ParentOf(all[i])) != 0;
        if (belowDoomed || listed.count(all[i]) != 0) {
            doomed.insert(all[i]);
            if (!belowDoomed) {
                uppermost.push_back(all[i]);
            }
        }
    }
    const bool remeshes = RemeshesASurface(uppermost);
    m_pObjects->FlattenHierarchy();
    auto records = std::make_unique<CUndoParam_InsScan>();
    int kept = 0;
    for (INT_PTR i = 0; i < m_pObjects->GetSize(); ++i) {
        C3DObject* object = m_pObjects->GetAt(i);
        const bool goes = doomed.count(object) != 0;
        records->Add(tagInsData{goes ? -1 : kept++, static_cast<int>(i), object->GetGroupName()});
    }
    try {
        if (remeshes) {
            PushUndoSnapshot();
        } else {
            PushUndoInsScan(records.release());
        }
    } catch (CException* e) {
        ReportAndDelete(e);
        return;
    }
    EnableViewDrawing(FALSE);
    m_pObjects->RebuildHierarchy();
    m_pObjects->DeleteObjects(uppermost);
    SetModifiedFlag(TRUE);
    EnableViewDrawing(TRUE);
}

void CSkavoDoc::SelectVerticesInArea(const CVertex* pFirst, const CVertex* pSecond, BOOL bReplace) {
    bool testRotation = true;
    if (m_pObjects->GetSize() == 1) {
        tagSCAN_HEADER& header = m_pObjects->GetAt(0)->m_header;
        RefreshWorkCoordSys(header);
        testRotation = header.nWorkCoordSys[0] != 0 || header.nWorkCoordSys[1] != 0;
    }
    int kind = ROTATION_NONE;
    if (testRotation) {
        m_pObjects->GetRotationKind(&kind);
    }
    if (kind == ROTATION_ABOUT_Y) {
        m_pObjects->SelectInZSector(pFirst->m_vWorld, pSecond->m_vWorld, bReplace);
    } else if (kind == ROTATION_ABOUT_X) {
        m_pObjects->SelectInXSector(pFirst->m_vWorld, pSecond->m_vWorld, bReplace);
    } else {
        const POINT first{pFirst->m_ptRaw.x, pFirst->m_ptRaw.y};
        const POINT second{pSecond->m_ptRaw.x, pSecond->m_ptRaw.y};
        m_pObjects->SelectByRawRect(first, second, bReplace);
    }
}
