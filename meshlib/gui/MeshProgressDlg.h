// The meshing library's progress dialog: a modeless window with a bar, a
// percent text and a Cancel button. While it exists it keeps the window that
// was active when it was created (normally the program's main window)
// disabled. Its position and cancel calls pump the thread's messages, which
// is all that keeps the program responsive while a mesh is built; a cancel
// request waits until the next CheckCancel, which throws CProgressException.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/Dialog.h"
#include "stringids/TessraStringIds.h"

// Dialog template and caption string of the progress dialog.
constexpr UINT IDD_MESH_PROGRESS = 1007;
// Controls of the template.
constexpr int IDC_MESH_PROGRESS_BAR = 1003;
constexpr int IDC_MESH_PROGRESS_PERCENT = 1004;
constexpr int IDC_MESH_PROGRESS_MESSAGE = 1005;

class CProgressDlg : public CDialog {
public:
    // nCaptionID 0 selects the library's "Processing" caption.
    explicit CProgressDlg(UINT nCaptionID = 0);
    ~CProgressDlg() override;

    // Disables the active window (when it is enabled) and shows the dialog
    // without a parent. FALSE, with the owner enabled again, when the
    // dialog cannot be made.
    BOOL Create(CWnd* pParent = nullptr);
    // Pumps messages, moves the bar and updates the percent text; returns
    // the previous position.
    int SetPos(int nPos);
    int GetPos() const;
    // Pumps messages; throws CProgressException (on the heap) when Cancel was
    // pressed since the last check, and forgets the request.
    void CheckCancel();
    // Enables the owner again when this dialog disabled it, then closes.
    BOOL DestroyWindow() override;

    CProgressCtrl m_progress;
    int m_nCaptionID;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    BOOL m_bCancel = FALSE;
    CWnd* m_pOwner = nullptr;
    BOOL m_bOwnerDisabled = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter does not close the dialog.
    void OnOK() override {}
    // Cancel button, Escape and the close box only record the request.
    void OnCancel() override;

private:
    void UpdatePercent(int nPos);
    void EnableOwner();

    HWND m_hOwner = nullptr;
};
