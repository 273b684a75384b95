/*
 * Moves bytes between the caller and a CFile, through a buffer, in the one direction the mode
 * sets. Loading fills the buffer from the file as values are taken, and Flush seeks the file back
 * over the bytes not yet taken. Storing collects bytes until Flush, Close or a write too large for
 * the free room passes them to the file. Numbers go through PutBytes and TakeBytes lowest byte
 * first, strings with a length prefix, and text lines byte by byte through TakeLineByte.
 */
#include "platform/core/files/Archive.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// A smaller size, or a caller's buffer declared smaller, gives way to a buffer of this size that
// the archive allocates itself: bufferSize 64 with a buffer allocates 128 bytes and leaves the
// caller's buffer unused.
constexpr UINT kMinimumBufferSize = 128;
// Strings are read in steps of this size, so that a damaged length cannot
// make the reader allocate more than the data holds.
constexpr UINT kStringChunk = 64 * 1024;

} // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_pFile(file), m_nMode(mode),
      m_nBufSize(std::max(static_cast<UINT>(std::max(bufferSize, 0)), kMinimumBufferSize)),
      m_bUserBuf(buffer != nullptr && bufferSize >= static_cast<int>(kMinimumBufferSize)) {
    // Only a buffer allocated here is freed by the destructor, so a caller's buffer must outlive
    // the archive.
    m_lpBufStart = m_bUserBuf ? static_cast<BYTE*>(buffer) : new BYTE[m_nBufSize];
    m_lpBufCur = m_lpBufStart;
    // Loading starts with an empty buffer; storing with the whole buffer free.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

// An exception from Close is deleted here because it cannot leave a destructor, so a failed final
// write goes unreported.
CArchive::~CArchive() {
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    if (!m_bUserBuf)
        delete[] m_lpBufStart;
}

// For loading, it seeks back over the buffered bytes not yet taken, so the file position is where
// the caller's reading stopped, then empties the buffer; for storing, it writes what was
// collected.
void CArchive::Flush() {
    if (!m_pFile)
        return;
    if (IsLoading()) {
        const UINT unread = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
        if (unread > 0)
            m_pFile->Seek(-static_cast<LONGLONG>(unread), CFile::current);
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
        return;
    }
    const UINT pending = static_cast<UINT>(m_lpBufCur - m_lpBufStart);
    m_lpBufCur = m_lpBufStart; // emptied even when the write fails
    if (pending > 0)
        m_pFile->Write(m_lpBufStart, pending);
}

// After this, m_pFile is null, so the Require checks throw CArchiveException::generic on any
// further read or write.
void CArchive::Close() {
    if (!m_pFile)
        return;
    Flush();
    m_pFile = nullptr;
}

// Drops the file without writing the bytes still in the buffer.
void CArchive::Abort() {
    m_pFile = nullptr;
}

void CArchive::RequireLoading() const {
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly);
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::generic);
}

void CArchive::RequireStoring() const {
    if (IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly);
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::generic);
}

