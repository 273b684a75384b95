// The print preview view: its toolbar, the pages on their paper, paging,
// zoom and closing.
#include "platform/ui/PreviewView.h"

#include "platform/core/ModuleStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PrinterDc.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/qt/ApplicationPrinter.h"

#include <QImage>

#include <algorithm>

namespace {

constexpr int PAGE_MARGIN = 10; // around the pages, and between two
constexpr int SHADOW = 3;
// Multipliers applied on top of the fit-to-area scale, indexed by m_nZoom from 0 to ZOOM_STEPS -
// 1; step 0 shows whole pages.
constexpr double ZOOM_FACTORS[CPreviewView::ZOOM_STEPS] = {1.0, 2.0, 4.0};

// The preview's toolbar: a dialog bar whose buttons command the preview.
class CPreviewToolBar : public CDialog {
public:
    CPreviewToolBar(UINT templateId, CWnd* preview)
        : CDialog(templateId, preview), m_pPreview(preview) {}

protected:
    // A button click is passed on as a plain WM_COMMAND with notification code 0, so the preview's
    // command map handles it like a menu command; other notifications go to the dialog.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == BN_CLICKED) {
            m_pPreview->SendMessage(WM_COMMAND, MAKEWPARAM(LOWORD(wParam), 0), lParam);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    // Enter does nothing, while Escape closes the preview just as the Close button does.
    void OnOK() override {}
    void OnCancel() override { m_pPreview->SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE, 0); }

private:
    CWnd* m_pPreview;
};

// Draws the image scaled into rect.
void DrawScaled(CDC* dc, const QImage& image, const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0 || image.isNull()) {
        return;
    }
    // Stretches to the rect whatever the image's aspect ratio, and converts to 32-bit pixels to
    // match the BITMAPINFO below. Source and target sizes are then equal, so StretchDIBits only
    // copies.
    const QImage scaled =
        image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = scaled.width();
    info.bmiHeader.biHeight = -scaled.height(); // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc->StretchDIBits(rect.left, rect.top, width, height, 0, 0, scaled.width(), scaled.height(),
                      scaled.constBits(), &info, DIB_RGB_COLORS, SRCCOPY);
}

} // namespace

// The printed page images, together with the paper size and printable origin they were printed
// for.
struct CPreviewView::Pages {
    std::vector<QImage> images;
    QSize paper;      // the whole sheet, printer pixels
    QPoint printable; // top left of the printable area on the sheet
};

CPreviewView::CPreviewView() {
    MapCommand(ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewClose);
    MapCommand(ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint);
    MapCommand(ID_PREVIEW_NEXT, &CPreviewView::OnNextPage);
    MapCommand(ID_PREVIEW_PREV, &CPreviewView::OnPrevPage);
    MapCommand(ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange);
    MapCommand(ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn);
    MapCommand(ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut);
}

// The toolbar is a child dialog, so it is destroyed first, then this window if it still exists.
CPreviewView::~CPreviewView() {
    if (m_pToolBar) {
        m_pToolBar->DestroyWindow();
    }
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

void CPreviewView::TakePages(const CPrinterDC& dc) {
    m_pages = std::make_unique<Pages>();
    m_pages->images = ui::PreviewPagesOf(dc);
    const QPrinter& printer = ui::ApplicationPrinter();
    const int resolution = printer.resolution();
    // Both values are in printer pixels at the printer's resolution, like the page images, so one
    // scale factor maps all of them to the screen.
    m_pages->paper = printer.pageLayout().fullRectPixels(resolution).size();
    m_pages->printable = printer.pageLayout().paintRectPixels(resolution).topLeft();
}

int CPreviewView::GetPageCount() const {
    return m_pages ? static_cast<int>(m_pages->images.size()) : 0;
}

int CPreviewView::OnCreate() {
    if (CView::OnCreate() == -1) {
        return -1;
    }
    CResourceModuleScope framework(kFrameworkResourceModule);
    auto bar = std::make_unique<CPreviewToolBar>(m_nIDToolBar, this);
    if (!bar->Create(m_nIDToolBar, this)) {
        return -1;
    }
    m_pToolBar = std::move(bar);
    UpdateButtons();
    return 0;
}

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    Invalidate(FALSE);
}

