// Temporary files: unique names made exclusively in a folder, and their
// deletion.
#include "platform/core/files/TempFiles.h"

#include "platform/core/system/LastError.h"
#include "platform/core/threads/Tick.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the folder, a slash if one is missing, at most three prefix characters, and four
// upper-case hex digits of the number's low 16 bits. For example, /tmp, abcd and 0x1A2B give
// /tmp/abc1A2B.tmp.
std::string TempFileName(const std::string& folder, const char* prefix, UINT number) {
    std::string name = folder;
    if (name.empty() || name.back() != '/') {
        name += '/';
    }
    name.append(prefix, strnlen(prefix, 3));
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFF);
    return name + digits + ".tmp";
}

} // namespace

// With uUnique nonzero, only the name is built and no file is created. With zero, the file is
// created by this call and its number returned. A return of 0 means failure, with an errno code
// set as the last error.
UINT GetTempFileName(LPCTSTR lpPathName, LPCTSTR lpPrefixString, UINT uUnique,
                     LPTSTR lpTempFileName) {
    if (lpPathName == nullptr || lpTempFileName == nullptr) {
        SetLastError(EINVAL);
        return 0;
    }
    const char* prefix = lpPrefixString != nullptr ? lpPrefixString : "";
    // A name shorter than MAX_PATH fits, with its terminating zero, in MAX_PATH characters.
    const auto fits = [](const std::string& name) { return name.size() < MAX_PATH; };
    if (uUnique != 0) {
        const std::string name = TempFileName(lpPathName, prefix, uUnique);
        if (!fits(name)) {
            SetLastError(ENAMETOOLONG);
            return 0;
        }
        std::strcpy(lpTempFileName, name.c_str());
        return uUnique & 0xFFFF;
    }
    // Numbers 1..0xFFFF from a start that changes with time, each tried once.
    const UINT start = GetTickCount() ^ static_cast<UINT>(getpid());
    for (UINT i = 0; i < 0xFFFF; ++i) {
        const UINT number = (start + i) % 0xFFFF + 1;
        const std::string name = TempFileName(lpPathName, prefix, number);
        // Every number gives a name of the same length, so a name that is too long fails on the
        // first try instead of on each one.
        if (!fits(name)) {
            SetLastError(ENAMETOOLONG);
            return 0;
        }
        // With O_EXCL, open fails with EEXIST when the name already exists, so a success means
        // this call created the file. Mode 0600 gives access to its owner only.
        const int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            std::strcpy(lpTempFileName, name.c_str());
            return number;
        }
        if (errno != EEXIST) {
            SetLastError(static_cast<DWORD>(errno));
            return 0;
        }
    }
    SetLastError(EEXIST);
    return 0;
}

BOOL DeleteFile(LPCTSTR lpFileName) {
    if (lpFileName == nullptr) {
        SetLastError(EINVAL);
        return FALSE;
    }
    struct stat info {};
    // lstat looks at a link itself, so a link to a folder gets unlinked while a real folder is
    // refused. If lstat fails, unlink reports the error.
    if (lstat(lpFileName, &info) == 0 && S_ISDIR(info.st_mode)) {
        SetLastError(EISDIR);
        return FALSE;
    }
    if (unlink(lpFileName) != 0) {
        SetLastError(static_cast<DWORD>(errno));
        return FALSE;
    }
    return TRUE;
}
