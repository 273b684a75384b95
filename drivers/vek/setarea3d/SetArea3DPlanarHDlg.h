// CSetArea3DPlanarHDlg: the "Settings for Scanning" dialog of planar scans
// on the turntable machine: flat surfaces that the turntable turns towards
// the head, each an area with its turntable position. All surfaces share one
// window: width (x1, x2), depth around an offset (y), height (z1). The user
// chooses how many surfaces (spread evenly round the turn), steps through
// them, and sets each one's angle; pitches and quality; the Z-upper limit.
#pragma once

#include "drivers/vek/setarea3d/SetArea3DVEKDlg.h"

class CComboBox;
class CPlanarFields;

constexpr UINT IDD_SET_AREA_3D_PLANAR = 27007;

// Controls of the planar dialog.
enum : int {
    IDC_PLANAR_SURFACES = 27058,
    IDC_PLANAR_NEXT_SURFACE = 1009,
    IDC_PLANAR_DEPTH = 27093,
    IDC_PLANAR_SPIN_DEPTH = 27105,
    IDC_PLANAR_OFFSET_LABEL = 27106,
    IDC_PLANAR_OFFSET = 27107,
    IDC_PLANAR_SPIN_OFFSET = 27108,
    IDC_PLANAR_ANGLE = 27094,
    IDC_PLANAR_SPIN_ANGLE = 27109,
    IDC_PLANAR_UNIT_PITCH_Y = 2011,
    IDC_PLANAR_UNIT_DEPTH = 5003,
    IDC_PLANAR_UNIT_OFFSET = 2009,
    IDC_PLANAR_UNIT_ANGLE = 5006,
    IDC_PLANAR_WIDTH_PICTURE = 27116,
    IDC_PLANAR_DEPTH_PICTURE = 27117,
    IDC_PLANAR_OFFSET_PICTURE = 27115,
    IDC_PLANAR_ANGLE_PICTURE = 27118,
};

class CSetArea3DPlanarHDlg : public CSetArea3DVEKDlg {
public:
    // Surfaces the list offers at least.
    static constexpr int MIN_SURFACE_CHOICES = 6;

    explicit CSetArea3DPlanarHDlg(CWnd* parent = nullptr)
        : CSetArea3DVEKDlg(IDD_SET_AREA_3D_PLANAR, parent) {}

    CScanParam* CreateParamCopy(const CScanParam* source) override;
    CScanParamUIBase* CreateParamUI(tagSCAN_AREA* area) override;
    CViewScreenBase* CreateView() override;
    void GetAreaGrid(const tagSCAN_AREA* area, int* columns, int* lines) override;
    CScanParamUIVEK* CreateParamUIFor(const tagSCANMODEINFO* mode, tagSCAN_AREA* area,
                                      int metric) override;

    // The y centre of the surfaces' window, in steps.
    int GetOffset() const { return m_nOffset; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The depth, offset and angle spins; the pitch spins reach every surface.
    BOOL OnSpinDelta(int id, BOOL up, const NMHDR* header) override;
    // A sensor move to an identify corner keeps the dialog open as well.
    BOOL RefuseWhileBusy() override;

    // The number of surfaces chosen in the list: surfaces added (copies of
    // the last) or removed at the end, spread evenly round the turn.
    void OnSurfaceCount();
    void OnNextSurface();
    void OnDepthSpin(BOOL up);
    void OnOffsetSpin(BOOL up);
    void OnAngleSpin(BOOL up);

    CComboBox* m_pSurfaceCombo = nullptr;
    CEvalEdit m_edDepth;
    CEvalEdit m_edOffset;
    CEvalEdit m_edAngle;
    int m_nOffset = 0;

private:
    CPlanarFields Fields() const;
    // edit(area, fields) on the current area of an edit scope.
    template <class Edit> void EditCurrentArea(Edit edit);
    void FillControls();
    void ReadControls(CDataExchange* pDX);
    void FillSurfaceList();
    // The icons of the view and next-surface buttons, the field pictures.
    void SetPictures();
    void EnableControls(const int* ids, int count, BOOL enable);
};
