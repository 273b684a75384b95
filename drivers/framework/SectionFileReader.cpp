/*
 * Reads "key=value" lines out of sectioned text through a CArchive over either a CFile or a
 * CMemFile. FindSection scans from the start for the "[name]" line and remembers the name and the
 * position just after it, so repeated lookups in the same section skip that scan. FindKeyLine
 * seeks back to the remembered position for each key and stops at the section's first empty line
 * or the end of the data. GetInt and GetString then cut the value off the found line with ValueOf,
 * parse it, and fall back to the default on any failure.
 */
#include "drivers/framework/SectionFileReader.h"

#include "platform/core/files/MemFile.h"
#include "platform/core/strings/DecimalScan.h"

#include <cctype>
#include <cstring>

namespace {

// The text behind "key=" when the line starts so; null otherwise.
const char* ValueOf(const CString& line, LPCTSTR key) {
    size_t length = std::strlen(key);
    const char* text = line.GetString();
    // Comparing only the key's length and then requiring '=' rejects lines that merely contain the
    // key, as FindKeyLine's search accepts them. With key "Pitch", the line "Pitch2=5" gives null.
    if (std::strncmp(text, key, length) != 0 || text[length] != '=')
        return nullptr;
    return text + length + 1;
}

// "%d": blanks, an optional sign and decimal digits; FALSE without digits or
// beyond the range of an int.
BOOL ParseInt(const char* text, int& value) {
    return ScanDecimal(text, value) == DecimalScan::Read;
}

// "%s": the first blank-free word; FALSE when there is none.
BOOL ParseWord(const char* text, CString& word) {
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    const char* end = text;
    while (*end && !std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (end == text)
        return FALSE;
    word = CString(text, static_cast<int>(end - text));
    return TRUE;
}

} // namespace

CFileIO::~CFileIO() {
    Close();
}

void CFileIO::OpenFile(LPCTSTR path, int mode) {
    Close();
    UINT flags = CFile::shareDenyRead |
                 (mode == MODE_APPEND ? CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate
                                      : CFile::modeRead);
    // The exception object is allocated on the heap because it is thrown as a pointer when Open
    // fails, and the catcher then owns it. On success it is released with Delete.
    auto* file = new CFile;
    auto* error = new CFileException;
    if (!file->Open(path, flags, error)) {
        delete file;
        throw error;
    }
    error->Delete();
    // In append mode the position moves to the end before the archive is made; modeNoTruncate
    // keeps the existing text, so stores go after it.
    if (mode == MODE_APPEND)
        file->SeekToEnd();
    m_pFile = file;
    m_pArchive = new CArchive(file, mode == MODE_APPEND ? CArchive::store : CArchive::load);
    // A new source makes the remembered section meaningless, so FindSection must search again.
    m_strSection.Empty();
    m_bEnd = FALSE;
}

void CFileIO::OpenMemory(const BYTE* data, UINT size) {
    Close();
    m_pFile = new CMemFile(data, size);
    m_pArchive = new CArchive(m_pFile, CArchive::load);
    m_strSection.Empty();
    m_bEnd = FALSE;
}

BOOL CFileIO::Close() {
    if (m_pArchive != nullptr) {
        try {
            // Closing a storing archive flushes it. If that throws, the exception is discarded and
            // the archive aborted, so Close still returns TRUE.
            m_pArchive->Close();
        } catch (CException* e) {
            e->Delete();
            m_pArchive->Abort();
        }
        delete m_pArchive;
        m_pArchive = nullptr;
    }
    if (m_pFile != nullptr) {
        // Abort closes the file without throwing, which keeps Close from raising after the archive
        // is gone.
        m_pFile->Abort();
        delete m_pFile;
        m_pFile = nullptr;
    }
    return TRUE;
}

int CFileIO::ReadLine(CString& line) {
    line.Empty();
    if (m_pArchive == nullptr) {
        m_bEnd = TRUE;
        return 0;
    }
    try {
        // ReadString reports FALSE when no more data is left, and that marks the end.
        m_bEnd = !m_pArchive->ReadString(line);
    } catch (CArchiveException* e) {
        if (e->m_cause != CArchiveException::endOfFile)
            e->ReportError();
        e->Delete();
        m_bEnd = TRUE;
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        m_bEnd = TRUE;
    }
    // Clearing the line at the end makes the returned length 0 even if the archive left partial
    // text in it.
    if (m_bEnd)
        line.Empty();
    return line.GetLength();
}

ULONGLONG CFileIO::Seek(LONGLONG position, UINT origin) {
    if (m_pArchive == nullptr)
        return 0;
    // Flushing drops the archive's buffered bytes so that reading resumes from the sought
    // position.
    m_pArchive->Flush();
    m_bEnd = FALSE;
    return m_pFile->Seek(position, origin);
}

ULONGLONG CFileIO::GetPosition() {
    if (m_pArchive == nullptr)
        return 0;
    m_pArchive->Flush();
    return m_pFile->GetPosition();
}

BOOL CFileIO::FindSection(LPCTSTR name) {
    if (m_pArchive == nullptr || name == nullptr)
        return FALSE;
    if (!m_strSection.IsEmpty() && m_strSection == name)
        return TRUE;
    CString header = CString("[") + name + "]";
    Seek(0, CFile::begin);
    CString line;
    for (;;) {
        ReadLine(line);
        // The end flag is tested instead of the length, so empty lines do not stop the search for
        // the header.
        if (m_bEnd)
            return FALSE;
        if (line == header)
            break;
    }
    m_strSection = name;
    // This is the position just after the header line, where FindKeyLine starts each search.
    m_nSectionPos = GetPosition();
    return TRUE;
}

BOOL CFileIO::FindKeyLine(LPCTSTR section, LPCTSTR key, CString& line) {
    if (key == nullptr || *key == 0 || !FindSection(section))
        return FALSE;
    Seek(static_cast<LONGLONG>(m_nSectionPos), CFile::begin);
    // ReadLine gives 0 both for an empty line and at the end, so the search never leaves the
    // section.
    while (ReadLine(line) > 0) {
        // This is a plain substring match. Key "Pitch" stops at an earlier "PitchX=3" line, which
        // ValueOf then rejects, so the default is returned without looking further.
        if (std::strstr(line.GetString(), key) != nullptr)
            return TRUE;
    }
    return FALSE;
}

int CFileIO::GetInt(LPCTSTR section, LPCTSTR key, int defaultValue) {
    CString line;
    int value = defaultValue;
    if (FindKeyLine(section, key, line)) {
        const char* text = ValueOf(line, key);
        // The default is restored because a failed parse may have left value changed.
        if (text == nullptr || !ParseInt(text, value))
            value = defaultValue;
    }
    return value;
}

int CFileIO::GetString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, CString& out) {
    // With a null default, out keeps what it held when nothing is found.
    if (defaultValue != nullptr)
        out = defaultValue;
    CString line;
    CString word;
    if (FindKeyLine(section, key, line)) {
        const char* text = ValueOf(line, key);
        if (text != nullptr && ParseWord(text, word))
            out = word;
    }
    return 0;
}
