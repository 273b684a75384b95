// CPrintInfo: what the print loop of a view knows about the job it runs: the
// page range, the page being printed, whether it prints without asking
// (direct) or to the preview, and the drawing rectangle of the page.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"

struct CPrintInfo {
    BOOL m_bDirect = FALSE;  // no print dialog
    BOOL m_bPreview = FALSE; // pages go to the print preview
    // Cleared by OnPrepareDC to end the loop before the last page.
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CRect m_rectDraw; // the printable area of the page, device pixels
    void* m_lpUserData = nullptr;

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The pages the user chose (all pages unless the dialog narrowed them).
    UINT GetFromPage() const { return m_nFromPage != 0 ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage != 0 ? m_nToPage : m_nMaxPage; }
    void SetPageRange(UINT from, UINT to) {
        m_nFromPage = from;
        m_nToPage = to;
    }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
};
