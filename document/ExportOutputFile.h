// The file an export writes. It is created (or truncated) with the ordinary
// permissions of a new file and removed again unless the export finished, so
// a cancelled or failed export never leaves a partial file behind that other
// programs would take for a complete one.
#pragma once

#include "platform/core/File.h"
#include "platform/core/String.h"

class CExportOutputFile {
public:
    explicit CExportOutputFile(LPCTSTR targetPath);
    // Removes the file unless Commit succeeded.
    ~CExportOutputFile();
    CExportOutputFile(const CExportOutputFile&) = delete;
    CExportOutputFile& operator=(const CExportOutputFile&) = delete;

    // Creates the file; throws CFileException* when it cannot.
    void Open();
    // The open file to write to.
    CFile& GetFile() { return m_file; }
    // Flushes and closes the file and keeps it; throws CFileException* on
    // failure (the file is then removed).
    void Commit();
    // Closes and removes the file; never throws.
    void Discard();

private:
    CString m_strPath;
    CFile m_file;
    bool m_bCreated = false;
};
