// Held folders (HeldFolders.h): their making, their removal with everything
// in them, and the clean-up of those no one holds any more.
#include "platform/core/files/HeldFolders.h"

#include "platform/core/files/FolderListing.h"
#include "platform/core/system/LastError.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Tries at making a held folder before giving up (each fails only when a
// clean-up took the new folder at that very moment).
constexpr int kMakeAttempts = 100;
// How deep folders inside a held folder are emptied: the program nests
// none, so what lies deeper was made by hand and is left.
constexpr int kMaxNesting = 8;

int OpenFolder(const char* path) {
    return open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// TRUE when the path still names the open folder (a clean-up may have
// removed it before it was locked, or something else may lie there now).
bool IsStillAt(int fd, const char* path) {
    struct stat held {};
    struct stat named {};
    return fstat(fd, &held) == 0 && lstat(path, &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// The open folder is the user's, with no access for others, on the device.
bool IsPrivateFolderOn(int fd, dev_t device) {
    struct stat info {};
    return fstat(fd, &info) == 0 && info.st_uid == geteuid() && (info.st_mode & 0077) == 0 &&
           info.st_dev == device;
}

bool IsSelfOrParent(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

void EmptyFolder(int folderFd, dev_t device, int nesting);

// Removes one entry of the open folder: a file or link itself, a folder on
// the same file system after emptying it. TRUE when it went.
bool RemoveEntry(int folderFd, const char* name, dev_t device, int nesting) {
    if (unlinkat(folderFd, name, 0) == 0) {
        return true;
    }
    if ((errno != EISDIR && errno != EPERM) || nesting >= kMaxNesting) {
        return false;
    }
    const int inner = openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0) {
        return false;
    }
    struct stat info {};
    if (fstat(inner, &info) == 0 && info.st_dev == device) {
        EmptyFolder(inner, device, nesting + 1);
    }
    close(inner);
    return unlinkat(folderFd, name, AT_REMOVEDIR) == 0;
}

// One pass over the open folder's listing, removing what it can. TRUE when
// something went (entries may then have been skipped by the listing).
bool RemovePass(int folderFd, dev_t device, int nesting) {
    if (lseek(folderFd, 0, SEEK_SET) != 0) {
        return false;
    }
    bool removed = false;
    VisitFolderEntries(folderFd, [&](const char* name) {
        if (!IsSelfOrParent(name) && RemoveEntry(folderFd, name, device, nesting)) {
            removed = true;
        }
    });
    return removed;
}

// Removes everything it may in the open folder, on the device.
void EmptyFolder(int folderFd, dev_t device, int nesting) {
    while (RemovePass(folderFd, device, nesting)) {
    }
}

// The names in the folder, "." and ".." left out.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (!IsSelfOrParent(entry->d_name)) {
                names.emplace_back(entry->d_name);
            }
        }
        closedir(dir);
    }
    return names;
}

bool IsHeldFolderName(const std::string& name) {
    return name.starts_with(COPY_FOLDER_PREFIX) || name.starts_with(HANDOVER_FOLDER_PREFIX);
}

} // namespace

std::string MakeHeldFolder(const std::string& parent, const char* prefix, int& fd) {
    for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
        std::string path = parent + "/" + prefix + "XXXXXX";
        if (mkdtemp(path.data()) == nullptr) {
            SetLastError(static_cast<DWORD>(errno));
            return {};
        }
        // Between its making and its locking, a clean-up may take the new
        // (empty, unlocked) folder for one no one holds and remove it.
        const int held = OpenFolder(path.c_str());
        if (held < 0) {
            continue;
        }
        if ((flock(held, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) ||
            !IsStillAt(held, path.c_str())) {
            close(held);
            continue;
        }
        fd = held;
        return path;
    }
    SetLastError(EEXIST);
    return {};
}

void RemoveHeldFolder(int fd, const char* path) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        return;
    }
    EmptyFolder(fd, info.st_dev, 0);
    if (IsStillAt(fd, path)) {
        rmdir(path);
    }
}

void RemoveUnheldFolders(const std::string& user, const std::string& own,
                         const std::function<void(const std::string& folder)>& whileHeld) {
    struct stat userInfo {};
    if (lstat(user.c_str(), &userInfo) != 0) {
        return;
    }
    for (const std::string& name : NamesIn(user)) {
        const std::string folder = user + "/" + name;
        if (!IsHeldFolderName(name) || folder == own) {
            continue;
        }
        // A real folder (a link is not followed), never another user's.
        const int fd = OpenFolder(folder.c_str());
        if (fd < 0) {
            continue;
        }
        // Locked, it is no running holder's, and no other clean-up's.
        if (IsPrivateFolderOn(fd, userInfo.st_dev) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            IsStillAt(fd, folder.c_str())) {
            if (whileHeld) {
                whileHeld(folder);
            }
            RemoveHeldFolder(fd, folder.c_str());
        }
        close(fd);
    }
}
