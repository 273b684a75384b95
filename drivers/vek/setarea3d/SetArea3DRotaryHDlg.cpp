/*
 * Builds and shows the rotary scan settings. It creates the rotary parameter copy, edit logic and
 * 3D view for the shared 3D dialog flow, and counts an area's grid across the end of the turning
 * range. It locks the x and y fields of rescan areas, and moves z1 between the Z field and the
 * current area before the preview is refreshed.
 */
#include "drivers/vek/setarea3d/SetArea3DRotaryHDlg.h"

#include "drivers/framework/ScanParamKinds.h"
#include "drivers/vek/ScanParamUIRotaryH.h"
#include "drivers/vek/ViewScreen3DRotaryH.h"
#include "drivers/vek/ViewScreen3DVEK.h"
#include "platform/ui/dialogs/DataExchange.h"

#include <iterator>
#include <memory>

namespace {

constexpr int kUnitLabels[] = {IDC_3D_UNIT_PITCH_X, IDC_3D_UNIT_X1, IDC_3D_UNIT_X2, IDC_3D_UNIT_Z};
// Disabled for areas picked in the program's view: their geometry is the program's.
constexpr int kRescanLocked[] = {IDC_AREA_X1,    IDC_AREA_X2,    IDC_SPIN_X1,    IDC_SPIN_X2,
                                 IDC_3D_UNIT_X1, IDC_3D_UNIT_X2, IDC_AREA_Y1,    IDC_AREA_Y2,
                                 IDC_SPIN_Y1,    IDC_SPIN_Y2,    IDC_3D_UNIT_Y1, IDC_3D_UNIT_Y2};

} // namespace

// The caller owns the result. If Copy fails, the unique_ptr frees the new object and nullptr is
// returned.
CScanParam* CSetArea3DRotaryHDlg::CreateParamCopy(const CScanParam* source) {
    auto copy = std::make_unique<CScanParamRotaryH>(source->GetModeInfo());
    return copy->Copy(*source) ? copy.release() : nullptr;
}

CScanParamUIBase* CSetArea3DRotaryHDlg::CreateParamUI(tagSCAN_AREA* area) {
    // Unlike CreateParamUIFor, this carries the dialog's m_bDivisions setting. The caller deletes
    // the object.
    auto* ui = new CScanParamUIRotaryH(m_pModeInfo, area, m_bMetric);
    ui->m_bDivisions = m_bDivisions;
    return ui;
}

CScanParamUIVEK* CSetArea3DRotaryHDlg::CreateParamUIFor(const tagSCANMODEINFO* mode,
                                                        tagSCAN_AREA* area, int metric) {
    return new CScanParamUIRotaryH(mode, area, metric);
}

CViewScreenBase* CSetArea3DRotaryHDlg::CreateView() {
    return new CViewScreen3DRotaryH(this);
}

void CSetArea3DRotaryHDlg::GetAreaGrid(const tagSCAN_AREA* a, int* columns, int* lines) {
    *columns = RasterCount(static_cast<long long>(a->x2) - a->x1, a->nPitchX);
    const int* clip = m_pModeInfo->HardClip;
    // HardClip runs x1, y1, z1, x2, y2, z2, so clip[1] and clip[4] bound the turning range. For a
    // wrapped area, the turn is (range end - y1) + (y2 - range start). Example: range 0..1800, y1
    // 1500, y2 300 gives 1800 + 300 - 0 - 1500 = 600.
    const long long turn = a->y1 < a->y2
                               ? static_cast<long long>(a->y2) - a->y1
                               : static_cast<long long>(clip[4]) + a->y2 - clip[1] - a->y1;
    *lines = RasterCount(turn, a->nPitchY);
}

BOOL CSetArea3DRotaryHDlg::OnInitDialog() {
    m_edZ.SubclassDlgItem(IDC_3D_Z, this);
    {
        // This is a temporary edit logic with no area, used only for the x pitch's decimals. It is
        // deleted at the end of the block.
        std::unique_ptr<CScanParamUIBase> ui(CreateParamUI(nullptr));
        m_edZ.m_nDecimals = ui->GetDecimalsPitchX();
    }
    m_edZ.m_bInchSuffix = m_bMetric;
    SetViewButtonIcons(IDB_3D_ROTARY_VIEW_STRIP);
    const StaticPicture pictures[] = {{IDC_ROTARY_WIDTH_PICTURE, IDB_3D_ROTARY_WIDTH},
                                      {IDC_ROTARY_TURN_PICTURE, IDB_3D_ROTARY_TURN},
                                      {IDC_3D_HEIGHT_PICTURE, IDB_3D_ROTARY_HEIGHT}};
    SetStaticPictures(pictures, static_cast<int>(std::size(pictures)));
    SetUnitLabels(kUnitLabels, static_cast<int>(std::size(kUnitLabels)));
    // Rescan areas keep the geometry they were picked with, so their x and y fields and spins are
    // disabled before the base initialises.
    if (IsRescan()) {
        for (int id : kRescanLocked) {
            if (CWnd* control = GetDlgItem(id)) {
                control->EnableWindow(FALSE);
            }
        }
    }
    return CSetArea3DVEKDlg::OnInitDialog();
}

void CSetArea3DRotaryHDlg::DoDataExchange(CDataExchange* pDX) {
    CSetArea3DVEKDlg::DoDataExchange(pDX);
    // When saving, z1 is parsed into the current area inside an edit scope. When filling, the
    // area's z1 and quality are shown.
    if (pDX->m_bSaveAndValidate) {
        CEditScanParam scope(m_pParam);
        if (tagSCAN_AREA* area = CurrentArea(scope)) {
            const CScanParamUIRotaryH ui(m_pModeInfo, area, m_bMetric);
            ReadZ(pDX, *area, ui);
        }
    } else if (const tagSCAN_AREA* area = CurrentParamArea()) {
        ShowZAndQuality(*area);
    }
    // The preview is refreshed in both directions, so it follows each save and each fill.
    if (m_pView != nullptr) {
        m_pView->UpdateAreas(m_pParam, m_nCurArea);
    }
}
