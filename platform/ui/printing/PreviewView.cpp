// The print preview view: its toolbar, the pages on their paper, paging,
// zoom and closing.
#include "platform/ui/printing/PreviewView.h"

#include "platform/core/resources/ModuleStrings.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/gdi/BitmapInfo.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/SysColor.h"
#include "platform/ui/printing/PrinterDc.h"
#include "platform/ui/qt/ApplicationPrinter.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Messages.h"

#include <QImage>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace {

// At zoom 0 the sheets fill the area inside these margins; each zoom factor multiplies that
// fitting scale, indexed by m_nZoom from 0 to ZOOM_STEPS - 1.
constexpr int PAGE_MARGIN = 10; // around the pages, and between two
constexpr int SHADOW = 3;
constexpr int SCROLL_LINE = 20; // pixels an arrow of a scroll bar or a wheel step moves
constexpr double ZOOM_FACTORS[CPreviewView::ZOOM_STEPS] = {1.0, 2.0, 4.0};

// The preview's toolbar: a dialog bar whose buttons command the preview.
class CPreviewToolBar : public CDialog {
public:
    CPreviewToolBar(UINT templateId, CWnd* preview)
        : CDialog(templateId, preview), m_pPreview(preview) {}

protected:
    // A button click is passed to the preview as WM_COMMAND with the notification code cleared, so
    // the preview's command map handles it; other notifications take the dialog's default path.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == BN_CLICKED) {
            m_pPreview->SendMessage(WM_COMMAND, MAKEWPARAM(LOWORD(wParam), 0), lParam);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    // Enter does nothing, while Escape closes the preview through ID_PREVIEW_CLOSE.
    void OnOK() override {}
    void OnCancel() override { m_pPreview->SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE, 0); }

private:
    CWnd* m_pPreview;
};

// Draws the picture, already scaled to the rectangle's size, into it.
void DrawPicture(CDC* dc, const QImage& scaled, const RECT& rect) {
    if (scaled.isNull()) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = scaled.width();
    // A negative height makes the rows top-down, matching QImage; 32-bit BI_RGB matches
    // Format_RGB32, whose rows have no padding.
    info.bmiHeader.biHeight = -scaled.height(); // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc->StretchDIBits(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0,
                      scaled.width(), scaled.height(), scaled.constBits(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
}

} // namespace

struct CPreviewView::Pages {
    std::vector<QImage> images;
    QSize paper;      // the whole sheet, printer pixels
    QPoint printable; // top left of the printable area on the sheet

    // Page n (0-based) scaled to the size, kept while the size stays (a
    // scrolled page is painted again and again at one size).
    const QImage& Scaled(size_t n, QSize size) {
        // The cache grows to match the page count when first used, so a new page set starts with
        // an empty cache.
        if (scaled.size() != images.size()) {
            scaled.resize(images.size());
        }
        QImage& kept = scaled[n];
        // The page is rescaled only when the requested size changes; an empty size or a null page
        // gives a null image, which DrawPicture skips.
        if (kept.size() != size) {
            kept = size.isEmpty() || images[n].isNull()
                       ? QImage()
                       : images[n]
                             .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
        }
        return kept;
    }

private:
    std::vector<QImage> scaled;
};

struct CPreviewView::Layout {
    CRect visible;     // where the pages show: below the toolbar, less the scroll bars
    CSize sheet;       // one sheet at the zoom
    CSize content;     // the sheets shown with the margins around them
    bool horizontal{}; // the content is wider than the visible area
    bool vertical{};   // and taller
};

struct CPreviewView::ScrollBars {
    QPointer<QScrollBar> horizontal;
    QPointer<QScrollBar> vertical;

