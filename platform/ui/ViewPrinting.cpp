// The print loop of CView, for the printer and for the print preview.
#include "platform/ui/View.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrinterDc.h"
#include "platform/ui/qt/ApplicationPrinter.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QPrintPreviewDialog>

namespace {

// One job on a DC made for its printer: the pages the info asks for.
void RunPrintLoop(CView& view, CPrinterDC& dc, CPrintInfo& info) {
    // The print job is named after the top-level window's title, or is empty when the view has no
    // top-level parent.
    const std::string title = view.GetTopLevelParent() != nullptr
                                  ? view.GetTopLevelParent()->GetWindowText()
                                  : std::string();
    if (dc.StartDoc(title.c_str()) == SP_ERROR) {
        return;
    }
    view.OnBeginPrinting(&dc, &info);
    bool failed = false;
    // A failing StartPage or EndPage stops the loop after that page; e.g. for pages 2 to 4 with
    // EndPage failing on page 3, pages 2 and 3 are handled and then the job is aborted.
    for (UINT page = info.GetFromPage(); page <= info.GetToPage() && !failed; ++page) {
        info.m_nCurPage = page;
        // Without a known last page, one page prints.
        info.m_bContinuePrinting = info.GetMaxPage() != 0xFFFF || page == 1;
        // OnPrepareDC runs for each page before the continue check, including the page that ends
        // the loop.
        view.OnPrepareDC(&dc);
        if (!info.m_bContinuePrinting) {
            break;
        }
        // Each page's drawing rectangle is the printer's whole printable area in device pixels.
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        failed = dc.StartPage() == SP_ERROR;
        if (!failed) {
            view.OnPrint(&dc, &info);
            failed = dc.EndPage() == SP_ERROR;
        }
    }
    // Runs whether or not a page failed, so every OnBeginPrinting after a successful StartDoc is
    // matched.
    view.OnEndPrinting(&dc, &info);
    if (failed) {
        dc.AbortDoc();
    } else {
        dc.EndDoc();
    }
}

void Print(CView& view, bool direct) {
    CPrintInfo info;
    info.m_bDirect = direct ? TRUE : FALSE;
    if (!view.OnPreparePrinting(&info)) {
        return;
    }
    CPrinterDC dc;
    // Without a DC for the application printer, the command ends without printing.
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
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info)) {
        return;
    }
    QPrintPreviewDialog preview(&ui::ApplicationPrinter(), ui::TopLevelWidgetOf(this));
    // The preview asks for its pages each time it emits paintRequested. Each run gets a DC on the
    // preview's own printer and a fresh copy of info, so the m_nCurPage and m_bContinuePrinting
    // set by one run do not carry into the next.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [this, &info](QPrinter* to) {
        CPrinterDC dc;
        if (ui::CreatePrinterDcFor(dc, *to)) {
            CPrintInfo pages = info;
            RunPrintLoop(*this, dc, pages);
        }
    });
    preview.exec();
}

BOOL CView::OnPreparePrinting(CPrintInfo* info) {
    return DoPreparePrinting(info);
}

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    // Direct printing and preview skip the dialog and only need the application printer to be
    // available.
    if (info->m_bDirect || info->m_bPreview) {
        return ui::PrinterAvailable(ui::ApplicationPrinter()) ? TRUE : FALSE;
    }
    CPrintDialog dialog(FALSE, this);
    // The dialog offers the info's page limits, and the range chosen in it becomes the pages the
    // loop prints.
    dialog.SetPageLimits(info->GetMinPage(), info->GetMaxPage());
    if (dialog.DoModal() != IDOK) {
        return FALSE;
    }
    info->SetPageRange(dialog.GetFromPage(), dialog.GetToPage());
    return TRUE;
}

void CView::OnPrint(CDC* dc, CPrintInfo*) {
    OnDraw(dc);
}
