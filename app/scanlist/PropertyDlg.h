// CPropertyDlg: the property text of one scan object (dialog 213), shown
// read-only beside the desktop's information icon, with a button that puts
// the text on the clipboard.
#pragma once

#include "platform/core/strings/String.h"
#include "platform/ui/dialogs/Dialog.h"

constexpr UINT IDD_PROPERTY = 213;
constexpr int IDC_PROPERTY_ICON = 1196;
constexpr int IDC_PROPERTY_TEXT = 1197;
constexpr int IDC_PROPERTY_CLIPBOARD = 1194;

class CPropertyDlg : public CDialog {
public:
    explicit CPropertyDlg(CWnd* pParent = nullptr);

    CString m_strText;
    HICON m_hIcon = nullptr;

    // Puts the text on the clipboard as plain text, lines ending in '\n';
    // FALSE when there is no clipboard.
    BOOL CopyToClipboard() const;

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
