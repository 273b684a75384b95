// Files handed over to other programs (TempFiles.h): each is made in a held
// folder of its own (HeldFolders.h), which this copy holds until it ends,
// and, once the program is started with the file, the program's watcher
// too. When the copy ends normally it leaves the folders it holds: those
// of files no program took go, the others once their programs have ended.
#include "platform/core/files/HandOverFolders.h"
#include "platform/core/files/HeldFolders.h"
#include "platform/core/files/TempFiles.h"

#include "platform/core/system/LastError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <unistd.h>

namespace {

struct HeldHandOver {
    std::string folder;
    int fd = -1;         // the folder's held handle
    bool handed = false; // handed to a program
};

// This copy's hand-over files whose folders it holds, by the files' paths.
struct HandOverTable {
    std::mutex lock;
    std::map<std::string, HeldHandOver> held;
    bool leftAtExit = false; // LeaveHandOverFolders runs at the exit
    pid_t copy = -1;         // the process whose exit that is
};

// Never destroyed: a hand-over may be discarded while the process ends.
HandOverTable& Table() {
    static HandOverTable& table = *new HandOverTable;
    return table;
}

// A name of a file in a folder, with no folder of its own, and not the
// name of the folder's record of its holder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name != HELD_FOLDER_RECORD && name != HELD_FOLDER_RECORD_ASIDE;
}

// Run as this copy ends normally: it lets go of every folder it holds,
// removing those of files no program took, and those of handed-over files
// whose programs have ended.
void LeaveHandOverFolders() {
    HandOverTable& table = Table();
    // A forked process that calls exit would let go of this copy's holds,
    // which it shares (set before this was registered).
    if (getpid() != table.copy) {
        return;
    }
    std::lock_guard<std::mutex> guard(table.lock);
    for (const auto& [file, held] : table.held) {
        if (held.handed) {
            LeaveHeldFolder(held.fd, held.folder.c_str());
        } else {
            RemoveHeldFolder(held.fd, held.folder.c_str());
        }
        close(held.fd);
    }
    table.held.clear();
}

} // namespace

std::string CreateHandOverFile(const std::string& name) {
    if (!IsPlainName(name)) {
        SetLastError(EINVAL);
        return {};
    }
    const std::string user = GetPrivateTempFolder();
    if (user.empty()) {
        return {};
    }
    int fd = -1;
    const std::string folder = MakeHeldFolder(user, HANDOVER_FOLDER_PREFIX, fd);
    if (folder.empty()) {
        return {};
    }
    const int file =
        openat(fd, name.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
    if (file < 0) {
        const int error = errno;
        RemoveHeldFolder(fd, folder.c_str());
        close(fd);
        SetLastError(static_cast<DWORD>(error));
        return {};
    }
    close(file);
    const std::string path = folder + "/" + name;
    HandOverTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (!table.leftAtExit) {
        table.copy = getpid();
        table.leftAtExit = std::atexit(LeaveHandOverFolders) == 0;
    }
    table.held[path] = HeldHandOver{folder, fd, false};
    return path;
}

BOOL DiscardHandOverFile(const std::string& path) {
    HeldHandOver held;
    {
        HandOverTable& table = Table();
        std::lock_guard<std::mutex> guard(table.lock);
        const auto found = table.held.find(path);
        if (found == table.held.end() || found->second.handed) {
            SetLastError(ENOENT);
            return FALSE;
        }
        held = found->second;
        table.held.erase(found);
    }
    RemoveHeldFolder(held.fd, held.folder.c_str());
    close(held.fd);
    return TRUE;
}

int HandOverFolderHandle(const std::string& file, std::string& folder) {
    HandOverTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.held.find(file);
    if (found == table.held.end() || found->second.handed) {
        return -1;
    }
    folder = found->second.folder;
    return found->second.fd;
}

void MarkHandedOver(const std::string& file) {
    HandOverTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.held.find(file);
    if (found != table.held.end()) {
        found->second.handed = true;
    }
}
