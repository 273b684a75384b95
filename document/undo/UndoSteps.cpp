// Undo and Redo of CUndoMgr: the inverse of a step is recorded before the
// step is restored, and takes the step's place in the list.
#include "document/undo/UndoHost.h"
#include "document/undo/UndoMgr.h"
#include "document/undo/UndoParam.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

// The parent surfaces of the sub-scans a type-2 step deletes, without those
// the step deletes itself: their meshes are rebuilt once the children are gone.
std::vector<C3DRectObject*> ParentsOfDeleted(const C3DObjArray& all,
                                             const CUndoParam_DelScan& records) {
    // Only records that destroy an object and name an index inside the collected list count; the
    // others are passed over here.
    std::vector<C3DObject*> deleted;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const tagDelData& record = records[r];
        if (record.bDelete && record.nIndex >= 0 && record.nIndex < all.GetSize()) {
            deleted.push_back(all[record.nIndex]);
        }
    }
    const std::unordered_set<const C3DObject*> goes(deleted.begin(), deleted.end());
    std::unordered_set<const C3DRectObject*> found;
    std::vector<C3DRectObject*> parents;
    for (C3DObject* object : deleted) {
        // Only a surface with a parent is a sub-scan; any other object adds no parent.
        auto* surface = dynamic_cast<C3DRectObject*>(object);
        if (surface == nullptr || surface->m_pParent == nullptr) {
            continue;
        }
        C3DRectObject* parent = surface->m_pParent;
        // A parent that is itself deleted is left out, and found keeps each parent once, in the
        // order first met.
        if (goes.count(parent) == 0 && found.insert(parent).second) {
            parents.push_back(parent);
        }
    }
    return parents;
}

// Sub-scans read back from a step below a surface that stayed (the redo of a
// rescan): the surface was meshed without them, so it gives up their areas
// now and finds its boundary edges again, as meshing does. A surface read
// back itself holds its facets as they were saved, cut already, and is left
// as it is: cutting it again, or by more than the areas (the border rows of
// a sub-scan may reach past its area), would take facets the saved document
// has.
void CutReadBackAreas(C3DObject* object, const std::unordered_set<const C3DObject*>& readBack) {
    auto* surface = dynamic_cast<C3DRectObject*>(object);
    if (surface == nullptr) {
        return;
    }
    if (readBack.count(surface) == 0) {
        std::vector<CLRect> areas;
        for (const C3DRectObject* child : surface->m_subScans) {
            if (readBack.count(child) != 0) {
                areas.push_back(child->GetAreaRect());
            }
        }
        // A surface is cut and its ridges found once, with the areas of all its read-back children
        // together.
        if (!areas.empty()) {
            surface->CutChildAreas(areas);
            surface->BuildRidges();
        }
    }
    // The children are visited whether or not this surface was cut, so every level of the tree is
    // checked.
    for (C3DRectObject* child : surface->m_subScans) {
        CutReadBackAreas(child, readBack);
    }
}

// Restoring a type-1 step puts each record's object at nPosition. The inverse deletes that
// position again when the object came from the file, and otherwise only gives the object back the
// group it has now. Example: {nIndex -1, nPosition 2} becomes {nIndex 2, bDelete TRUE}.
CUndoParam_DelScan* InverseOfInsScan(const CUndoParam_InsScan& records,
                                     const C3DObjArray& objects) {
    auto inverse = std::make_unique<CUndoParam_DelScan>();
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const tagInsData record = records.GetAt(r);
        tagDelData entry;
        entry.nIndex = record.nPosition;
        entry.bDelete = record.nIndex == -1;
        if (!entry.bDelete) {
            entry.strGroup = UndoObjectAt(objects, record.nIndex)->GetGroupName();
        }
        inverse->Add(entry);
    }
    return inverse.release();
}

