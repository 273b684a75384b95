/*
 * Adds the Z height, quality, and Z-upper-limit handling shared by the rotary and planar 3D
 * dialogs. Commands and spins are routed here before they fall through to the 3D base. Edits
 * happen inside a CEditScanParam scope, and the scope is closed before UpdateData(FALSE) shows the
 * result. A finished Z-upper measurement arrives as WM_ZUPPER_DONE and goes through
 * ApplyViewToParam. RefuseWhileBusy blocks Scan and Cancel while g_pZUpperJob is set.
 */
#include "drivers/vek/setarea3d/SetArea3DVEKDlg.h"

#include "drivers/framework/ModuleFolder.h"
#include "drivers/framework/ScanParam.h"
#include "drivers/vek/MachineJobs.h"
#include "drivers/vek/ScanParamUIVEK.h"
#include "drivers/vek/ViewScreen3DVEK.h"
#include "drivers/vek/ZUpperPointParam.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/windows/Messages.h"
#include "stringids/VEKDrvStringIds.h"

#include <cstdio>
#include <iterator>
#include <memory>

namespace {

// This is appended to the module folder in GetHelpInfo.
constexpr const char* kPopupHelp = "/VEKDrv.chm::/vekdrv_popup.txt";

} // namespace

const DWORD CSetArea3DVEKDlg::s_aHelpIds[] = {0, 0};

CViewScreen3DVEK* CSetArea3DVEKDlg::ViewVEK() const {
    return dynamic_cast<CViewScreen3DVEK*>(m_pView);
}

BOOL CSetArea3DVEKDlg::IsRescan() const {
    // Each link is checked for null, so a dialog without parameters counts as no rescan.
    return m_pParam != nullptr && m_pParam->GetParam() != nullptr &&
           m_pParam->GetParam()->bRescan != 0;
}

void CSetArea3DVEKDlg::GetHelpInfo(const DWORD** ids, char path[MAX_PATH]) {
    *ids = s_aHelpIds;
    // snprintf cuts the path to fit MAX_PATH, so a long folder gives a truncated path rather than
    // an overrun.
    std::snprintf(path, MAX_PATH, "%s%s", static_cast<LPCTSTR>(GetModuleFolder()), kPopupHelp);
}

BOOL CSetArea3DVEKDlg::OnInitDialog() {
    const ButtonImage measure[] = {{IDC_3D_ZUPPER_MEASURE, ZUPPER_STRIP_IMAGE}};
    SetButtonIcons(IDB_3D_ZUPPER_STRIP, measure, static_cast<int>(std::size(measure)));
    // A finished measurement copies the preview's Z handle point into the parameters and refills
    // the controls.
    SetMessageHandler(WM_ZUPPER_DONE, [this](WPARAM, LPARAM) {
        ApplyViewToParam();
        return LRESULT{0};
    });
    // The base initialisation runs last, after the icons and the handler are set.
    return CSetArea3DDlg::OnInitDialog();
}

void CSetArea3DVEKDlg::ApplyViewToParam() {
    CSetArea3DDlg::ApplyViewToParam();
    int point[2];
    // The stored point and the controls change only when the view is a VEK view and it supplies a
    // point.
    if (ViewVEK() != nullptr && ViewVEK()->GetZUpperPoint(point)) {
        StoreZUpperPoint(m_pParam, point);
        UpdateData(FALSE);
    }
}

void CSetArea3DVEKDlg::DoDataExchange(CDataExchange* pDX) {
    CSetArea3DDlg::DoDataExchange(pDX);
    const tagSCAN_PARAM* header = m_pParam != nullptr ? m_pParam->GetParam() : nullptr;
    // Saving has nothing extra here; z1 and quality are saved by the derived dialogs and the click
    // handlers.
    if (pDX->m_bSaveAndValidate || header == nullptr) {
        return;
    }
    CheckDlgButton(IDC_3D_ZUPPER, header->bZUpper != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* measure = GetDlgItem(IDC_3D_ZUPPER_MEASURE)) {
        measure->EnableWindow(header->bZUpper != 0);
    }
}

void CSetArea3DVEKDlg::ShowZAndQuality(const tagSCAN_AREA& area) {
    std::unique_ptr<CScanParamUIVEK> ui(
        CreateParamUIFor(m_pModeInfo, const_cast<tagSCAN_AREA*>(&area), m_bMetric));
    ShowField(IDC_3D_Z, ui->FormatZValue(area.z1));
    CheckRadioButton(IDC_3D_FINE, IDC_3D_DRAFT, area.bDraft ? IDC_3D_DRAFT : IDC_3D_FINE);
}

