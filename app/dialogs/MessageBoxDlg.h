// CMessageBox: a Yes/No/Cancel question of the program with a check box
// "Do not show this message again". The caller sets the message (a string id
// of the program, or a text) and the check box's state, runs DoModal and
// reads m_nResult (IDYES, IDNO or IDCANCEL) and m_bDontShow; DoModal's own
// result does not tell Yes from No. Yes and No read the check box, Cancel
// and Escape leave it as it was.
#pragma once

#include "platform/core/strings/String.h"
#include "platform/ui/dialogs/Dialog.h"

constexpr UINT IDD_MESSAGE_BOX = 187;
constexpr int IDC_MSGBOX_TEXT = 1177;
constexpr int IDC_MSGBOX_DONT_SHOW = 1032;
// The Yes button: IDOK in most languages' templates, IDYES in some.
constexpr int IDC_MSGBOX_YES = 1;
constexpr int IDC_MSGBOX_YES_ALT = 6;
constexpr int IDC_MSGBOX_NO = 7;

class CMessageBox : public CDialog {
public:
    explicit CMessageBox(CWnd* pParent = nullptr);

    int m_bDontShow = 0;
    int m_nResult = IDYES;
    UINT m_nMessageId = 0; // the string shown
    CString m_strMessage;  // shown instead when m_nMessageId is 0

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    // The exclamation icon at the top left.
    void OnPaint() override;

private:
    // Reads the check box and closes as OK with the answer.
    void Answer(int result);
};
