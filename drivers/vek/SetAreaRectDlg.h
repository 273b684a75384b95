// CSetAreaRectDlg: the "Settings for Scanning" dialog of a family-VEK
// machine with one scan mode. Up to ten rectangular areas are edited in a 2D
// view of the table (CViewScreenRect), in the list of areas and in edit
// fields: corners, pitch, quality, the z1 value and the Z-upper limit. The
// head can be sent to a handle of an area or made to trace it. While the
// dialog is open the machine's port stays open, and an attached joystick is
// polled by a timer of the dialog.
#pragma once

#include "drivers/framework/setarea/SetAreaBaseDlg.h"
#include "drivers/framework/view/PictCtrl.h"
#include "drivers/vek/ButtonMap.h"
#include "drivers/vek/JoystickPoll.h"
#include "platform/core/system/Joystick.h"
#include "platform/ui/controls/EvalEdit.h"
#include "stringids/VEKDrvStringIds.h"

class CViewScreenRect;
class CVEKDrv;

constexpr UINT IDD_SET_AREA_RECT = 2005;

// Controls of the rectangle dialog (besides those of every set-area dialog).
enum : int {
    IDC_RECT_PITCH_X = 300,
    IDC_RECT_PITCH_Y = 310,
    IDC_RECT_Z = 320,
    IDC_RECT_X1 = 2012,
    IDC_RECT_X2 = 2013,
    IDC_RECT_Y1 = 2014,
    IDC_RECT_Y2 = 2015,
    IDC_RECT_SPIN_PITCH_X = 27012,
    IDC_RECT_SPIN_PITCH_Y = 27013,
    IDC_RECT_SPIN_Z = 27014,
    IDC_RECT_SPIN_X1 = 27021,
    IDC_RECT_SPIN_X2 = 27022,
    IDC_RECT_SPIN_Y1 = 27023,
    IDC_RECT_SPIN_Y2 = 27024,
    IDC_RECT_SELECT = 1001,
    IDC_RECT_SHIFT = 1002,
    IDC_RECT_ZOOM = 1003,
    IDC_RECT_FIT = 1005,
    IDC_RECT_FINE = 1041,
    IDC_RECT_DRAFT = 1042,
    IDC_RECT_AUTO_AREA = 2001,
    IDC_RECT_MANUAL_AREA = 2002,
    IDC_RECT_AREA_LIST = 27029,
    IDC_RECT_ADD = 2003,
    IDC_RECT_DELETE = 2004,
    IDC_RECT_X_PICTURE = 1000,
    IDC_RECT_Y_PICTURE = 1004,
    IDC_RECT_ZUPPER = 2035,
    IDC_RECT_ZUPPER_MEASURE = 27019,
    IDC_RECT_VERIFY = 1094,
    IDC_RECT_QUIT = 1095,
    IDC_RECT_RESET = 1046,
    IDC_RECT_JOYSTICK = 2018,
    IDC_RECT_UNIT_PITCH_X = 28000,
    IDC_RECT_UNIT_PITCH_Y = 28001,
    IDC_RECT_UNIT_Z = 28002,
    IDC_RECT_UNIT_X1 = 2005,
    IDC_RECT_UNIT_X2 = 28003,
    IDC_RECT_UNIT_Y1 = 2006,
    IDC_RECT_UNIT_Y2 = 28007,
};

// The strip of the buttons' icons, and the pictures of the x and y axes.
constexpr UINT IDB_RECT_BUTTONS = 332;
constexpr UINT IDB_RECT_X_PICTURE = 233;
constexpr UINT IDB_RECT_Y_PICTURE = 234;

// The message of a joystick whose capabilities cannot be read.

class CSetAreaRectDlg : public CSetAreaBaseDlg {
public:
    // The dialog's limit of areas.
    static constexpr int MAX_AREAS = 10;

    explicit CSetAreaRectDlg(CWnd* parent = nullptr);
    ~CSetAreaRectDlg() override;

    CScanParam* CreateParamCopy(const CScanParam* source) override;
    CScanParamUIBase* CreateParamUI(tagSCAN_AREA* area) override;
    CViewScreenBase* CreateView() override;
    void GetHelpInfo(const DWORD** ids, char path[MAX_PATH]) override;
    // The base, then the Z handle's point into ptZUpper.
    void ApplyViewToParam() override;

    CViewScreenRect* ViewRect() const;
    const tagBUTTON_MAP& GetButtonMap() const { return m_ButtonMap; }
    // The joystick polled, -1 for none.
    int GetJoystick() const { return m_JoystickPoll.GetJoystick(); }

    // The help-id table of the dialog.
    static const DWORD s_aHelpIds[];

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The pitch, Z and corner spins.
    BOOL OnSpinDelta(int id, BOOL up, const NMHDR* header) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnDestroy() override;
    // The machine's current action is cancelled, then the dialog.
    void OnCancel() override;

    // Add and Delete keep the dialog's limits (1 to 10 areas) and never
    // change the number of areas picked in the program's view.
    void OnAddArea();
    void OnDeleteArea();
    void OnZUpperCheck();
    void OnMeasureZUpper();
    void OnResetArea();
    void OnJoystickButtons();

    CEvalEdit m_edPitchX;
    CEvalEdit m_edPitchY;
    CEvalEdit m_edZ;
    CEvalEdit m_edX1;
    CEvalEdit m_edX2;
    CEvalEdit m_edY1;
    CEvalEdit m_edY2;
    CPictCtrl m_Picture;
    CJoystickPoll m_JoystickPoll;
    JOYCAPS m_JoyCaps{};
    tagBUTTON_MAP m_ButtonMap;

private:
    CVEKDrv* VEKDriver() const;
    BOOL IsRescan() const;
    void FillControls();
    void ReadControls(CDataExchange* pDX);
    void SubclassFields();
    // The buttons' icons and the axis pictures.
    void SetPictures();
    void StartJoystick();
    // A pitch or Z spin, or a corner spin; up for a negative delta.
    void OnValueSpin(int id, BOOL up);
    void OnCornerSpin(int id, BOOL up);
    // One radio button of a pair changes a field of the current area or the header.
    void OnQualityClicked();
    void OnAreaModeClicked();

    BOOL m_bTimer = FALSE;
};
