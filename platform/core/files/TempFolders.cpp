// The temporary folders (TempFiles.h): the user's private folder under
// $TMPDIR and, inside it, a folder of each running copy of the program, made
// when the copy first asks for its temporary folder. A copy holds its folder
// with an exclusive lock (flock) on it for as long as it runs; the system
// drops the lock when the copy ends, however it ends, so a folder that can
// be locked belongs to a copy that has ended. Another copy only ever enters
// such a folder, holding its lock, to remove it with everything in it, and
// so never touches a file of a copy that runs.
#include "platform/core/files/TempFiles.h"

#include "platform/core/system/LastError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The names of the copies' folders begin so, followed by six random
// characters.
constexpr char kCopyFolderPrefix[] = "copy-";
// Tries at making a copy's folder before giving up (each fails only when a
// clean-up of another copy took the new folder at that very moment).
constexpr int kCopyFolderAttempts = 100;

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

int OpenFolder(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// TRUE when the path still names the open folder (a clean-up may have
// removed it before it was locked).
bool IsStillAt(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// A new folder of this copy inside the user folder, held: its locked handle
// goes to fd. Empty with the last error set when none can be made. Where the
// file system has no locks the folder is used unlocked; no copy can lock it
// then either, so none ever enters it.
std::string MakeCopyFolder(const std::string& user, int& fd) {
    for (int attempt = 0; attempt < kCopyFolderAttempts; ++attempt) {
        std::string path = user + "/" + kCopyFolderPrefix + "XXXXXX";
        if (mkdtemp(path.data()) == nullptr) {
            SetLastError(static_cast<DWORD>(errno));
            return {};
        }
        // Between its making and its locking, another copy may take the new
        // (empty, unlocked) folder for one that has ended and remove it.
        const int held = OpenFolder(path);
        if (held < 0) {
            continue;
        }
        if ((flock(held, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) ||
            !IsStillAt(held, path)) {
            close(held);
            continue;
        }
        fd = held;
        return path;
    }
    SetLastError(EEXIST);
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
            copy.folder = MakeCopyFolder(copy.user, copy.fd);
        }
    }
    return copy;
}

// The names in the listing, "." and ".." left out; closes it.
std::vector<std::string> TakeEntries(DIR* dir) {
    std::vector<std::string> names;
    if (dir != nullptr) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    return names;
}

// The names in the open folder, read through a handle of their own.
std::vector<std::string> EntriesOf(int folderFd) {
    const int listing = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return {};
    }
    DIR* dir = fdopendir(listing);
    if (dir == nullptr) {
        close(listing);
    }
    return TakeEntries(dir);
}

// Removes everything in the open folder. Every step goes through the
// folder's handle and a link is removed itself, never followed; a folder in
// it is emptied through a handle of its own. So nothing outside the folder
// is reached, whatever its entries are or are made into meanwhile.
void RemoveEverythingIn(int folderFd) {
    for (const std::string& name : EntriesOf(folderFd)) {
        if (unlinkat(folderFd, name.c_str(), 0) == 0 || (errno != EISDIR && errno != EPERM)) {
            continue;
        }
        const int inner =
            openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner >= 0) {
            RemoveEverythingIn(inner);
            close(inner);
        }
        unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
    }
}

} // namespace

namespace {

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

void RemoveEndedTempFolders(const std::function<void(const std::string& folder)>& visit) {
    std::string user;
    std::string own;
    {
        std::lock_guard<std::mutex> guard(CopyFolderLock());
        const CopyFolder& copy = CurrentCopyFolder();
        user = copy.user;
        own = copy.folder;
    }
    if (own.empty()) {
        return;
    }
    std::vector<std::string> folders;
    for (const std::string& name : TakeEntries(opendir(user.c_str()))) {
        if (name.starts_with(kCopyFolderPrefix)) {
            folders.push_back(user + "/" + name);
        }
    }
    for (const std::string& folder : folders) {
        if (folder == own || !IsPrivateFolder(folder)) {
            continue;
        }
        const int fd = OpenFolder(folder);
        if (fd < 0) {
            continue;
        }
        // Locked, it is no running copy's, and no other clean-up's.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && IsStillAt(fd, folder)) {
            if (visit) {
                visit(folder);
            }
            RemoveEverythingIn(fd);
            rmdir(folder.c_str());
        }
        close(fd);
    }
}
