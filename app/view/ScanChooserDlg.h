// The scanning-method choosers of File > Scan: CScanVekRotDlg (dialog 332,
// family VEK) and CScanQrnDlg (dialog 135, family QRN, with a red hint). Two
// picture buttons, rotary and plane scanning, each end the dialog with its
// own id; Close ends it with IDCANCEL and Enter does nothing. The method
// labels are shown bold, and the hand cursor marks the buttons.
#pragma once

#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/windows/Handles.h"

#include <vector>

// Dialog results.
constexpr int IDC_SCAN_VEK_ROTARY = 1024;
constexpr int IDC_SCAN_VEK_PLANE = 1025;
constexpr int IDC_SCAN_QRN_ROTARY = 1181;
constexpr int IDC_SCAN_QRN_PLANE = 1183;

class CScanChooserDlg : public CDialog {
public:
    ~CScanChooserDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}

protected:
    // The dialog, the picture strip (two 56-pixel images, magenta mask) and
    // the rotary and plane buttons.
    CScanChooserDlg(UINT templateId, UINT stripId, int rotaryId, int planeId, CWnd* parent);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

    CFont m_fontBold;

private:
    UINT m_nStripId;
    int m_nRotaryId;
    int m_nPlaneId;
    std::vector<HICON> m_icons;
};

class CScanVekRotDlg : public CScanChooserDlg {
public:
    explicit CScanVekRotDlg(CWnd* parent = nullptr);
};

class CScanQrnDlg : public CScanChooserDlg {
public:
    explicit CScanQrnDlg(CWnd* parent = nullptr);

    // The hint's icon.
    BOOL OnInitDialog() override;

protected:
    // The hint label in red over the dialog's background.
    void OnPaint() override;
};
