// CArchive: buffered binary reading or writing of a CFile, little-endian,
// value by value. A loading archive reads ahead into its buffer; Flush hands
// the unread part back (the file is positioned at the next unread byte). A
// storing archive collects bytes and writes them when the buffer is full, on
// Flush and on Close.
//
// Reading past the end of the data throws CArchiveException* (endOfFile);
// file errors throw CFileException*.
//
// Readers and writers of word streams may work on the buffer directly:
//   loading: if (m_lpBufCur + n > m_lpBufMax) FillBuffer(n - (m_lpBufMax - m_lpBufCur));
//            then take n bytes at m_lpBufCur and advance it;
//   storing: if (m_lpBufCur + n > m_lpBufMax) Flush();
//            then put n bytes at m_lpBufCur and advance it.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/files/File.h"
#include "platform/core/strings/String.h"

#include <cstdint>

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    // Closes the archive (flushing a storing one) unless it was closed or
    // aborted; a failure there is dropped.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Storing: writes the buffer to the file. Loading: gives the read-ahead
    // back, so that the file's position is the next unread byte.
    void Flush();
    // Flushes and detaches from the file (which stays open).
    void Close();
    // Detaches from the file without writing anything; never throws.
    void Abort();

    // Raw blocks. Read returns the number of bytes read (fewer at the end).
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    // Text: WriteString writes the characters without terminator or line
    // end. ReadString(CString&) reads one line without its line end (LF or
    // CR LF) and gives FALSE at the end of the data; ReadString(buffer, max)
    // reads up to max - 1 bytes, keeps the line end as a single LF, and gives
    // null at the end of the data.
    void WriteString(LPCTSTR text);
    BOOL ReadString(CString& line);
    LPTSTR ReadString(LPTSTR buffer, UINT maxChars);

    // Loading: makes at least `needed` more bytes than the buffer now holds
    // available at m_lpBufCur (moving the unread bytes to the buffer's
    // start); endOfFile when the data ends first.
    void FillBuffer(UINT needed);

    CArchive& operator<<(BYTE value);
    CArchive& operator<<(char value) { return *this << static_cast<BYTE>(value); }
    CArchive& operator<<(WORD value);
    CArchive& operator<<(std::int16_t value) { return *this << static_cast<WORD>(value); }
    CArchive& operator<<(DWORD value);
    CArchive& operator<<(std::int32_t value) { return *this << static_cast<DWORD>(value); }
    CArchive& operator<<(std::int64_t value) { return *this << static_cast<std::uint64_t>(value); }
    CArchive& operator<<(std::uint64_t value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator<<(const CString& value);
    CArchive& operator<<(LPCTSTR value) { return *this << CString(value); }

    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(char& value) { return ReadAs<BYTE>(value); }
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(std::int16_t& value) { return ReadAs<WORD>(value); }
    CArchive& operator>>(DWORD& value);
    CArchive& operator>>(std::int32_t& value) { return ReadAs<DWORD>(value); }
    CArchive& operator>>(std::int64_t& value) { return ReadAs<std::uint64_t>(value); }
    CArchive& operator>>(std::uint64_t& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(CString& value);

    // The buffer, for direct access (see above).
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    BYTE* m_lpBufStart;

private:
    template <class Raw, class Value> CArchive& ReadAs(Value& value) {
        Raw raw;
        *this >> raw;
        value = static_cast<Value>(raw);
        return *this;
    }
    void PutBytes(std::uint64_t value, int size);
    std::uint64_t TakeBytes(int size);
    void RequireLoading() const;
    void RequireStoring() const;
    int TakeLineByte(); // the next byte, or -1 at the end of the data

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nBufSize;
    bool m_bUserBuf;
};
