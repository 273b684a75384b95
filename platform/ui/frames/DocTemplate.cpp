/*
 * Implements the one-document template. On its first call, OpenDocumentFile makes the document and
 * gives it a CFramework, whose callbacks feed the application's recent-file list and ask for a
 * Save As path. It also makes the frame once, through LoadFrame, with a creation context that
 * carries the view factory and the document. Later calls reuse both: they close any print preview
 * and let the document save its changes before it is reloaded or renewed. GetDocString cuts the
 * template's string resource at its newlines, and the Save As dialog takes its filter and default
 * extension from those fields.
 */
#include "platform/ui/frames/DocTemplate.h"

#include "platform/core/Document.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/windows/WinApp.h"

// The application's services to the document: the recent-file list, and
// the file dialog of Save As for the template's file type.
class CSingleDocTemplate::CFramework : public IDocumentFramework {
public:
    explicit CFramework(const CSingleDocTemplate& docTemplate) : m_template(docTemplate) {}

    void AddToRecentFileList(LPCTSTR path) override {
        if (CWinApp* app = AfxGetApp()) {
            app->AddToRecentFileList(path);
        }
    }
    // For the filter name "Text Files" and extension ".txt", the filter becomes "Text
    // Files|*.txt||" and the default extension "txt". With no extension there is no filter and no
    // default extension. On cancel it returns FALSE and path is left as it was.
    BOOL PromptSaveAsPath(CString& path) override {
        CString name;
        CString extension;
        m_template.GetDocString(name, CSingleDocTemplate::filterName);
        m_template.GetDocString(extension, CSingleDocTemplate::filterExt);
        CString filter;
        if (!extension.IsEmpty()) {
            filter.Format("%s|*%s||", static_cast<LPCTSTR>(name), static_cast<LPCTSTR>(extension));
        }
        CWinApp* app = AfxGetApp();
        // Mid(1) drops the first character of the extension field, which is expected to be the
        // dot.
        const CString defaultExt = extension.IsEmpty() ? CString() : extension.Mid(1);
        CFileDialog dialog(FALSE, defaultExt.IsEmpty() ? nullptr : static_cast<LPCTSTR>(defaultExt),
                           path, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           filter.IsEmpty() ? nullptr : static_cast<LPCTSTR>(filter),
                           app != nullptr ? app->m_pMainWnd : nullptr);
        // Titled as the menu's Save As, whether the menu or a save question
        // of the document asks.
        dialog.SetTitle(LoadStringResource(AFX_IDS_SAVEFILE));
        if (dialog.DoModal() != IDOK) {
            return FALSE;
        }
        path = dialog.GetPathName();
        return TRUE;
    }

private:
    // This is a reference, not a copy. The template owns this object through m_pFramework, so the
    // object never outlives it.
    const CSingleDocTemplate& m_template;
};

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, std::function<CDocument*()> newDocument,
                                       std::function<CFrameWnd*()> newFrame, CView* (*newView)())
    : m_nIDResource(nIDResource), m_newDocument(std::move(newDocument)),
      m_newFrame(std::move(newFrame)), m_newView(newView),
      m_pFramework(std::make_unique<CFramework>(*this)) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    if (CFrameWnd* frame = GetFrame()) {
        frame->DestroyWindow(); // deletes itself, and its view, before the document goes
    }
}

// The frame deletes itself when its window is destroyed (PostNcDestroy). The pointer is therefore
// used only while the handle kept beside it still names a window.
CFrameWnd* CSingleDocTemplate::GetFrame() const {
    return m_hFrame != nullptr && IsWindow(m_hFrame) ? m_pFrame : nullptr;
}

// Returns FALSE, with text empty, when the resource is missing, has too few fields, or the field
// is empty.
BOOL CSingleDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
    CString all;
    text.Empty();
    if (!all.LoadString(m_nIDResource)) {
        return FALSE;
    }
    int start = 0;
    // Skips index newlines. For "Editor\nDoc\n..." and docName (1), start moves just past the
    // first '\n', and the text runs up to the next one: "Doc".
    for (int i = 0; i < index; ++i) {
        start = all.Find('\n', start);
        if (start < 0) {
            return FALSE;
        }
        ++start;
    }
    const int end = all.Find('\n', start);
    text = end >= 0 ? all.Mid(start, end - start) : all.Mid(start);
    return !text.IsEmpty();
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL bMakeVisible) {
    const bool created = m_pDocument == nullptr;
    if (created) {
        // A factory that returns null leaves m_pDocument empty, so the next call tries again.
        m_pDocument.reset(m_newDocument());
        if (m_pDocument == nullptr) {
            return nullptr;
        }
        m_pDocument->SetFramework(m_pFramework.get());
    }
    CFrameWnd* frame = GetFrame();
    const bool newFrame = frame == nullptr;
    if (newFrame) {
        CCreateContext context;
        context.m_pNewView = m_newView;
        context.m_pCurrentDoc = m_pDocument.get();
        frame = m_newFrame();
        if (frame == nullptr) {
            return nullptr;
        }
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd == nullptr) {
            app->m_pMainWnd = frame; // the frame is the main window while it creates itself
        }
        if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
            // The main-window pointer set above is cleared again on failure, so the application is
            // not left pointing at a frame that has deleted itself.
            if (app != nullptr && app->m_pMainWnd == frame) {
                app->m_pMainWnd = nullptr;
            }
            return nullptr; // a frame that failed to create has deleted itself
        }
        // The handle is kept so GetFrame can later tell whether this frame still exists.
        m_pFrame = frame;
        m_hFrame = frame->m_hWnd;
    }
    if (!newFrame) {
        frame->ClosePrintPreview(); // the preview must not outlive the document it shows
    }
    // Only a reused document can hold unsaved changes. If SaveModified declines, the open is
    // cancelled and the document stays as it was.
    if (!created && !m_pDocument->SaveModified()) {
        return nullptr;
    }
    // A file that fails to open leaves a new, empty document.
    const BOOL opened = path == nullptr || *path == '\0' ? m_pDocument->OnNewDocument()
                                                         : m_pDocument->OpenDocumentFile(path);
    // The initial update runs even when the open failed. Showing is asked for only on a new frame,
    // and a reused frame keeps its state.
    frame->InitialUpdateFrame(m_pDocument.get(), newFrame && bMakeVisible);
    return opened ? m_pDocument.get() : nullptr;
}
