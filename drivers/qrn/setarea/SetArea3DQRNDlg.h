// CSetArea3DQRNDlg: the base of the family-QRN scan-area dialogs. To the 3D
// dialog base it adds the preview scan and the scan-time estimate.
//
// Preview ("Preview" 27088): a coarse helical scan of mode 0 over the full
// turn (PreviewPlan.h) runs through the driver's own DoScanning with
// callbacks that reach this dialog, not the program: begin and line are
// sent (WM_PREVIEWBEGIN, WM_PREVIEWLINE) so the scanning thread waits for
// the dialog's answer, end is posted (WM_PREVIEWEND). The points appear in
// the view and stay in the driver's preview points for the next opening;
// at the end the edited areas' top is set just above the object. A
// progress dialog shows the lines; its Cancel posts WM_PREVIEWCANCEL, which
// stops the scan (StopScanning pumps messages while it waits, so a line
// the scanning thread is sending is still answered). Mode 0's parameters
// are restored when the preview ends.
//
// Estimate ("Update" 5000, an owner-drawn bitmap button): the machine's
// estimate of the seconds of the edited areas, shown in whole minutes.
#pragma once

#include "drivers/framework/setarea/SetArea3DDlg.h"
#include "platform/ui/controls/BmpButton.h"

#include <cstdint>
#include <vector>

class CProgressDlg;
class CQRNDrv;
class CViewScreen3DQRN;

// Messages of the preview's scanning thread to the dialog.
constexpr UINT WM_PREVIEWBEGIN = 0x464;
constexpr UINT WM_PREVIEWEND = 0x465;
constexpr UINT WM_PREVIEWLINE = 0x466;
constexpr UINT WM_PREVIEWCANCEL = 0x467;

// Controls of both family-QRN dialogs.
enum : int {
    IDC_UPDATE_TIME = 5000,
    IDC_PREVIEW = 27088,
    IDC_ESTIMATED_TIME = 27018,
};

class CSetArea3DQRNDlg : public CSetArea3DDlg {
public:
    CSetArea3DQRNDlg(UINT templateId, CWnd* parent = nullptr);
    // Stops a preview still running for this dialog first.
    ~CSetArea3DQRNDlg() override;

    // The dialog a preview's callbacks reach, null when none.
    static HWND GetPreviewTarget();

    // Preview state, for the dialog's users and tests.
    int GetExpectedLines() const { return m_nExpectedLines; }
    int GetReceivedLines() const { return m_nReceivedLines; }
    int GetPreviewTop() const { return m_nTop; }
    BOOL IsPreviewFinished() const { return m_bFinished; }
    BOOL IsPreviewRunning() const { return m_bPreviewRunning; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Ignored while a preview runs (its Cancel is the progress dialog's).
    void OnCancel() override;

    void OnPreview();
    LRESULT OnPreviewBegin(int mode);
    LRESULT OnPreviewLine(int count);
    void OnPreviewEnd(int result);
    void OnPreviewCancel();
    void OnUpdateTime();

    CQRNDrv* Driver() const;
    CViewScreen3DQRN* ViewQRN() const;
    // The view's areas from the parameters, then a redraw.
    void RefreshViewAreas();

    CBmpButton m_btnUpdate;

private:
    // The edited areas end at height h; the fields and the view follow.
    void SetEditedTop(int h);
    // The buttons a preview disables and Close of the system menu, enabled
    // or disabled (greyed).
    void EnablePreviewButtons(BOOL enable);
    void CloseProgress();

    CProgressDlg* m_pProgress = nullptr;
    int m_nPreviewRes[3] = {1, 1, 1};
    std::vector<int32_t> m_SavedBlock; // mode 0's block before the preview
    int m_nExpectedLines = 0;
    int m_nReceivedLines = 0;
    int m_nEmptyLines = 0;
    int m_nTop = 0;
    BOOL m_bFinished = 0;
    // From a started preview until its end message.
    BOOL m_bPreviewRunning = 0;
};
