/*
 * Implements CFile over POSIX file descriptors. Open turns the mode flags into open() flags and a
 * share request, then checks the opened file (not a folder, share granted, private mode,
 * truncation) before attaching the descriptor and its full path. Every later operation works on
 * m_hFile and throws CFileException* through ThrowLastError or ThrowCause when it fails. Open
 * failures are reported in a CFileException instead, whose cause tells a missing file apart from a
 * missing folder.
 */
#include "platform/core/files/File.h"

#include "platform/core/files/FileShare.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The low two bits pick the access. Any value other than write or read-write, including 3, opens
// read-only.
int AccessFlags(UINT openFlags) {
    switch (openFlags & 0x3) {
    case CFile::modeWrite:
        return O_WRONLY;
    case CFile::modeReadWrite:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// Bits 0x70 pick the share mode, and compat and exclusive deny both reading and writing. For
// example, modeReadWrite | shareDenyWrite asks for read and write and denies only write.
file_share::Request ShareRequest(UINT openFlags) {
    const UINT access = openFlags & 0x3;
    const UINT share = openFlags & 0x70;
    file_share::Request request{};
    request.read = access == CFile::modeRead || access == CFile::modeReadWrite;
    request.write = access == CFile::modeWrite || access == CFile::modeReadWrite;
    request.denyRead = share == CFile::shareCompat || share == CFile::shareExclusive ||
                       share == CFile::shareDenyRead;
    request.denyWrite = share == CFile::shareCompat || share == CFile::shareExclusive ||
                        share == CFile::shareDenyWrite;
    return request;
}

// A missing file in an existing folder is "not found"; a missing folder
// makes the path bad.
int CauseOfOpenError(int osError, LPCTSTR path) {
    // Errors other than ENOENT, and empty paths, map straight to a cause.
    if (osError != ENOENT || !path || !*path)
        return CFileException::OsErrorToException(osError);
    CString folder(path);
    const int slash = folder.ReverseFind('/');
    if (slash < 0)
        return CFileException::fileNotFound;
    // "/tmp/x" checks "/tmp" and "/x" checks "/". "x" has no slash and has already given
    // fileNotFound.
    folder = slash == 0 ? CString("/") : folder.Left(slash);
    struct stat info {};
    if (::stat(folder, &info) == 0 && S_ISDIR(info.st_mode))
        return CFileException::fileNotFound;
    return CFileException::badPath;
}

} // namespace

CString FullPathName(LPCTSTR path) {
    if (path == nullptr || *path == '\0')
        return CString();
    std::string whole;
    // A relative path is put after the working folder. If that folder cannot be read, the path is
    // returned unchanged.
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr)
            return CString(path);
        whole = cwd;
    }
    whole += '/';
    whole += path;
    // Components one by one: empty ones (doubled slashes) and "." go.
    std::string full;
    size_t start = 0;
    // The loop runs until start passes the end, so the part after the last slash is taken too.
    // ".." stays as a component. For example, "/a//./b/" gives the parts "", "a", "", ".", "b",
    // "", which yield "/a/b" and then "/a/b/".
    while (start <= whole.size()) {
        size_t end = whole.find('/', start);
        if (end == std::string::npos)
            end = whole.size();
        const std::string_view part(whole.data() + start, end - start);
        if (!part.empty() && part != ".") {
            full += '/';
            full += part;
        }
        start = end + 1;
    }
    // A path naming a folder by its trailing slash keeps it.
    if (full.empty() || whole.back() == '/')
        full += '/';
    return CString(full.c_str());
}

CFile::CFile() = default;

