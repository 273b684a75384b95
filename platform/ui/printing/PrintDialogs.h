// The print and page setup dialogs of the desktop, working on the
// application's printer: what the user chooses there is what the next print
// job uses.
#pragma once

#include "platform/core/Types.h"

class CWnd;

class CPrintDialog {
public:
    // bPrintSetupOnly: the printer and its settings only, no page range; the
    // caption is "Print Setup" and the confirm button "OK".
    explicit CPrintDialog(BOOL bPrintSetupOnly, CWnd* parent = nullptr);
    // The pages the dialog offers.
    void SetPageLimits(UINT minPage, UINT maxPage);
    // IDOK when the user accepted (the application's printer changed), IDCANCEL.
    INT_PTR DoModal();
    UINT GetFromPage() const { return m_nFromPage; }
    UINT GetToPage() const { return m_nToPage; }

private:
    BOOL m_bSetupOnly;
    CWnd* m_pParent;
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
};

class CPageSetupDialog {
public:
    explicit CPageSetupDialog(CWnd* parent = nullptr) : m_pParent(parent) {}
    INT_PTR DoModal();

private:
    CWnd* m_pParent;
};
