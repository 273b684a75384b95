// CMemFile: a file held in memory. Either it owns a buffer that grows in
// steps of growBytes, or it works on a caller's buffer: in place (fixed
// size, or copied into an own buffer once a write needs more room when
// growBytes > 0), or read-only (built-in data).
#pragma once

#include "platform/core/files/File.h"

#include <vector>

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    CMemFile(const BYTE* data, UINT size);
    ~CMemFile() override = default;

    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    void Attach(const BYTE* data, UINT size);

    BOOL Open(LPCTSTR path, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_length; }
    void SetLength(ULONGLONG newLength) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }
    CString GetFilePath() const override { return CString(); }

    // The file's bytes (GetLength() of them).
    const BYTE* GetData() const { return m_data; }

private:
    void MakeRoom(ULONGLONG length);

    std::vector<BYTE> m_own; // the storage when the file owns its bytes
    BYTE* m_data = nullptr;  // the bytes: m_own's, or the caller's
    ULONGLONG m_capacity = 0;
    ULONGLONG m_length = 0;
    ULONGLONG m_position = 0;
    UINT m_growBytes;
    bool m_readOnly = false;
};
