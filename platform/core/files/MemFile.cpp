/*
 * Implements CFile over bytes held in memory. m_data points either into m_own or at a caller's
 * buffer; m_length bytes of it are content and m_capacity bytes are usable. Read, Seek and the
 * getters never change the storage. Write and SetLength go through MakeRoom, which refuses
 * read-only and fixed buffers and otherwise moves the content into a larger m_own. Attach starts
 * with Close, so each attached buffer begins a new file.
 */
#include "platform/core/files/MemFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Here a growBytes of 0 becomes 1024, whereas in Attach 0 means a fixed buffer.
CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes == 0 ? 1024 : growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : m_growBytes(growBytes) {
    Attach(buffer, size, growBytes);
}

CMemFile::CMemFile(const BYTE* data, UINT size) : m_growBytes(0) {
    Attach(data, size);
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes) {
    Close();
    m_data = buffer;
    m_capacity = size;
    // A fixed buffer is the file's content; a growable one is room to write.
    m_length = growBytes == 0 ? size : 0;
    m_growBytes = growBytes;
}

void CMemFile::Attach(const BYTE* data, UINT size) {
    Attach(const_cast<BYTE*>(data), size, 0);
    // Must come after Attach, because the Close inside it clears m_readOnly.
    m_readOnly = true;
}

BOOL CMemFile::Open(LPCTSTR, UINT, CFileException* error) {
    // A memory file has no path to open.
    if (error) {
        error->m_cause = CFileException::generic;
        error->m_lOsError = -1;
    }
    return FALSE;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    if (m_position >= m_length)
        return 0;
    const UINT n = static_cast<UINT>(std::min<ULONGLONG>(count, m_length - m_position));
    std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::MakeRoom(ULONGLONG length) {
    if (length <= m_capacity)
        return;
    if (m_readOnly)
        AfxThrowFileException(CFileException::accessDenied);
    if (m_growBytes == 0)
        AfxThrowFileException(CFileException::diskFull);
    // At least doubled, in whole grow steps: a file written a little at a
    // time (an archive's buffer at a time) is then copied O(1) times per
    // byte rather than once per grow step.
    const ULONGLONG wanted = std::max<ULONGLONG>(length, 2 * m_capacity);
    // Capacity 1024 with a 1024-byte step and 1500 bytes needed: wanted is 2048, which stays 2048
    // after rounding. From empty with 10 bytes needed, the result is 1024.
    const ULONGLONG capacity = (wanted + m_growBytes - 1) / m_growBytes * m_growBytes;
    if (capacity > SIZE_MAX / 2)
        AfxThrowMemoryException();
    std::vector<BYTE> grown;
    try {
        grown.resize(static_cast<size_t>(capacity));
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    if (m_length > 0)
        std::memcpy(grown.data(), m_data, static_cast<size_t>(m_length));
    // After the swap the old owned storage is freed with grown. A caller's buffer is left as it
    // was and is no longer used.
    m_own.swap(grown);
    m_data = m_own.data();
    m_capacity = capacity;
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (m_readOnly)
        AfxThrowFileException(CFileException::accessDenied);
    if (count == 0)
        return;
    MakeRoom(m_position + count);
    if (m_position > m_length) // a write after seeking past the end: zeros in between
        std::memset(m_data + m_length, 0, static_cast<size_t>(m_position - m_length));
    std::memcpy(m_data + m_position, buffer, count);
    m_position += count;
    m_length = std::max(m_length, m_position);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    const LONGLONG base = from == current ? static_cast<LONGLONG>(m_position)
                          : from == end   ? static_cast<LONGLONG>(m_length)
                                          : 0;
    // The new position must lie between 0 and INT64_MAX, and positions past the end are allowed.
    // Any from other than current or end counts from the start. With length 100, Seek(-10, end)
    // gives 90.
    if (offset < -base || offset > INT64_MAX - base)
        AfxThrowFileException(CFileException::badSeek);
    m_position = static_cast<ULONGLONG>(base + offset);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG newLength) {
    if (m_readOnly)
        AfxThrowFileException(CFileException::accessDenied);
    MakeRoom(newLength);
    if (newLength > m_length)
        std::memset(m_data + m_length, 0, static_cast<size_t>(newLength - m_length));
    m_length = newLength;
    // Shrinking pulls the position back to the new end.
    m_position = std::min(m_position, m_length);
}

void CMemFile::Close() {
    // Only owned storage is freed; a caller's buffer is simply forgotten.
    m_own.clear();
    m_own.shrink_to_fit();
    m_data = nullptr;
    m_capacity = m_length = m_position = 0;
    m_readOnly = false;
}
