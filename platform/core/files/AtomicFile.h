// Whole-file reading and safe replacement of files. Every file the program
// writes in place of one a user or the system may already have goes through
// CAtomicFile: the new contents go to a temporary file beside the target, are
// flushed to the disk and only then renamed over the target, so the target
// holds either its old or its new contents, never a mixture, and a write that
// fails or is given up leaves the old file as it was and no temporary file.
#pragma once

#include "platform/core/files/File.h"

#include <optional>
#include <string>
#include <string_view>

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// A file written in place of the file at a path.
//
// Open creates a new temporary file beside the target; Write, Seek and the
// other operations of CFile act on it. Close commits: the data is flushed to
// the disk and the temporary file is renamed over the target. Abort, or
// destroying the object before Close, removes the temporary file. The target
// is the file at the path or, when the path is a symbolic link, the file the
// link points at: the link stays and the file it names gets the new contents.
//
// An existing target keeps its permissions (and, where the process may, its
// owner); a new one gets the mode given at construction less the process's
// file-creation mask. Errors name the path as the caller gave it.
class CAtomicFile : public CFile {
public:
    static constexpr unsigned NEW_FILE_MODE = 0666;

    explicit CAtomicFile(unsigned newFileMode = NEW_FILE_MODE);
    ~CAtomicFile() override; // gives the write up unless it was committed
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Makes the temporary file; the file is open for reading and writing
    // whatever openFlags ask. An existing target must be a regular file that
    // the process may write and that no other opener keeps from writing;
    // while this file is open, other openers may not write the target. FALSE
    // with the cause in *error (when given) otherwise.
    BOOL Open(LPCTSTR path, UINT openFlags = modeWrite, CFileException* error = nullptr) override;
    // Writes as CFile does; every few megabytes the data written so far is
    // handed to the disk, so that the flush of Close has little left to wait
    // for.
    void Write(const void* buffer, UINT count) override;
    // Commits the contents to the target. On failure throws CFileException*;
    // the target is then unchanged. The temporary file is gone either way.
    void Close() override;
    // Gives the write up: the temporary file is removed, the target stays as
    // it was. Never throws.
    void Abort() override;

protected:
    // The steps of Close before the rename: the data handed to the disk and
    // waited for, then the file closed. Each gives 0 or the system's error;
    // after a failure of either the temporary file is never renamed over the
    // target. Tests stand in faults here that real disks give only rarely.
    virtual int SyncToDisk(int fd);
    virtual int CloseDescriptor(int fd);

private:
    // Removes the temporary file and lets go of the target.
    void Discard();

    unsigned m_newFileMode;
    std::string m_target;       // the file replaced (symbolic links resolved)
    std::string m_temporary;    // the file written, beside the target
    CFile m_targetGuard;        // the existing target, held against other writers
    ULONGLONG m_nUnflushed = 0; // bytes written since the disk was last handed data
};

// Replaces the file's contents (creating it with the given mode when absent)
// through a CAtomicFile. On any failure the target is unchanged, no temporary
// file is left and the result is false.
bool WriteFileAtomically(const std::string& path, std::string_view contents, unsigned mode = 0600);

// Creates the folder and its missing parents with the given mode; true when
// it exists afterwards.
bool CreateFolders(const std::string& path, unsigned mode = 0700);
