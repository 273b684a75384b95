// The undo files of CUndoMgr: writing a step's data, restoring the container
// from it, and the clean-up of leftover files.
#include "document/undo/UndoHost.h"
#include "document/undo/UndoMgr.h"
#include "document/undo/UndoParam.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "platform/core/MessageBox.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/system/LastError.h"
#include "stringids/SkavoStringIds.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT SIGNATURE_SIZE = sizeof(UNDO_FILE_SIGNATURE); // the text and its zero
constexpr int ARCHIVE_BUFFER_SIZE = 4096;

// Makes a new undo file in this copy's temporary folder; shows the system's
// error and throws a file exception when none can be made.
CString MakeUndoFileName() {
    char folder[MAX_PATH];
    char path[MAX_PATH];
    const DWORD length = GetCopyTempPath(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH ||
        GetTempFileName(folder, UNDO_FILE_PREFIX, 0, path) == 0) {
        const DWORD error = GetLastError();
        MessageBox(nullptr, GetSystemErrorText(error).c_str(),
                   LoadStringResource(IDS_ERROR_CAPTION), MB_OK | MB_ICONINFORMATION);
        AfxThrowFileException(CFileException::generic, static_cast<LONG>(error));
    }
    return CString(path);
}

// Notes the objects of the list as read back from the step, when asked.
void NoteReadBack(const C3DObjArray& list, std::vector<C3DObject*>* pReadBack) {
    if (pReadBack == nullptr) {
        return;
    }
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        pReadBack->push_back(list[i]);
    }
}

// The container's objects replaced by the list, which is emptied.
void TakeObjects(C3DObjComplex& objects, C3DObjArray& list) {
    objects.DeleteAll(FALSE);
    objects.Append(list);
    list.RemoveAll();
}

// A list of objects read from an undo file, deleted unless taken.
class CReadObjects : public C3DObjArray {
public:
    ~CReadObjects() override {
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            delete GetAt(i);
        }
    }
    C3DObject* ReadNext(CArchive& ar) {
        C3DObject* object = nullptr;
        SerializeObject(ar, object);
        Add(object);
        return object;
    }
};

// Type 1: the list the records describe, built from the current objects and
// the objects of the file; the container is changed only when it is complete.
void RestoreInsertedObjects(C3DObjComplex& objects, const CUndoParam_InsScan& records, CArchive& ar,
                            int* pInserted, std::vector<C3DObject*>* pReadBack) {
    std::vector<bool> used(static_cast<size_t>(objects.GetSize()), false);
    std::vector<std::pair<C3DObject*, CString>> groups;
    CReadObjects read;
    C3DObjArray restored;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const tagInsData record = records.GetAt(r);
        C3DObject* object = nullptr;
        if (record.nIndex == -1) {
            object = read.ReadNext(ar);
        } else {
            object = UndoObjectAt(objects, record.nIndex);
            if (used[static_cast<size_t>(record.nIndex)]) {
                AfxThrowArchiveException(CArchiveException::badIndex);
            }
            used[static_cast<size_t>(record.nIndex)] = true;
            groups.emplace_back(object, record.strGroup);
        }
        if (record.nPosition < 0 || record.nPosition > restored.GetSize()) {
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        restored.InsertAt(record.nPosition, object);
    }
    // Every current object must have its place in the restored list.
    for (const bool u : used) {
        if (!u) {
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
    }
    for (const auto& [object, group] : groups) {
        object->SetGroupName(group);
    }
    *pInserted = static_cast<int>(read.GetSize());
    objects.RemoveAll();
    objects.Append(restored);
    NoteReadBack(read, pReadBack);
    read.RemoveAll();
}

// Type 2: deletes the flagged objects and gives the others their group back.
void RestoreDeletedObjects(C3DObjComplex& objects, const CUndoParam_DelScan& records,
                           int* pDeleted) {
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        UndoObjectAt(objects, records.GetAt(r).nIndex);
    }
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const tagDelData record = records.GetAt(r);
        C3DObject*& entry = objects.ElementAt(record.nIndex);
        if (entry == nullptr) {
            continue;
        }
        if (record.bDelete) {
            delete entry;
            entry = nullptr;
            ++*pDeleted;
        } else {
            entry->SetGroupName(record.strGroup);
        }
    }
    // The empty entries go in one pass, the others keeping their order.
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        if (objects[i] != nullptr) {
            objects.SetAt(kept++, objects[i]);
        }
    }
    objects.SetSize(kept);
}

void RestoreNames(C3DObjComplex& objects, const CUndoParam_ChangeObjName& records) {
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        UndoObjectAt(objects, records.GetAt(r).nIndex);
    }
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const tagChangeNameData record = records.GetAt(r);
        C3DObject* object = objects[record.nIndex];
        object->SetName(record.szName);
        object->SetGroupName(record.szGroup);
    }
}

// True when the file begins with the undo signature.
bool ReadSignature(CArchive& ar) {
    char bytes[SIGNATURE_SIZE] = {};
    return ar.Read(bytes, SIGNATURE_SIZE) == SIGNATURE_SIZE &&
           std::memcmp(bytes, UNDO_FILE_SIGNATURE, SIGNATURE_SIZE) == 0;
}

