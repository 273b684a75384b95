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
#include <vector>

namespace {

// The parent surfaces of the sub-scans a type-2 step deletes, without those
// the step deletes itself: their meshes are rebuilt once the children are gone.
std::vector<C3DRectObject*> ParentsOfDeleted(const C3DObjArray& all,
                                             const CUndoParam_DelScan& records) {
    std::vector<C3DObject*> deleted;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const tagDelData record = records.GetAt(r);
        if (record.bDelete && record.nIndex >= 0 && record.nIndex < all.GetSize()) {
            deleted.push_back(all[record.nIndex]);
        }
    }
    std::vector<C3DRectObject*> parents;
    for (C3DObject* object : deleted) {
        auto* surface = dynamic_cast<C3DRectObject*>(object);
        if (surface == nullptr || surface->m_pParent == nullptr) {
            continue;
        }
        C3DRectObject* parent = surface->m_pParent;
        if (std::find(deleted.begin(), deleted.end(), parent) == deleted.end() &&
            std::find(parents.begin(), parents.end(), parent) == parents.end()) {
            parents.push_back(parent);
        }
    }
    return parents;
}

// A sub-scan without a display buffer was just read back: its parent cuts
// out the facets the sub-scan covers again.
void CutReadBackAreas(C3DObject* object) {
    auto* surface = dynamic_cast<C3DRectObject*>(object);
    if (surface == nullptr) {
        return;
    }
    if (surface->m_pBuffer == nullptr && surface->m_pParent != nullptr) {
        tagPOINT3D minimum{}, maximum{};
        if (surface->GetRawBounds(&minimum, &maximum, TRUE)) {
            surface->m_pParent->CutChildArea(CLRect(minimum.x, maximum.x, minimum.y, maximum.y));
        }
    }
    for (C3DRectObject* child : surface->m_subScans) {
        CutReadBackAreas(child);
    }
}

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

CUndoParam_InsScan* InverseOfDelScan(const CUndoParam_DelScan& records,
                                     const C3DObjArray& objects) {
    auto inverse = std::make_unique<CUndoParam_InsScan>();
    int kept = 0;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        bool deleted = false;
        for (INT_PTR r = 0; r < records.GetSize(); ++r) {
            if (records.GetAt(r).nIndex == i) {
                deleted = records.GetAt(r).bDelete != FALSE;
                break;
            }
        }
        tagInsData entry;
        entry.nIndex = deleted ? -1 : kept++;
        entry.nPosition = static_cast<int>(i);
        entry.strGroup = objects[i]->GetGroupName();
        inverse->Add(entry);
    }
    return inverse.release();
}

CUndoParam_ChangeObjName* InverseOfChangeName(const CUndoParam_ChangeObjName& records,
                                              const C3DObjArray& objects) {
    auto inverse = std::make_unique<CUndoParam_ChangeObjName>();
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        tagChangeNameData entry = records.GetAt(r);
        const C3DObject* object = UndoObjectAt(objects, entry.nIndex);
        entry.pObject = nullptr;
        std::snprintf(entry.szName, sizeof entry.szName, "%s", object->GetName());
        std::snprintf(entry.szGroup, sizeof entry.szGroup, "%s", object->GetGroupName());
        inverse->Add(entry);
    }
    return inverse.release();
}

} // namespace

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
    m_pObjects->CollectAll(all);
    std::vector<C3DRectObject*> parents;
    if (cell->m_nType == UNDO_DEL_SCAN) {
        parents = ParentsOfDeleted(all, cell->GetParam<CUndoParam_DelScan>());
    }
    m_pObjects->FlattenHierarchy();
    std::unique_ptr<CUndoStackCell> inverse;
    try {
        inverse.reset(MakeInverse(*cell));
        SaveCell(inverse.get());
        int inserted = 0;
        int deleted = 0;
        RestoreCell(cell, &inserted, &deleted);
        m_pObjects->RebuildHierarchy();
        int pos = 0;
        for (C3DRectObject* parent : parents) {
            parent->CreatePolyMesh(m_pHost->GetUndoTriangleMesh(), nullptr, &pos);
        }
        for (INT_PTR i = 0; i < m_pObjects->GetSize(); ++i) {
            CutReadBackAreas(m_pObjects->GetAt(i));
        }
        UpdateViews(bRedo ? cell->m_nType : inverse->m_nType, inserted, deleted);
    } catch (...) {
        inverse.reset();
        m_pObjects->RebuildHierarchy();
        throw;
    }
    delete cell;
    m_cells[nIndex] = inverse.release();
}

void CUndoMgr::Undo() {
    if (m_nCur < 0) {
        return;
    }
    const int index = m_nCur;
    ExchangeStep(index, false);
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
    m_nRedo = index + 1 < m_cells.GetSize() ? index + 1 : -1;
}

void CUndoMgr::UpdateViews(int nType, int nInserted, int nDeleted) {
    if (nType == UNDO_CHANGE_OBJ_NAME) {
        m_pHost->UpdateUndoViews(HINT_REFRESH_SCAN_LIST);
        return;
    }
    if (nInserted == 0 && nDeleted == 0) {
        m_pHost->UpdateUndoViews(HINT_REBUILD_DISPLAY);
        return;
    }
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

void CUndoMgr::RevertLast() {
    if (m_nCur == -1 || m_nRedo != -1) {
        return;
    }
    m_pObjects->FlattenHierarchy();
    try {
        int inserted = 0;
        int deleted = 0;
        RestoreCell(m_cells[m_nCur], &inserted, &deleted);
    } catch (...) {
        m_pObjects->RebuildHierarchy();
        throw;
    }
    m_pObjects->RebuildHierarchy();
    DiscardLast();
}