    int Offset(QScrollBar* bar) const {
        return bar != nullptr && bar->isVisible() ? bar->value() : 0;
    }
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

CPreviewView::~CPreviewView() {
    if (m_pToolBar) {
        m_pToolBar->DestroyWindow();
    }
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

// Replaces the page set and its cache. Paper size and printable origin come from the application
// printer at its own resolution, in the same printer pixels as the page images, so OnDraw can map
// both with one scale.
void CPreviewView::TakePages(const CPrinterDC& dc) {
    m_pages = std::make_unique<Pages>();
    m_pages->images = ui::PreviewPagesOf(dc);
    const QPrinter& printer = ui::ApplicationPrinter();
    const int resolution = printer.resolution();
    m_pages->paper = printer.pageLayout().fullRectPixels(resolution).size();
    m_pages->printable = printer.pageLayout().paintRectPixels(resolution).topLeft();
}

// 0 before TakePages has run.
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
    // A zoomed page scrolls: the bars show only while it is larger than its area.
    m_pScrollBars = std::make_unique<ScrollBars>();
    QWidget* widget = ui::WidgetOf(this);
    // The slot captures the handle instead of this and checks what FromHandle returns, so a value
    // change that arrives late repaints nothing rather than touching a destroyed view.
    const HWND self = m_hWnd;
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        auto* scrollBar = new QScrollBar(orientation, widget);
        scrollBar->hide();
        scrollBar->setSingleStep(SCROLL_LINE);
        // Using the bar as the context object ends the connection when the bar is destroyed.
        QObject::connect(scrollBar, &QScrollBar::valueChanged, scrollBar, [self] {
            if (CWnd* preview = CWnd::FromHandle(self)) {
                preview->Invalidate(FALSE);
            }
        });
        (orientation == Qt::Horizontal ? m_pScrollBars->horizontal : m_pScrollBars->vertical) =
            scrollBar;
    }
    UpdateButtons();
    return 0;
}

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
    // A new size changes the fitting scale, so the bars and the picture are recomputed.
    CView::OnSize(nType, cx, cy);
    UpdateScrollBars();
    Invalidate(FALSE);
}

BOOL CPreviewView::OnMouseWheel(UINT, short zDelta, CPoint) {
    QScrollBar* bar = m_pScrollBars ? m_pScrollBars->vertical.data() : nullptr;
    if (bar == nullptr || !bar->isVisible()) {
        return FALSE;
    }
    // One notch of WHEEL_DELTA moves three single steps (60 pixels); a positive delta scrolls up.
    // The scroll bar clamps the value to its range.
    bar->setValue(bar->value() - zDelta * 3 * bar->singleStep() / WHEEL_DELTA);
    return TRUE;
}

RECT CPreviewView::BelowToolBar() const {
    CRect client;
    GetClientRect(&client);
    if (m_pToolBar && m_pToolBar->m_hWnd != nullptr) {
        CRect bar;
        m_pToolBar->GetWindowRect(&bar);
        // The toolbar's height gives the strip at the top of the client area; min keeps top at or
        // above bottom when the view is shorter than the bar.
        client.top = std::min<int>(client.bottom, bar.Height());
    }
    return client;
}