void CSetArea3DVEKDlg::ReadZ(CDataExchange* pDX, tagSCAN_AREA& area, const CScanParamUIVEK& ui) {
    // The area's z1 is parsed from the field's value and written back as formatted text in the
    // area's units.
    ExchangeField(
        pDX, IDC_3D_Z, area.z1, [&](double v) { return ui.ParseZValue(v); },
        [&](int steps) { return ui.FormatZValue(steps); });
}

BOOL CSetArea3DVEKDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only button clicks are handled here; every other command falls through to the base.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_3D_FINE:
        case IDC_3D_DRAFT:
            OnQualityClicked();
            return TRUE;
        case IDC_3D_ZUPPER:
            OnZUpperClicked();
            return TRUE;
        case IDC_3D_ZUPPER_MEASURE:
            OnMeasureZUpper();
            return TRUE;
        default:
            break;
        }
    }
    return CSetArea3DDlg::OnCommand(wParam, lParam);
}

BOOL CSetArea3DVEKDlg::OnSpinDelta(int id, BOOL up, const NMHDR* header) {
    if (id == IDC_3D_SPIN_Z) {
        OnZSpin(up);
        return TRUE;
    }
    return CSetArea3DDlg::OnSpinDelta(id, up, header);
}

void CSetArea3DVEKDlg::OnZSpin(BOOL up) {
    // The field's text is read first, so a typed height is stepped from rather than lost.
    UpdateData(TRUE);
    {
        CEditScanParam scope(m_pParam);
        tagSCAN_AREA* area = CurrentArea(scope);
        if (area == nullptr) {
            return;
        }
        std::unique_ptr<CScanParamUIVEK> ui(CreateParamUIFor(m_pModeInfo, area, m_bMetric));
        area->z1 = ui->StepZValue(area->z1, up);
        // In a rescan, every area takes the stepped z1. The loop ends at the first index where
        // GetArea returns null.
        if (scope.m_pCopy->bRescan) {
            const int z1 = area->z1;
            for (int i = 0; tagSCAN_AREA* other = scope.GetArea(i); ++i) {
                other->z1 = z1;
            }
        }
    }
    UpdateData(FALSE);
}

void CSetArea3DVEKDlg::OnQualityClicked() {
    {
        CEditScanParam scope(m_pParam);
        if (tagSCAN_AREA* area = CurrentArea(scope)) {
            // Either radio button sets bDraft from the Draft button's state alone.
            area->bDraft = IsDlgButtonChecked(IDC_3D_DRAFT) ? 1 : 0;
        }
    }
    UpdateData(FALSE);
}

void CSetArea3DVEKDlg::OnZUpperClicked() {
    const BOOL checked = IsDlgButtonChecked(IDC_3D_ZUPPER) != 0;
    int point[2] = {0, 0};
    {
        CEditScanParam scope(m_pParam);
        tagSCAN_PARAM* block = scope.GetBlock();
        // Without a parameter block, the function returns before the refill, so the check box
        // stays as the user left it.
        if (block == nullptr) {
            return;
        }
        block->bZUpper = checked;
        // The point is copied out while the scope is still open. The view then gets it after the
        // scope has ended.
        point[0] = block->ptZUpperX;
        point[1] = block->ptZUpperY;
    }
    if (checked && ViewVEK() != nullptr) {
        // The handle of the selected area goes to the stored point, and the
        // parameters read it back.
        ViewVEK()->SetZUpperPoint(point);
        ApplyViewToParam();
    }
    UpdateData(FALSE);
}

void CSetArea3DVEKDlg::OnMeasureZUpper() {
    // A missing VEK view and a query that does not start give the same message.
    if (ViewVEK() == nullptr || !ViewVEK()->StartZUpperQuery()) {
        AfxMessageBox(IDS_CANNOT_COMMUNICATE, MB_OK | MB_ICONEXCLAMATION);
    }
}

BOOL CSetArea3DVEKDlg::RefuseWhileBusy() {
    // A non-null g_pZUpperJob means a measurement started from the preview is still running.
    if (g_pZUpperJob.load() == nullptr) {
        return FALSE;
    }
    AfxMessageBox(IDS_MACHINE_BUSY, MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

void CSetArea3DVEKDlg::OnScan() {
    // Scan and Cancel go to the base only when no job is running, so the dialog stays open
    // meanwhile.
    if (!RefuseWhileBusy()) {
        CSetArea3DDlg::OnScan();
    }
}

void CSetArea3DVEKDlg::OnCancel() {
    if (!RefuseWhileBusy()) {
        CSetArea3DDlg::OnCancel();
    }
}