// Deletes the files "SKV*.tmp" of the folder that begin with the signature
// and that no one holds open.
void DeleteUndoFilesIn(const std::string& folder) {
    const std::string pattern = folder + "/" + UNDO_FILE_PREFIX + "*.tmp";
    WIN32_FIND_DATA found{};
    HFIND search = FindFirstFile(pattern.c_str(), &found);
    if (search == INVALID_FIND_HANDLE) {
        return;
    }
    do {
        const std::string path = folder + "/" + found.cFileName;
        // Opened shared with no one: a file some step holds open is refused
        // and skipped, and no one can take it while it is checked and removed.
        CFile file;
        if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive)) {
            continue;
        }
        try {
            char bytes[SIGNATURE_SIZE] = {};
            if (file.Read(bytes, SIGNATURE_SIZE) == SIGNATURE_SIZE &&
                std::memcmp(bytes, UNDO_FILE_SIGNATURE, SIGNATURE_SIZE) == 0) {
                DeleteFile(path.c_str());
            }
        } catch (CException* e) {
            e->Delete();
        }
        file.Abort();
    } while (FindNextFile(search, &found));
    FindClose(search);
}

} // namespace

void CUndoMgr::SaveCell(CUndoStackCell* pCell) {
    pCell->m_bMeshMode = m_pObjects->m_bPolyMeshMode;
    const int type = pCell->m_nType;
    if (type == UNDO_DEL_SCAN || type == UNDO_CHANGE_OBJ_NAME ||
        (type == UNDO_REPLACE_POLYMESH && m_pObjects->m_pPolyMesh == nullptr)) {
        return;
    }
    // The step owns the path at once, so that the file goes with the step
    // whatever fails below.
    pCell->m_strPath = MakeUndoFileName();
    // Read and write, shared with no one, for the step's whole life: the file
    // is never closed and reopened, so no clean-up can take it in between.
    pCell->m_pFile = new CFile(pCell->m_strPath,
                               CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
    CArchive ar(pCell->m_pFile, CArchive::store, ARCHIVE_BUFFER_SIZE);
    try {
        ar.Write(UNDO_FILE_SIGNATURE, SIGNATURE_SIZE);
        if (type == UNDO_SNAPSHOT) {
            m_pObjects->C3DObjArray::Serialize(ar);
        } else if (type == UNDO_INS_SCAN) {
            const auto& records = pCell->GetParam<CUndoParam_InsScan>();
            for (INT_PTR r = 0; r < records.GetSize(); ++r) {
                const tagInsData record = records.GetAt(r);
                if (record.nIndex == -1) {
                    C3DObject* object = UndoObjectAt(*m_pObjects, record.nPosition);
                    C3DObjArray::SerializeObject(ar, object);
                }
            }
        } else {
            m_pObjects->SerializePolyMesh(ar);
        }
        ar.Close();
    } catch (...) {
        ar.Abort();
        throw;
    }
    pCell->m_pFile->SeekToBegin();
}

void CUndoMgr::RestoreCell(CUndoStackCell* pCell, int* pInserted, int* pDeleted,
                           std::vector<C3DObject*>* pReadBack) {
    m_pHost->SetUndoPolyMeshMode(pCell->m_bMeshMode);
    *pInserted = *pDeleted = 0;
    std::unique_ptr<CArchive> ar;
    if (pCell->m_pFile != nullptr) {
        pCell->m_pFile->SeekToBegin();
        ar = std::make_unique<CArchive>(pCell->m_pFile, CArchive::load, ARCHIVE_BUFFER_SIZE);
    }
    try {
        if (ar != nullptr && !ReadSignature(*ar)) {
            AfxThrowArchiveException(CArchiveException::generic, pCell->m_strPath);
        }
        switch (pCell->m_nType) {
        case UNDO_SNAPSHOT: {
            if (ar == nullptr) {
                AfxThrowArchiveException(CArchiveException::generic);
            }
            CReadObjects read;
            read.C3DObjArray::Serialize(*ar);
            NoteReadBack(read, pReadBack);
            TakeObjects(*m_pObjects, read);
            m_pObjects->ApplyRotation();
            break;
        }
        case UNDO_INS_SCAN: {
            if (ar == nullptr) {
                AfxThrowArchiveException(CArchiveException::generic);
            }
            RestoreInsertedObjects(*m_pObjects, pCell->GetParam<CUndoParam_InsScan>(), *ar,
                                   pInserted, pReadBack);
            break;
        }
        case UNDO_DEL_SCAN:
            RestoreDeletedObjects(*m_pObjects, pCell->GetParam<CUndoParam_DelScan>(), pDeleted);
            break;
        case UNDO_DELETE_POLYMESH:
        case UNDO_REPLACE_POLYMESH: {
            // The stored mesh is read completely before the current one goes.
            C3DObjComplex stored;
            if (ar != nullptr) {
                stored.SerializePolyMesh(*ar);
            }
            delete m_pObjects->m_pPolyMesh;
            m_pObjects->m_pPolyMesh = stored.m_pPolyMesh;
            stored.m_pPolyMesh = nullptr;
            m_pHost->SetUndoPolyMeshMode(pCell->m_bMeshMode);
            break;
        }
        case UNDO_CHANGE_OBJ_NAME:
            RestoreNames(*m_pObjects, pCell->GetParam<CUndoParam_ChangeObjName>());
            break;
        default:
            AfxThrowArchiveException(CArchiveException::generic);
        }
        if (ar != nullptr) {
            ar->Close();
        }
    } catch (...) {
        if (ar != nullptr) {
            ar->Abort();
        }
        throw;
    }
}

void CUndoMgr::DeleteTempFiles() {
    const std::string folder = GetCopyTempFolder();
    if (folder.empty()) {
        return;
    }
    DeleteUndoFilesIn(folder);
    // The folders of copies of the program that have ended, with every file
    // they left (undo steps, exchange files of a mesh or XVL hand-over), and
    // those of handed-over files whose watcher is gone; a folder of a running
    // copy or program is never entered.
    RemoveEndedTempFolders();
}
