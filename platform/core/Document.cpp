/*
 * Implements the document's life: new, open, save, Save As and the question asked before closing.
 * Opening calls DeleteContents and then reads the file through a CArchive into Serialize; saving
 * runs Serialize into a CAtomicFile. Both send their failures to ReportSaveLoadException, which
 * gives malformed archives one common text. OpenDocumentFile and DoSave set the path and the
 * recent-file entry only after success. DoFileSave falls back to the Save As prompt while there is
 * no path.
 */
#include "platform/core/Document.h"

#include "platform/core/FileCommandIds.h"
#include "platform/core/MessageBox.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/AtomicFile.h"
#include "platform/core/files/File.h"
#include "platform/core/resources/FrameworkStrings.h"

#include <algorithm>

namespace {

// Mode of a document file created by a save, less the file-creation mask (an
// existing file keeps its own).
constexpr unsigned NEW_DOCUMENT_FILE_MODE = 0666;

// The last component of a path.
CString FileNameOfPath(const CString& path) {
    // A path with no slash is returned whole; "/tmp/a.txt" gives "a.txt".
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

bool IsMalformedFileCause(int cause) {
    switch (cause) {
    case CArchiveException::generic:
    case CArchiveException::endOfFile:
    case CArchiveException::badIndex:
    case CArchiveException::badClass:
    case CArchiveException::badSchema:
        return true;
    default:
        return false;
    }
}

} // namespace

// Thrown by pointer with auto-delete on, so the handler's Delete frees it.
void AfxThrowUserException() {
    throw new CUserException;
}

CDocument::CDocument(LPCTSTR defaultExtension) : m_strDefaultExt(defaultExtension) {
    MapCommand(ID_FILE_SAVE, &CDocument::OnFileSave);
    MapCommand(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs);
}

CDocument::~CDocument() = default;

void CDocument::SetTitle(LPCTSTR title) {
    m_strTitle = title;
}

void CDocument::SetPathName(LPCTSTR path, BOOL bAddToMRU) {
    m_strPathName = FullPathName(path);
    SetTitle(FileNameOfPath(m_strPathName));
    if (bAddToMRU && m_pFramework != nullptr)
        m_pFramework->AddToRecentFileList(m_strPathName);
}

BOOL CDocument::IsModified() {
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL bModified) {
    m_bModified = bModified;
}

// Null and duplicate views are ignored, so each view is told of an update once.
void CDocument::AddView(IDocumentViewBase* pView) {
    if (pView != nullptr && std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
}

void CDocument::RemoveView(IDocumentViewBase* pView) {
    // Removing a view that is not attached does nothing.
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

IDocumentViewBase* CDocument::GetView(int index) const {
    if (index < 0 || index >= GetViewCount())
        return nullptr;
    return m_views[static_cast<size_t>(index)];
}

void CDocument::UpdateAllViews(IDocumentViewBase* pSender, LPARAM lHint, CObject* pHint) {
    // A view may detach itself while it updates: walk a copy.
    const std::vector<IDocumentViewBase*> views = m_views;
    for (IDocumentViewBase* view : views) {
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    CString untitled;
    untitled.LoadString(AFX_IDS_UNTITLED);
    SetTitle(untitled);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR path) {
    CFile file;
    // Built with the path, which the error text shows in its %1.
    CFileException openError(CFileException::none, -1, path);
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        ReportSaveLoadException(&openError);
        return FALSE;
    }
    // The contents are dropped only after the file has opened, so a file that cannot be opened
    // leaves the document as it was.
    DeleteContents();
    SetModifiedFlag(TRUE); // the contents are incomplete until the whole file was read
    try {
        CArchive ar(&file, CArchive::load, LOAD_BUFFER_SIZE);
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        file.Abort();
        // A partly read document is discarded rather than left half-filled.
        DeleteContents();
        ReportSaveLoadException(e);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR path) {
    // The archive goes straight into the file that replaces the old one
    // once it is complete.
    CAtomicFile file(NEW_DOCUMENT_FILE_MODE);
    CFileException openError;
    if (!file.Open(path, CFile::modeWrite, &openError)) {
        ReportSaveLoadException(&openError);
        return FALSE;
    }
    try {
        // bNoFlushOnDelete keeps the archive's destructor, which runs while an exception unwinds,
        // from flushing into the file being aborted.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, SAVE_BUFFER_SIZE);
        Serialize(ar);
        ar.Close();
        // Closing inside the try lets an exception from completing the file be reported like any
        // write error.
        file.Close();
    } catch (CException* e) {
        // Abort drops the temporary file and leaves the old file untouched.
        file.Abort();
        ReportSaveLoadException(e);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive& /*ar*/) {}

BOOL CDocument::OpenDocumentFile(LPCTSTR path) {
    const CString pathName(path);
    if (!OnOpenDocument(pathName)) {
        // The contents are gone: start a new, unnamed document so that a
        // later Save cannot write the emptied data over any file.
        OnNewDocument();
        return FALSE;
    }
    SetPathName(pathName, TRUE);
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    // With no path yet, the null path makes DoSave ask for one.
    return DoSave(m_strPathName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strPathName), TRUE);
}

void CDocument::OnFileSave() {
    DoFileSave();
}

void CDocument::OnFileSaveAs() {
    DoSave(nullptr, TRUE);
}

BOOL CDocument::DoSave(LPCTSTR path, BOOL bReplace) {
    CString newName(path);
    if (newName.IsEmpty()) {
        newName = m_strTitle;
        // The proposal is the title, plus the extension when the title has no dot: "Untitled" with
        // ".txt" gives "Untitled.txt", while "notes.md" stays as it is.
        if (!m_strDefaultExt.IsEmpty() && newName.Find('.') < 0)
            newName += m_strDefaultExt;
        // Without a framework, or when the prompt is cancelled or answered empty, nothing is
        // saved.
        if (m_pFramework == nullptr || !m_pFramework->PromptSaveAsPath(newName) ||
            newName.IsEmpty())
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    // The document takes the new name only after a successful save.
    if (bReplace)
        SetPathName(newName, TRUE);
    return TRUE;
}

BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName;
    // The question names the path, else the title, else the untitled text.
    if (name.IsEmpty())
        name = m_strTitle;
    if (name.IsEmpty())
        name.LoadString(AFX_IDS_UNTITLED);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    // No, taken by the default branch, lets the document close without saving; Yes lets it close
    // only if the save succeeded.
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

void CDocument::ReportSaveLoadException(CException* e) {
    if (dynamic_cast<CUserException*>(e) != nullptr)
        return;
    const auto* archiveError = dynamic_cast<CArchiveException*>(e);
    // Malformed-file causes share one text; other archive causes and all other exceptions report
    // their own message.
    if (archiveError != nullptr && IsMalformedFileCause(archiveError->m_cause)) {
        AfxMessageBox(AFX_IDP_FAILED_INVALID_FORMAT, MB_ICONEXCLAMATION);
        return;
    }
    e->ReportError(MB_ICONEXCLAMATION);
}
