#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The file's name for messages, or a stand-in when there is none.
CString NameForMessage(const CString& fileName) {
    return fileName.IsEmpty() ? CString("an unnamed file") : fileName;
}

CString WithFileName(LPCTSTR format, const CString& fileName) {
    const CString name = NameForMessage(fileName);
    const LPCTSTR texts[] = {name};
    CString text;
    AfxFormatStrings(text, format, texts, 1);
    return text;
}

LPCTSTR FileCauseText(int cause) {
    switch (cause) {
    case CFileException::none:
        return "No error occurred.";
    case CFileException::fileNotFound:
        return "%1 was not found.";
    case CFileException::badPath:
        return "%1 contains an invalid path.";
    case CFileException::tooManyOpenFiles:
        return "%1 could not be opened because there are too many open files.";
    case CFileException::accessDenied:
        return "Access to %1 was denied.";
    case CFileException::invalidFile:
        return "An invalid file handle was associated with %1.";
    case CFileException::removeCurrentDir:
        return "%1 could not be removed because it is the current directory.";
    case CFileException::directoryFull:
        return "%1 could not be created because the directory is full.";
    case CFileException::badSeek:
        return "Seek failed on %1.";
    case CFileException::hardIO:
        return "A hardware I/O error was reported while accessing %1.";
    case CFileException::sharingViolation:
        return "A sharing violation occurred while accessing %1.";
    case CFileException::lockViolation:
        return "A locking violation occurred while accessing %1.";
    case CFileException::diskFull:
        return "Disk full while accessing %1.";
    case CFileException::endOfFile:
        return "An attempt was made to access %1 past its end.";
    default:
        return "An unexpected error occurred while accessing %1.";
    }
}

LPCTSTR ArchiveCauseText(int cause) {
    switch (cause) {
    case CArchiveException::none:
        return "No error occurred.";
    case CArchiveException::readOnly:
        return "Tried to write to %1 while it was being read.";
    case CArchiveException::writeOnly:
        return "Tried to read from %1 while it was being written.";
    default: // generic, endOfFile, badIndex, badClass, badSchema
        return "Unexpected file format.";
    }
}

} // namespace

void CException::Delete() {
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext)
        *helpContext = 0;
    if (buffer && maxChars > 0)
        buffer[0] = '\0';
    return FALSE;
}

int CException::ReportError(UINT type, UINT messageId) {
    char text[1024];
    if (GetErrorMessage(text, sizeof text))
        return AfxMessageBox(text, type);
    (void)messageId; // string resources are not available to this layer yet
    return AfxMessageBox("No error message is available.", type);
}

BOOL CException::CopyErrorText(const CString& text, LPTSTR buffer, UINT maxChars) {
    if (!buffer || maxChars == 0)
        return FALSE;
    size_t length = std::min<size_t>(static_cast<size_t>(text.GetLength()), maxChars - 1);
    // Never cut inside a UTF-8 sequence: back up over continuation bytes.
    while (length > 0 && length < static_cast<size_t>(text.GetLength()) &&
           (static_cast<unsigned char>(text.GetString()[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, text.GetString(), length);
    buffer[length] = '\0';
    return TRUE;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext)
        *helpContext = 0;
    return CopyErrorText("Out of memory.", buffer, maxChars);
}

BOOL CFileException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext)
        *helpContext = 0;
    return CopyErrorText(WithFileName(FileCauseText(m_cause), m_strFileName), buffer, maxChars);
}

int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case EWOULDBLOCK:
        return lockViolation;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return generic;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName) {
    AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

BOOL CArchiveException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext)
        *helpContext = 0;
    return CopyErrorText(WithFileName(ArchiveCauseText(m_cause), m_strFileName), buffer, maxChars);
}

void AfxThrowMemoryException() {
    // Memory is short: throw one exception that always exists (Delete()
    // leaves it alone).
    static CMemoryException outOfMemory(FALSE);
    throw &outOfMemory;
}

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
    throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR archiveName) {
    throw new CArchiveException(cause, archiveName);
}
