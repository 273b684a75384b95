/*
 * Drives a set-area dialog for several surfaces of a part on a turntable. Every surface shares one
 * scan window, given as a depth centred on an offset along y, plus a height, pitches and a
 * turntable angle per surface. DoDataExchange moves values between the controls and the
 * parameters, converting through CPlanarFields; ReadControls edits the current area and copies its
 * window to the others. Spins and the surface combo edit the parameters directly, then
 * UpdateData(FALSE) refreshes the fields and passes the areas to the view. m_nOffset holds the
 * window's centre between calls, and rescans keep the program's window and angles locked.
 */
#include "drivers/vek/setarea3d/SetArea3DPlanarHDlg.h"

#include "drivers/framework/ScanParamKinds.h"
#include "drivers/vek/MachineJobs.h"
#include "drivers/vek/ScanParamUIPlanarH.h"
#include "drivers/vek/ViewScreen3DPlanarH.h"
#include "drivers/vek/setarea3d/PlanarFields.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/windows/Messages.h"
#include "stringids/VEKDrvStringIds.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

// The unit labels that SetUnitLabels fills, given as control ids for OnInitDialog.
constexpr int kUnitLabels[] = {IDC_3D_UNIT_PITCH_X, IDC_PLANAR_UNIT_PITCH_Y, IDC_3D_UNIT_X1,
                               IDC_3D_UNIT_X2,      IDC_PLANAR_UNIT_DEPTH,   IDC_PLANAR_UNIT_OFFSET,
                               IDC_3D_UNIT_Z};
// Disabled for areas picked in the program's view: their number, window and
// angles are the program's.
constexpr int kRescanLocked[] = {IDC_PLANAR_SURFACES,
                                 IDC_PLANAR_DEPTH,
                                 IDC_PLANAR_OFFSET,
                                 IDC_PLANAR_SPIN_DEPTH,
                                 IDC_PLANAR_SPIN_OFFSET,
                                 IDC_3D_UNIT_X1,
                                 IDC_3D_UNIT_X2,
                                 IDC_PLANAR_ANGLE,
                                 IDC_PLANAR_SPIN_ANGLE,
                                 IDC_PLANAR_UNIT_ANGLE,
                                 IDC_AREA_Y1,
                                 IDC_AREA_Y2,
                                 IDC_SPIN_Y1,
                                 IDC_SPIN_Y2,
                                 IDC_3D_UNIT_Y1,
                                 IDC_3D_UNIT_Y2};
// Editable only while there is one surface (several are centred on the axis).
constexpr int kOffsetControls[] = {IDC_PLANAR_OFFSET_LABEL, IDC_PLANAR_OFFSET,
                                   IDC_PLANAR_SPIN_OFFSET, IDC_PLANAR_UNIT_OFFSET};

// The window of a surface centred on the offset: y1 = offset - half, y2 =
// offset + half.
void CentreOn(tagSCAN_AREA& area, int offset, long long half) {
    // offset ± half is computed in long long and only then narrowed to int.
    area.y1 = static_cast<int>(offset - half);
    area.y2 = static_cast<int>(offset + half);
}

} // namespace

// The unique_ptr deletes the copy when Copy fails, so nullptr is returned with nothing leaked; on
// success the caller owns the copy.
CScanParam* CSetArea3DPlanarHDlg::CreateParamCopy(const CScanParam* source) {
    auto copy = std::make_unique<CScanParamPlanarH>(source->GetModeInfo());
    return copy->Copy(*source) ? copy.release() : nullptr;
}

CScanParamUIBase* CSetArea3DPlanarHDlg::CreateParamUI(tagSCAN_AREA* area) {
    return new CScanParamUIPlanarH(m_pModeInfo, area, m_bMetric);
}

CScanParamUIVEK* CSetArea3DPlanarHDlg::CreateParamUIFor(const tagSCANMODEINFO* mode,
                                                        tagSCAN_AREA* area, int metric) {
    return new CScanParamUIPlanarH(mode, area, metric);
}

CViewScreenBase* CSetArea3DPlanarHDlg::CreateView() {
    return new CViewScreen3DPlanarH(this);
}

