/*
 * Implements CExchangeFile over a C stdio stream with a fully buffered 4096-byte buffer. On load,
 * the constructor measures the file by seeking to its end, so every read can check the remaining
 * bytes before calling fread. Integers and doubles are assembled byte by byte in little-endian
 * order, whatever the host's order. errno is cleared before each stdio call whose failure becomes
 * a file exception, so ThrowSystemError reports that call's error, or EIO when none was set. The
 * destructor closes without checking; only Close reports write errors.
 */
#include "meshlib/ExchangeFile.h"

#include "platform/core/Exceptions.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kBufferSize = 4096;

} // namespace

// A null or empty path raises badPath before anything is opened; a null path is stored as "" so
// the exception can still carry a name.
CExchangeFile::CExchangeFile(LPCTSTR pszPath, Mode mode) : m_strPath(pszPath ? pszPath : "") {
    if (pszPath == nullptr || *pszPath == '\0')
        AfxThrowFileException(CFileException::badPath, -1, m_strPath);
    errno = 0;
    m_pFile = std::fopen(pszPath, mode == load ? "rb" : "wb");
    if (m_pFile == nullptr)
        ThrowSystemError();
    // setvbuf must come before any other operation on the stream, hence straight after the open.
    std::setvbuf(m_pFile, nullptr, _IOFBF, kBufferSize);
    if (mode == load) {
        // The stream is closed by hand before throwing, because a constructor that throws gets no
        // destructor call.
        if (std::fseek(m_pFile, 0, SEEK_END) != 0) {
            std::fclose(m_pFile);
            m_pFile = nullptr;
            ThrowSystemError();
        }
        const long nLength = std::ftell(m_pFile);
        std::rewind(m_pFile);
        // A failed ftell (-1) counts as length 0, so every later read raises endOfFile.
        m_nLength = nLength > 0 ? static_cast<std::uint64_t>(nLength) : 0;
    }
}

CExchangeFile::~CExchangeFile() {
    if (m_pFile != nullptr)
        std::fclose(m_pFile);
}

void CExchangeFile::ThrowSystemError() const {
    // stdio may fail without setting errno; EIO stands in so the exception always carries an
    // error.
    CFileException::ThrowOsError(errno != 0 ? errno : EIO, m_strPath);
}

void CExchangeFile::ReadBytes(unsigned char* p, std::size_t n) {
    // A read that the known length cannot cover fails before fread is called; the position
    // advances only after a complete read.
    if (GetRemaining() < n || std::fread(p, 1, n, m_pFile) != n)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strPath);
    m_nPosition += n;
}

std::int32_t CExchangeFile::ReadInt32() {
    unsigned char b[4];
    ReadBytes(b, sizeof b);
    const std::uint32_t u =
        static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return static_cast<std::int32_t>(u);
}

double CExchangeFile::ReadDouble() {
    unsigned char b[8];
    ReadBytes(b, sizeof b);
    std::uint64_t u = 0;
    // Shifting in from b[7] down leaves b[0] as the least significant byte.
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | b[i];
    double d;
    // memcpy moves the bits into the double without breaking aliasing rules.
    std::memcpy(&d, &u, sizeof d);
    return d;
}

void CExchangeFile::WriteBytes(const unsigned char* p, std::size_t n) {
    errno = 0;
    if (std::fwrite(p, 1, n, m_pFile) != n)
        ThrowSystemError();
}

void CExchangeFile::WriteInt32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                static_cast<unsigned char>(u >> 16),
                                static_cast<unsigned char>(u >> 24)};
    WriteBytes(b, sizeof b);
}

void CExchangeFile::WriteDouble(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    unsigned char b[8];
    // Lowest byte first, matching ReadDouble.
    for (unsigned char& byte : b) {
        byte = static_cast<unsigned char>(u);
        u >>= 8;
    }
    WriteBytes(b, sizeof b);
}

void CExchangeFile::Close() {
    if (m_pFile == nullptr)
        return;
    errno = 0;
    // The flush and ferror catch buffered writes that failed; fclose runs regardless, and the
    // pointer is nulled so the destructor cannot close the stream twice.
    const bool bFailed = std::fflush(m_pFile) != 0 || std::ferror(m_pFile) != 0;
    const bool bCloseFailed = std::fclose(m_pFile) != 0;
    m_pFile = nullptr;
    if (bFailed || bCloseFailed)
        ThrowSystemError();
}
