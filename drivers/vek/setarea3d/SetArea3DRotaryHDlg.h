// CSetArea3DRotaryHDlg: the "Settings for Scanning" dialog of a rotary scan
// (scan mode 0 of a family-VEK turntable machine): the area's width along
// the axis, its turn range in degrees, its inner radius (z1) with the
// Z-upper limit, the pitches and the quality, with the working cylinder and
// the area's sector in the 3D preview.
#pragma once

#include "drivers/vek/setarea3d/SetArea3DVEKDlg.h"

constexpr UINT IDD_SET_AREA_3D_ROTARY = 27005;

// Pictures beside the width and turn fields.
enum : int {
    IDC_ROTARY_WIDTH_PICTURE = 27113,
    IDC_ROTARY_TURN_PICTURE = 27114,
};

class CSetArea3DRotaryHDlg : public CSetArea3DVEKDlg {
public:
    explicit CSetArea3DRotaryHDlg(CWnd* parent = nullptr)
        : CSetArea3DVEKDlg(IDD_SET_AREA_3D_ROTARY, parent) {}

    CScanParam* CreateParamCopy(const CScanParam* source) override;
    CScanParamUIBase* CreateParamUI(tagSCAN_AREA* area) override;
    CViewScreenBase* CreateView() override;
    // Columns along x; lines over the turn range, across the end of the
    // turning range when y2 < y1.
    void GetAreaGrid(const tagSCAN_AREA* area, int* columns, int* lines) override;
    CScanParamUIVEK* CreateParamUIFor(const tagSCANMODEINFO* mode, tagSCAN_AREA* area,
                                      int metric) override;

    // Handed to the edit logic: the y pitch as a number of divisions of the
    // turn. Nothing in the library sets it.
    int m_bDivisions = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
