#include "platform/core/files/TempFiles.h"

#include "platform/core/system/LastError.h"
#include "platform/core/threads/Tick.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder that only this user can enter: a real folder (not a link), owned
// by the user, with no access for others.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 0077) == 0;
}

std::string TempBase() {
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
}

std::string MakePrivateFolder(const std::string& base) {
    const std::string named = base + "/skavo-" + std::to_string(geteuid());
    if (mkdir(named.c_str(), 0700) == 0 || errno == EEXIST) {
        if (IsPrivateFolder(named)) {
            return named;
        }
    }
    // The usual name is taken by something that is not ours: a fresh folder
    // with a random name.
    std::string pattern = named + "-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
        return pattern;
    }
    SetLastError(static_cast<DWORD>(errno));
    return {};
}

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

std::string GetPrivateTempFolder() {
    static std::mutex lock;
    static std::string base;
    static std::string folder;
    std::lock_guard<std::mutex> guard(lock);
    // Made again when it vanished (a cleaner of /tmp may remove it) or $TMPDIR
    // changed.
    const std::string currentBase = TempBase();
    if (folder.empty() || currentBase != base || !IsPrivateFolder(folder)) {
        base = currentBase;
        folder = MakePrivateFolder(base);
    }
    return folder;
}

DWORD GetTempPath(DWORD nBufferLength, LPTSTR lpBuffer) {
    const std::string folder = GetPrivateTempFolder();
    if (folder.empty()) {
        return 0;
    }
    const std::string path = folder + "/";
    if (lpBuffer == nullptr || nBufferLength < path.size() + 1) {
        return static_cast<DWORD>(path.size() + 1);
    }
    std::memcpy(lpBuffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

UINT GetTempFileName(LPCTSTR lpPathName, LPCTSTR lpPrefixString, UINT uUnique,
                     LPTSTR lpTempFileName) {
    if (lpPathName == nullptr || lpTempFileName == nullptr) {
        SetLastError(EINVAL);
        return 0;
    }
    const char* prefix = lpPrefixString != nullptr ? lpPrefixString : "";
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
        if (!fits(name)) {
            SetLastError(ENAMETOOLONG);
            return 0;
        }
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

BOOL CreateNewFile(LPCTSTR lpFileName) {
    if (lpFileName == nullptr) {
        SetLastError(EINVAL);
        return FALSE;
    }
    const int fd = open(lpFileName, O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetLastError(static_cast<DWORD>(errno));
        return FALSE;
    }
    close(fd);
    return TRUE;
}

BOOL DeleteFile(LPCTSTR lpFileName) {
    if (lpFileName == nullptr) {
        SetLastError(EINVAL);
        return FALSE;
    }
    struct stat info {};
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