// The unread bytes move to the start of the buffer and the rest of it is read: with 128 bytes, 3
// unread and an 8-byte value wanted, needed is 5, total is 8, and up to 125 bytes are read. A
// total beyond the buffer throws generic, and a file that ends short throws endOfFile.
void CArchive::FillBuffer(UINT needed) {
    RequireLoading();
    const UINT unread = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    const UINT total = unread + needed;
    if (total > m_nBufSize)
        AfxThrowArchiveException(CArchiveException::generic);
    if (m_lpBufCur != m_lpBufStart) {
        std::memmove(m_lpBufStart, m_lpBufCur, unread);
        m_lpBufCur = m_lpBufStart;
        m_lpBufMax = m_lpBufStart + unread;
    }
    // Read as much as fits, so that small reads do not each reach the file.
    const UINT got = m_pFile->Read(m_lpBufMax, m_nBufSize - unread);
    m_lpBufMax += got;
    if (static_cast<UINT>(m_lpBufMax - m_lpBufCur) < total)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

// Returns the number of bytes copied, fewer than count only at the end of the file, without
// throwing. With a 128-byte buffer and 300 bytes left, 256 are read straight from the file and the
// last 44 come through a refilled buffer.
UINT CArchive::Read(void* buffer, UINT count) {
    RequireLoading();
    if (count == 0)
        return 0;
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = std::min(count, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
    std::memcpy(out, m_lpBufCur, done);
    m_lpBufCur += done;
    while (done < count) {
        const UINT left = count - done;
        if (left >= m_nBufSize) { // large blocks straight from the file
            const UINT got = m_pFile->Read(out + done, left - left % m_nBufSize);
            done += got;
            if (got == 0)
                break;
            continue;
        }
        const UINT got = m_pFile->Read(m_lpBufStart, m_nBufSize);
        m_lpBufCur = m_lpBufStart;
        m_lpBufMax = m_lpBufStart + got;
        if (got == 0)
            break;
        const UINT n = std::min(left, got);
        std::memcpy(out + done, m_lpBufCur, n);
        m_lpBufCur += n;
        done += n;
    }
    return done;
}

// Flushing first keeps the bytes in the order they were written; the data then goes straight to
// the file when it is at least a buffer long, otherwise into the emptied buffer.
void CArchive::Write(const void* buffer, UINT count) {
    RequireStoring();
    if (count == 0)
        return;
    const BYTE* in = static_cast<const BYTE*>(buffer);
    const UINT room = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (count <= room) {
        std::memcpy(m_lpBufCur, in, count);
        m_lpBufCur += count;
        return;
    }
    Flush();
    if (count >= m_nBufSize) { // large blocks straight to the file
        m_pFile->Write(in, count);
        return;
    }
    std::memcpy(m_lpBufCur, in, count);
    m_lpBufCur += count;
}

// size is at most 8, so the room that a Flush frees in a buffer of at least 128 bytes always
// suffices.
void CArchive::PutBytes(std::uint64_t value, int size) {
    RequireStoring();
    if (m_lpBufCur + size > m_lpBufMax)
        Flush();
    for (int i = 0; i < size; ++i)
        *m_lpBufCur++ = static_cast<BYTE>(value >> (8 * i));
}

// With 2 bytes buffered and 4 wanted, FillBuffer is asked for the 2 missing ones.
std::uint64_t CArchive::TakeBytes(int size) {
    RequireLoading();
    if (m_lpBufCur + size > m_lpBufMax)
        FillBuffer(static_cast<UINT>(size - (m_lpBufMax - m_lpBufCur)));
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<std::uint64_t>(*m_lpBufCur++) << (8 * i);
    return value;
}

CArchive& CArchive::operator<<(BYTE value) {
    PutBytes(value, 1);
    return *this;
}
CArchive& CArchive::operator<<(WORD value) {
    PutBytes(value, 2);
    return *this;
}
CArchive& CArchive::operator<<(DWORD value) {
    PutBytes(value, 4);
    return *this;
}
CArchive& CArchive::operator<<(std::uint64_t value) {
    PutBytes(value, 8);
    return *this;
}
// Floating-point values travel as their bit patterns, so each one reads back exactly.
CArchive& CArchive::operator<<(float value) {
    PutBytes(std::bit_cast<std::uint32_t>(value), 4);
    return *this;
}
CArchive& CArchive::operator<<(double value) {
    PutBytes(std::bit_cast<std::uint64_t>(value), 8);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& value) {
    value = static_cast<BYTE>(TakeBytes(1));
    return *this;
}
CArchive& CArchive::operator>>(WORD& value) {
    value = static_cast<WORD>(TakeBytes(2));
    return *this;
}
CArchive& CArchive::operator>>(DWORD& value) {
    value = static_cast<DWORD>(TakeBytes(4));
    return *this;
}
CArchive& CArchive::operator>>(std::uint64_t& value) {
    value = TakeBytes(8);
    return *this;
}
CArchive& CArchive::operator>>(float& value) {
    value = std::bit_cast<float>(static_cast<std::uint32_t>(TakeBytes(4)));
    return *this;
}
CArchive& CArchive::operator>>(double& value) {
    value = std::bit_cast<double>(TakeBytes(8));
    return *this;
}

// Length prefix: one byte below 255; else 0xFF and a 16-bit length below
// 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length.
CArchive& CArchive::operator<<(const CString& value) {
    // A 300-character string is written as 0xFF, the WORD 300 and its characters; one of 70000
    // characters as 0xFF, 0xFFFF, the DWORD 70000 and its characters; no terminator follows.
    const DWORD length = static_cast<DWORD>(value.GetLength());
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << length;
    }
    Write(value.GetString(), length);
    return *this;
}

CArchive& CArchive::operator>>(CString& value) {
    BYTE shortLength;
    *this >> shortLength;
    DWORD length = shortLength;
    if (shortLength == 0xFF) {
        WORD wordLength;
        *this >> wordLength;
        length = wordLength;
        if (wordLength == 0xFFFE) // marks a wide-character string, never written here
            AfxThrowArchiveException(CArchiveException::badIndex);
        if (wordLength == 0xFFFF)
            *this >> length;
    }
    if (length > 0x7FFFFFFE)
        AfxThrowArchiveException(CArchiveException::badIndex);
    CString text;
    DWORD done = 0;
    // The text grows by one chunk per read, so a damaged length costs at most one chunk beyond the
    // bytes the file holds before endOfFile is thrown.
    while (done < length) {
        const UINT step = std::min<DWORD>(length - done, kStringChunk);
        char* at = text.GetBufferSetLength(static_cast<int>(done + step)) + done;
        if (Read(at, step) != step)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        done += step;
    }
    // value is assigned only after every byte has arrived, so a failed read leaves it unchanged.
    value = text;
    return *this;
}

// Writes the characters alone, with no terminator or line end; a null text writes nothing.
void CArchive::WriteString(LPCTSTR text) {
    if (text)
        Write(text, static_cast<UINT>(std::strlen(text)));
}

// Returns the next byte as 0 to 255, or -1 at the end of the file, and refills the whole buffer
// when it is empty. It checks no mode itself; the ReadString overloads call RequireLoading first.
int CArchive::TakeLineByte() {
    if (m_lpBufCur == m_lpBufMax) {
        const UINT got = m_pFile->Read(m_lpBufStart, m_nBufSize);
        m_lpBufCur = m_lpBufStart;
        m_lpBufMax = m_lpBufStart + got;
        if (got == 0)
            return -1;
    }
    return *m_lpBufCur++;
}

// Drops the line's '\n' and one '\r' before it. Returns FALSE only when no byte was left, so a
// last line without '\n' still returns TRUE.
BOOL CArchive::ReadString(CString& line) {
    RequireLoading();
    line.Empty();
    int c = TakeLineByte();
    if (c < 0)
        return FALSE;
    for (; c >= 0 && c != '\n'; c = TakeLineByte())
        line += static_cast<char>(c);
    if (line.Right(1) == "\r")
        line.Delete(line.GetLength() - 1);
    return TRUE;
}

// Unlike the CString overload, this keeps the '\n' in the buffer and reads at most maxChars - 1
// characters before the terminator. It returns null only when the file had ended before anything
// was read.
LPTSTR CArchive::ReadString(LPTSTR buffer, UINT maxChars) {
    RequireLoading();
    if (!buffer || maxChars == 0)
        return nullptr;
    UINT n = 0;
    int c = 0;
    while (n + 1 < maxChars && (c = TakeLineByte()) >= 0) {
        // The '\n' overwrites the '\r' that comes before it.
        if (c == '\n' && n > 0 && buffer[n - 1] == '\r')
            --n; // CR LF becomes LF
        buffer[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[n] = '\0';
    return (n == 0 && c < 0) ? nullptr : buffer;
}
