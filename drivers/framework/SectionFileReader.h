// Reader of section/key text files (machine libraries): sections are headed by
// their name in square brackets and end at the first empty line; their lines
// are "key=value".
#pragma once

#include "platform/core/Types.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/strings/String.h"

class CFileIO {
public:
    enum { MODE_READ = 0, MODE_APPEND = 1 };

    CFileIO() = default;
    virtual ~CFileIO();
    CFileIO(const CFileIO&) = delete;
    CFileIO& operator=(const CFileIO&) = delete;

    // Opens the file for reading (MODE_READ) or for writing at its end
    // (MODE_APPEND), others denied reading. Throws CFileException*.
    void OpenFile(LPCTSTR path, int mode);
    // Reads the block of memory (not copied: it must outlive the reader).
    void OpenMemory(const BYTE* data, UINT size);
    // Flushes (a failing flush aborts the file) and closes; 1.
    BOOL Close();

    // The next line without its line end; returns its length, 0 for an empty
    // line and at the end of the data (IsEnd tells them apart). Archive
    // errors other than the end of the data are reported to the user and
    // give 0.
    int ReadLine(CString& line);
    BOOL IsEnd() const { return m_bEnd; }

    ULONGLONG Seek(LONGLONG position, UINT origin);
    ULONGLONG GetPosition();

    // Finds the line "[name]" (exact, case-sensitive); 1 found, 0 not.
    BOOL FindSection(LPCTSTR name);
    // The value of the first line of the section that contains the key text
    // anywhere, read as "key=%d" (GetInt) or "key=%s", one blank-free word
    // (GetString). The default when the section is missing, no line holds
    // the key, or that line does not parse.
    int GetInt(LPCTSTR section, LPCTSTR key, int defaultValue);
    // Writes the value (or the default, or leaves out unchanged when there is
    // no default) into out; always 0.
    int GetString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, CString& out);

private:
    // The line of the section that holds the key, reached from its start; FALSE when none.
    BOOL FindKeyLine(LPCTSTR section, LPCTSTR key, CString& line);

    CString m_strSection;
    ULONGLONG m_nSectionPos = 0;
    CArchive* m_pArchive = nullptr;
    CFile* m_pFile = nullptr;
    BOOL m_bEnd = FALSE;
};
