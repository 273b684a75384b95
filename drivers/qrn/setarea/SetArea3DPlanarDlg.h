// CSetArea3DPlanarDlg: the family-QRN scan-area dialog of the planar modes
// (every mode but 0, template 27007). The object's surfaces are turned
// towards the head one after the other, by the turntable or by the A/C-axis
// unit; each surface has an area on its plane. The dialog edits how many
// surfaces are scanned (spread evenly over the turn), which one is shown,
// the area's width and offset (its middle) across the plane, its heights,
// the surface's turntable angle or A and C angles, and whether every
// surface keeps its own settings ("Set for Each Surface") or all follow the
// one shown. Widths and offsets are whole multiples of the planar quantum
// q = Resolution[0] / Resolution[1].
#pragma once

#include "drivers/qrn/setarea/SetArea3DQRNDlg.h"
#include "platform/ui/controls/EvalEdit.h"

constexpr UINT IDD_QRN_PLANAR = 27007;

enum : int {
    IDC_SEL_PLANE = 1009,
    IDC_EACH_SURFACE = 5010,
    IDC_SURFACES = 27058,
    IDC_WIDTH = 27093,
    IDC_SPIN_WIDTH = 27105,
    IDC_OFFSET_LABEL = 27106,
    IDC_OFFSET = 27107,
    IDC_SPIN_OFFSET = 27108,
    IDC_ANGLE = 27094,
    IDC_SPIN_ANGLE = 27109,
    IDC_A_ANGLE = 27095,
    IDC_SPIN_A = 27110,
    IDC_C_ANGLE = 27096,
    IDC_SPIN_C = 27111,
    IDC_PLANAR_WIDTH_PICTURE = 27116,
    IDC_PLANAR_OFFSET_PICTURE = 27115,
    IDC_PLANAR_HEIGHT_PICTURE = 27117,
    IDC_PLANAR_ANGLE_PICTURE = 27118,
};

// The icons of the view buttons (T, F: images 0 and 1 of their strip) and of
// the next-surface button, and the pictures beside the fields.
constexpr UINT IDB_QRN_PLANAR_VIEW_STRIP = 27043;
constexpr UINT IDB_QRN_NEXT_SURFACE_STRIP = 132;
constexpr UINT IDB_QRN_PLANAR_HEIGHT = 134;
constexpr UINT IDB_QRN_PLANAR_WIDTH = 135;
constexpr UINT IDB_QRN_PLANAR_OFFSET = 136;
constexpr UINT IDB_QRN_PLANAR_ANGLE = 137;

class CSetArea3DPlanarDlg : public CSetArea3DQRNDlg {
public:
    explicit CSetArea3DPlanarDlg(CWnd* parent = nullptr);

    CScanParam* CreateParamCopy(const CScanParam* source) override;
    CScanParamUIBase* CreateParamUI(tagSCAN_AREA* area) override;
    CViewScreenBase* CreateView() override;
    void GetHelpInfo(const DWORD** ids, char path[MAX_PATH]) override;
    // Columns (x2 - x1) / pitch x, lines (y2 - y1) / pitch y, truncated.
    void GetAreaGrid(const tagSCAN_AREA* area, int* columns, int* lines) override;

    // The planar quantum of the dialog's mode (0 for a mode of no y resolution).
    int Quantum() const;
    BOOL IsEachSurface() const { return m_bEachSurface; }
    int GetOffset() const { return m_nOffset; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnSpinDelta(int id, BOOL up, const NMHDR* header) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    static const DWORD s_aHelpIds[];

    BOOL HasAC() const;
    BOOL IsPicked() const;
    // The icons of the view and next-surface buttons, the field pictures.
    void SetPictures();
    // Whether the field's text differs from the one last shown (shown is
    // written the C way, the field in the language's mark): the width
    // and offset are shown cut to 0.1 mm, so reading back an untouched
    // field would undo a spin's finer step.
    BOOL IsFieldEdited(int id, const CString& shown) const;
    // Steps of a width or offset typed in the unit.
    int LengthSteps(double value) const;
    // The degrees of an angle of steps on an axis of the resolution, as shown.
    static CString FormatAngle(int steps, int resolution);
    void SaveLengths(CDataExchange* pDX);
    void SaveAngles(CDataExchange* pDX);
    void ShowFields();
    void EnableOffsetControls();
    void OnSurfaceCount();
    void OnSelectPlane();
    // A spin of the dialog's own (width, offset, angles); FALSE for others.
    BOOL OnOwnSpin(int id, BOOL up);
    // The current area's pitches (pitch) or corners (!pitch) given to every
    // area, unless every surface keeps its own.
    void CopyCurrentToAll(bool pitch);

    CEvalEdit m_edWidth;
    CEvalEdit m_edOffset;
    CEvalEdit m_edAngle;
    CEvalEdit m_edAAngle;
    CEvalEdit m_edCAngle;
    int m_nOffset = 0;
    BOOL m_bEachSurface = 0;
    CString m_strWidthShown;
    CString m_strOffsetShown;
};
