// Listing the files of a folder that match a wildcard pattern ("*" any run of
// characters, "?" one character, letters compared without regard to ASCII
// case, as its model's file systems do). The pattern is the last component of
// the path: "<folder>/SKV*.tmp".
#pragma once

#include "platform/core/Types.h"

#include <memory>
#include <string>

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    char cFileName[MAX_PATH];
};

// True when the name matches the wildcard pattern.
bool MatchesWildcard(const char* pattern, const char* name);

struct FindSearchTag;
using HFIND = FindSearchTag*;
inline HFIND const INVALID_FIND_HANDLE = nullptr;

// Starts a listing and fills the first match; INVALID_FIND_HANDLE (last error
// set) when the folder cannot be read or nothing matches. Entries "." and ".."
// are listed when the pattern matches them, as its model does.
HFIND FindFirstFile(LPCTSTR lpFileName, WIN32_FIND_DATA* lpFindFileData);
// The next match; FALSE when there is none.
BOOL FindNextFile(HFIND hFindFile, WIN32_FIND_DATA* lpFindFileData);
BOOL FindClose(HFIND hFindFile);

// The same listing as an object: FindFile, then FindNextFile until it returns
// FALSE, reading each match after each call.
class CFileFind {
public:
    CFileFind();
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts the listing (a null pattern lists "*" of the current folder).
    BOOL FindFile(LPCTSTR pattern = nullptr);
    // Moves to the next match; returns FALSE when this match is the last one
    // (it is still readable). Call once before reading the first match.
    BOOL FindNextFile();
    void Close();

    std::string GetFileName() const;
    std::string GetFilePath() const;
    unsigned long long GetLength() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;

private:
    HFIND m_search = INVALID_FIND_HANDLE;
    std::string m_folder;
    WIN32_FIND_DATA m_current{};
    WIN32_FIND_DATA m_next{};
    bool m_hasNext = false;
};
