/*
 * Drives the area dialogs that pair numeric pitch and corner fields with a 3D preview.
 * OnInitDialog subclasses the six edits and sets their decimals and inch flag before the base
 * creates the view and runs the first exchange. DoDataExchange then either shows the current area
 * of m_pParam or, when saving, parses each field into a working copy that an edit scope writes
 * back. Spins, view buttons and pitch copying change areas through such scopes and refresh with
 * UpdateData(FALSE), which also recomputes the memory line. Once the estimate is hidden, it stays
 * hidden.
 */
#include "drivers/framework/setarea/SetArea3DDlg.h"

#include "drivers/framework/ScanParam.h"
#include "drivers/framework/ScanParamUIBase.h"
#include "drivers/framework/SkavoBaseDrv.h"
#include "drivers/framework/view/ViewScreen3D.h"
#include "platform/core/resources/NumberText.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/windows/Messages.h"
#include "stringids/DriverStringIds.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>

// Picks the unit by size. 1536 KB gives 1536/1024 = 1.5, shown with three decimals under the
// MBytes string. 512 gives "512" under KBytes, and zero or a negative count gives "0" under the
// Bytes string.
CString FormatMemoryEstimate(long long kbytes) {
    CString amount;
    UINT unit = IDS_MEMORY_BYTES;
    if (kbytes >= 1024) {
        amount = FormatDecimal(static_cast<double>(kbytes) / 1024.0, 3);
        unit = IDS_MEMORY_MBYTES;
    } else if (kbytes > 0) {
        amount.Format("%d", static_cast<int>(kbytes));
        unit = IDS_MEMORY_KBYTES;
    } else {
        amount.Format("%d", 0);
    }
    CString text;
    AfxFormatString1(text, unit, amount);
    return text;
}

// A non-positive pitch yields 0 instead of dividing by zero. The quotient truncates toward zero,
// so 1000 over a pitch of 3 gives 333 and -10 over 3 gives -3. A quotient outside int is clamped
// to INT_MIN or INT_MAX.
int RasterCount(long long extent, int pitch) {
    if (pitch <= 0) {
        return 0;
    }
    const long long count = extent / pitch;
    return static_cast<int>(std::clamp<long long>(count, INT_MIN, INT_MAX));
}

CSetArea3DDlg::CSetArea3DDlg(UINT templateId, CWnd* parent) : CSetAreaBaseDlg(templateId, parent) {}

// Null when there is no view or the view is not a CViewScreen3D.
CViewScreen3D* CSetArea3DDlg::View3D() const {
    return dynamic_cast<CViewScreen3D*>(m_pView);
}

void CSetArea3DDlg::SetViewButtonIcons(UINT stripId) {
    // Both view buttons draw their own text over images 0 and 1 of the strip.
    const ButtonImage views[] = {{IDC_VIEW_TOP, 0, true}, {IDC_VIEW_FRONT, 1, true}};
    SetButtonIcons(stripId, views, static_cast<int>(std::size(views)));
}

