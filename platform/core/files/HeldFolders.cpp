// Held folders (HeldFolders.h): their making and sharing, the record of the
// process that holds one, their removal with everything in them, and the
// clean-up of those no one holds any more.
#include "platform/core/files/HeldFolders.h"

#include "platform/core/files/FolderListing.h"
#include "platform/core/files/SmallFileRead.h"
#include "platform/core/system/LastError.h"
#include "platform/core/system/ProcessIdentity.h"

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

// The record's line for the process ("<pid> <start>\n") into text (at least
// 48 bytes); its length.
int FormatHolder(const PROCESS_IDENTITY& holder, char* text) {
    const unsigned long long numbers[] = {static_cast<unsigned long long>(holder.pid),
                                          holder.started};
    const char ends[] = {' ', '\n'};
    int length = 0;
    for (int i = 0; i < 2; ++i) {
        char digits[24];
        int count = 0;
        for (unsigned long long value = numbers[i]; count == 0 || value != 0; value /= 10) {
            digits[count++] = static_cast<char>('0' + value % 10);
        }
        while (count > 0) {
            text[length++] = digits[--count];
        }
        text[length++] = ends[i];
    }
    return length;
}

// The process a record's text names; FALSE when it names none.
bool ParseHolder(const char* text, PROCESS_IDENTITY& holder) {
    unsigned long long numbers[2] = {0, 0};
    const char ends[] = {' ', '\n'};
    for (int i = 0; i < 2; ++i) {
        const char* start = text;
        for (; *text >= '0' && *text <= '9' && text - start < 20; ++text) {
            numbers[i] = numbers[i] * 10 + static_cast<unsigned long long>(*text - '0');
        }
        if (text == start || *text++ != ends[i]) {
            return false;
        }
    }
    if (numbers[0] == 0 || numbers[0] > 0x7fffffffULL) {
        return false;
    }
    holder = {static_cast<int>(numbers[0]), numbers[1]};
    return true;
}

// TRUE while the process noted in the open folder runs.
bool IsHeldByNotedProcess(int fd) {
    char text[64];
    PROCESS_IDENTITY holder{};
    return ReadSmallFile(fd, HELD_FOLDER_RECORD, text, sizeof text) > 0 &&
           ParseHolder(text, holder) && IsProcessRunning(holder);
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
        if ((flock(held, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) ||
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

int ShareHeldFolder(int fd) {
    const int shared = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (shared < 0) {
        return -1;
    }
    // fd holds a shared lock, so no clean-up holds the folder: the lock
    // fails only where the file system has none, and the folder is then
    // used unlocked, as it was made.
    if (flock(shared, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(shared);
        errno = EWOULDBLOCK;
        return -1;
    }
    return shared;
}

bool NoteHeldFolderHolder(int fd, int pid) {
    PROCESS_IDENTITY holder{};
    if (!IdentifyProcess(pid, holder)) {
        return false;
    }
    char text[48];
    const int length = FormatHolder(holder, text);
    const int aside = openat(fd, HELD_FOLDER_RECORD_ASIDE,
                             O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (aside < 0) {
        return false;
    }
    ssize_t written = 0;
    while ((written = write(aside, text, static_cast<size_t>(length))) < 0 && errno == EINTR) {
    }
    const bool closed = close(aside) == 0;
    return written == length && closed &&
           renameat(fd, HELD_FOLDER_RECORD_ASIDE, fd, HELD_FOLDER_RECORD) == 0;
}

void LeaveHeldFolder(int fd, const char* path) {
    // Let go first, then try for the folder alone: of holders leaving at
    // the same time, the one that tries last finds the others gone.
    flock(fd, LOCK_UN);
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && !IsHeldByNotedProcess(fd)) {
        RemoveHeldFolder(fd, path);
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
        // Locked alone, it is no running holder's, and no other clean-up's.
        if (IsPrivateFolderOn(fd, userInfo.st_dev) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            IsStillAt(fd, folder.c_str()) && !IsHeldByNotedProcess(fd)) {
            if (whileHeld) {
                whileHeld(folder);
            }
            RemoveHeldFolder(fd, folder.c_str());
        }
        close(fd);
    }
}
