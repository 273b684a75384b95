// CView: a window that shows a document. Paints go through OnPrepareDC and
// OnDraw; document changes arrive as OnUpdate with a hint and the object
// concerned (the document's UpdateAllViews reaches every attached view this
// way); the first update is OnInitialUpdate; printing and the print preview
// run the view's pages through the print loop (ViewPrinting.cpp). A view is
// the first stop of the frame's command route and hands on to its document
// what it does not handle.
#pragma once

#include "platform/core/Document.h"
#include "platform/ui/windows/Wnd.h"

#include <memory>

class CObject;
class CPreviewView;
struct CPrintInfo;
struct CPrintPreviewState;

// The print commands of the File menu.
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;

// IDocumentViewBase is a virtual base, so that a program's view may also
// implement an interface of its document that extends it.
class CView : public CWnd, public virtual IDocumentViewBase {
public:
    CView();
    // Detaches the view from its document.
    ~CView() override;

    // Attaches the view to the document (the view becomes one of its views).
    void SetDocument(CDocument* pDocument);
    CDocument* GetDocument() const { return m_pDocument; }

    // By default the update with hint 0.
    virtual void OnInitialUpdate();
    // By default the whole window is invalidated.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnPrepareDC(CDC* dc);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);

    // The view's message map, then the document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The document's update, turned into the view's OnUpdate.
    void OnUpdate(IDocumentViewBase* sender, LPARAM hint, CObject* hintObject) final;

    // Printing. The print loop runs OnPreparePrinting (FALSE cancels),
    // OnBeginPrinting, for each page OnPrepareDC and OnPrint, then
    // OnEndPrinting; without a last page set (SetMaxPage) one page prints.
    void OnFilePrint();       // asks with the print dialog
    void OnFilePrintDirect(); // prints on the application's printer at once
    // The preview of the framework's toolbar and preview view; "Command
    // failed." when it cannot start.
    void OnFilePrintPreview();
    // Starts the print preview of printView in this view's frame: its pages
    // rendered, the frame's bars hidden and the preview view (made by
    // newPreview) with the toolbar of template toolBarId over the printed
    // view. The preview takes the state; FALSE (nothing changed, the state
    // still the caller's) when the view has no frame, the preparation is
    // cancelled or there is no printer.
    BOOL DoPrintPreview(UINT toolBarId, CView* printView, CPreviewView* (*newPreview)(),
                        CPrintPreviewState* state);
    // The preview running over this view, or null.
    CPreviewView* GetPreviewView() const { return m_pPreviewView.get(); }
    // By default DoPreparePrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    // The print dialog (not for direct printing or the preview); FALSE when
    // cancelled, or for direct printing when there is no printer.
    BOOL DoPreparePrinting(CPrintInfo* info);
    // By default OnDraw.
    virtual void OnPrint(CDC* dc, CPrintInfo* info);

protected:
    // Paints with a paint DC through OnPrepareDC and OnDraw.
    void OnPaint() override;
    // A running preview keeps covering the view.
    void OnSize(UINT nType, int cx, int cy) override;

    CDocument* m_pDocument = nullptr;

private:
    friend class CPreviewView;
    // Keeps the preview's window over this view's.
    void PlacePreview();
    // The preview closed: kept until the next one closes (its own handler
    // may still be running) or the view goes.
    void RetirePreview();

    std::unique_ptr<CPreviewView> m_pPreviewView;
    std::unique_ptr<CPreviewView> m_pClosedPreview;
};
