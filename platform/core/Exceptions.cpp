/*
 * Turns exceptions into text for the user. Each GetErrorMessage override picks a framework string
 * id, from its cause where it has one, and loads the text with the file name in its %1. It then
 * copies the text into the caller's buffer. ReportError shows that text in a message box, or falls
 * back to a general text. The throw helpers allocate each exception with new, except the memory
 * exception, which is a single static object.
 */
#include "platform/core/Exceptions.h"

#include "platform/core/resources/FrameworkStrings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

BOOL CopyText(const CString& text, LPTSTR buffer, UINT maxChars) {
    // A null or zero-sized buffer cannot hold even the terminator.
    if (!buffer || maxChars == 0)
        return FALSE;
    // One byte is kept for the terminator. With "hé" (é takes two bytes) and maxChars 3, length
    // starts at 2. The byte there continues é, so length backs up to 1 and only "h" is copied.
    size_t length = std::min<size_t>(static_cast<size_t>(text.GetLength()), maxChars - 1);
    // Never cut inside a UTF-8 sequence: back up over continuation bytes.
    while (length > 0 && length < static_cast<size_t>(text.GetLength()) &&
           (static_cast<unsigned char>(text.GetString()[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, text.GetString(), length);
    buffer[length] = '\0';
    return TRUE;
}

// The framework text id, with the file name for its %1, or FALSE when the
// module's strings lack it.
BOOL FrameworkText(UINT id, const CString& fileName, CString& text) {
    CString format;
    if (!format.LoadString(id))
        return FALSE;
    // An empty file name is replaced by the unnamed-file text.
    const CString name = fileName.IsEmpty() ? LoadStringResource(AFX_IDS_UNNAMED_FILE) : fileName;
    const LPCTSTR texts[] = {name};
    AfxFormatStrings(text, format, texts, 1);
    return TRUE;
}

// Causes generic .. endOfFile follow each other in the framework's texts.
UINT FileCauseText(int cause) {
    // A cause of none, or one out of range, gives the generic text; fileNotFound gives
    // AFX_IDP_FILE_GENERIC + 1.
    if (cause < CFileException::generic || cause > CFileException::endOfFile)
        cause = CFileException::generic;
    return AFX_IDP_FILE_GENERIC + static_cast<UINT>(cause - CFileException::generic);
}

// A stream that cannot be read as expected is reported to the user as an
// unexpected file format, whatever the detail; misuse of the archive by the
// program has texts of its own.
UINT ArchiveCauseText(int cause) {
    switch (cause) {
    case CArchiveException::readOnly:
        return AFX_IDP_ARCH_READONLY;
    case CArchiveException::writeOnly:
        return AFX_IDP_ARCH_WRITEONLY;
    default:
        return AFX_IDP_FAILED_INVALID_FORMAT;
    }
}

BOOL ErrorText(UINT id, const CString& fileName, LPTSTR buffer, UINT maxChars, UINT* helpContext) {
    // The help context is the text id, and it is set even when the text cannot be loaded.
    if (helpContext)
        *helpContext = id;
    CString text;
    if (!FrameworkText(id, fileName, text))
        return FALSE;
    return CopyText(text, buffer, maxChars);
}

} // namespace

void CException::Delete() {
    if (m_bAutoDelete)
        delete this;
}

// The base class has no message: it leaves an empty buffer and returns FALSE, so ReportError falls
// back.
BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext)
        *helpContext = 0;
    if (buffer && maxChars > 0)
        buffer[0] = '\0';
    return FALSE;
}

int CException::ReportError(UINT type, UINT messageId) {
    char text[1024];
    // The message is cut to the 1023 bytes that this buffer holds besides its terminator.
    if (GetErrorMessage(text, sizeof text))
        return AfxMessageBox(text, type);
    // Without a message, the box shows the caller's id, or else the general no-error text.
    return AfxMessageBox(messageId != 0 ? messageId : AFX_IDP_NO_ERROR_AVAILABLE, type);
}

BOOL CException::CopyErrorText(const CString& text, LPTSTR buffer, UINT maxChars) {
    return CopyText(text, buffer, maxChars);
}

BOOL CMemoryException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
    return ErrorText(AFX_IDP_FAILED_MEMORY_ALLOC, CString(), buffer, maxChars, helpContext);
}

BOOL CFileException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
    // A cause of none has no text of its own.
    if (m_cause == none)
        return CException::GetErrorMessage(buffer, maxChars, helpContext);
    return ErrorText(FileCauseText(m_cause), m_strFileName, buffer, maxChars, helpContext);
}

int CFileException::OsErrorToException(LONG osError) {
    // Several errno values share one cause; EEXIST, for instance, is reported as access denied,
    // and any value not listed becomes generic.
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
    if (m_cause == none)
        return CException::GetErrorMessage(buffer, maxChars, helpContext);
    return ErrorText(ArchiveCauseText(m_cause), m_strFileName, buffer, maxChars, helpContext);
}

void AfxThrowMemoryException() {
    // Memory is short: throw one exception that always exists (Delete()
    // leaves it alone).
    static CMemoryException outOfMemory(FALSE);
    throw &outOfMemory;
}

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
    // Allocated with auto-delete on, so the catcher's Delete frees it.
    throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR archiveName) {
    throw new CArchiveException(cause, archiveName);
}
