/*
 * Wraps an archive as a source of characters, lines and 32-bit words, and as a sink for words and
 * strings. Reads come straight from the archive's buffer, but a single pushed-back character (the
 * one after a lone carriage return, or the one IsAtEnd peeked) and a single pushed-back line
 * (UnreadLine) are served first. Lines and tokens drop tabs and end at CR, LF, CRLF or NUL.
 * OpenWrite creates a file and an archive that this object owns until Close or the destructor
 * releases them, while a wrapped archive is only flushed.
 */
#include "document/stream/TextFileIO.h"

#include "document/stream/StreamText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int TAB = 9;
constexpr int LF = 10;
constexpr int CR = 13;
constexpr int BLANK = 32;
constexpr UINT WRITE_BUFFER_SIZE = 4096;
// Words decoded from one piece of the archive's buffer at a time when they
// do not lie in it whole.
constexpr int WORDS_PER_PIECE = 16;

// Copies at most size - 1 characters of text and terminates.
void CopyBounded(char* buffer, int size, const std::string& text) {
    if (size <= 0)
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

// The archive goes before the file it was built on; Close clears both pointers, so nothing is
// freed twice.
CFileIO::~CFileIO() {
    if (m_bOwnsArchive) {
        delete m_pArchive;
        delete m_pOwnedFile;
    }
}

int CFileIO::GetChar() {
    if (m_nPushedChar >= 0) {
        const int ch = m_nPushedChar;
        m_nPushedChar = -1;
        return ch;
    }
    CArchive& ar = *m_pArchive;
    if (ar.m_lpBufCur >= ar.m_lpBufMax)
        ar.FillBuffer(1);
    return *ar.m_lpBufCur++;
}

int CFileIO::TakeCharOrEnd() {
    try {
        return GetChar();
    } catch (CArchiveException* e) {
        // At the end of the data FillBuffer throws the end-of-file exception, and only that case
        // becomes -1. Any other archive error goes on to the caller, and the caught exception
        // object is freed with Delete.
        if (e->m_cause != CArchiveException::endOfFile)
            throw;
        e->Delete();
        return -1;
    }
}

// CRLF counts as one line end; after a lone CR, the next character is pushed back for the next
// read.
void CFileIO::SkipLineFeedAfterReturn() {
    const int next = TakeCharOrEnd();
    if (next >= 0 && next != LF)
        m_nPushedChar = next;
}

BOOL CFileIO::IsAtEnd() {
    if (m_bLinePushed)
        return FALSE;
    if (m_nPushedChar >= 0)
        return FALSE;
    const int ch = TakeCharOrEnd();
    if (ch < 0)
        return TRUE;
    m_nPushedChar = ch;
    return FALSE;
}

// Example with size 4 and "abcdef\n": "abc" is stored, 'd' is read and dropped, and the next
// ReadLine returns "ef". The rest of an overlong line is not skipped, and data ending inside a
// line throws.
void CFileIO::ReadLine(char* buffer, int size) {
    if (size <= 0)
        return;
    if (m_bLinePushed) {
        CopyBounded(buffer, size, m_pushedLine);
        m_bLinePushed = false;
        m_pushedLine.clear();
        return;
    }
    int stored = 0;
    for (;;) {
        const int ch = GetChar();
        if (ch == TAB)
            continue;
        if (ch == CR) {
            SkipLineFeedAfterReturn();
            break;
        }
        if (ch == LF || ch == 0)
            break;
        if (stored >= size - 1)
            break; // the overlong line's next character is dropped
        buffer[stored++] = static_cast<char>(ch);
    }
    buffer[stored] = '\0';
}

void CFileIO::UnreadLine(const char* line) {
    m_pushedLine = line ? line : "";
    m_bLinePushed = true;
}

int CFileIO::ReadInt(char* buffer, int size) {
    ReadLine(buffer, size);
    int32_t value = 0;
    // A line without a leading number gives size back, for example 256 for "abc" read into a
    // 256-byte buffer; a number out of range throws.
    return ScanKeyNumbers(buffer, "", "d", &value) ? value : size;
}

// Blanks and tabs are dropped anywhere in the token, only the first character of delimiter counts,
// and that delimiter is stored with the token. Characters past the buffer are dropped, but the
// read goes on to the end. Example: delimiter ",", input " 1 2,3" gives "12,", and the next read
// starts at '3'.
void CFileIO::ReadToken(char* buffer, int size, const char* delimiter) {
    if (size <= 0)
        return;
    const int delim = (delimiter && *delimiter) ? static_cast<unsigned char>(*delimiter) : -1;
    int stored = 0;
    auto store = [&](int ch) {
        if (stored < size - 1)
            buffer[stored++] = static_cast<char>(ch);
    };
    for (;;) {
        const int ch = GetChar();
        if (ch == BLANK || ch == TAB)
            continue;
        if (ch == delim) {
            store(ch);
            break;
        }
        if (ch == CR) {
            SkipLineFeedAfterReturn();
            break;
        }
        if (ch == LF || ch == 0)
            break;
        store(ch);
    }
    buffer[stored] = '\0';
}

void CFileIO::OpenWrite(const char* path, BOOL bPrivate) {
    auto* file = new CFile;
    auto* error = new CFileException;
    const UINT flags = CFile::modeCreate | CFile::modeWrite | CFile::shareDenyRead |
                       (bPrivate ? CFile::modePrivate : 0);
    // On failure the exception object filled by Open is thrown and passes to the caller; on
    // success it is freed. Ownership is taken only once both the file and the archive exist.
    if (!file->Open(path, flags, error)) {
        delete file;
        throw error;
    }
    error->Delete();
    try {
        m_pArchive = new CArchive(file, CArchive::store, WRITE_BUFFER_SIZE);
    } catch (...) {
        file->Abort();
        delete file;
        throw;
    }
    m_pOwnedFile = file;
    m_bOwnsArchive = true;
}

void CFileIO::Close() {
    CArchive* ar = m_pArchive;
    if (!m_bOwnsArchive) {
        ar->Flush(); // a wrapped archive stays with its owner
        return;
    }
    CFile* file = m_pOwnedFile;
    // The members are cleared before anything can throw, so after a failed close the destructor
    // does not free them again.
    m_pArchive = nullptr;
    m_pOwnedFile = nullptr;
    m_bOwnsArchive = false;
    try {
        ar->Flush();
    } catch (...) {
        ar->Abort();
        delete ar;
        file->Abort();
        delete file;
        throw;
    }
    ar->Close();
    delete ar;
    try {
        file->Close();
    } catch (...) {
        delete file;
        throw;
    }
    delete file;
}

int CFileIO::GetLength() {
    if (!m_pArchive)
        return 0;
    CArchive& ar = *m_pArchive;
    if (ar.IsStoring())
        ar.Flush();
    return static_cast<int>(ar.GetFile()->GetLength());
}

int CFileIO::GetPosition() {
    if (!m_pArchive)
        return 0;
    CArchive& ar = *m_pArchive;
    if (ar.IsStoring()) {
        ar.Flush();
        return static_cast<int>(ar.GetFile()->GetPosition());
    }
    // The read-ahead still in the buffer is not consumed yet.
    auto unread = static_cast<ULONGLONG>(ar.m_lpBufMax - ar.m_lpBufCur);
    if (m_nPushedChar >= 0)
        ++unread; // read ahead after a carriage return

    return static_cast<int>(ar.GetFile()->GetPosition() - unread);
}

BOOL CFileIO::Read(void* buffer, UINT len) {
    if (len == 0)
        return TRUE;
    auto* bytes = static_cast<BYTE*>(buffer);
    if (m_nPushedChar >= 0) {
        *bytes++ = static_cast<BYTE>(m_nPushedChar);
        m_nPushedChar = -1;
        --len;
    }
    return m_pArchive->Read(bytes, len) == len ? TRUE : FALSE;
}

void CFileIO::ReadWordsInPieces(int32_t* values, int count) {
    // At most 16 words (64 bytes) are read per piece, so the stack buffer stays a fixed size; a
    // short read throws the end-of-file exception.
    BYTE bytes[4 * WORDS_PER_PIECE];
    while (count > 0) {
        const int n = count < WORDS_PER_PIECE ? count : WORDS_PER_PIECE;
        if (!Read(bytes, static_cast<UINT>(4 * n)))
            AfxThrowArchiveException(CArchiveException::endOfFile);
        DecodeWords(bytes, values, n);
        values += n;
        count -= n;
    }
}

void CFileIO::WriteWordsOneByOne(const int32_t* values, int count) {
    for (int i = 0; i < count; ++i)
        *m_pArchive << values[i];
}

void CFileIO::WriteString(const char* text) {
    m_pArchive->WriteString(text);
}
