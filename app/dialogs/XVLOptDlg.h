// CXVLOptDlg: the options of the XVL export: curved surfaces, and polygon
// reduction to a percentage (a whole number from 1 to 100, checked on OK
// also while its edit is disabled).
#pragma once

#include "platform/ui/dialogs/Dialog.h"

constexpr UINT IDD_XVL_OPTION = 208;
constexpr int IDC_XVL_CURVED = 1032;
constexpr int IDC_XVL_REDUCE = 1033;
constexpr int IDC_XVL_PERCENT = 1189;

class CXVLOptDlg : public CDialog {
public:
    explicit CXVLOptDlg(CWnd* pParent = nullptr);

    int m_bCurved = 0;
    int m_bReduce = 0;
    int m_nPercent = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The percentage can be edited only while Reduce is checked.
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
