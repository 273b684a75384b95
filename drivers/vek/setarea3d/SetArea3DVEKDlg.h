// CSetArea3DVEKDlg: the base of the family-VEK set-area dialogs with a 3D
// head preview (rotary and planar scans on the turntable machine). It adds
// to the 3D dialog base the height field of the current area (z1) with its
// spin, the quality radio buttons, the Z-upper-limit check box and its
// measure button, and keeps the dialog open (message 150) while a machine
// action started from the preview still runs. A finished Z-upper
// measurement posts WM_ZUPPER_DONE, and the point measured at goes into the
// parameters.
#pragma once

#include "drivers/framework/setarea/SetArea3DDlg.h"
#include "platform/ui/controls/EvalEdit.h"

class CScanParamUIVEK;
class CViewScreen3DVEK;

// Controls of the family's 3D dialogs (besides those of the 3D base).
enum : int {
    IDC_3D_Z = 320,
    IDC_3D_SPIN_Z = 27014,
    IDC_3D_FINE = 1041,
    IDC_3D_DRAFT = 1042,
    IDC_3D_ZUPPER = 2035,
    IDC_3D_ZUPPER_MEASURE = 27019,
    IDC_3D_HEIGHT_PICTURE = 1004,
    IDC_3D_UNIT_PITCH_X = 2010,
    IDC_3D_UNIT_X1 = 2005,
    IDC_3D_UNIT_X2 = 28003,
    IDC_3D_UNIT_Z = 28002,
    IDC_3D_UNIT_Y1 = 2006,
    IDC_3D_UNIT_Y2 = 28007,
};

// Pictures of the family's 3D dialogs. The Z-upper measure button takes image
// 5 of the button strip that the rectangle dialog's buttons use; the view
// buttons (T, F) take images 0 and 1 of their dialog's strip.
constexpr UINT IDB_3D_ZUPPER_STRIP = 332;
constexpr int ZUPPER_STRIP_IMAGE = 5;
constexpr UINT IDB_3D_ROTARY_VIEW_STRIP = 27042;
constexpr UINT IDB_3D_PLANAR_VIEW_STRIP = 27043;
constexpr UINT IDB_3D_NEXT_SURFACE_STRIP = 132;
constexpr UINT IDB_3D_ROTARY_WIDTH = 2007;
constexpr UINT IDB_3D_ROTARY_TURN = 133;
constexpr UINT IDB_3D_ROTARY_HEIGHT = 27044;
constexpr UINT IDB_3D_PLANAR_WIDTH = 2004;
constexpr UINT IDB_3D_PLANAR_DEPTH = 2005;
constexpr UINT IDB_3D_PLANAR_OFFSET = 2006;
constexpr UINT IDB_3D_PLANAR_HEIGHT = 27045;
constexpr UINT IDB_3D_PLANAR_ANGLE = 137;

class CSetArea3DVEKDlg : public CSetArea3DDlg {
public:
    using CSetArea3DDlg::CSetArea3DDlg;

    // The family's edit logic for any area, without the dialog's state.
    virtual CScanParamUIVEK* CreateParamUIFor(const tagSCANMODEINFO* mode, tagSCAN_AREA* area,
                                              int metric) = 0;
    // No control has a pop-up topic; the library's pop-up help file.
    void GetHelpInfo(const DWORD** ids, char path[MAX_PATH]) override;
    // The base, then the Z handle's point of the preview into ptZUpper.
    void ApplyViewToParam() override;

    CViewScreen3DVEK* ViewVEK() const;
    BOOL IsRescan() const;

    // The help-id table: only its end.
    static const DWORD s_aHelpIds[];

protected:
    BOOL OnInitDialog() override;
    // The 3D base's exchange; filling also checks the Z-upper box and
    // enables the measure button exactly when the limit is on.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The Z spin, then the 3D base's spins.
    BOOL OnSpinDelta(int id, BOOL up, const NMHDR* header) override;
    void OnScan() override;
    void OnCancel() override;

    // Message 150 and TRUE while a machine action of the preview runs (the
    // dialog must then stay open).
    virtual BOOL RefuseWhileBusy();
    // The Z field and the quality radio buttons of the area.
    void ShowZAndQuality(const tagSCAN_AREA& area);
    // z1 from the Z field (a text that does not evaluate keeps it), the
    // text written again.
    void ReadZ(CDataExchange* pDX, tagSCAN_AREA& area, const CScanParamUIVEK& ui);

    CEvalEdit m_edZ;

private:
    void OnQualityClicked();
    void OnZUpperClicked();
    void OnMeasureZUpper();
    void OnZSpin(BOOL up);
};
