// The separator dialog of the point-cloud export: comma, blank or tab. The
// caller sets delimiter before showing the dialog and reads it after OK.
#pragma once

#include "platform/ui/dialogs/Dialog.h"

constexpr UINT IDD_PG_OPTION = 326;
// The radio buttons, in the order of the delimiter values 0, 1 and 2.
constexpr int IDC_PG_COMMA = 1195;
constexpr int IDC_PG_SPACE = 1196;
constexpr int IDC_PG_TAB = 1197;

class CPGOptionDlg : public CDialog {
public:
    explicit CPGOptionDlg(CWnd* pParent = nullptr);

    // 0 comma, 1 blank, 2 tab.
    int delimiter = 0;

protected:
    // Filling the dialog checks the button of the delimiter (none for a value
    // outside 0 to 2); nothing is read back: the buttons set the value when
    // they are clicked.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