// The extents are widened to long long before RasterCount sees them.
void CSetArea3DPlanarHDlg::GetAreaGrid(const tagSCAN_AREA* a, int* columns, int* lines) {
    *columns = RasterCount(static_cast<long long>(a->x2) - a->x1, a->nPitchX);
    *lines = RasterCount(static_cast<long long>(a->y2) - a->y1, a->nPitchY);
}

// Built fresh on each call, so it reads the current mode and unit.
CPlanarFields CSetArea3DPlanarHDlg::Fields() const {
    return CPlanarFields(*m_pModeInfo, m_bMetric);
}

// Ids without a control are skipped.
void CSetArea3DPlanarHDlg::EnableControls(const int* ids, int count, BOOL enable) {
    for (int i = 0; i < count; ++i) {
        if (CWnd* control = GetDlgItem(ids[i])) {
            control->EnableWindow(enable);
        }
    }
}

// The edits are subclassed before their decimals and suffix flags are set. The Z decimals are
// taken from the pitch-x decimals of a temporary UI made without an area. The offset starts at the
// current window's midpoint, summed in long long. All of this runs before the base OnInitDialog.
BOOL CSetArea3DPlanarHDlg::OnInitDialog() {
    const int lengthDecimals = m_bMetric ? 1 : 3;
    m_edDepth.SubclassDlgItem(IDC_PLANAR_DEPTH, this);
    m_edOffset.SubclassDlgItem(IDC_PLANAR_OFFSET, this);
    m_edZ.SubclassDlgItem(IDC_3D_Z, this);
    m_edAngle.SubclassDlgItem(IDC_PLANAR_ANGLE, this);
    m_edDepth.m_nDecimals = lengthDecimals;
    m_edOffset.m_nDecimals = lengthDecimals;
    {
        std::unique_ptr<CScanParamUIBase> ui(CreateParamUI(nullptr));
        m_edZ.m_nDecimals = ui->GetDecimalsPitchX();
    }
    m_edAngle.m_nDecimals = 2;
    m_edDepth.m_bInchSuffix = m_bMetric;
    m_edOffset.m_bInchSuffix = m_bMetric;
    m_edZ.m_bInchSuffix = m_bMetric;
    m_edAngle.m_bInchSuffix = FALSE;
    if (const tagSCAN_AREA* area = CurrentParamArea()) {
        m_nOffset = static_cast<int>((static_cast<long long>(area->y1) + area->y2) / 2);
    }
    SetPictures();
    m_pSurfaceCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PLANAR_SURFACES));
    FillSurfaceList();
    SetUnitLabels(kUnitLabels, static_cast<int>(std::size(kUnitLabels)));
    if (IsRescan()) {
        EnableControls(kRescanLocked, static_cast<int>(std::size(kRescanLocked)), FALSE);
    }
    return CSetArea3DVEKDlg::OnInitDialog();
}

void CSetArea3DPlanarHDlg::SetPictures() {
    SetViewButtonIcons(IDB_3D_PLANAR_VIEW_STRIP);
    const ButtonImage nextSurface[] = {{IDC_PLANAR_NEXT_SURFACE, 0}};
    SetButtonIcons(IDB_3D_NEXT_SURFACE_STRIP, nextSurface,
                   static_cast<int>(std::size(nextSurface)));
    const StaticPicture pictures[] = {{IDC_PLANAR_DEPTH_PICTURE, IDB_3D_PLANAR_DEPTH},
                                      {IDC_PLANAR_WIDTH_PICTURE, IDB_3D_PLANAR_WIDTH},
                                      {IDC_PLANAR_OFFSET_PICTURE, IDB_3D_PLANAR_OFFSET},
                                      {IDC_3D_HEIGHT_PICTURE, IDB_3D_PLANAR_HEIGHT},
                                      {IDC_PLANAR_ANGLE_PICTURE, IDB_3D_PLANAR_ANGLE}};
    SetStaticPictures(pictures, static_cast<int>(std::size(pictures)));
}

