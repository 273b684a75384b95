/*
 * Keeps the document's tree of scan objects: top-level objects sit in the array, sub-scans in each
 * surface's m_subScans list, and objects awaiting scan data in m_pending. Deletion walks the whole
 * tree through the file-local helpers and takes matches out of each list in one compaction pass.
 * It clears m_pCurrent and m_pScanShown when they are deleted, remeshes each surface that lost
 * children, and then renumbers the tree paths. Queries loop over the top-level objects and hand
 * each one to the object itself; both bounds queries go through one template that takes a
 * member-function pointer. Loading empties the container (not the mesh) before the base class
 * reads, so loaded objects never mix with old ones.
 */
#include "model/objects/ObjComplex.h"

#include "model/ModelPreferences.h"
#include "model/Progress.h"
#include "model/files/ArchiveIO.h"
#include "model/objects/RectObject.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

// The first object at or below the root shown by the buffer.
C3DObject* FindByBuffer(C3DObject* root, const IGLViewVertexBuffer* buffer) {
    // The object is tested before its sub-scans, so a parent sharing the buffer wins over any of
    // its children.
    if (root->m_pBuffer == buffer) {
        return root;
    }
    // Only surfaces carry sub-scans; any other object ends the branch here.
    if (auto* surface = dynamic_cast<C3DRectObject*>(root)) {
        for (C3DRectObject* child : surface->m_subScans) {
            if (C3DObject* found = FindByBuffer(child, buffer)) {
                return found;
            }
        }
    }
    return nullptr;
}

// With index -1 the union of the objects' bounds (the first initialises);
// otherwise the bounds of the object at the index alone.
template <typename Point>
BOOL ObjectBounds(const C3DObjArray& objects, Point* pMin, Point* pMax, int index,
                  BOOL (C3DObject::*bounds)(Point*, Point*, BOOL)) {
    // A single index calls that object's bounds with the initialise flag TRUE; an index past the
    // end returns FALSE without touching the outputs.
    if (index >= 0) {
        return index < objects.GetSize() && (objects[index]->*bounds)(pMin, pMax, TRUE);
    }
    BOOL result = FALSE;
    // The third argument is TRUE only for i == 0, so the first object seeds pMin/pMax and later
    // ones widen them. The call stands before "|| result", so every object is visited even after
    // one succeeds: FALSE, TRUE, FALSE gives TRUE. An empty array returns FALSE with the outputs
    // untouched.
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        result = (objects[i]->*bounds)(pMin, pMax, i == 0) || result;
    }
    return result;
}

// Takes the doomed sub-scans anywhere below the surface out of their
// parents' lists (into found), and notes each parent that lost one.
void DetachSubScans(C3DRectObject& surface, const std::unordered_set<const C3DObject*>& doomed,
                    std::vector<C3DObject*>& found, std::vector<C3DRectObject*>& parents) {
    // Compacts in place, with kept as the write index, so survivors keep their order and the list
    // shrinks once. With children A, B, C and B doomed, A stays at 0, C moves to 1 and the size
    // becomes 2.
    std::vector<C3DRectObject*>& children = surface.m_subScans;
    size_t kept = 0;
    for (C3DRectObject* child : children) {
        if (doomed.count(child) != 0) {
            child->m_pParent = nullptr; // already out of the list
            found.push_back(child);
        } else {
            children[kept++] = child;
        }
    }
    // The surface is recorded at most once per call, however many of its children were removed.
    if (kept < children.size()) {
        children.resize(kept);
        parents.push_back(&surface);
    }
    // Only survivors are searched further; a removed child's subtree is not entered, so targets
    // inside it are not collected separately.
    for (C3DRectObject* child : children) {
        DetachSubScans(*child, doomed, found, parents);
    }
}

} // namespace

C3DObjComplex::~C3DObjComplex() {
    DeleteAll(TRUE);
}

void C3DObjComplex::DeleteAll(BOOL bAlsoMesh) {
    // Every surface goes, and with it every vertex a surface's facet uses:
    // the vertices' facet lists need not be kept up to date on the way.
    for (C3DObjArray* list : {static_cast<C3DObjArray*>(this), &m_pending}) {
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            if (auto* surface = dynamic_cast<C3DRectObject*>(list->GetAt(i))) {
                surface->DropFacetsUnlinked();
            }
        }
    }
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        delete GetAt(i);
    }
    // RemoveAll only empties the pointer array; the objects themselves were deleted just above.
    RemoveAll();
    DropPending();
    // Serialize passes FALSE, so the polygon mesh survives a reload of the object list.
    if (bAlsoMesh) {
        delete m_pPolyMesh;
        m_pPolyMesh = nullptr;
    }
}

