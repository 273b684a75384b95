/*
 * Ties an export's file to the object's lifetime. Open creates the file and sets m_bCreated.
 * Commit flushes, closes and clears the flag so the file is kept. Discard, the destructor and a
 * failed Commit abort the handle and delete the path while the flag is set.
 */
#include "document/ExportOutputFile.h"

#include "platform/core/TempFiles.h"

CExportOutputFile::CExportOutputFile(LPCTSTR targetPath) : m_strPath(targetPath) {}

CExportOutputFile::~CExportOutputFile() {
    Discard();
}

void CExportOutputFile::Open() {
    CFileException error;
    if (!m_file.Open(m_strPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive,
                     &error)) {
        // A file that was never created leaves m_bCreated false, so nothing is deleted for it.
        throw new CFileException(error.m_cause, error.m_lOsError, m_strPath);
    }
    m_bCreated = true;
}

void CExportOutputFile::Commit() {
    try {
        m_file.Flush();
        m_file.Close();
    } catch (CException*) {
        Discard();
        throw;
    }
    m_bCreated = false;
}

void CExportOutputFile::Discard() {
    m_file.Abort();
    if (m_bCreated)
        DeleteFile(m_strPath);
    m_bCreated = false;
}
