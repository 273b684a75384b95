// CRecentFileList: the files opened last, newest first, kept in the profile
// (section "Recent File List", entries "File1", "File2", ...) and shown as
// numbered items of the File menu with the command ids nStart, nStart + 1, ...
#pragma once

#include "platform/core/settings/ProfileStore.h"
#include "platform/core/strings/String.h"

#include <vector>

class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR section, LPCTSTR entryFormat, int nSize);

    // The path, made whole from the current folder (FullPathName), becomes
    // the newest entry (an entry of the same path moves up); the oldest
    // falls off a full list. A relative path would name another file, or
    // none, once the program runs in another folder.
    void Add(LPCTSTR path);
    void Remove(int nIndex);
    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    const CString& operator[](int nIndex) const { return m_files[nIndex]; }
    UINT GetStartId() const { return m_nStart; }

    void ReadList(const CProfileStore& profile);
    void WriteList(CProfileStore& profile) const;

    // The menu text of an entry: "&<n> <path>", with '&' in the path doubled
    // and a long path shortened in its middle.
    CString GetMenuText(int nIndex) const;

private:
    UINT m_nStart;
    CString m_strSection;
    CString m_strEntryFormat;
    int m_nSize;
    std::vector<CString> m_files;
};
