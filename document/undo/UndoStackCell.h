// One undo step: its kind, its record and, for the kinds that must bring data
// back, its open undo file in the private temporary folder. The file lives
// exactly as long as the step.
#pragma once

#include "document/undo/UndoParam.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

class CFile;

// Step kinds.
enum UndoStepType : int {
    UNDO_SNAPSHOT = 0,         // the whole object list is in the file
    UNDO_INS_SCAN = 1,         // objects were deleted; undo re-inserts them
    UNDO_DEL_SCAN = 2,         // objects were added; undo deletes them
    UNDO_DELETE_POLYMESH = 3,  // the polygon mesh was deleted; it is in the file
    UNDO_REPLACE_POLYMESH = 4, // a mesh was made or changed; the old one is in the file
    UNDO_CHANGE_OBJ_NAME = 5,  // objects were renamed
};

class CUndoStackCell {
public:
    // The step takes ownership of the record.
    explicit CUndoStackCell(int nType, CUndoParam* pParam = nullptr);
    // Closes and destroys the file, deletes it from the disk, destroys the record.
    virtual ~CUndoStackCell();
    CUndoStackCell(const CUndoStackCell&) = delete;
    CUndoStackCell& operator=(const CUndoStackCell&) = delete;

    // The record as its class; an archive error when the step holds another.
    template <class Param> const Param& GetParam() const {
        const auto* param = dynamic_cast<const Param*>(m_pParam);
        if (param == nullptr) {
            AfxThrowArchiveException(CArchiveException::generic);
        }
        return *param;
    }

    int m_nType;
    CFile* m_pFile = nullptr; // owned
    CString m_strPath;        // path of m_pFile, or empty
    CUndoParam* m_pParam;     // owned
    BOOL m_bMeshMode = FALSE; // the container's polygon-mesh mode when saved
};