// The list offers at least MIN_SURFACE_CHOICES entries, or more when there are more areas. Each
// item's text and data hold the same count, so FillControls can find an item by text and
// OnSurfaceCount can read it back by data.
void CSetArea3DPlanarHDlg::FillSurfaceList() {
    if (m_pSurfaceCombo == nullptr || m_pParam == nullptr) {
        return;
    }
    m_pSurfaceCombo->ResetContent();
    const int choices = std::max(m_pParam->GetAreaCount(), MIN_SURFACE_CHOICES);
    for (int n = 1; n <= choices; ++n) {
        CString text;
        text.Format("%d", n);
        const int item = m_pSurfaceCombo->AddString(text);
        m_pSurfaceCombo->SetItemData(item, static_cast<DWORD_PTR>(n));
    }
}

// On saving, rescans skip ReadControls because their window belongs to the program. In both
// directions the view then gets the parameters and the current area.
void CSetArea3DPlanarHDlg::DoDataExchange(CDataExchange* pDX) {
    CSetArea3DVEKDlg::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        if (!IsRescan()) {
            ReadControls(pDX);
        }
    } else {
        FillControls();
    }
    if (m_pView != nullptr) {
        m_pView->UpdateAreas(m_pParam, m_nCurArea);
    }
}

void CSetArea3DPlanarHDlg::FillControls() {
    const tagSCAN_AREA* area = CurrentParamArea();
    if (area == nullptr) {
        return;
    }
    const int surfaces = m_pParam->GetAreaCount();
    if (m_pSurfaceCombo != nullptr) {
        CString text;
        text.Format("%d", surfaces);
        // FindStringExact gives -1 when the count is not listed, and SetCurSel(-1) then clears the
        // selection.
        m_pSurfaceCombo->SetCurSel(m_pSurfaceCombo->FindStringExact(-1, text));
    }
    if (CWnd* next = GetDlgItem(IDC_PLANAR_NEXT_SURFACE)) {
        next->EnableWindow(surfaces >= 2);
    }
    const CPlanarFields fields = Fields();
    ShowField(IDC_PLANAR_DEPTH, fields.DepthText(area->y1, area->y2));
    ShowField(IDC_PLANAR_OFFSET, fields.OffsetText(m_nOffset));
    // Rescans leave the offset controls as OnInitDialog locked them.
    if (!IsRescan()) {
        EnableControls(kOffsetControls, static_cast<int>(std::size(kOffsetControls)),
                       surfaces == 1);
    }
    ShowZAndQuality(*area);
    ShowField(IDC_PLANAR_ANGLE, fields.AngleText(area->nSurfaceIndex));
}

void CSetArea3DPlanarHDlg::ReadControls(CDataExchange* pDX) {
    const CPlanarFields fields = Fields();
    CEditScanParam scope(m_pParam);
    tagSCAN_AREA* area = CurrentArea(scope);
    if (area == nullptr) {
        return;
    }
    // The depth stays as it was when the field cannot be read.
    long long depth = static_cast<long long>(area->y2) - area->y1;
    if (double typed = 0; ReadFieldValue(pDX, IDC_PLANAR_DEPTH, typed)) {
        depth = fields.ParseDepth(typed);
    }
    ExchangeField(
        pDX, IDC_PLANAR_OFFSET, m_nOffset, [&](double v) { return fields.ParseOffset(v); },
        [&](int steps) { return fields.OffsetText(steps); });
    // The window must fit round the offset inside the machine's y range.
    const long long room = fields.Range() - 2LL * std::llabs(m_nOffset);
    // Example: Range 2000, offset 300, depth 1600. 600 + 1600 exceeds 2000, so fitted is 1400 and
    // the window becomes -400 to 1000. An odd depth loses one step in halving: 1401 becomes 1400.
    long long fitted = depth;
    if (2LL * std::llabs(m_nOffset) + depth > fields.Range()) {
        fitted = std::max(room, 0LL);
    }
    CentreOn(*area, m_nOffset, fitted / 2);
    ShowField(IDC_PLANAR_DEPTH, fields.DepthText(area->y1, area->y2));

    // ReadZ reads the height through this UI.
    const std::unique_ptr<CScanParamUIVEK> ui(CreateParamUIFor(m_pModeInfo, area, m_bMetric));
    ReadZ(pDX, *area, *ui);
    // All surfaces share one window.
    const tagSCAN_AREA window = *area;
    for (int i = 0; tagSCAN_AREA* other = scope.GetArea(i); ++i) {
        if (other == area) {
            continue;
        }
        other->x1 = window.x1;
        other->y1 = window.y1;
        other->z1 = window.z1;
        other->x2 = window.x2;
        other->y2 = window.y2;
        other->z2 = window.z2;
    }
    // The angle is read last and sets only the current area's surface index.
    ExchangeField(
        pDX, IDC_PLANAR_ANGLE, area->nSurfaceIndex, [&](double v) { return fields.ParseAngle(v); },
        [&](int index) { return fields.AngleText(index); });
}

