// CPreviewView: the print preview of a view. It covers the printed view in
// its frame while the frame's control bars are hidden, with its toolbar (a
// dialog bar built from the preview toolbar template) along its top: Print,
// Next Page, Previous Page, One/Two Page, Zoom In, Zoom Out and Close. The
// pages come from the printed view's own print loop on a DC laid out as the
// application printer's pages, and show on pictures of the paper below the
// toolbar; a zoomed page larger than that area scrolls with scroll bars and
// the mouse wheel. Close gives the frame back to the printed view; Print
// closes and prints.
//
// The preview is started with CView::DoPrintPreview, which makes the
// preview view through the function given (a derived preview view may
// change the toolbar in its OnCreate after this class's).
#pragma once

#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/frames/View.h"

#include <memory>
#include <vector>

class CControlBar;
class CPrinterDC;

// The framework's preview toolbar template (in the framework's resources).
constexpr UINT IDD_PREVIEW_TOOLBAR = 30723;
// Its buttons.
constexpr UINT ID_PREVIEW_CLOSE = 0xE300;
constexpr UINT ID_PREVIEW_NUMPAGE = 0xE301; // one page / two pages
constexpr UINT ID_PREVIEW_NEXT = 0xE302;
constexpr UINT ID_PREVIEW_PREV = 0xE303;
constexpr UINT ID_PREVIEW_PRINT = 0xE304;
constexpr UINT ID_PREVIEW_ZOOMIN = 0xE305;
constexpr UINT ID_PREVIEW_ZOOMOUT = 0xE306;

// What the preview changed in the frame, given back at Close.
struct CPrintPreviewState {
    std::vector<CControlBar*> hiddenBars;
    CView* pViewActiveOld = nullptr;
};

class CPreviewView : public CView {
public:
    CPreviewView();
    ~CPreviewView() override;

    // The toolbar (null before the window is created).
    CDialog* GetToolBar() const { return m_pToolBar.get(); }
    CView* GetPrintView() const { return m_pPrintView; }
    int GetPageCount() const;
    // The first page shown (1-based), whether two pages show, the zoom step
    // (0 the whole page, up to ZOOM_STEPS - 1).
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    BOOL IsTwoPages() const { return m_bTwoPages; }
    int GetZoom() const { return m_nZoom; }
    static constexpr int ZOOM_STEPS = 3;
    // Where page n (1-based) shows in the client area, empty when it does not.
    // A page larger than the area below the toolbar lies where the scroll
    // bars put it.
    RECT GetPageRect(UINT page) const;

    void OnDraw(CDC* dc) override;

protected:
    // Creates the toolbar from the template DoPrintPreview names.
    int OnCreate() override;
    void OnSize(UINT nType, int cx, int cy) override;
    // Scrolls a zoomed page up and down.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint screenPoint) override;
    // Gives the frame back to the printed view; the preview window goes.
    virtual void OnPreviewClose();
    // Closes, then sends the print command to the printed view.
    void OnPreviewPrint();
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();

private:
    friend class CView;
    struct Pages;      // the rendered pages and the paper they lie on
    struct Layout;     // where the pages lie at the zoom
    struct ScrollBars; // the scroll bars of a zoomed page

    // The pages the print loop left on the preview DC.
    void TakePages(const CPrinterDC& dc);
    // The area under the toolbar strip.
    RECT BelowToolBar() const;
    // The pages at the zoom, and the part of the area below the toolbar
    // they show in (less the scroll bars they need).
    Layout ComputeLayout() const;
    // Shows the scroll bars the layout needs, with its ranges.
    void UpdateScrollBars();
    void UpdateButtons();

    UINT m_nIDToolBar = IDD_PREVIEW_TOOLBAR;
    std::unique_ptr<CDialog> m_pToolBar;
    CView* m_pPrintView = nullptr;
    std::unique_ptr<CPrintPreviewState> m_pPreviewState;
    std::unique_ptr<Pages> m_pages;
    std::unique_ptr<ScrollBars> m_pScrollBars;
    UINT m_nCurrentPage = 1;
    BOOL m_bTwoPages = FALSE;
    int m_nZoom = 0;
};

// The function that makes a preview view of class T.
template <class T> CPreviewView* NewPreviewView() {
    return new T;
}
