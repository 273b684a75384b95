// CDocument: the data side of the document/view framework without any window.
// A document has a title, a path name, a modified flag and the views attached
// to it (behind IDocumentViewBase); it opens and saves itself by running
// Serialize over an archive of the file, and asks the standard "Save changes"
// question through the message-box service.
//
// Saving never destroys the previous file before the new one is complete: the
// archive is written into a CAtomicFile, a temporary file beside the old one
// that is flushed and renamed over it only when the whole archive was
// written (a symbolic link stays and its file gets the new contents).
#pragma once

#include "platform/core/CmdTarget.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <vector>

class CArchive;
class CObject;

// What a document calls on a view attached to it.
class IDocumentViewBase {
public:
    virtual ~IDocumentViewBase() = default;
    // The document changed; lHint says what (0: everything), pHint names the
    // object concerned when there is one; pSender is the view that made the
    // change (it is not told), or null.
    virtual void OnUpdate(IDocumentViewBase* pSender, LPARAM lHint, CObject* pHint) = 0;
};

// Services of the application that the document framework uses: the recent
// file list and the Save As question.
class IDocumentFramework {
public:
    virtual ~IDocumentFramework() = default;
    virtual void AddToRecentFileList(LPCTSTR path) = 0;
    // Asks for the path to save to, proposed in path; FALSE when cancelled.
    virtual BOOL PromptSaveAsPath(CString& path) = 0;
};

// An error already reported to the user (or a cancel): the framework shows
// nothing more.
class CUserException : public CException {
public:
    using CException::CException;
    int ReportError(UINT /*type*/ = MB_OK, UINT /*messageId*/ = 0) override { return 0; }
};

[[noreturn]] void AfxThrowUserException();

// A command target: the frame hands it the commands its view does not handle;
// it handles File > Save (ID_FILE_SAVE) and File > Save As (ID_FILE_SAVE_AS).
class CDocument : public CCmdTarget {
public:
    // Buffer of the archive a document is read through: large enough that
    // reading a large file takes few system calls (on virtual machines each
    // costs much more than copying the bytes).
    static constexpr int LOAD_BUFFER_SIZE = 64 * 1024;
    // Buffer of the archive a document is saved through, likewise.
    static constexpr int SAVE_BUFFER_SIZE = 1024 * 1024;

    // defaultExtension: the extension of the documents' files, with its dot.
    explicit CDocument(LPCTSTR defaultExtension = "");
    virtual ~CDocument();

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path, made whole from the current folder (FullPathName), and
    // makes its file name the title; with bAddToMRU the path goes to the
    // recent file list.
    virtual void SetPathName(LPCTSTR path, BOOL bAddToMRU = TRUE);
    // The file extension of the document template, with its dot.
    const CString& GetDefaultExtension() const { return m_strDefaultExt; }

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    // Views: attached in order, the first is the main view. Not owned.
    void AddView(IDocumentViewBase* pView);
    void RemoveView(IDocumentViewBase* pView);
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    IDocumentViewBase* GetView(int index) const;
    // Calls OnUpdate on every view but the sender.
    void UpdateAllViews(IDocumentViewBase* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // The application services (not owned; none: nothing goes to a recent
    // file list and a Save As is cancelled).
    void SetFramework(IDocumentFramework* pFramework) { m_pFramework = pFramework; }
    IDocumentFramework* GetFramework() const { return m_pFramework; }

    // Empties the document: contents deleted, no path, title "Untitled", not modified.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize. On failure the error is reported, the
    // contents are deleted and the result is FALSE.
    virtual BOOL OnOpenDocument(LPCTSTR path);
    // Writes the file through Serialize; on failure or cancel the error is
    // reported, the old file stays as it was and the result is FALSE.
    virtual BOOL OnSaveDocument(LPCTSTR path);
    virtual void DeleteContents();
    virtual void Serialize(CArchive& ar);

    // File Open of the application: on success the path becomes the
    // document's; on failure an unmodified document starts anew (the failed
    // file is not named by it).
    BOOL OpenDocumentFile(LPCTSTR path);
    // File Save: to the document's path, or through Save As without one.
    BOOL DoFileSave();
    // Save As (path null or empty: asks for one); with bReplace the document
    // takes the new path.
    BOOL DoSave(LPCTSTR path, BOOL bReplace = TRUE);
    // The standard question before the document is closed: TRUE when it may go.
    virtual BOOL SaveModified();
    // The File commands: DoFileSave, and DoSave asking for a path.
    void OnFileSave();
    void OnFileSaveAs();

protected:
    // Reports an open or save failure; a malformed file gives "Unexpected
    // file format.".
    virtual void ReportSaveLoadException(CException* e);

private:
    CString m_strTitle;
    CString m_strPathName;
    CString m_strDefaultExt;
    BOOL m_bModified = FALSE;
    std::vector<IDocumentViewBase*> m_views;
    IDocumentFramework* m_pFramework = nullptr;
};