// Restoring a type-2 step keeps the survivors in order, so the inverse lists every current object
// at its position: deleted ones are read from the file (nIndex -1), kept ones named by their index
// after the deletion. Example: four objects with index 1 deleted give -1 for position 1 and 0, 1,
// 2 for positions 0, 2, 3.
CUndoParam_InsScan* InverseOfDelScan(const CUndoParam_DelScan& records,
                                     const C3DObjArray& objects) {
    auto inverse = std::make_unique<CUndoParam_InsScan>();
    // The first record of an index decides whether its object was deleted.
    std::vector<INT_PTR> deciding(static_cast<size_t>(objects.GetSize()), -1);
    // Walking backwards leaves the lowest record number for each index, matching
    // RestoreDeletedObjects, where the first record empties the entry and later ones are skipped.
    for (INT_PTR r = records.GetSize() - 1; r >= 0; --r) {
        const int index = records[r].nIndex;
        if (index >= 0 && index < objects.GetSize()) {
            deciding[static_cast<size_t>(index)] = r;
        }
    }
    int kept = 0;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        const INT_PTR r = deciding[static_cast<size_t>(i)];
        const bool deleted = r >= 0 && records[r].bDelete != FALSE;
        tagInsData entry;
        entry.nIndex = deleted ? -1 : kept++;
        // The position is also the object's index now, which SaveCell uses to write the objects
        // about to be deleted into the inverse's file.
        entry.nPosition = static_cast<int>(i);
        entry.strGroup = objects[i]->GetGroupName();
        inverse->Add(entry);
    }
    return inverse.release();
}

// Keeps each record's index and takes the object's present name and group, so restoring the
// inverse renames it back.
CUndoParam_ChangeObjName* InverseOfChangeName(const CUndoParam_ChangeObjName& records,
                                              const C3DObjArray& objects) {
    auto inverse = std::make_unique<CUndoParam_ChangeObjName>();
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        tagChangeNameData entry = records.GetAt(r);
        const C3DObject* object = UndoObjectAt(objects, entry.nIndex);
        // The step names objects only by index, so no address is kept.
        entry.pObject = nullptr;
        // snprintf cuts a longer name to fit and always ends the buffer with a zero.
        std::snprintf(entry.szName, sizeof entry.szName, "%s", object->GetName());
        std::snprintf(entry.szGroup, sizeof entry.szGroup, "%s", object->GetGroupName());
        inverse->Add(entry);
    }
    return inverse.release();
}

} // namespace

// A snapshot's inverse is a new snapshot, and the two mesh kinds swap; SaveCell then fills the
// inverse's file from the current state. With no mesh present, a replace step gets no file, and
// restoring it leaves no mesh.
CUndoStackCell* CUndoMgr::MakeInverse(const CUndoStackCell& cell) const {
    switch (cell.m_nType) {
    case UNDO_SNAPSHOT:
        return new CUndoStackCell(UNDO_SNAPSHOT);
    case UNDO_INS_SCAN:
        return new CUndoStackCell(
            UNDO_DEL_SCAN, InverseOfInsScan(cell.GetParam<CUndoParam_InsScan>(), *m_pObjects));
    case UNDO_DEL_SCAN:
        return new CUndoStackCell(
            UNDO_INS_SCAN, InverseOfDelScan(cell.GetParam<CUndoParam_DelScan>(), *m_pObjects));
    case UNDO_DELETE_POLYMESH:
        return new CUndoStackCell(UNDO_REPLACE_POLYMESH, new CUndoParam_ReplacePolyMesh);
    case UNDO_REPLACE_POLYMESH:
        return new CUndoStackCell(UNDO_DELETE_POLYMESH);
    case UNDO_CHANGE_OBJ_NAME:
        return new CUndoStackCell(
            UNDO_CHANGE_OBJ_NAME,
            InverseOfChangeName(cell.GetParam<CUndoParam_ChangeObjName>(), *m_pObjects));
    default:
        AfxThrowArchiveException(CArchiveException::generic);
    }
}

