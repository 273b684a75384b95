// CSingleDocTemplate: the program's one document with its frame and view.
// The template makes the document and the frame (with its view) on first use
// and then reuses them: opening a file or starting a new document empties the
// one document first. Resource id nIDResource names the frame's title,
// menu and accelerators, and its string holds the document strings
// ("<window title>\n<doc name>\n<file new name>\n<filter name>\n<filter
// extension>\n<file type id>\n<file type name>"). The document's files go to
// the application's recent-file list, and Save As asks with the file dialog
// for the template's file type.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/WindowHandle.h"
#include "platform/core/strings/String.h"

#include <functional>
#include <memory>

class CDocument;
class CFrameWnd;
class CView;

class CSingleDocTemplate {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    CSingleDocTemplate(UINT nIDResource, std::function<CDocument*()> newDocument,
                       std::function<CFrameWnd*()> newFrame, CView* (*newView)());
    // Deletes the document (its frame is gone by then).
    ~CSingleDocTemplate();
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    // Opens the file into the document, or starts a new document for a null
    // path; the frame is made and shown (bMakeVisible) the first time. Null
    // when the document could not be opened or made.
    CDocument* OpenDocumentFile(LPCTSTR path, BOOL bMakeVisible = TRUE);
    BOOL GetDocString(CString& text, DocStringIndex index) const;

    CDocument* GetDocument() const { return m_pDocument.get(); }
    // The frame while its window exists.
    CFrameWnd* GetFrame() const;
    UINT GetResourceId() const { return m_nIDResource; }

private:
    UINT m_nIDResource;
    std::function<CDocument*()> m_newDocument;
    std::function<CFrameWnd*()> m_newFrame;
    CView* (*m_newView)();
    class CFramework;
    std::unique_ptr<CFramework> m_pFramework;
    std::unique_ptr<CDocument> m_pDocument;
    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
};
