#include "platform/core/files/AtomicFile.h"

#include "platform/core/system/Module.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Symbolic links followed at most, as the system does.
constexpr int MAX_LINK_HOPS = 40;
// Longest name of a folder entry, in bytes.
constexpr std::size_t MAX_NAME_BYTES = 255;
// The unique part of a temporary file's name.
constexpr std::string_view TEMPORARY_SUFFIX = "-XXXXXX";
// Bytes written between two hand-overs of the data to the disk.
constexpr ULONGLONG WRITE_BACK_STEP = ULONGLONG{4} << 20;
// File-creation mask assumed when the system does not tell it.
constexpr mode_t USUAL_UMASK = 022;

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The file a path names once symbolic links at its end are followed (a link
// to a missing file names that file). 0, or the error that stops the walk.
int FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0)
            return errno == ENOENT ? 0 : errno; // a missing folder shows when creating
        if (!S_ISLNK(info.st_mode))
            return 0;
        std::vector<char> link(PATH_MAX);
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) >= link.size())
            return ENAMETOOLONG;
        const std::string linked(link.data(), static_cast<std::size_t>(length));
        target = linked.front() == '/' ? linked : JoinPath(FolderOfPath(target), linked);
    }
    return ELOOP;
}

// mkostemp's pattern of a hidden temporary file beside the target, its name
// made from the target's and cut (at a character boundary) to fit.
std::string TemporaryPattern(const std::string& target) {
    const std::size_t slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::size_t keep = std::min(name.size(), MAX_NAME_BYTES - 1 - TEMPORARY_SUFFIX.size());
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return JoinPath(FolderOfPath(target),
                    "." + name.substr(0, keep) + std::string(TEMPORARY_SUFFIX));
}

// The process's file-creation mask, read without changing it.
mode_t ProcessUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return USUAL_UMASK;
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

CAtomicFile::CAtomicFile(unsigned newFileMode) : m_newFileMode(newFileMode) {}

CAtomicFile::~CAtomicFile() {
    Discard();
}

BOOL CAtomicFile::Open(LPCTSTR path, UINT /*openFlags*/, CFileException* error) {
    Discard();
    const auto fail = [&](int osError, const std::string& failedPath) {
        Discard();
        if (error) {
            error->m_cause = OpenErrorCause(osError, failedPath.c_str());
            error->m_lOsError = osError;
            error->m_strFileName = path;
        }
        return FALSE;
    };
    if (!path || !*path)
        return fail(ENOENT, "");
    std::string target;
    if (const int linkError = FollowLinks(path, target))
        return fail(linkError, path);
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno, target);
    if (exists) {
        if (!S_ISREG(existing.st_mode))
            return fail(S_ISDIR(existing.st_mode) ? EISDIR : EACCES, target);
        // The old file must be one this process could have written in place.
        // Share locks need a readable descriptor: read and write where the
        // file may be read.
        CFileException guardError;
        if (!m_targetGuard.Open(target.c_str(), modeReadWrite | shareDenyWrite, &guardError) &&
            (guardError.m_lOsError != EACCES ||
             !m_targetGuard.Open(target.c_str(), modeWrite | shareDenyWrite, &guardError)))
            return fail(static_cast<int>(guardError.m_lOsError), target);
    }
    std::string temporary = TemporaryPattern(target);
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno, target);
    m_temporary = temporary;
    AttachHandle(fd, path);
    m_target = target;
    if (exists && (existing.st_uid != geteuid() || existing.st_gid != getegid())) {
        // Only a privileged process may give a file away; otherwise the new
        // file is the writer's.
        const int given = fchown(fd, existing.st_uid, existing.st_gid);
        static_cast<void>(given);
    }
    const mode_t mode =
        exists ? (existing.st_mode & 07777) : (m_newFileMode & ~ProcessUmask() & 07777);
    if (fchmod(fd, mode) != 0)
        return fail(errno, target);
    return TRUE;
}

void CAtomicFile::Write(const void* buffer, UINT count) {
    CFile::Write(buffer, count);
    m_nUnflushed += count;
    if (m_nUnflushed >= WRITE_BACK_STEP) {
        // Starts the disk writing without waiting for it.
        sync_file_range(m_hFile, 0, 0, SYNC_FILE_RANGE_WRITE);
        m_nUnflushed = 0;
    }
}

void CAtomicFile::Close() {
    if (!IsOpen())
        return;
    const int fd = m_hFile;
    m_hFile = hFileNull;
    // Data a file system cannot take shows at the latest when it is flushed.
    int osError = SyncToDisk(fd);
    const int closeError = CloseDescriptor(fd);
    if (osError == 0)
        osError = closeError;
    if (osError == 0 && rename(m_temporary.c_str(), m_target.c_str()) != 0)
        osError = errno;
    if (osError != 0) {
        Discard();
        CFileException::ThrowOsError(osError, m_strFileName);
    }
    m_temporary.clear();
    m_targetGuard.Abort();
    SyncFolder(FolderOfPath(m_target));
}

int CAtomicFile::SyncToDisk(int fd) {
    // A file that cannot be flushed (EINVAL: a special file) has nothing
    // waiting for the disk.
    return fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

int CAtomicFile::CloseDescriptor(int fd) {
    // An interrupted close has closed the descriptor all the same.
    return close(fd) != 0 && errno != EINTR ? errno : 0;
}

void CAtomicFile::Abort() {
    Discard();
}

void CAtomicFile::Discard() {
    CFile::Abort();
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
    m_targetGuard.Abort();
    m_nUnflushed = 0;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, unsigned mode) {
    CAtomicFile file(mode);
    if (!file.Open(path.c_str()))
        return false;
    constexpr std::size_t CHUNK = std::size_t{1} << 30;
    try {
        for (std::size_t at = 0; at < contents.size(); at += CHUNK) {
            const std::size_t count = std::min(CHUNK, contents.size() - at);
            file.Write(contents.data() + at, static_cast<UINT>(count));
        }
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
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
    if (!parent.empty() && parent != path && !CreateFolders(parent, mode)) {
        return false;
    }
    return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}
