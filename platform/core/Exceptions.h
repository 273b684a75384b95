// The framework exceptions. They are thrown by pointer and deleted by the
// handler:
//     try { ... } catch (CException* e) { e->ReportError(); e->Delete(); }
#pragma once

#include "platform/core/MessageBox.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

class CException {
public:
    // autoDelete: the object was made with new and Delete() frees it.
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    virtual ~CException() = default;
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;

    // Frees an exception thrown by pointer; does nothing for one that lives
    // elsewhere (autoDelete FALSE).
    void Delete();

    // Copies the message users see, cut to maxChars - 1 bytes (at a UTF-8
    // character boundary) and terminated; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const;

    // Shows the message in a message box of the given type and returns the
    // box's result; a general text when the exception has no message.
    virtual int ReportError(UINT type = MB_OK, UINT messageId = 0);

protected:
    // Helper for GetErrorMessage overrides: copies text into the buffer.
    static BOOL CopyErrorText(const CString& text, LPTSTR buffer, UINT maxChars);

private:
    BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
public:
    using CException::CException;
    BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
};

class CFileException : public CException {
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;

    // The cause for an operating-system error number (errno).
    static int OsErrorToException(LONG osError);
    // Throws new CFileException with the cause of osError.
    [[noreturn]] static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    enum { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    explicit CArchiveException(int cause = none, LPCTSTR archiveName = nullptr)
        : m_cause(cause), m_strFileName(archiveName) {}

    BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR archiveName = nullptr);