RECT CPreviewView::PagesArea() const {
    CRect client;
    GetClientRect(&client);
    if (m_pToolBar && m_pToolBar->m_hWnd != nullptr) {
        CRect bar;
        m_pToolBar->GetWindowRect(&bar);
        // The toolbar's height is cut off the top of the client area, clamped so that top never
        // passes bottom.
        client.top = std::min<int>(client.bottom, bar.Height());
    }
    return client;
}

RECT CPreviewView::GetPageRect(UINT page) const {
    const UINT shown = m_bTwoPages ? 2 : 1;
    // Pages are numbered from 1; a page that is not currently shown gets an empty rect, which
    // OnDraw skips.
    if (!m_pages || m_pages->paper.isEmpty() || page < m_nCurrentPage ||
        page >= m_nCurrentPage + shown || page > static_cast<UINT>(GetPageCount())) {
        return RECT{0, 0, 0, 0};
    }
    const CRect area(PagesArea());
    const int columns = static_cast<int>(shown);
    const double availableWidth =
        (area.Width() - PAGE_MARGIN * (columns + 1)) / static_cast<double>(columns);
    const double availableHeight = area.Height() - 2 * PAGE_MARGIN;
    // Example: area 620 by 420 showing one page, paper 2000 by 4000: the room is 600 by 400, the
    // scale min(0.3, 0.1) = 0.1, the sheet 200 by 400 at left + 210 and top + 10. max keeps a tiny
    // area from giving a negative scale.
    const double scale = std::max(0.0, std::min(availableWidth / m_pages->paper.width(),
                                                availableHeight / m_pages->paper.height())) *
                         ZOOM_FACTORS[m_nZoom];
    const int width = static_cast<int>(m_pages->paper.width() * scale);
    const int height = static_cast<int>(m_pages->paper.height() * scale);
    const int total = columns * width + (columns - 1) * PAGE_MARGIN;
    // At higher zoom the pages can be larger than the area; the centring offset then turns
    // negative and the sheet starts left of the area.
    const int left = area.left + (area.Width() - total) / 2 +
                     static_cast<int>(page - m_nCurrentPage) * (width + PAGE_MARGIN);
    const int top = area.top + (area.Height() - height) / 2;
    return RECT{left, top, left + width, top + height};
}