BOOL CSetArea3DDlg::OnInitDialog() {
    // Pairs an edit member with its control id, the edit logic's getter for its decimals, and an
    // axis index (0 x, 1 y) into the mode's coordinate systems.
    struct Field {
        CEvalEdit& edit;
        int id;
        int (CScanParamUIBase::*decimals)() const;
        int axis; // whose coordinate system decides the inch suffix
    };
    const Field fields[] = {
        {m_edPitchX, IDC_PITCH_X, &CScanParamUIBase::GetDecimalsPitchX, 0},
        {m_edPitchY, IDC_PITCH_Y, &CScanParamUIBase::GetDecimalsPitchY, 1},
        {m_edX1, IDC_AREA_X1, &CScanParamUIBase::GetDecimalsX, 0},
        {m_edX2, IDC_AREA_X2, &CScanParamUIBase::GetDecimalsX, 0},
        {m_edY1, IDC_AREA_Y1, &CScanParamUIBase::GetDecimalsY, 1},
        {m_edY2, IDC_AREA_Y2, &CScanParamUIBase::GetDecimalsY, 1},
    };
    // All subclassing happens before the base OnInitDialog, whose first data exchange finds the
    // edits through GetDlgItem and casts them to CEvalEdit. An edit not yet subclassed would not
    // pass that cast.
    m_Picture.SubclassDlgItem(IDC_VIEW_PICTURE, this);
    // The logic is made without an area, only to ask for decimals. When it cannot be made, the
    // edits keep the decimals they already have.
    std::unique_ptr<CScanParamUIBase> ui(CreateParamUI(nullptr));
    for (const Field& field : fields) {
        if (!field.edit.SubclassDlgItem(field.id, this)) {
            continue; // the template has no such field
        }
        if (ui != nullptr) {
            field.edit.m_nDecimals = (ui.get()->*field.decimals)();
        }
        // The flag is set only for metric units on an axis whose coordinate system is RECTANGULAR.
        // It is cleared otherwise, including when there is no mode info.
        field.edit.m_bInchSuffix =
            m_bMetric && m_pModeInfo != nullptr && m_pModeInfo->CoordSys[field.axis] == RECTANGULAR;
    }
    ui.reset();
    const ButtonImage icons[] = {
        {IDC_VIEW_ROTATE, 1}, {IDC_VIEW_MOVE, 2}, {IDC_VIEW_ZOOM, 3}, {IDC_VIEW_FIT, 4}};
    SetButtonIcons(IDB_VIEW_BUTTONS_3D, icons, static_cast<int>(std::size(icons)));
    // When the base fails it has already ended the dialog with IDCANCEL, so the view setup below
    // is skipped.
    if (!CSetAreaBaseDlg::OnInitDialog()) {
        return FALSE;
    }
    if (CViewScreen3D* view = View3D()) {
        view->SetTopView(m_nViewDir);
        // The mode radios have consecutive ids, so mouse mode 0, 1 or 2 checks Rotate (1000), Move
        // (1001) or Zoom (1002).
        CheckRadioButton(IDC_VIEW_ROTATE, IDC_VIEW_ZOOM, IDC_VIEW_ROTATE + view->GetMouseMode());
    }
    return TRUE;
}