void C3DObjComplex::DropPending() {
    for (INT_PTR i = 0; i < m_pending.GetSize(); ++i) {
        delete m_pending[i];
    }
    m_pending.RemoveAll();
    // Both pointers are cleared because the current or shown object may be one of the pending
    // objects just deleted.
    m_pCurrent = nullptr;
    m_pScanShown = nullptr;
}

void C3DObjComplex::RewriteChildPaths() {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (auto* surface = dynamic_cast<C3DRectObject*>(GetAt(i))) {
            // The top-level index seeds each surface's tree paths, so any change in top-level
            // order needs this rewrite.
            surface->SetChildPaths(static_cast<int>(i));
        }
    }
}

void C3DObjComplex::DeleteObject(C3DObject* pTarget) {
    DeleteObjects({pTarget});
}

void C3DObjComplex::DeleteObjects(const std::vector<C3DObject*>& targets) {
    // The set gives constant-time membership and folds duplicate targets into one, so an object
    // listed twice is deleted only once.
    const std::unordered_set<const C3DObject*> doomed(targets.begin(), targets.end());
    // The targets found in the tree leave their lists in one pass each: the
    // top-level list, and the sub-scan list of every surface that loses one.
    std::vector<C3DObject*> found;
    std::vector<C3DRectObject*> parents;
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        C3DObject* object = GetAt(i);
        if (doomed.count(object) != 0) {
            found.push_back(object);
            continue;
        }
        // The same in-place compaction as DetachSubScans: survivors shift down over removed slots,
        // and SetSize then trims the tail.
        SetAt(kept++, object);
        // Only surviving top-level surfaces are searched for doomed sub-scans.
        if (auto* surface = dynamic_cast<C3DRectObject*>(object)) {
            DetachSubScans(*surface, doomed, found, parents);
        }
    }
    SetSize(kept);
    for (C3DObject* object : found) {
        // Deleting the current object also clears m_pScanShown, so ExtendScanDisplay then returns
        // FALSE and the caller must rebuild the display.
        if (object == m_pCurrent || object == m_pScanShown) {
            m_pScanShown = nullptr;
        }
        if (object == m_pCurrent) {
            m_pCurrent = nullptr;
        }
        delete object;
    }
    // Each surface that lost sub-scans is meshed again once, however many
    // it lost.
    const BOOL bTriangles = GetModelPreferences().GetTriangle();
    for (C3DRectObject* parent : parents) {
        parent->CreatePolyMesh(bTriangles, nullptr, nullptr);
    }
    // This runs even when only top-level objects were removed, since their removal shifts the
    // indices that the paths start from.
    RewriteChildPaths();
}

void C3DObjComplex::SetCurrentObject(C3DObject* pObject) {
    m_pCurrent = pObject;
    // Any change of the current object stops the live display from following it until BuildDisplay
    // sets m_pScanShown again.
    m_pScanShown = nullptr;
    if (pObject != nullptr) {
        pObject->SetActive(TRUE, FALSE);
    }
}

BOOL C3DObjComplex::HasSelection() const {
    // In mesh mode only the mesh counts: the scan objects' selections are ignored, and a missing
    // mesh means no selection.
    if (m_bPolyMeshMode) {
        return m_pPolyMesh != nullptr && m_pPolyMesh->HasSelection();
    }
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (GetAt(i)->HasSelection()) {
            return TRUE;
        }
    }
    return FALSE;
}

C3DObject* C3DObjComplex::FindObjectByBuffer(const IGLViewVertexBuffer* pBuffer) const {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (C3DObject* found = FindByBuffer(GetAt(i), pBuffer)) {
            return found;
        }
    }
    return nullptr;
}

int C3DObjComplex::CollectVertices(CVertexPtrArray* pList, BOOL bSurfacesOnly, BOOL bValidOnly,
                                   BOOL bSkipMasked) {
    int count = 0;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        C3DObject* object = GetAt(i);
        // Scan kind 0 marks a surface scan. The result is the sum of the counts each object
        // returns while appending to pList.
        if (bSurfacesOnly && object->m_header.nScanKind != 0) {
            continue;
        }
        count += object->CollectVertices(pList, bValidOnly, bSkipMasked);
    }
    return count;
}

