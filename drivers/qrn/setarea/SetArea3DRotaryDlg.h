// CSetArea3DRotaryDlg: the family-QRN scan-area dialog of the rotary mode
// (mode 0, template 27005). The area is a sector of the turntable's working
// cylinder: start and end angle, top and bottom height, the circumferential
// pitch in degrees or in divisions of the turn ("deg."/"div."), the height
// pitch. Areas picked in the program's view keep their ranges: the range
// controls are disabled for them.
#pragma once

#include "drivers/qrn/setarea/SetArea3DQRNDlg.h"

constexpr UINT IDD_QRN_ROTARY = 27005;

enum : int {
    IDC_PITCH_DEGREES = 27111,
    IDC_PITCH_DIVISIONS = 27112,
    IDC_ROTARY_HEIGHT_PICTURE = 27113,
    IDC_ROTARY_TURN_PICTURE = 27114,
};

// The icons of the view buttons (T, F: images 0 and 1) and the pictures
// beside the height and turn ranges.
constexpr UINT IDB_QRN_ROTARY_VIEW_STRIP = 27042;
constexpr UINT IDB_QRN_ROTARY_HEIGHT = 27036;
constexpr UINT IDB_QRN_ROTARY_TURN = 133;

class CSetArea3DRotaryDlg : public CSetArea3DQRNDlg {
public:
    explicit CSetArea3DRotaryDlg(CWnd* parent = nullptr);

    CScanParam* CreateParamCopy(const CScanParam* source) override;
    CScanParamUIBase* CreateParamUI(tagSCAN_AREA* area) override;
    CViewScreenBase* CreateView() override;
    void GetHelpInfo(const DWORD** ids, char path[MAX_PATH]) override;
    // Columns: 1 for x1 = x2, ceil((x2 - x1) / pitch x), or for a range
    // through the zero angle ceil((HardClip x2 - HardClip x1 + x2 - x1) /
    // pitch x); lines ceil((y2 - y1) / pitch y).
    void GetAreaGrid(const tagSCAN_AREA* area, int* columns, int* lines) override;

    BOOL IsPitchInDivisions() const { return m_bPitchDivisions; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The base exchange, the "deg."/"div." choice and the view's areas.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    static const DWORD s_aHelpIds[];

    BOOL m_bPitchDivisions = 0;
};
