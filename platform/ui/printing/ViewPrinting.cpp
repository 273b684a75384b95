// The print loop of CView, for the printer and for the print preview.
#include "platform/ui/frames/View.h"

#include "platform/core/MessageBox.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/printing/PreviewView.h"
#include "platform/ui/printing/PrintDialogs.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/printing/PrinterDc.h"
#include "platform/ui/qt/ApplicationPrinter.h"
#include "platform/ui/qt/WindowAccess.h"

#include <cassert>

namespace {

// One job on a DC made for its printer: the pages the info asks for.
void RunPrintLoop(CView& view, CPrinterDC& dc, CPrintInfo& info) {
    // The name for the printer queue is the top-level window's caption, or empty when there is
    // none.
    const std::string title = view.GetTopLevelParent() != nullptr
                                  ? view.GetTopLevelParent()->GetWindowText()
                                  : std::string();
    // When StartDoc fails, neither OnBeginPrinting nor OnEndPrinting is called.
    if (dc.StartDoc(title.c_str()) == SP_ERROR) {
        return;
    }
    view.OnBeginPrinting(&dc, &info);
    bool failed = false;
    for (UINT page = info.GetFromPage(); page <= info.GetToPage() && !failed; ++page) {
        info.m_nCurPage = page;
        // Without a known last page, one page prints.
        info.m_bContinuePrinting = info.GetMaxPage() != 0xFFFF || page == 1;
        view.OnPrepareDC(&dc);
        // With max 0xFFFF the flag is FALSE from page 2 on. For example, a range of 1 to 65535
        // stops after page 1.
        if (!info.m_bContinuePrinting) {
            break;
        }
        // The drawing rectangle is set each page to the whole printable area in device pixels.
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        failed = dc.StartPage() == SP_ERROR;
        if (!failed) {
            view.OnPrint(&dc, &info);
            failed = dc.EndPage() == SP_ERROR;
        }
    }
    // OnEndPrinting runs whether the pages succeeded or not, before the job is ended or aborted.
    view.OnEndPrinting(&dc, &info);
    if (failed) {
        dc.AbortDoc();
    } else {
        dc.EndDoc();
    }
}

// Print and Print Direct share this path: the view prepares, with a dialog or a printer check,
// then prints on the application printer.
void Print(CView& view, bool direct) {
    CPrintInfo info;
    info.m_bDirect = direct ? TRUE : FALSE;
    if (!view.OnPreparePrinting(&info)) {
        return;
    }
    CPrinterDC dc;
    // Without a printer on the desktop nothing prints and no message is shown.
    if (!dc.CreateForApplicationPrinter()) {
        return;
    }
    RunPrintLoop(view, dc, info);
}

} // namespace

void CView::OnFilePrint() {
    Print(*this, false);
}

void CView::OnFilePrintDirect() {
    Print(*this, true);
}

void CView::OnFilePrintPreview() {
    // The preview takes ownership of state only when DoPrintPreview succeeds. On failure it is
    // deleted here.
    auto* state = new CPrintPreviewState;
    if (!DoPrintPreview(IDD_PREVIEW_TOOLBAR, this, &NewPreviewView<CPreviewView>, state)) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        delete state;
    }
}

BOOL CView::DoPrintPreview(UINT toolBarId, CView* printView, CPreviewView* (*newPreview)(),
                           CPrintPreviewState* state) {
    assert(printView != nullptr && newPreview != nullptr && state != nullptr);
    // The preview takes the view's place inside its frame, so a view whose parent is not a frame
    // window cannot preview.
    auto* frame = dynamic_cast<CFrameWnd*>(printView->GetParent());
    if (frame == nullptr) {
        return FALSE;
    }
    // An open preview is closed before a new one is made.
    if (printView->m_pPreviewView) {
        printView->m_pPreviewView->OnPreviewClose();
    }
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!printView->OnPreparePrinting(&info)) {
        return FALSE;
    }
    CPrinterDC dc;
    if (!ui::CreatePreviewDc(dc)) {
        return FALSE;
    }
    // The pages are rendered before the preview window exists. TakePages keeps them for it.
    RunPrintLoop(*printView, dc, info);

    std::unique_ptr<CPreviewView> preview(newPreview());
    preview->m_nIDToolBar = toolBarId;
    preview->m_pPrintView = printView;
    preview->TakePages(dc);
    CRect place;
    // The preview takes the printed view's rectangle, in frame client coordinates.
    printView->GetWindowRect(&place);
    frame->ScreenToClient(&place);
    if (!preview->Create(nullptr, WS_CHILD | WS_VISIBLE, place, frame, AFX_IDW_PANE_FIRST + 1)) {
        return FALSE;
    }
    // The old active view is recorded before the preview becomes active, so Close can restore it.
    state->pViewActiveOld = frame->GetActiveView();
    preview->m_pPreviewState.reset(state);
    CPreviewView* shown = preview.get();
    // From here the printed view owns the preview, and shown is used as a plain pointer.
    printView->m_pPreviewView = std::move(preview);
    // The pages take the whole frame: its bars hide until Close.
    for (CControlBar* bar : frame->GetControlBars()) {
        // Only bars visible now are hidden and recorded, so Close shows just those again.
        if (bar->IsWindowVisible()) {
            state->hiddenBars.push_back(bar);
            frame->ShowControlBar(bar, FALSE, FALSE);
        }
    }
    frame->SetActiveView(shown);
    // The preview is placed again after the bars are hidden.
    printView->PlacePreview();
    shown->SetFocus();
    return TRUE;
}

void CView::PlacePreview() {
    CWnd* parent = GetParent();
    // There is nothing to place before the preview window exists or when the view has no parent.
    if (!m_pPreviewView || m_pPreviewView->m_hWnd == nullptr || parent == nullptr) {
        return;
    }
    CRect place;
    GetWindowRect(&place);
    parent->ScreenToClient(&place);
    m_pPreviewView->MoveWindow(place);
}

void CView::RetirePreview() {
    // Moving the preview here replaces, and so destroys, any preview retired before it.
    m_pClosedPreview = std::move(m_pPreviewView);
}

void CView::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Keeps the preview covering the view as the view resizes.
    PlacePreview();
}

BOOL CView::OnPreparePrinting(CPrintInfo* info) {
    return DoPreparePrinting(info);
}

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    // The preview needs no dialog and no printer, since CreatePreviewDc always succeeds.
    if (info->m_bPreview) {
        return TRUE; // the pages of the printer's layout, printer or not
    }
    if (info->m_bDirect) {
        // Print Direct skips the dialog and keeps the default range, but still fails without a
        // printer.
        return ui::PrinterAvailable(ui::ApplicationPrinter()) ? TRUE : FALSE;
    }
    CPrintDialog dialog(FALSE, this);
    dialog.SetPageLimits(info->GetMinPage(), info->GetMaxPage());
    if (dialog.DoModal() != IDOK) {
        return FALSE;
    }
    // The dialog's range replaces the default. A choice of All returns the full limits.
    info->SetPageRange(dialog.GetFromPage(), dialog.GetToPage());
    return TRUE;
}

void CView::OnPrint(CDC* dc, CPrintInfo*) {
    // By default each page prints the way the view draws itself on screen.
    OnDraw(dc);
}
