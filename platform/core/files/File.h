// CFile: a binary file on disk, and the base of the memory file. Failures
// throw CFileException* with the cause (Open reports them instead).
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <cstdint>

using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

// The path as a whole path from the root: a relative path is taken from the
// current folder ("scan.vkj" in /home/u gives /home/u/scan.vkj), and "."
// components and doubled slashes are left out. ".." stays: which folder it
// names is the file system's to say. An empty path stays empty.
CString FullPathName(LPCTSTR path);

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // Sharing with other openers of the same file, in this process or
        // another. shareCompat is the same as shareExclusive.
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,     // create, or truncate an existing file
        modeNoTruncate = 0x2000, // with modeCreate: keep an existing file's data
        typeText = 0x4000,       // files are always binary; accepted and ignored
        typeBinary = 0x8000,
        modeNoFollow = 0x10000, // fail instead of following a symbolic link at the path
        // with modeCreate: the file is readable and writable by the user only
        // (0600), a new one as made and an existing one as truncated
        modePrivate = 0x20000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile();
    // Opens or throws CFileException*.
    CFile(LPCTSTR path, UINT openFlags);
    virtual ~CFile(); // closes an open file, ignoring errors
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the cause in *error when given.
    virtual BOOL Open(LPCTSTR path, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count); // bytes read; fewer only at the end
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToBegin() { return Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();
    virtual void Close();
    virtual void Abort(); // closes without throwing

    // The full path of the open file, and its last component.
    virtual CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    BOOL IsOpen() const { return m_hFile != hFileNull; }

    // Deletes a file. Renames a file; fails when newPath exists.
    static void Remove(LPCTSTR path);
    static void Rename(LPCTSTR oldPath, LPCTSTR newPath);

    static constexpr int hFileNull = -1;

protected:
    [[noreturn]] void ThrowLastError() const;
    [[noreturn]] void ThrowCause(int cause) const;
    // Takes an open descriptor as this file, known by path (made whole).
    void AttachHandle(int fd, LPCTSTR path);
    // The cause of a failure to open or create path with the system error:
    // a missing folder makes the path bad, a missing file is not found.
    static int OpenErrorCause(int osError, LPCTSTR path);

    int m_hFile = hFileNull;
    CString m_strFileName;
};