void CSetArea3DDlg::DoDataExchange(CDataExchange* pDX) {
    CSetAreaBaseDlg::DoDataExchange(pDX);
    // Showing reads the live parameters directly, without a scope, since nothing is changed.
    if (!pDX->m_bSaveAndValidate) {
        CheckRadioButton(IDC_VIEW_TOP, IDC_VIEW_FRONT,
                         m_nViewDir == 1 ? IDC_VIEW_TOP : IDC_VIEW_FRONT);
        const tagSCAN_AREA* area = CurrentParamArea();
        std::unique_ptr<CScanParamUIBase> ui(CreateCurrentParamUI());
        if (area != nullptr && ui != nullptr) {
            ShowField(IDC_PITCH_X, ui->FormatPitchX(area->nPitchX));
            ShowField(IDC_PITCH_Y, ui->FormatPitchY(area->nPitchY));
            const CAreaBox box(area);
            // Only as many corners as nAreaForm gives, at most two: a form of 1 shows only X1/Y1,
            // and 0 or less shows none. Corner 0 is the box's lo and goes to X1/Y1; corner 1 is
            // its hi and goes to X2/Y2, since those ids are one apart.
            const int corners = std::min(2, area->nAreaForm);
            for (int i = 0; i < corners; ++i) {
                const int* corner = i == 0 ? box.lo : box.hi;
                ShowField(IDC_AREA_X1 + i, ui->FormatX(corner[0]));
                ShowField(IDC_AREA_Y1 + i, ui->FormatY(corner[1]));
            }
        }
        // Runs on every show, so spins, view changes and field edits all refresh the estimate.
        UpdateMemoryEstimate();
        return;
    }
    // Saving puts the parsed values into the scope's working copy, which is written back when
    // scope ends at return. With no current area or no logic, nothing is read.
    CEditScanParam scope(m_pParam);
    tagSCAN_AREA* area = CurrentArea(scope);
    if (area == nullptr) {
        return;
    }
    std::unique_ptr<CScanParamUIBase> ui(CreateParamUI(area));
    if (ui == nullptr) {
        return;
    }
    // ExchangeField applies the parse only to a text that evaluates, then shows the formatted
    // stored value again, so a refused entry reverts.
    const CScanParamUIBase& logic = *ui;
    ExchangeField(
        pDX, IDC_PITCH_X, area->nPitchX, [&](double v) { return logic.ParsePitchX(v); },
        [&](int steps) { return logic.FormatPitchX(steps); });
    ExchangeField(
        pDX, IDC_PITCH_Y, area->nPitchY, [&](double v) { return logic.ParsePitchY(v); },
        [&](int steps) { return logic.FormatPitchY(steps); });
    auto parseX = [&](double v) { return logic.ParseX(v); };
    auto formatX = [&](int steps) { return logic.FormatX(steps); };
    auto parseY = [&](double v) { return logic.ParseY(v); };
    auto formatY = [&](int steps) { return logic.FormatY(steps); };
    ExchangeField(pDX, IDC_AREA_X1, area->x1, parseX, formatX);
    // Y1's result is kept so the check below runs only when both Y fields exist.
    const BOOL readY1 = ExchangeField(pDX, IDC_AREA_Y1, area->y1, parseY, formatY);
    ExchangeField(pDX, IDC_AREA_X2, area->x2, parseX, formatX);
    if (ExchangeField(pDX, IDC_AREA_Y2, area->y2, parseY, formatY) && readY1 &&
        area->y2 < area->y1) {
        // A Y2 below Y1 is raised to Y1 and shown again: y1 200 and y2 150 leave both at 200.
        area->y2 = area->y1;
        ShowField(IDC_AREA_Y2, logic.FormatY(area->y2));
    }
}

void CSetArea3DDlg::HideEstimate() {
    // The flag is set first, so UpdateMemoryEstimate returns early for the rest of the dialog's
    // life.
    m_bEstimateHidden = TRUE;
    for (int id : {IDC_MEMORY_LABEL, IDC_MEMORY_AMOUNT}) {
        if (CWnd* control = GetDlgItem(id)) {
            control->ShowWindow(SW_HIDE);
        }
    }
}

void CSetArea3DDlg::UpdateMemoryEstimate() {
    if (m_bEstimateHidden) {
        return;
    }
    // No parameters, no areas or no driver hides the line for good.
    if (m_pParam == nullptr || m_pParam->GetAreaCount() == 0 || m_pDriver == nullptr) {
        HideEstimate();
        return;
    }
    long long total = 0;
    for (int i = 0; i < m_pParam->GetAreaCount(); ++i) {
        // Columns and lines stay 0 for an area with a non-positive pitch, so GetAreaGrid is never
        // asked about it.
        tagMEM_ESTIMATE estimate{0, 0, 0};
        const tagSCAN_AREA* area = m_pParam->GetArea(i);
        if (area->nPitchX > 0 && area->nPitchY > 0) {
            GetAreaGrid(area, &estimate.nColumns, &estimate.nLines);
        }
        // A driver that gives no estimate for any one area hides the whole line.
        if (!m_pDriver->EstimateMemory(&estimate)) {
            HideEstimate(); // no estimate callback
            return;
        }
        // A negative result counts as 0, and the sum of int estimates is kept in long long.
        total += std::max(estimate.nKBytes, 0);
    }
    ShowField(IDC_MEMORY_AMOUNT, FormatMemoryEstimate(total));
}