CPreviewView::Layout CPreviewView::ComputeLayout() const {
    Layout layout;
    const CRect area(BelowToolBar());
    layout.visible = area;
    if (!m_pages || m_pages->paper.isEmpty()) {
        return layout;
    }
    // The sheets fill the area at zoom 0; the zoom enlarges them from there.
    const int columns = m_bTwoPages ? 2 : 1;
    const double availableWidth =
        (area.Width() - PAGE_MARGIN * (columns + 1)) / static_cast<double>(columns);
    const double availableHeight = area.Height() - 2 * PAGE_MARGIN;
    // max with 0 keeps the scale from going negative when the area is smaller than its margins.
    const double scale = std::max(0.0, std::min(availableWidth / m_pages->paper.width(),
                                                availableHeight / m_pages->paper.height())) *
                         ZOOM_FACTORS[m_nZoom];
    layout.sheet = CSize(static_cast<int>(m_pages->paper.width() * scale),
                         static_cast<int>(m_pages->paper.height() * scale));
    layout.content = CSize(columns * layout.sheet.cx + (columns + 1) * PAGE_MARGIN,
                           layout.sheet.cy + 2 * PAGE_MARGIN);
    // A scroll bar takes room from the other direction, which may then need one too.
    const int barWidth =
        m_pScrollBars && m_pScrollBars->vertical ? m_pScrollBars->vertical->sizeHint().width() : 0;
    const int barHeight = m_pScrollBars && m_pScrollBars->horizontal
                              ? m_pScrollBars->horizontal->sizeHint().height()
                              : 0;
    // Two passes cover the case where content fits horizontally until a vertical bar takes its
    // width; the second pass then adds the horizontal bar as well.
    for (int pass = 0; pass < 2; ++pass) {
        if (!layout.horizontal && layout.content.cx > layout.visible.Width()) {
            layout.horizontal = true;
            layout.visible.bottom = std::max(layout.visible.top, layout.visible.bottom - barHeight);
        }
        if (!layout.vertical && layout.content.cy > layout.visible.Height()) {
            layout.vertical = true;
            layout.visible.right = std::max(layout.visible.left, layout.visible.right - barWidth);
        }
    }
    return layout;
}

void CPreviewView::UpdateScrollBars() {
    if (!m_pScrollBars || !m_pScrollBars->horizontal || !m_pScrollBars->vertical) {
        return;
    }
    const Layout layout = ComputeLayout();
    const CRect& v = layout.visible;
    QScrollBar* horizontal = m_pScrollBars->horizontal;
    QScrollBar* vertical = m_pScrollBars->vertical;
    // Each bar sits just outside the visible rectangle: the horizontal one along its bottom edge,
    // the vertical one along its right edge.
    horizontal->setGeometry(v.left, v.bottom, v.Width(), horizontal->sizeHint().height());
    // The range is how far the content overflows the visible area, so the value is the scroll
    // offset in pixels.
    horizontal->setRange(0, layout.horizontal ? layout.content.cx - v.Width() : 0);
    horizontal->setPageStep(std::max(1, v.Width()));
    horizontal->setVisible(layout.horizontal);
    vertical->setGeometry(v.right, v.top, vertical->sizeHint().width(), v.Height());
    vertical->setRange(0, layout.vertical ? layout.content.cy - v.Height() : 0);
    vertical->setPageStep(std::max(1, v.Height()));
    vertical->setVisible(layout.vertical);
}

RECT CPreviewView::GetPageRect(UINT page) const {
    const UINT shown = m_bTwoPages ? 2 : 1;
    // Pages are numbered from 1; any page outside those currently shown gives an empty rectangle,
    // which OnDraw skips.
    if (!m_pages || m_pages->paper.isEmpty() || page < m_nCurrentPage ||
        page >= m_nCurrentPage + shown || page > static_cast<UINT>(GetPageCount())) {
        return RECT{0, 0, 0, 0};
    }
    const Layout layout = ComputeLayout();
    const CRect& area = layout.visible;
    // Content that fits is centred; larger content starts where the bars put it.
    const int left =
        (layout.horizontal ? area.left - m_pScrollBars->Offset(m_pScrollBars->horizontal)
                           : area.left + (area.Width() - layout.content.cx) / 2) +
        PAGE_MARGIN + static_cast<int>(page - m_nCurrentPage) * (layout.sheet.cx + PAGE_MARGIN);
    const int top = (layout.vertical ? area.top - m_pScrollBars->Offset(m_pScrollBars->vertical)
                                     : area.top + (area.Height() - layout.content.cy) / 2) +
                    PAGE_MARGIN;
    return RECT{left, top, left + layout.sheet.cx, top + layout.sheet.cy};
}

