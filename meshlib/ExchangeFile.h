// Little-endian binary files of the meshing hand-over, read and written
// field by field. Failures raise the framework's exceptions: opening or
// writing gives the file exception of the system error, reading past the end
// the archive exception (endOfFile).
#pragma once

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <cstdio>

class CExchangeFile {
public:
    enum Mode { load, store };

    // Opens the file for reading, or creates (replaces) it for writing.
    CExchangeFile(LPCTSTR pszPath, Mode mode);
    ~CExchangeFile();
    CExchangeFile(const CExchangeFile&) = delete;
    CExchangeFile& operator=(const CExchangeFile&) = delete;

    std::int32_t ReadInt32();
    double ReadDouble();
    // Bytes between the read position and the end of the file.
    std::uint64_t GetRemaining() const { return m_nLength - m_nPosition; }

    void WriteInt32(std::int32_t v);
    void WriteDouble(double v);
    // Flushes and closes; write errors raise the file exception.
    void Close();

private:
    void ReadBytes(unsigned char* p, std::size_t n);
    void WriteBytes(const unsigned char* p, std::size_t n);
    [[noreturn]] void ThrowSystemError() const;

    std::FILE* m_pFile = nullptr;
    CString m_strPath;
    std::uint64_t m_nLength = 0;
    std::uint64_t m_nPosition = 0;
};