// Unlike Open, a failure here throws, with the cause Open worked out.
CFile::CFile(LPCTSTR path, UINT openFlags) {
    CFileException error;
    if (!Open(path, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
    if (IsOpen())
        Abort();
}

BOOL CFile::Open(LPCTSTR path, UINT openFlags, CFileException* error) {
    // An earlier descriptor is closed without any flush.
    if (IsOpen())
        Abort();
    const auto fail = [&](int osError) {
        if (error) {
            error->m_cause = OpenErrorCause(osError, path);
            error->m_lOsError = osError;
            error->m_strFileName = path;
        }
        return FALSE;
    };
    if (!path || !*path)
        return fail(ENOENT);

    int flags = AccessFlags(openFlags) | O_CLOEXEC;
    if (openFlags & modeCreate)
        flags |= O_CREAT; // truncation waits until the share check has passed
    if (openFlags & modeNoFollow)
        flags |= O_NOFOLLOW;
    const bool isPrivate = (openFlags & modeCreate) && (openFlags & modePrivate);
    // The system applies the umask to this mode, and it only matters when the file is created.
    const int fd = ::open(path, flags, isPrivate ? 0600 : 0666);
    if (fd < 0)
        return fail(errno);
    struct stat info {};
    int osError = 0;
    if (fstat(fd, &info) != 0)
        osError = errno;
    else if (S_ISDIR(info.st_mode))
        osError = EISDIR;
    else
        osError = file_share::Acquire(fd, ShareRequest(openFlags));
    // An existing file keeps its mode through open, so it is made the user's
    // alone here, before its data is touched: a file that cannot be (another
    // user's) is left as it was. The mode only bars later openers: whoever
    // has it open already keeps the access they hold.
    if (osError == 0 && isPrivate && (info.st_mode & 0077) != 0 && fchmod(fd, 0600) != 0)
        osError = errno;
    // Truncation comes only after the share check and the private mode, so a refused open leaves
    // the file's data intact.
    if (osError == 0 && (openFlags & modeCreate) && !(openFlags & modeNoTruncate) &&
        ftruncate(fd, 0) != 0)
        osError = errno;
    // Every failure after open closes the descriptor, so nothing stays attached and only *error
    // tells the cause.
    if (osError != 0) {
        ::close(fd);
        return fail(osError);
    }
    AttachHandle(fd, path);
    return TRUE;
}

void CFile::AttachHandle(int fd, LPCTSTR path) {
    m_hFile = fd;
    m_strFileName = FullPathName(path);
}

int CFile::OpenErrorCause(int osError, LPCTSTR path) {
    return CauseOfOpenError(osError, path);
}

void CFile::ThrowLastError() const {
    CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::ThrowCause(int cause) const {
    AfxThrowFileException(cause, -1, m_strFileName);
}

// Interrupted reads are retried. The count is short only when the data ends, and 0 means the file
// was already at its end.
UINT CFile::Read(void* buffer, UINT count) {
    if (!IsOpen())
        ThrowCause(CFileException::invalidFile);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_hFile, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowLastError();
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (!IsOpen())
        ThrowCause(CFileException::invalidFile);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_hFile, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowLastError();
        // A write that takes no bytes cannot make progress, so it is reported as a full disk.
        if (n == 0)
            ThrowCause(CFileException::diskFull);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (!IsOpen())
        ThrowCause(CFileException::invalidFile);
    // Any value of from other than current or end seeks from the start.
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t position = ::lseek(m_hFile, offset, whence);
    if (position < 0)
        ThrowCause(CFileException::badSeek);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const {
    if (!IsOpen())
        ThrowCause(CFileException::invalidFile);
    const off_t position = ::lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0)
        ThrowLastError();
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const {
    if (!IsOpen())
        ThrowCause(CFileException::invalidFile);
    struct stat info {};
    if (fstat(m_hFile, &info) != 0)
        ThrowLastError();
    return static_cast<ULONGLONG>(info.st_size);
}

void CFile::SetLength(ULONGLONG newLength) {
    if (!IsOpen())
        ThrowCause(CFileException::invalidFile);
    if (ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0)
        ThrowLastError();
}

void CFile::Flush() {
    // A descriptor that cannot be flushed (EINVAL) is let through, as on special files.
    if (IsOpen() && fsync(m_hFile) != 0 && errno != EINVAL)
        ThrowLastError();
}

void CFile::Close() {
    if (!IsOpen())
        return;
    const int fd = m_hFile;
    // The handle is cleared before close, so the file counts as closed even when close throws. An
    // interrupted close has closed the descriptor as well.
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowLastError();
}

// Close errors are dropped here, so Abort never throws.
void CFile::Abort() {
    if (IsOpen())
        ::close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const {
    // The text after the last slash. A path without a slash is returned whole, and "/a/b/" gives
    // an empty name.
    const CString path = GetFilePath();
    return path.Mid(path.ReverseFind('/') + 1);
}

void CFile::Remove(LPCTSTR path) {
    if (::unlink(path) != 0)
        CFileException::ThrowOsError(errno, path);
}

void CFile::Rename(LPCTSTR oldPath, LPCTSTR newPath) {
    // An existing file of the new name is never replaced.
    if (::renameat2(AT_FDCWD, oldPath, AT_FDCWD, newPath, RENAME_NOREPLACE) == 0)
        return;
    // Only EINVAL and ENOSYS fall back to the plain rename. The lstat below also counts a dangling
    // link of the new name as existing.
    if (errno != EINVAL && errno != ENOSYS)
        CFileException::ThrowOsError(errno, oldPath);
    // File system without the no-replace flag.
    struct stat info {};
    if (::lstat(newPath, &info) == 0)
        CFileException::ThrowOsError(EEXIST, newPath);
    if (::rename(oldPath, newPath) != 0)
        CFileException::ThrowOsError(errno, oldPath);
}