BOOL CSetArea3DPlanarHDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_PLANAR_SURFACES && code == CBN_SELCHANGE) {
        OnSurfaceCount();
        return TRUE;
    }
    if (id == IDC_PLANAR_NEXT_SURFACE && code == BN_CLICKED) {
        OnNextSurface();
        return TRUE;
    }
    // Leaving the offset or angle field reads the whole dialog back, so the typed value reaches
    // the parameters at once.
    if (code == EN_KILLFOCUS && (id == IDC_PLANAR_OFFSET || id == IDC_PLANAR_ANGLE)) {
        UpdateData(TRUE);
        return TRUE;
    }
    // The typed pitch is committed to the current area first, then copied to every area, and the
    // fields are shown again.
    if (code == EN_KILLFOCUS && (id == IDC_PITCH_X || id == IDC_PITCH_Y)) {
        CommitFields();
        if (id == IDC_PITCH_X) {
            CopyPitchXToAllAreas();
        } else {
            CopyPitchYToAllAreas();
        }
        UpdateData(FALSE);
        return TRUE;
    }
    return CSetArea3DVEKDlg::OnCommand(wParam, lParam);
}

// Each handled spin ends in UpdateData(FALSE), so the fields and the view show the new values. The
// pitch spins use the base's step before the value is copied to all areas.
BOOL CSetArea3DPlanarHDlg::OnSpinDelta(int id, BOOL up, const NMHDR* header) {
    switch (id) {
    case IDC_PLANAR_SPIN_DEPTH:
        OnDepthSpin(up);
        break;
    case IDC_PLANAR_SPIN_OFFSET:
        OnOffsetSpin(up);
        break;
    case IDC_PLANAR_SPIN_ANGLE:
        OnAngleSpin(up);
        break;
    case IDC_SPIN_PITCH_X:
    case IDC_SPIN_PITCH_Y:
        CSetArea3DVEKDlg::OnSpinDelta(id, up, header);
        if (id == IDC_SPIN_PITCH_X) {
            CopyPitchXToAllAreas();
        } else {
            CopyPitchYToAllAreas();
        }
        break;
    default:
        return CSetArea3DVEKDlg::OnSpinDelta(id, up, header);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CSetArea3DPlanarHDlg::OnSurfaceCount() {
    if (m_pSurfaceCombo == nullptr || m_pParam == nullptr) {
        return;
    }
    const int selection = m_pSurfaceCombo->GetCurSel();
    if (selection < 0) {
        return;
    }
    const int surfaces = static_cast<int>(m_pSurfaceCombo->GetItemData(selection));
    const CPlanarFields fields = Fields();
    // Example: 360 positions and 3 surfaces give step 120, so the areas get indices 0, 120 and
    // 240.
    const int step = fields.SurfaceStep(surfaces);
    {
        CEditScanParam scope(m_pParam);
        if (tagSCAN_PARAM* block = scope.GetBlock()) {
            block->bZUpper = step; // the surface step shares this word
        }
    }
    // Areas are trimmed from the end to the chosen count, but never below one; the view drops the
    // same indices.
    while (m_pParam->GetAreaCount() > std::max(surfaces, 1)) {
        const int last = m_pParam->GetAreaCount() - 1;
        m_pParam->RemoveArea(last);
        if (m_pView != nullptr) {
            m_pView->RemoveArea(last);
        }
    }
    // New surfaces copy the last area. A failed AddArea stops the loop, leaving fewer areas than
    // chosen.
    while (m_pParam->GetAreaCount() < surfaces) {
        const tagSCAN_AREA copy = *m_pParam->GetArea(m_pParam->GetAreaCount() - 1);
        if (m_pParam->AddArea(&copy) == nullptr) {
            break;
        }
        if (m_pView != nullptr) {
            m_pView->AddArea(&copy);
        }
    }
    // Several surfaces are centred on the axis, so their offset is 0.
    if (surfaces != 1) {
        m_nOffset = 0;
    }
    {
        CEditScanParam scope(m_pParam);
        for (int j = 0; tagSCAN_AREA* area = scope.GetArea(j); ++j) {
            area->nSurfaceIndex = j * step;
            // Each area keeps its depth but is recentred: y1 100 and y2 900 at offset 0 give -400
            // to 400.
            CentreOn(*area, m_nOffset, (static_cast<long long>(area->y2) - area->y1) / 2);
        }
    }
    // The former current area may have been removed, so selection returns to the first.
    m_nCurArea = 0;
    UpdateData(FALSE);
}

void CSetArea3DPlanarHDlg::OnNextSurface() {
    const int surfaces = m_pParam != nullptr ? m_pParam->GetAreaCount() : 0;
    // After the last surface, selection wraps to the first.
    m_nCurArea = m_nCurArea + 1 < surfaces ? m_nCurArea + 1 : 0;
    UpdateData(FALSE);
}

// The fields are built before the scope opens, and edit runs while the scope is alive. Nothing is
// done when there is no current area.
template <class Edit> void CSetArea3DPlanarHDlg::EditCurrentArea(Edit edit) {
    const CPlanarFields fields = Fields();
    CEditScanParam scope(m_pParam);
    if (tagSCAN_AREA* area = CurrentArea(scope)) {
        edit(*area, fields);
    }
}

void CSetArea3DPlanarHDlg::OnDepthSpin(BOOL up) {
    EditCurrentArea([&](tagSCAN_AREA& area, const CPlanarFields& fields) {
        const long long a = fields.SpinStep();
        // d is the depth cut down to a multiple of a. Example: a = 5 and depth 103 give d = 100.
        // Up makes it 105, half 52, and the window 104 wide.
        const long long d = a * ((static_cast<long long>(area.y2) - area.y1) / a);
        long long half = 0;
        if (!up) {
            // Shrinking stops at a, and growing stops at Range. Either way the depth then stays as
            // it is.
            half = (d - a >= a ? d - a : d) / 2;
        } else {
            half = (d + a <= fields.Range() ? d + a : d) / 2;
        }
        const int* clip = m_pModeInfo->HardClip;
        // The new window is applied only if it fits inside HardClip[1] to HardClip[4]; otherwise
        // the area is left unchanged.
        if (m_nOffset - half >= clip[1] && m_nOffset + half <= clip[4]) {
            CentreOn(area, m_nOffset, half);
        }
    });
}

void CSetArea3DPlanarHDlg::OnOffsetSpin(BOOL up) {
    EditCurrentArea([&](tagSCAN_AREA& area, const CPlanarFields& fields) {
        const long long a = fields.SpinStep();
        const int* clip = m_pModeInfo->HardClip;
        long long move = 0;
        // A move that would take either end past the clip becomes 0, and offset and window stay as
        // they were.
        if (up && area.y2 + a <= clip[4]) {
            move = a;
        } else if (!up && area.y1 - a >= clip[1]) {
            move = -a;
        }
        m_nOffset = static_cast<int>(m_nOffset + move);
        area.y1 = static_cast<int>(area.y1 + move);
        area.y2 = static_cast<int>(area.y2 + move);
    });
}

void CSetArea3DPlanarHDlg::OnAngleSpin(BOOL up) {
    EditCurrentArea([&](tagSCAN_AREA& area, const CPlanarFields& fields) {
        area.nSurfaceIndex = fields.StepAngle(area.nSurfaceIndex, up);
    });
}

// While an identify job is pending, a message is shown and the action is refused. Otherwise the
// base decides.
BOOL CSetArea3DPlanarHDlg::RefuseWhileBusy() {
    if (g_pIdentifyJob.load() != nullptr) {
        AfxMessageBox(IDS_MACHINE_BUSY, MB_OK | MB_ICONEXCLAMATION);
        return TRUE;
    }
    return CSetArea3DVEKDlg::RefuseWhileBusy();
}