void CPreviewView::OnDraw(CDC* dc) {
    const RECT area = PagesArea();
    dc->FillSolidRect(&area, GetSysColor(COLOR_BTNSHADOW));
    if (!m_pages) {
        return;
    }
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
    // Asks for up to two pages; in one-page mode, or past the last page, the second rect is empty
    // and that page is skipped.
    for (UINT page = m_nCurrentPage; page < m_nCurrentPage + 2; ++page) {
        const CRect sheet(GetPageRect(page));
        if (sheet.IsRectEmpty()) {
            continue;
        }
        CRect shadow = sheet;
        // The shadow is filled first and the sheet drawn over it, which leaves a 3-pixel black
        // edge on the right and bottom.
        shadow.OffsetRect(SHADOW, SHADOW);
        dc->FillSolidRect(&shadow, RGB(0, 0, 0));
        dc->Rectangle(&sheet);
        // Page numbers start at 1 and the image index at 0.
        const QImage& image = m_pages->images[page - 1];
        // The ratio of sheet width to paper width maps printer pixels to the screen; the printable
        // origin and the image size are scaled by it, so the content sits where it would on the
        // paper.
        const double scale = static_cast<double>(sheet.Width()) / m_pages->paper.width();
        const int left = sheet.left + static_cast<int>(m_pages->printable.x() * scale);
        const int top = sheet.top + static_cast<int>(m_pages->printable.y() * scale);
        const RECT printed{left, top, left + static_cast<int>(image.width() * scale),
                           top + static_cast<int>(image.height() * scale)};
        DrawScaled(dc, image, printed);
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CPreviewView::UpdateButtons() {
    if (!m_pToolBar) {
        return;
    }
    const auto enable = [this](UINT id, bool on) {
        if (CWnd* button = m_pToolBar->GetDlgItem(static_cast<int>(id))) {
            button->EnableWindow(on ? TRUE : FALSE);
        }
    };
    const UINT shown = m_bTwoPages ? 2 : 1;
    enable(ID_PREVIEW_NEXT, m_nCurrentPage + shown <= static_cast<UINT>(GetPageCount()));
    enable(ID_PREVIEW_PREV, m_nCurrentPage > 1);
    // Switching between one and two pages is offered only when there is more than one page and the
    // zoom is at step 0.
    enable(ID_PREVIEW_NUMPAGE, GetPageCount() > 1 && m_nZoom == 0);
    enable(ID_PREVIEW_ZOOMIN, m_nZoom < ZOOM_STEPS - 1);
    enable(ID_PREVIEW_ZOOMOUT, m_nZoom > 0);
    Invalidate(FALSE);
}

void CPreviewView::OnNextPage() {
    // Moves on one page even in two-page mode, and stops once the last page is shown: with 5 pages
    // in two-page mode, page 4 shows 4 and 5, and 4 + 2 > 5.
    if (m_nCurrentPage + (m_bTwoPages ? 2 : 1) <= static_cast<UINT>(GetPageCount())) {
        ++m_nCurrentPage;
    }
    UpdateButtons();
}

void CPreviewView::OnPrevPage() {
    if (m_nCurrentPage > 1) {
        --m_nCurrentPage;
    }
    UpdateButtons();
}

void CPreviewView::OnNumPageChange() {
    // Toggles the mode, but a document of one page is never shown in two-page mode.
    m_bTwoPages = !m_bTwoPages && GetPageCount() > 1;
    // Keeps a second page on screen: with 3 pages and current page 3, two-page mode steps back to
    // page 2 so that pages 2 and 3 appear.
    if (m_bTwoPages && m_nCurrentPage + 1 > static_cast<UINT>(GetPageCount())) {
        --m_nCurrentPage;
    }
    UpdateButtons();
}

void CPreviewView::OnZoomIn() {
    m_nZoom = std::min(m_nZoom + 1, ZOOM_STEPS - 1);
    m_bTwoPages = FALSE; // a zoomed page shows alone
    UpdateButtons();
}

void CPreviewView::OnZoomOut() {
    m_nZoom = std::max(m_nZoom - 1, 0);
    UpdateButtons();
}

void CPreviewView::OnPreviewClose() {
    CView* printView = m_pPrintView;
    // Only the preview that its print view currently holds closes; a retired preview, or one with
    // no print view, does nothing.
    if (printView == nullptr || printView->m_pPreviewView.get() != this) {
        return;
    }
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent()); frame != nullptr) {
        if (m_pPreviewState) {
            for (CControlBar* bar : m_pPreviewState->hiddenBars) {
                frame->ShowControlBar(bar, TRUE, FALSE);
            }
        }
        // Reactivates the view that was active before the preview, or the print view when none was
        // recorded.
        frame->SetActiveView(m_pPreviewState && m_pPreviewState->pViewActiveOld != nullptr
                                 ? m_pPreviewState->pViewActiveOld
                                 : printView);
    }
    ShowWindow(SW_HIDE);
    printView->SetFocus();
    printView->Invalidate(FALSE);
    printView->RetirePreview(); // this object lives on until the next close
}

void CPreviewView::OnPreviewPrint() {
    CView* printView = m_pPrintView;
    // The print view is read before the close, and the print command goes to it only after the
    // preview is hidden and the earlier view is active again.
    OnPreviewClose();
    if (printView != nullptr) {
        printView->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    }
}
