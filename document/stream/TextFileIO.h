// Line, token and block reader and text writer over an archive: the one file
// access of the document's files (scan-data streams, scan log, exports).
//
// Reading accepts CR LF, LF and a lone CR as line ends and drops every tab.
// A line (or token) is only returned once its end was read: reading past the
// end of the data throws CArchiveException* (endOfFile), so a last line
// without a line end is lost. A lone CR as the last byte is a complete line
// end.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/files/Archive.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class CFile;

class CFileIO {
public:
    // Nothing open: for writers before OpenWrite.
    CFileIO() = default;
    // Wraps an open archive (loading or storing) that the caller keeps owning.
    explicit CFileIO(CArchive* archive) : m_pArchive(archive) {}
    // Frees the pushed-back line; neither closes nor deletes the archive.
    virtual ~CFileIO();
    CFileIO(const CFileIO&) = delete;
    CFileIO& operator=(const CFileIO&) = delete;

    // The next byte 0..255: the pushed-back character first.
    int GetChar();
    // One line into buffer, at most size - 1 characters, always terminated.
    // When the line is longer, the character after the stored ones is dropped
    // and the rest comes with the next call.
    void ReadLine(char* buffer, int size);
    // The next ReadLine returns a copy of line without touching the archive.
    void UnreadLine(const char* line);
    // ReadLine, then the value scanned as a decimal int; size when nothing
    // scans. A number that no int holds throws the malformed-stream exception.
    int ReadInt(char* buffer, int size);
    // One key token: blanks and tabs are dropped; the first character of
    // delimiter is stored and ends the token; a line end ends it unstored.
    // At most size - 1 characters are stored; the rest of an overlong token
    // is consumed and dropped.
    void ReadToken(char* buffer, int size, const char* delimiter);

    // True when nothing is left to read: nothing pushed back and the archive
    // at the end of its data.
    BOOL IsAtEnd();

    // Creates (or truncates) the file, others denied reading, with a storing
    // archive over it; bPrivate makes it readable and writable by the user
    // only, also when it existed. Throws CFileException* and leaves nothing
    // open then.
    void OpenWrite(const char* path, BOOL bPrivate = FALSE);
    // Flushes, closes and deletes the archive and file of OpenWrite. A failing
    // flush aborts the archive and passes the exception on.
    void Close();

    // 0 without an archive; else the file's length (pending writes included).
    int GetLength();
    // 0 without an archive; else the position of the next unread (or unwritten) byte.
    int GetPosition();
    // Reads len bytes (a byte read ahead first); TRUE when all of them were there.
    BOOL Read(void* buffer, UINT len);
    // Reads count little-endian 32-bit words (a byte read ahead first). The
    // data ending before the last word throws CArchiveException* (endOfFile).
    void ReadWords(int32_t* values, int count) {
        CArchive& ar = *m_pArchive;
        const auto whole = static_cast<ptrdiff_t>(count) * 4;
        if (m_nPushedChar < 0 && ar.m_lpBufMax - ar.m_lpBufCur >= whole) {
            // The usual case: the words lie whole in the buffer.
            DecodeWords(ar.m_lpBufCur, values, count);
            ar.m_lpBufCur += whole;
            return;
        }
        ReadWordsInPieces(values, count);
    }
    // Writes the characters of text, no terminator, no line end.
    void WriteString(const char* text);
    // Writes count 32-bit words little-endian into a storing archive.
    void WriteWords(const int32_t* values, int count) {
        CArchive& ar = *m_pArchive;
        assert(ar.IsStoring() && ar.GetFile() != nullptr);
        const auto whole = static_cast<ptrdiff_t>(count) * 4;
        if (ar.m_lpBufMax - ar.m_lpBufCur >= whole) {
            // The usual case: the words fit into the buffer as it is.
            EncodeWords(values, ar.m_lpBufCur, count);
            ar.m_lpBufCur += whole;
            return;
        }
        WriteWordsOneByOne(values, count);
    }

    CArchive* GetArchive() const { return m_pArchive; }

private:
    // count little-endian words from bytes.
    static void DecodeWords(const BYTE* bytes, int32_t* values, int count) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(values, bytes, static_cast<size_t>(count) * 4);
        } else {
            for (int i = 0; i < count; ++i, bytes += 4)
                values[i] =
                    static_cast<int32_t>(uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) |
                                         (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24));
        }
    }
    // count words as little-endian bytes.
    static void EncodeWords(const int32_t* values, BYTE* bytes, int count) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bytes, values, static_cast<size_t>(count) * 4);
        } else {
            for (int i = 0; i < count; ++i, bytes += 4) {
                const auto value = static_cast<uint32_t>(values[i]);
                bytes[0] = static_cast<BYTE>(value);
                bytes[1] = static_cast<BYTE>(value >> 8);
                bytes[2] = static_cast<BYTE>(value >> 16);
                bytes[3] = static_cast<BYTE>(value >> 24);
            }
        }
    }
    // ReadWords when a byte was read ahead or the words run past the buffer.
    void ReadWordsInPieces(int32_t* values, int count);
    // WriteWords when the buffer is too full: through the archive, which
    // empties it (or refuses a closed archive).
    void WriteWordsOneByOne(const int32_t* values, int count);
    // The byte after a carriage return when there is one, -1 at the end of the data.
    int TakeCharOrEnd();
    // After a carriage return: consumes a line feed, keeps any other byte for later.
    void SkipLineFeedAfterReturn();

    CArchive* m_pArchive = nullptr;
    CFile* m_pOwnedFile = nullptr; // the file of OpenWrite
    bool m_bOwnsArchive = false;
    bool m_bLinePushed = false;
    std::string m_pushedLine;
    int m_nPushedChar = -1;
};