BOOL C3DObjComplex::GetViewBounds(VECTORF* pMin, VECTORF* pMax, int index) {
    // GetViewBounds and GetRawBounds share ObjectBounds and differ only in the point type and the
    // member they call.
    return ObjectBounds(*this, pMin, pMax, index, &C3DObject::GetViewBounds);
}

BOOL C3DObjComplex::GetRawBounds(tagPOINT3D* pMin, tagPOINT3D* pMax, int index) {
    return ObjectBounds(*this, pMin, pMax, index, &C3DObject::GetRawBounds);
}

BOOL C3DObjComplex::HasFacets() const {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const auto* surface = dynamic_cast<const C3DRectObject*>(GetAt(i));
        // Only top-level surfaces are checked; facets held only by sub-scans are not seen here.
        if (surface != nullptr && surface->m_facets.GetSize() > 0) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL C3DObjComplex::HasLineObject(BOOL bVisibleOnly) const {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const C3DObject* object = GetAt(i);
        // Objects are matched by their type-name string, not by C++ class. An invisible line
        // counts only when bVisibleOnly is FALSE.
        if (std::strcmp(object->GetTypeName(), "LINE") == 0 &&
            (!bVisibleOnly || object->m_bVisible)) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL C3DObjComplex::RebuildMeshes(BOOL bScanning, BOOL /*bDropOff*/, BOOL bTriangles,
                                  BOOL /*bAppend*/) {
    // While scanning, only the current surface is updated. A current object that is not a surface
    // still returns TRUE with nothing done.
    if (bScanning) {
        if (m_pCurrent == nullptr) {
            return FALSE;
        }
        if (auto* surface = dynamic_cast<C3DRectObject*>(m_pCurrent)) {
            // The counter starts at the current facet count and is passed by address to
            // UpdateLastRows.
            int counter = static_cast<int>(surface->m_facets.GetSize());
            surface->UpdateLastRows(bTriangles, surface->m_facets, &counter);
        }
        return TRUE;
    }
    // The progress range counts the grid entries of the top-level surfaces and their direct
    // sub-scans only. For example, grids of 100 and 50 plus one child of 20 give a total of 170.
    int total = 0;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const auto* surface = dynamic_cast<const C3DRectObject*>(GetAt(i));
        if (surface == nullptr) {
            continue;
        }
        total += static_cast<int>(surface->m_grid.GetSize());
        for (const C3DRectObject* child : surface->m_subScans) {
            total += static_cast<int>(child->m_grid.GetSize());
        }
    }
    CProgress progress;
    // When Begin reports no display, meshing runs without a progress object; pos is one counter
    // handed to every surface in turn.
    const BOOL shown = progress.Begin(LoadStringResource(IDS_WORKING), 0, 100, 1, total, FALSE);
    int pos = 0;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        auto* surface = dynamic_cast<C3DRectObject*>(GetAt(i));
        // The first surface that fails to mesh returns FALSE at once, before progress.End is
        // reached.
        if (surface != nullptr &&
            !surface->CreatePolyMesh(bTriangles, shown ? &progress : nullptr, &pos)) {
            return FALSE;
        }
    }
    progress.End();
    return TRUE;
}

void C3DObjComplex::GetRotationKind(int* pOut) const {
    // The loop walks backwards, so the last base object in the list decides. Objects of other
    // kinds are skipped, and with no base object *pOut keeps its value.
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        const C3DObject* object = GetAt(i);
        if (object->GetKind() != OBJECT_KIND_BASE) {
            continue;
        }
        const tagSCAN_HEADER& header = object->m_header;
        // The Y test comes first, so a header with nCoordSys[0] ROTARY and nRotateAxis 1 yields
        // ROTATION_ABOUT_Y.
        if (header.nCoordSys[0] == ROTARY || header.nRotateAxis == 2) {
            *pOut = ROTATION_ABOUT_Y;
        } else if (header.nCoordSys[1] == ROTARY || header.nRotateAxis == 1) {
            *pOut = ROTATION_ABOUT_X;
        } else {
            *pOut = ROTATION_NONE;
        }
        return;
    }
}

void C3DObjComplex::Serialize(CArchive& ar) {
    // The base Serialize appends what it reads, so the list and the pending scan are emptied
    // first.
    if (!ArchiveIsStoring(ar)) {
        DeleteAll(FALSE);
    }
    C3DObjArray::Serialize(ar);
}