void CUndoMgr::ExchangeStep(int nIndex, bool bRedo) {
    CUndoStackCell* cell = m_cells[nIndex];
    C3DObjArray all;
    // The flat list is collected while parent links still hold, since ParentsOfDeleted follows
    // them.
    m_pObjects->CollectAll(all);
    std::vector<C3DRectObject*> parents;
    if (cell->m_nType == UNDO_DEL_SCAN) {
        parents = ParentsOfDeleted(all, cell->GetParam<CUndoParam_DelScan>());
    }
    // From here the container's own list is the flat list whose indices the records name.
    m_pObjects->FlattenHierarchy();
    std::unique_ptr<CUndoStackCell> inverse;
    try {
        // The inverse is built and saved from the state before the restore; if either throws, the
        // step stays as it was.
        inverse.reset(MakeInverse(*cell));
        SaveCell(inverse.get());
        int inserted = 0;
        int deleted = 0;
        std::vector<C3DObject*> readBack;
        RestoreCell(cell, &inserted, &deleted, &readBack);
        // The parents found before are meshed again only after the rebuilt tree no longer holds
        // the deleted sub-scans.
        m_pObjects->RebuildHierarchy();
        int pos = 0;
        for (C3DRectObject* parent : parents) {
            parent->CreatePolyMesh(m_pHost->GetUndoTriangleMesh(), nullptr, &pos);
        }
        // Only the objects read back from the file decide which areas are cut.
        const std::unordered_set<const C3DObject*> read(readBack.begin(), readBack.end());
        for (INT_PTR i = 0; i < m_pObjects->GetSize(); ++i) {
            CutReadBackAreas(m_pObjects->GetAt(i), read);
        }
        // Undoing reports with the inverse's kind and redoing with the step's; only the rename
        // kind changes the hints.
        UpdateViews(bRedo ? cell->m_nType : inverse->m_nType, inserted, deleted);
    } catch (...) {
        // The inverse and its file go, the step keeps its place, and Undo or Redo change no index.
        inverse.reset();
        m_pObjects->RebuildHierarchy();
        throw;
    }
    // Only after success does the inverse take the step's index, and deleting the step removes its
    // file.
    delete cell;
    m_cells[nIndex] = inverse.release();
}

void CUndoMgr::Undo() {
    if (m_nCur < 0) {
        return;
    }
    const int index = m_nCur;
    ExchangeStep(index, false);
    // Example: with m_nCur 2 and no redo, undoing makes step 2 the next redo step: m_nRedo 2,
    // m_nCur 1.
    m_nRedo = index;
    m_nCur = index - 1;
}

void CUndoMgr::Redo() {
    if (m_nRedo < 0) {
        return;
    }
    const int index = m_nRedo;
    ExchangeStep(index, true);
    m_nCur = index;
    // Redoing the last step leaves none: with 3 steps, redoing index 2 sets m_nCur 2 and m_nRedo
    // -1.
    m_nRedo = index + 1 < m_cells.GetSize() ? index + 1 : -1;
}

void CUndoMgr::UpdateViews(int nType, int nInserted, int nDeleted) {
    // Renames only refresh the scan list.
    if (nType == UNDO_CHANGE_OBJ_NAME) {
        m_pHost->UpdateUndoViews(HINT_REFRESH_SCAN_LIST);
        return;
    }
    // Snapshots and mesh steps never change the counts, so they, like scan steps that moved
    // nothing, rebuild the display.
    if (nInserted == 0 && nDeleted == 0) {
        m_pHost->UpdateUndoViews(HINT_REBUILD_DISPLAY);
        return;
    }
    // Add and remove hints come first, then the common hints in a fixed order.
    if (nInserted > 0) {
        m_pHost->UpdateUndoViews(HINT_ADD_ALL_OBJECTS);
    }
    if (nDeleted > 0) {
        m_pHost->UpdateUndoViews(HINT_REMOVE_DELETED_ITEMS);
    }
    m_pHost->UpdateUndoViews(HINT_ADD_OBJECTS_AND_SUBSCANS);
    m_pHost->UpdateUndoViews(HINT_REFRESH_SCAN_LIST);
    m_pHost->UpdateUndoViews(HINT_PREPARE_VIEW);
}

// Restores the newest step directly, making no inverse, then drops it.
void CUndoMgr::RevertLast() {
    if (m_nCur == -1 || m_nRedo != -1) {
        return;
    }
    m_pObjects->FlattenHierarchy();
    try {
        int inserted = 0;
        int deleted = 0;
        // On a throw the hierarchy is rebuilt and the step stays in the list.
        RestoreCell(m_cells[m_nCur], &inserted, &deleted);
    } catch (...) {
        m_pObjects->RebuildHierarchy();
        throw;
    }
    m_pObjects->RebuildHierarchy();
    // DiscardLast deletes the step with its file and moves m_nCur back by one.
    DiscardLast();
}
