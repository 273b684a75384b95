/*
 * Lists the entries of one folder that match a wildcard pattern, as records of name, size and
 * attributes. FindFirstFile splits the path into folder and pattern, opens the folder and reads
 * ahead to the first match. Its handle is a heap-allocated FindSearchTag that FindNextFile keeps
 * reading from and FindClose closes and frees. CFileFind stays one match ahead: m_next holds the
 * match already read, and FindNextFile moves it into m_current before reading the next, so the
 * last match can still be read after FindNextFile returns FALSE.
 */
#include "platform/core/files/FileFind.h"

#include "platform/core/system/LastError.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

struct FindSearchTag {
    DIR* dir = nullptr;
    std::string folder;
    std::string pattern;
};

namespace {

// Only ASCII letters are folded, so other bytes must match exactly.
char Lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// "/tmp/SKV*.tmp" gives folder "/tmp" and pattern "SKV*.tmp"; "/x" gives "/" and "x"; "*.tmp" with
// no slash gives "." and "*.tmp".
void SplitPattern(const std::string& path, std::string& folder, std::string& pattern) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        pattern = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        pattern = path.substr(slash + 1);
    }
}

bool Fill(const FindSearchTag& search, const char* name, WIN32_FIND_DATA& data) {
    // A name that cannot fit in cFileName with its terminating zero is skipped, not cut short.
    if (std::strlen(name) >= MAX_PATH) {
        return false;
    }
    struct stat info {};
    const std::string path = search.folder + "/" + name;
    // stat follows a symbolic link. A link whose target is missing fails there and is then
    // described by lstat as the link itself.
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) {
        return false; // vanished meanwhile
    }
    data = {};
    data.dwFileAttributes =
        S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // Read-only means no write bit for the owner, the group or others.
    if ((info.st_mode & 0222) == 0) {
        data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    }
    // The size is split into two 32-bit halves: 5 GiB (0x140000000) gives high 1 and low
    // 0x40000000.
    const auto size = static_cast<unsigned long long>(info.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    std::strcpy(data.cFileName, name);
    return true;
}

bool Advance(FindSearchTag& search, WIN32_FIND_DATA& data) {
    while (const dirent* entry = readdir(search.dir)) {
        if (MatchesWildcard(search.pattern.c_str(), entry->d_name) &&
            Fill(search, entry->d_name, data)) {
            return true;
        }
    }
    return false;
}

} // namespace

// For "a*c" against "abbc": 'a' matches, then '*' is remembered with the name resuming at "bbc".
// 'c' fails against 'b' twice, each time resuming one character later, until "c" matches.
bool MatchesWildcard(const char* pattern, const char* name) {
    // Greedy matching with one back-tracking point for the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern != '\0' && (*pattern == '?' || Lower(*pattern) == Lower(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest of the name.
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

HFIND FindFirstFile(LPCTSTR lpFileName, WIN32_FIND_DATA* lpFindFileData) {
    if (lpFileName == nullptr || lpFindFileData == nullptr) {
        SetLastError(EINVAL);
        return INVALID_FIND_HANDLE;
    }
    auto search = std::make_unique<FindSearchTag>();
    SplitPattern(lpFileName, search->folder, search->pattern);
    search->dir = opendir(search->folder.c_str());
    if (search->dir == nullptr) {
        SetLastError(static_cast<DWORD>(errno));
        return INVALID_FIND_HANDLE;
    }
    // When nothing matches, the folder is closed here and unique_ptr frees the tag.
    if (!Advance(*search, *lpFindFileData)) {
        closedir(search->dir);
        SetLastError(ENOENT);
        return INVALID_FIND_HANDLE;
    }
    // From here the caller owns the tag, until FindClose.
    return search.release();
}

BOOL FindNextFile(HFIND hFindFile, WIN32_FIND_DATA* lpFindFileData) {
    if (hFindFile == INVALID_FIND_HANDLE || lpFindFileData == nullptr) {
        SetLastError(EINVAL);
        return FALSE;
    }
    if (!Advance(*hFindFile, *lpFindFileData)) {
        SetLastError(ENOENT);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HFIND hFindFile) {
    if (hFindFile == INVALID_FIND_HANDLE) {
        return FALSE;
    }
    closedir(hFindFile->dir);
    delete hFindFile;
    return TRUE;
}

CFileFind::CFileFind() = default;

CFileFind::~CFileFind() {
    Close();
}

BOOL CFileFind::FindFile(LPCTSTR pattern) {
    Close();
    const std::string path = pattern != nullptr ? pattern : "*";
    std::string ignored;
    // The folder is kept for GetFilePath.
    SplitPattern(path, m_folder, ignored);
    m_search = ::FindFirstFile(path.c_str(), &m_next);
    m_hasNext = m_search != INVALID_FIND_HANDLE;
    return m_hasNext ? TRUE : FALSE;
}

BOOL CFileFind::FindNextFile() {
    if (!m_hasNext) {
        return FALSE;
    }
    // The read-ahead match is copied before the next one is read, so a failed read leaves this
    // match readable.
    m_current = m_next;
    m_hasNext = ::FindNextFile(m_search, &m_next) != FALSE;
    return m_hasNext ? TRUE : FALSE;
}

void CFileFind::Close() {
    if (m_search != INVALID_FIND_HANDLE) {
        ::FindClose(m_search);
        m_search = INVALID_FIND_HANDLE;
    }
    m_hasNext = false;
}

std::string CFileFind::GetFileName() const {
    return m_current.cFileName;
}

std::string CFileFind::GetFilePath() const {
    // At the root, the folder is dropped so the path becomes "/name" instead of "//name".
    return (m_folder == "/" ? std::string() : m_folder) + "/" + m_current.cFileName;
}

unsigned long long CFileFind::GetLength() const {
    return (static_cast<unsigned long long>(m_current.nFileSizeHigh) << 32) |
           m_current.nFileSizeLow;
}

BOOL CFileFind::IsDirectory() const {
    return (m_current.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TRUE : FALSE;
}

BOOL CFileFind::IsDots() const {
    const std::string name = m_current.cFileName;
    return IsDirectory() && (name == "." || name == "..") ? TRUE : FALSE;
}
