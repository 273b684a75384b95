// Version records of the modules. Each module carries its record as the
// resource file versioninfo.txt (resources/<module>/versioninfo.txt):
//
//     #SKAVO-VERSION-RECORD
//     FileVersion=1, 0, 8, 0
//     ProductVersion=1, 0, 8, 0
//     ProductName=...
//     LegalCopyright=...
//     CompanyName=...
//
// The first line marks the record inside the module's file, so that the
// version of a program or library can be read from its file without loading it.
#pragma once

#include "platform/core/Types.h"

#include <map>
#include <string>
#include <string_view>

struct CFileVersionInfo {
    // The fixed part: major and minor in the high and low words of the MS
    // value, build and revision in those of the LS value.
    DWORD dwFileVersionMS = 0;
    DWORD dwFileVersionLS = 0;
    DWORD dwProductVersionMS = 0;
    DWORD dwProductVersionLS = 0;
    // The texts by name ("FileVersion", "LegalCopyright", ...).
    std::map<std::string, std::string> strings;

    // The text of the name, empty when absent.
    std::string GetString(const std::string& name) const;
};

// Parses a record (the marker line first). False when it is not one or its
// FileVersion is not four numbers.
bool ParseVersionRecord(std::string_view text, CFileVersionInfo& info);

// The record of this program or library's module (see Resources.h).
BOOL GetModuleVersionInfo(LPCSTR module, CFileVersionInfo& info);

// The record found in the file of a program or library; FALSE when the file
// cannot be read or holds none.
BOOL ReadFileVersionInfo(LPCTSTR path, CFileVersionInfo& info);