void CPreviewView::OnDraw(CDC* dc) {
    const RECT area = BelowToolBar();
    // The whole area below the toolbar is filled first, so what lies around the sheets shows the
    // shadow colour.
    dc->FillSolidRect(&area, GetSysColor(COLOR_BTNSHADOW));
    if (!m_pages) {
        return;
    }
    // A zoomed page stays inside its area, off the toolbar strip.
    const Layout layout = ComputeLayout();
    // Scrolled sheets are clipped to the visible area so they do not draw over the scroll bars or
    // the toolbar strip; the clip is removed at the end.
    dc->IntersectClipRect(&layout.visible);
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
    // Two pages are always tried; in one-page mode GetPageRect returns an empty rectangle for the
    // second.
    for (UINT page = m_nCurrentPage; page < m_nCurrentPage + 2; ++page) {
        const CRect sheet(GetPageRect(page));
        if (sheet.IsRectEmpty()) {
            continue;
        }
        CRect shadow = sheet;
        shadow.OffsetRect(SHADOW, SHADOW);
        dc->FillSolidRect(&shadow, RGB(0, 0, 0));
        // The white sheet with its black outline covers the shadow except for a SHADOW-pixel strip
        // at the right and bottom.
        dc->Rectangle(&sheet);
        const QImage& image = m_pages->images[page - 1];
        // Sheet pixels per printer pixel; the printable origin and the image size are mapped by
        // it, so the page image lands where it would print on the paper.
        const double scale = static_cast<double>(sheet.Width()) / m_pages->paper.width();
        const int left = sheet.left + static_cast<int>(m_pages->printable.x() * scale);
        const int top = sheet.top + static_cast<int>(m_pages->printable.y() * scale);
        const RECT printed{left, top, left + static_cast<int>(image.width() * scale),
                           top + static_cast<int>(image.height() * scale)};
        DrawPicture(dc,
                    m_pages->Scaled(page - 1, QSize(printed.right - printed.left,
                                                    printed.bottom - printed.top)),
                    printed);
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SelectClipRgn(nullptr);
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
    // Next stays enabled while a page lies beyond those shown: with 3 pages, two shown and the
    // current page 2, 2 + 2 > 3 disables it.
    enable(ID_PREVIEW_NEXT, m_nCurrentPage + shown <= static_cast<UINT>(GetPageCount()));
    enable(ID_PREVIEW_PREV, m_nCurrentPage > 1);
    // The one/two-page switch works only at zoom 0 and with more than one page.
    enable(ID_PREVIEW_NUMPAGE, GetPageCount() > 1 && m_nZoom == 0);
    enable(ID_PREVIEW_ZOOMIN, m_nZoom < ZOOM_STEPS - 1);
    enable(ID_PREVIEW_ZOOMOUT, m_nZoom > 0);
    // Every state change passes through here, so the bars and the picture follow it.
    UpdateScrollBars();
    Invalidate(FALSE);
}

void CPreviewView::OnNextPage() {
    // Moves one page at a time, even when two pages are shown.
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
    // Two-page mode turns on only with more than one page. If the current page is the last, it
    // steps back one so two pages show: with 3 pages, current page 3 becomes 2.
    m_bTwoPages = !m_bTwoPages && GetPageCount() > 1;
    if (m_bTwoPages && m_nCurrentPage + 1 > static_cast<UINT>(GetPageCount())) {
        --m_nCurrentPage;
    }
    UpdateButtons();
}

void CPreviewView::OnZoomIn() {
    // Zoom is clamped to the last step, and zooming in always drops to one page.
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
    // Only acts while the print view's preview is this object, so a repeated close does nothing.
    if (printView == nullptr || printView->m_pPreviewView.get() != this) {
        return;
    }
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent()); frame != nullptr) {
        if (m_pPreviewState) {
            // Control bars hidden for the preview are shown again, then the previously active
            // view, or else the print view, becomes active.
            for (CControlBar* bar : m_pPreviewState->hiddenBars) {
                frame->ShowControlBar(bar, TRUE, FALSE);
            }
        }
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
    // The print view is taken before closing, so printing afterwards does not depend on this
    // object's state.
    CView* printView = m_pPrintView;
    OnPreviewClose();
    if (printView != nullptr) {
        printView->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    }
}
