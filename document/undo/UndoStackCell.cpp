/*
 * A step's destruction closes its undo file before deleting it by path, then destroys the record
 * it owns.
 */
#include "document/undo/UndoStackCell.h"

#include "document/undo/UndoParam.h"
#include "platform/core/files/File.h"
#include "platform/core/files/TempFiles.h"

CUndoStackCell::CUndoStackCell(int nType, CUndoParam* pParam) : m_nType(nType), m_pParam(pParam) {}

CUndoStackCell::~CUndoStackCell() {
    if (m_pFile != nullptr) {
        m_pFile->Abort();
        delete m_pFile;
    }
    if (!m_strPath.IsEmpty()) {
        DeleteFile(m_strPath);
    }
    delete m_pParam;
}
