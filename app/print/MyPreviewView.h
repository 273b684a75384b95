// CMyPreviewView: the program's print preview. The framework's preview with
// a Page Setup button in place of the page buttons (the program prints one
// page): the toolbar shows Print, Page Setup, Zoom In, Zoom Out and Close.
// Page Setup asks the main window for File > Page Setup, which the preview
// hands to the printed view while it still shows: the view's page setup
// leaves the preview as it was when cancelled, and closes it (opening it
// again for the dialog's Preview button) otherwise.
#pragma once

#include "platform/ui/printing/PreviewView.h"
#include "stringids/SkavoStringIds.h"

// The toolbar's Page Setup button, and the main window's Page Setup command.
constexpr UINT ID_PREVIEW_PAGE_SETUP = 57605;
constexpr UINT ID_FILE_PAGE_SETUP = 57606;

class CMyPreviewView : public CPreviewView {
public:
    CMyPreviewView();

    // Size messages are handled only outside the drawing of the pages.
    BOOL m_bSizeHandling = TRUE;
    int m_nUnused = 0;

    void OnDraw(CDC* dc) override;
    // File > Page Setup goes to the printed view.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    int OnCreate() override;
    void OnSize(UINT nType, int cx, int cy) override;
    // The framework's close, then the floating-point unit reset.
    void OnPreviewClose() override;
    void OnPreviewPageSetup();

private:
    // Next Page becomes Page Setup; the page buttons go.
    void ReworkToolBar();
};