BOOL CSetArea3DDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        CViewScreen3D* view = View3D();
        switch (id) {
        case IDC_VIEW_ROTATE:
        case IDC_VIEW_MOVE:
        case IDC_VIEW_ZOOM:
            if (view != nullptr) {
                // The mode is the offset from Rotate: 0, 1 or 2.
                view->SetMouseMode(id - IDC_VIEW_ROTATE);
            }
            return TRUE;
        case IDC_VIEW_FIT:
            if (view != nullptr) {
                view->FitView();
                view->Invalidate();
            }
            return TRUE;
        case IDC_VIEW_TOP:
        case IDC_VIEW_FRONT:
            // Top sets 1 and Front 0, matching the radio check in DoDataExchange.
            m_nViewDir = id == IDC_VIEW_TOP ? 1 : 0;
            if (view != nullptr) {
                view->SetTopView(m_nViewDir);
            }
            // Shows the radios and fields again, which also recomputes the estimate.
            UpdateData(FALSE);
            return TRUE;
        default:
            break;
        }
    }
    return CSetAreaBaseDlg::OnCommand(wParam, lParam);
}

BOOL CSetArea3DDlg::OnSpinDelta(int id, BOOL up, const NMHDR* header) {
    // Only the two pitch spins and the four corner spins (27021 to 27024) are taken. FALSE leaves
    // the others to the default handling.
    const bool pitch = id == IDC_SPIN_PITCH_X || id == IDC_SPIN_PITCH_Y;
    const bool corner = id >= IDC_SPIN_X1 && id <= IDC_SPIN_Y2;
    if (!pitch && !corner) {
        return FALSE;
    }
    // Moving the focus first makes a field being typed in lose it and commit, before the step uses
    // its value.
    FocusSpin(header);
    OnSpin(id, up);
    return TRUE;
}

void CSetArea3DDlg::OnSpin(int id, BOOL up) {
    {
        // The scope lives in the inner block, so the stepped copy is written back before
        // UpdateData(FALSE) shows it.
        CEditScanParam scope(m_pParam);
        tagSCAN_AREA* area = CurrentArea(scope);
        std::unique_ptr<CScanParamUIBase> ui(area != nullptr ? CreateParamUI(area) : nullptr);
        if (ui == nullptr) {
            return;
        }
        switch (id) {
        case IDC_SPIN_PITCH_X:
            area->nPitchX = ui->StepPitchX(area->nPitchX, up);
            break;
        case IDC_SPIN_PITCH_Y:
            area->nPitchY = ui->StepPitchY(area->nPitchY, up);
            break;
        case IDC_SPIN_X1:
            area->x1 = ui->StepX(area->x1, up);
            break;
        case IDC_SPIN_X2:
            area->x2 = ui->StepX(area->x2, up);
            break;
        case IDC_SPIN_Y1:
            area->y1 = ui->StepY(area->y1, up);
            break;
        case IDC_SPIN_Y2:
            area->y2 = ui->StepY(area->y2, up);
            break;
        default:
            break;
        }
        // Corner ids start at 27021, above both pitch ids, so only corner steps get FixArea.
        if (id >= IDC_SPIN_X1) {
            ui->FixArea(area);
        }
    }
    UpdateData(FALSE);
}

void CSetArea3DDlg::CopyPitchToAllAreas(bool pitchX) {
    {
        // All areas change in one working copy and are written back together when the block ends.
        CEditScanParam scope(m_pParam);
        const tagSCAN_AREA* current = CurrentArea(scope);
        if (current == nullptr) {
            return;
        }
        const int pitch = pitchX ? current->nPitchX : current->nPitchY;
        // Walks the areas until GetArea returns null for an index past the last.
        for (int i = 0; tagSCAN_AREA* area = scope.GetArea(i); ++i) {
            (pitchX ? area->nPitchX : area->nPitchY) = pitch;
        }
    }
}

void CSetArea3DDlg::CopyPitchXToAllAreas() {
    CopyPitchToAllAreas(true);
}

void CSetArea3DDlg::CopyPitchYToAllAreas() {
    CopyPitchToAllAreas(false);
}
