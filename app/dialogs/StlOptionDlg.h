// CStlOptionDlg: text or binary file, asked by the STL and scan-data exports.
// The value follows the clicked button at once; callers use it after OK.
#pragma once

#include "platform/ui/dialogs/Dialog.h"

constexpr UINT IDD_STL_OPTION = 151;
constexpr int IDC_STL_TEXT = 1198;
constexpr int IDC_STL_BINARY = 1199;

class CStlOptionDlg : public CDialog {
public:
    explicit CStlOptionDlg(CWnd* pParent = nullptr);

    int m_nFormat = 0; // 0 text, 1 binary

protected:
    // Checks Text for 0 and Binary for any other value.
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
