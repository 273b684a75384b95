// The temporary folders (TempFiles.h): the user's private folder under
// $TMPDIR and, inside it, a folder of each running copy of the program, made
// when the copy first asks for its temporary folder and held by the copy for
// as long as it runs (HeldFolders.h), so that another copy only ever enters
// it, holding its lock, to remove it once the copy has ended, and so never
// touches a file of a copy that runs.
#include "platform/core/files/TempFiles.h"

#include "platform/core/files/HeldFolders.h"
#include "platform/core/system/LastError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// "<base>/skavo-<uid>", or a fresh folder when that name is taken by
// something that is not the user's own; empty with the last error set when
// no folder can be made.
std::string MakeUserFolder(const std::string& base) {
    const std::string named = base + "/skavo-" + std::to_string(geteuid());
    if (mkdir(named.c_str(), 0700) == 0 || errno == EEXIST) {
        if (IsPrivateFolder(named)) {
            return named;
        }
    }
    std::string pattern = named + "-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
        return pattern;
    }
    SetLastError(static_cast<DWORD>(errno));
    return {};
}

// This copy's folder and what it was made from.
struct CopyFolder {
    std::string base;   // $TMPDIR when it was made
    std::string user;   // the user's private folder
    std::string folder; // the copy's own folder inside it
    int fd = -1;        // its locked handle

    void Release() {
        if (fd >= 0) {
            close(fd);
        }
        fd = -1;
        folder.clear();
        user.clear();
    }
};

std::mutex& CopyFolderLock() {
    static std::mutex lock;
    return lock;
}

// Made again when it vanished (a cleaner of /tmp may remove it) or $TMPDIR
// changed; the folder given up then is left to the clean-up of later copies.
// Never destroyed: a file may be made or deleted while the process ends.
const CopyFolder& CurrentCopyFolder() {
    static CopyFolder& copy = *new CopyFolder;
    const std::string base = TempBase();
    if (copy.folder.empty() || base != copy.base || !IsPrivateFolder(copy.folder)) {
        copy.Release();
        copy.base = base;
        copy.user = MakeUserFolder(base);
        if (!copy.user.empty()) {
            copy.folder = MakeHeldFolder(copy.user, COPY_FOLDER_PREFIX, copy.fd);
        }
    }
    return copy;
}

// The folder with a trailing '/' into the buffer, as GetTempPath does.
DWORD CopyPathOut(const std::string& folder, DWORD nBufferLength, LPTSTR lpBuffer) {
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

} // namespace

std::string GetPrivateTempFolder() {
    std::lock_guard<std::mutex> guard(CopyFolderLock());
    return CurrentCopyFolder().user;
}

DWORD GetTempPath(DWORD nBufferLength, LPTSTR lpBuffer) {
    return CopyPathOut(GetPrivateTempFolder(), nBufferLength, lpBuffer);
}

std::string GetCopyTempFolder() {
    std::lock_guard<std::mutex> guard(CopyFolderLock());
    return CurrentCopyFolder().folder;
}

DWORD GetCopyTempPath(DWORD nBufferLength, LPTSTR lpBuffer) {
    return CopyPathOut(GetCopyTempFolder(), nBufferLength, lpBuffer);
}

void RemoveEndedTempFolders() {
    std::string user;
    std::string own;
    {
        std::lock_guard<std::mutex> guard(CopyFolderLock());
        const CopyFolder& copy = CurrentCopyFolder();
        user = copy.user;
        own = copy.folder;
    }
    if (!own.empty()) {
        RemoveUnheldFolders(user, own, nullptr);
    }
}
