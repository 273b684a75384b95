/*
 * Reads a file whole and replaces a file by writing a uniquely named sibling that is flushed,
 * renamed over the target, and then followed by a flush of its folder so the new name also reaches
 * the disk. CreateFolders builds a missing chain of folders from the top down by recursion.
 */
#include "platform/core/AtomicFile.h"

#include "platform/core/Module.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A write may take fewer bytes than offered, so the loop drops what went and retries calls that
// were interrupted.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string contents;
    char buffer[8192];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            close(fd);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return contents;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, unsigned mode) {
    // mkostemp rewrites the X's in place, so it needs a writable, terminated copy of the pattern.
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const std::string temporary(name.data());
    struct stat existing {};
    // An existing target keeps its permission bits; 07777 drops the file-type bits of st_mode.
    const mode_t fileMode = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : mode;
    // fsync comes before the rename so the name never points at data that is not yet on the disk.
    const bool written = fchmod(fd, fileMode) == 0 && WriteAll(fd, contents) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(FolderOfPath(path));
    return true;
}

bool CreateFolders(const std::string& path, unsigned mode) {
    if (path.empty()) {
        return false;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    const std::string parent = FolderOfPath(path);
    // The parent != path test ends the recursion when a path is its own folder.
    if (!parent.empty() && parent != path && !CreateFolders(parent, mode)) {
        return false;
    }
    // EEXIST counts as success because the folder may appear between the stat and the mkdir.
    return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}
