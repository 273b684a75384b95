/*
 * Ties a view to its document, paints through OnPrepareDC and OnDraw, and routes commands to the
 * view's map before the document's.
 */
#include "platform/ui/frames/View.h"

#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/printing/PreviewView.h"

CView::CView() = default;

CView::~CView() {
    SetDocument(nullptr);
}

// Leaves the old document first; passing the same document removes and adds the view again.
void CView::SetDocument(CDocument* pDocument) {
    if (m_pDocument != nullptr) {
        m_pDocument->RemoveView(this);
    }
    m_pDocument = pDocument;
    if (m_pDocument != nullptr) {
        m_pDocument->AddView(this);
    }
}

void CView::OnInitialUpdate() {
    // The cast picks the CView* overload; a bare nullptr would match both.
    OnUpdate(static_cast<CView*>(nullptr), 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(TRUE);
}

void CView::OnUpdate(IDocumentViewBase* sender, LPARAM hint, CObject* hintObject) {
    // A sender that is not a CView arrives as null.
    OnUpdate(dynamic_cast<CView*>(sender), hint, hintObject);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnPrepareDC(CDC*) {}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}
