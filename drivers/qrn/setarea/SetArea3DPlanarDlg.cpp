/*
 * Planar scan-area dialog built on the QRN base. It supplies the planar parameter copy, UI
 * formatter, view and help table, and moves values between its fields and the area that m_nCurArea
 * selects. A save through DoDataExchange reads width and offset into that area, but only when
 * their text changed since ShowFields wrote it, and reads the angles too. ShowFields then rewrites
 * every field from the block, so typed values come back quantised. Spins and the surface-count
 * list edit the block inside a CEditScanParam scope, then call UpdateData(FALSE). While
 * m_bEachSurface is off, corner and pitch changes of the current area go to every area.
 */
#include "drivers/qrn/setarea/SetArea3DPlanarDlg.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/ScanParam.h"
#include "drivers/qrn/QRNRecords.h"
#include "drivers/qrn/ScanParamQRN.h"
#include "drivers/qrn/ScanParamUIQRN.h"
#include "drivers/qrn/setarea/ScanAreaHelp.h"
#include "drivers/qrn/view/ViewScreen3DPlanar.h"
#include "platform/core/resources/NumberText.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/DataExchange.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// LengthSteps converts a millimetre entry with this before multiplying by Resolution[0]; 25.4 mm
// gives 1.0 inch.
constexpr double kInchesPerMillimetre = 0.03937008;
// SaveLengths negates a typed width below this bound, so -10 becomes 10; a value between it and 0
// stays as typed.
constexpr double kLeastNegative = -0.00002;
// Items the surfaces list offers at least.
constexpr int kLeastSurfaceItems = 6;
// Decimals of the width and offset edits: 1 in millimetres, 3 in inches; the three angle edits
// show 2.
constexpr int kLengthDecimalsMm = 1;
constexpr int kLengthDecimalsInch = 3;
constexpr int kAngleDecimals = 2;

constexpr int kUnitLabels[] = {5009, 5008, 5002, 28007, 5003, 28005};
// Controls OnInitDialog disables for a picked block (IsPicked): surface count, width, offset, y
// bounds, angles, their spins and labels, and the each-surface box.
constexpr int kPickedDisabled[] = {IDC_SURFACES,
                                   IDC_WIDTH,
                                   IDC_OFFSET,
                                   IDC_SPIN_WIDTH,
                                   IDC_SPIN_OFFSET,
                                   5003,
                                   28005,
                                   IDC_AREA_Y1,
                                   IDC_AREA_Y2,
                                   IDC_SPIN_Y1,
                                   IDC_SPIN_Y2,
                                   5002,
                                   28007,
                                   5015,
                                   5016,
                                   IDC_ANGLE,
                                   IDC_SPIN_ANGLE,
                                   5006,
                                   IDC_A_ANGLE,
                                   IDC_SPIN_A,
                                   5012,
                                   5011,
                                   IDC_C_ANGLE,
                                   IDC_SPIN_C,
                                   5014,
                                   5013,
                                   IDC_EACH_SURFACE};
// ShowFields shows this turntable group only when the mode has no A/C unit, and kACControls only
// when it has one.
constexpr int kTurntableControls[] = {27118, IDC_ANGLE, IDC_SPIN_ANGLE, 5006};
constexpr int kACControls[] = {5011, IDC_A_ANGLE, IDC_SPIN_A, 5012,
                               5013, IDC_C_ANGLE, IDC_SPIN_C, 5014};
constexpr int kOffsetControls[] = {IDC_OFFSET_LABEL, IDC_OFFSET, IDC_SPIN_OFFSET, 28005};

// v reduced one step at a time until q divides it (q not 0).
int DownToMultiple(int v, int q) {
    if (q == 0) {
        return v;
    }
    // Rounds towards minus infinity: v 7 and q 3 give r 1, so 6; v -7 gives r -1, so -7 - 2 = -9.
    const int r = v % q;
    return r == 0 ? v : v - (r > 0 ? r : r + std::abs(q));
}

// Gives a remainder in [0, modulus) for a positive modulus: -900 with 3600 becomes 2700, and 3601
// becomes 1. A modulus of 0 returns the value narrowed to int.
int Wrap(int64_t value, int modulus) {
    if (modulus == 0) {
        return static_cast<int>(value);
    }
    int64_t r = value % modulus;
    if (r < 0) {
        r += modulus;
    }
    return static_cast<int>(r);
}

} // namespace

// Pairs of control id and help topic, handed out by GetHelpInfo and ended by a 0, 0 pair.
const DWORD CSetArea3DPlanarDlg::s_aHelpIds[] = {
    1006,  3000,     1007,  3000,     1000,  3001,     1001,  3002,     1002,  3003,
    1005,  3004,     27088, 3005,     27050, 3013,     27116, 3013,     27093, 3013,
    27105, 3013,     27106, 3014,     27115, 3014,     27107, 3014,     27108, 3014,
    27051, 3015,     27117, 3015,     2015,  3015,     27024, 3015,     2014,  3015,
    27023, 3015,     27015, 3016,     300,   3016,     27012, 3016,     27016, 3016,
    310,   3016,     27013, 3016,     27057, 3017,     27058, 3017,     1009,  3018,
    5007,  3019,     27118, 3019,     27094, 3019,     27109, 3019,     27090, 3010,
    27089, 3010,     27017, 3011,     27018, 3011,     5000,  3011,     1011,  3012,
    5010,  3021,     1086,  NO_TOPIC, 5009,  NO_TOPIC, 5008,  NO_TOPIC, 28000, NO_TOPIC,
    28001, NO_TOPIC, 5003,  NO_TOPIC, 28005, NO_TOPIC, 5002,  NO_TOPIC, 28007, NO_TOPIC,
    5006,  NO_TOPIC, 0,     0};

CSetArea3DPlanarDlg::CSetArea3DPlanarDlg(CWnd* parent) : CSetArea3DQRNDlg(IDD_QRN_PLANAR, parent) {}

CScanParam* CSetArea3DPlanarDlg::CreateParamCopy(const CScanParam* source) {
    auto* copy = new CScanParamPlanar(source->GetModeInfo());
    copy->Copy(*source);
    return copy;
}

CScanParamUIBase* CSetArea3DPlanarDlg::CreateParamUI(tagSCAN_AREA* area) {
    return new CScanParamUIPlanar(m_pModeInfo, area, m_bMetric);
}

CViewScreenBase* CSetArea3DPlanarDlg::CreateView() {
    return new CViewScreen3DPlanar(this);
}

void CSetArea3DPlanarDlg::GetHelpInfo(const DWORD** ids, char path[MAX_PATH]) {
    *ids = s_aHelpIds;
    FormatPopupHelpPath(path);
}

// The corner differences are widened to long long before RasterCount, so x2 - x1 cannot overflow
// int.
void CSetArea3DPlanarDlg::GetAreaGrid(const tagSCAN_AREA* area, int* columns, int* lines) {
    *columns = RasterCount(static_cast<long long>(area->x2) - area->x1, area->nPitchX);
    *lines = RasterCount(static_cast<long long>(area->y2) - area->y1, area->nPitchY);
}

// Integer division: Resolution {1000, 250} gives 4 and {1000, 300} gives 3. With no mode info, or
// a Resolution[1] of 0, the result is 0.
int CSetArea3DPlanarDlg::Quantum() const {
    return m_pModeInfo != nullptr && m_pModeInfo->Resolution[1] != 0
               ? m_pModeInfo->Resolution[0] / m_pModeInfo->Resolution[1]
               : 0;
}

BOOL CSetArea3DPlanarDlg::HasAC() const {
    return m_pModeInfo != nullptr && HasACUnit(*m_pModeInfo);
}

// For a picked area (bRescan set), SaveLengths still reads width and offset but never rewrites or
// copies its corners.
BOOL CSetArea3DPlanarDlg::IsPicked() const {
    return m_pParam != nullptr && m_pParam->GetParam() != nullptr && m_pParam->GetParam()->bRescan;
}

// The texts are compared exactly, so any difference counts as an edit, even an equal value typed
// as 10 for a shown 10.0.
BOOL CSetArea3DPlanarDlg::IsFieldEdited(int id, const CString& shown) const {
    return !(CString(GetDlgItemText(id).c_str()) == WithDecimalMark(shown));
}

int CSetArea3DPlanarDlg::LengthSteps(double value) const {
    const double inches = m_bMetric ? value * kInchesPerMillimetre : value;
    return RoundHalfAway(static_cast<long double>(inches) * m_pModeInfo->Resolution[0]);
}

// Computes steps x 360 / resolution with two decimals: 900 steps of 3600 give "90.00". A
// resolution of 0 gives "0.00" instead of dividing by zero.
CString CSetArea3DPlanarDlg::FormatAngle(int steps, int resolution) {
    CString text;
    text.Format("%.2f", resolution != 0 ? static_cast<double>(steps) * 360.0 / resolution : 0.0);
    return text;
}

// The edits are subclassed, and the lists filled and disabled, before the base's OnInitDialog runs
// last, with m_bEachSurface already derived from the areas.
BOOL CSetArea3DPlanarDlg::OnInitDialog() {
    const int lengthDecimals = m_bMetric ? kLengthDecimalsMm : kLengthDecimalsInch;
    // The width and offset edits take the unit's decimals, and m_bInchSuffix takes m_bMetric as it
    // stands. An edit that fails to subclass is left unconfigured.
    for (CEvalEdit* edit : {&m_edWidth, &m_edOffset}) {
        if (edit->SubclassDlgItem(edit == &m_edWidth ? IDC_WIDTH : IDC_OFFSET, this)) {
            edit->m_nDecimals = lengthDecimals;
            edit->m_bInchSuffix = m_bMetric;
        }
    }
    const std::pair<CEvalEdit*, int> angles[] = {
        {&m_edAngle, IDC_ANGLE}, {&m_edAAngle, IDC_A_ANGLE}, {&m_edCAngle, IDC_C_ANGLE}};
    for (const auto& [edit, id] : angles) {
        if (edit->SubclassDlgItem(id, this)) {
            edit->m_nDecimals = kAngleDecimals;
            edit->m_bInchSuffix = 0;
        }
    }
    SetPictures();
    // The list offers the counts 1 to max(areas, 6), so 8 areas give items 1..8. Each item's data
    // is its count, which ShowFields matches and OnSurfaceCount reads.
    const int areas = m_pParam != nullptr ? m_pParam->GetAreaCount() : 0;
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SURFACES))) {
        const int items = std::max(areas, kLeastSurfaceItems);
        for (int n = 1; n <= items; ++n) {
            CString text;
            text.Format("%d", n);
            list->SetItemData(list->AddString(text), static_cast<DWORD_PTR>(n));
        }
    }
    SetUnitLabels(kUnitLabels, static_cast<int>(std::size(kUnitLabels)));
    if (IsPicked()) {
        for (const int id : kPickedDisabled) {
            if (CWnd* control = GetDlgItem(id)) {
                control->EnableWindow(FALSE);
            }
        }
    }
    // Each-surface mode starts off and turns on only when some area differs from area 0 in pitch
    // or in x/y corners. Angles and z are not compared, so surfaces that differ only in angle
    // share settings. A single area leaves it off.
    m_bEachSurface = 0;
    if (areas > 1) {
        const tagSCAN_AREA* first = m_pParam->GetArea(0);
        for (int i = 1; i < areas && !m_bEachSurface; ++i) {
            const tagSCAN_AREA* a = m_pParam->GetArea(i);
            m_bEachSurface = a->nPitchX != first->nPitchX || a->nPitchY != first->nPitchY ||
                             a->x1 != first->x1 || a->y1 != first->y1 || a->x2 != first->x2 ||
                             a->y2 != first->y2;
        }
    }
    return CSetArea3DQRNDlg::OnInitDialog();
}

void CSetArea3DPlanarDlg::SetPictures() {
    SetViewButtonIcons(IDB_QRN_PLANAR_VIEW_STRIP);
    const ButtonImage nextSurface[] = {{IDC_SEL_PLANE, 0}};
    SetButtonIcons(IDB_QRN_NEXT_SURFACE_STRIP, nextSurface,
                   static_cast<int>(std::size(nextSurface)));
    const StaticPicture pictures[] = {{IDC_PLANAR_HEIGHT_PICTURE, IDB_QRN_PLANAR_HEIGHT},
                                      {IDC_PLANAR_WIDTH_PICTURE, IDB_QRN_PLANAR_WIDTH},
                                      {IDC_PLANAR_OFFSET_PICTURE, IDB_QRN_PLANAR_OFFSET},
                                      {IDC_PLANAR_ANGLE_PICTURE, IDB_QRN_PLANAR_ANGLE}};
    SetStaticPictures(pictures, static_cast<int>(std::size(pictures)));
}

void CSetArea3DPlanarDlg::DoDataExchange(CDataExchange* pDX) {
    CSetArea3DQRNDlg::DoDataExchange(pDX);
    // On save the checkbox is read first, so unchecking it makes this same save copy the current
    // pitches to every area before SaveLengths copies the corners.
    if (pDX->m_bSaveAndValidate) {
        m_bEachSurface = IsDlgButtonChecked(IDC_EACH_SURFACE) != 0;
        if (!m_bEachSurface) {
            CopyPitchXToAllAreas();
            CopyPitchYToAllAreas();
        }
        SaveLengths(pDX);
        SaveAngles(pDX);
    }
    // These run on load and on save alike, so after a save the fields show the stored, quantised
    // values and the offset group follows the new each-surface state.
    ShowFields();
    EnableOffsetControls();
    RefreshViewAreas();
}

// HardClip[0] and HardClip[3] act here as the lower and upper x limits, and span is their
// distance. The inner braces end the edit scope before CopyCurrentToAll opens its own.
void CSetArea3DPlanarDlg::SaveLengths(CDataExchange* pDX) {
    const int q = Quantum();
    const int* clip = m_pModeInfo->HardClip;
    const int span = clip[3] - clip[0];
    {
        CEditScanParam scope(m_pParam);
        tagSCAN_AREA* area = CurrentArea(scope);
        if (area == nullptr) {
            return;
        }
        int width = area->x2 - area->x1;
        double value = 0;
        if (IsFieldEdited(IDC_WIDTH, m_strWidthShown) && ReadFieldValue(pDX, IDC_WIDTH, value)) {
            if (value < kLeastNegative) {
                value = -value;
            }
            // The width is capped at span and then cut down to a multiple of q: 394 steps with q 4
            // give 392.
            width = DownToMultiple(std::min(LengthSteps(value), span), q);
        }
        int offset = (area->x1 + area->x2) / 2;
        if (IsFieldEdited(IDC_OFFSET, m_strOffsetShown) && ReadFieldValue(pDX, IDC_OFFSET, value)) {
            offset = std::clamp(DownToMultiple(LengthSteps(value), q), clip[0], clip[3]);
        }
        m_nOffset = offset;
        if (!IsPicked()) {
            // Trims the width so the area fits the limits. With limits of ±1000 (span 2000),
            // offset 600 and width 1000, 1200 + 1000 exceeds 2000, so the width becomes 800 and
            // the corners 200..1000. Because width / 2 truncates, an odd width of 5 at offset 0
            // stores -2..2.
            if (2 * std::abs(offset) + width > span) {
                width = span - 2 * std::abs(offset);
            }
            area->x1 = offset - width / 2;
            area->x2 = offset + width / 2;
        }
    }
    if (!IsPicked()) {
        CopyCurrentToAll(false);
    }
}

// Angles are read whenever ReadFieldValue succeeds, with no IsFieldEdited check, and a failed read
// keeps the stored value. They are never copied to other areas.
void CSetArea3DPlanarDlg::SaveAngles(CDataExchange* pDX) {
    CEditScanParam scope(m_pParam);
    tagSCAN_AREA* area = CurrentArea(scope);
    if (area == nullptr) {
        return;
    }
    const int* ac = m_pModeInfo->ACUnit;
    double degrees = 0;
    if (HasAC()) {
        int32_t a = 0, c = 0;
        GetAreaACAngles(area, a, c);
        if (ReadFieldValue(pDX, IDC_A_ANGLE, degrees)) {
            // Degrees to steps: 3600 steps per turn and 45 degrees give 450, which is then clamped
            // between the axis's home step and highest step.
            a = std::clamp(RoundHalfAway(ac[AC_A_STEPS_PER_TURN] * degrees / 360.0), ac[AC_A_HOME],
                           ac[AC_A_HIGHEST]);
        }
        if (ReadFieldValue(pDX, IDC_C_ANGLE, degrees)) {
            c = std::clamp(RoundHalfAway(ac[AC_C_STEPS_PER_TURN] * degrees / 360.0), ac[AC_C_HOME],
                           ac[AC_C_HIGHEST]);
        }
        SetAreaACAngles(area, a, c);
    } else if (ReadFieldValue(pDX, IDC_ANGLE, degrees)) {
        const int reso = m_pModeInfo->AxisRotReso;
        // The turntable angle wraps into [0, AxisRotReso): -90 degrees with 3600 gives -900,
        // stored as 2700.
        area->nSurfaceAngle = Wrap(RoundHalfAway(reso * degrees / 360.0), reso);
    }
}

void CSetArea3DPlanarDlg::ShowFields() {
    const tagSCAN_AREA* area = CurrentParamArea();
    std::unique_ptr<CScanParamUIBase> ui(CreateCurrentParamUI());
    if (area == nullptr || ui == nullptr) {
        return;
    }
    const int areas = m_pParam->GetAreaCount();
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SURFACES))) {
        // Selects the list item whose data equals the current area count.
        for (int i = 0; i < list->GetCount(); ++i) {
            if (static_cast<int>(list->GetItemData(i)) == areas) {
                list->SetCurSel(i);
            }
        }
    }
    if (CWnd* next = GetDlgItem(IDC_SEL_PLANE)) {
        next->EnableWindow(areas > 1);
    }
    CheckDlgButton(IDC_EACH_SURFACE, m_bEachSurface ? BST_CHECKED : BST_UNCHECKED);
    // The midpoint truncates towards zero: corners -3 and 0 give -1.
    m_nOffset = (area->x1 + area->x2) / 2;
    m_strWidthShown = ui->FormatX(area->x2 - area->x1);
    m_strOffsetShown = ui->FormatX(m_nOffset);
    ShowField(IDC_WIDTH, m_strWidthShown);
    ShowField(IDC_OFFSET, m_strOffsetShown);
    const BOOL ac = HasAC();
    for (const int id : kTurntableControls) {
        if (CWnd* control = GetDlgItem(id)) {
            control->ShowWindow(ac ? SW_HIDE : SW_SHOW);
        }
    }
    for (const int id : kACControls) {
        if (CWnd* control = GetDlgItem(id)) {
            control->ShowWindow(ac ? SW_SHOW : SW_HIDE);
        }
    }
    if (ac) {
        int32_t a = 0, c = 0;
        GetAreaACAngles(area, a, c);
        ShowField(IDC_A_ANGLE, FormatAngle(a, m_pModeInfo->ACUnit[AC_A_STEPS_PER_TURN]));
        ShowField(IDC_C_ANGLE, FormatAngle(c, m_pModeInfo->ACUnit[AC_C_STEPS_PER_TURN]));
    } else {
        ShowField(IDC_ANGLE, FormatAngle(area->nSurfaceAngle, m_pModeInfo->AxisRotReso));
    }
}

// The offset is editable only for an unpicked area, and only when surfaces keep their own settings
// or there is just one area. With shared settings and several surfaces, OnSurfaceCount centres
// every area on 0.
void CSetArea3DPlanarDlg::EnableOffsetControls() {
    const BOOL enable =
        !IsPicked() && (m_bEachSurface || (m_pParam != nullptr && m_pParam->GetAreaCount() == 1));
    for (const int id : kOffsetControls) {
        if (CWnd* control = GetDlgItem(id)) {
            control->EnableWindow(enable);
        }
    }
}

// Pitch mode copies both pitches and returns. Corner mode copies the x, y and z corners of the
// current area to every area, itself included, until scope.GetArea returns null; angles are left
// alone.
void CSetArea3DPlanarDlg::CopyCurrentToAll(bool pitch) {
    if (m_bEachSurface) {
        return;
    }
    if (pitch) {
        CopyPitchXToAllAreas();
        CopyPitchYToAllAreas();
        return;
    }
    CEditScanParam scope(m_pParam);
    const tagSCAN_AREA* current = CurrentArea(scope);
    if (current == nullptr) {
        return;
    }
    const tagSCAN_AREA source = *current;
    for (int i = 0; tagSCAN_AREA* area = scope.GetArea(i); ++i) {
        area->x1 = source.x1;
        area->y1 = source.y1;
        area->z1 = source.z1;
        area->x2 = source.x2;
        area->y2 = source.y2;
        area->z2 = source.z2;
    }
}

BOOL CSetArea3DPlanarDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_SURFACES && code == CBN_SELCHANGE) {
        OnSurfaceCount();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_SEL_PLANE) {
        OnSelectPlane();
        return TRUE;
    }
    // Toggling each-surface saves and reloads at once. When the box was turned off, the save
    // copies pitches and corners to all areas, and the reload updates the offset controls.
    if (code == BN_CLICKED && id == IDC_EACH_SURFACE) {
        UpdateData(TRUE);
        UpdateData(FALSE);
        return TRUE;
    }
    return CSetArea3DQRNDlg::OnCommand(wParam, lParam);
}

void CSetArea3DPlanarDlg::OnSelectPlane() {
    const int areas = m_pParam != nullptr ? m_pParam->GetAreaCount() : 0;
    // Moves to the next area and wraps: with 3 areas, area 2 goes to 0. With no areas the index
    // becomes 0.
    m_nCurArea = areas > 0 ? (m_nCurArea + 1) % areas : 0;
    UpdateData(FALSE);
}

// Rebuilds the whole parameter block for the chosen count n, copying each area's bytes by its own
// nSize.
void CSetArea3DPlanarDlg::OnSurfaceCount() {
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SURFACES));
    const int selection = list != nullptr ? list->GetCurSel() : CB_ERR;
    const tagSCAN_PARAM* old = m_pParam != nullptr ? m_pParam->GetParam() : nullptr;
    if (selection == CB_ERR || old == nullptr || old->nAreas < 1) {
        return;
    }
    const int n = static_cast<int>(list->GetItemData(selection));
    const int reso = m_pModeInfo->AxisRotReso;
    // turn spreads the surfaces evenly over one revolution: AxisRotReso 3600 with n 4 gives 900,
    // so the surfaces get 0, 900, 1800 and 2700. With an A/C unit this becomes the C angle and A
    // is kept.
    const int turn = n != 0 ? reso / n : 0;
    // The new block: the header, the first n areas, copies of the last.
    std::vector<unsigned char> bytes(sizeof(tagSCAN_PARAM));
    std::memcpy(bytes.data(), old, sizeof(tagSCAN_PARAM));
    const tagSCAN_AREA* last = nullptr;
    for (int j = 0; j < n; ++j) {
        // Existing areas are copied first, and past the old count the last one repeats: 2 old
        // areas with n 4 give areas 0, 1, 1, 1. A smaller n drops the tail.
        const tagSCAN_AREA* source = j < old->nAreas ? m_pParam->GetArea(j) : last;
        last = source;
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(source->nSize));
        std::memcpy(bytes.data() + at, source, static_cast<size_t>(source->nSize));
    }
    auto* block = reinterpret_cast<tagSCAN_PARAM*>(bytes.data());
    block->nSize = static_cast<int32_t>(bytes.size());
    block->nAreas = n;
    block->bZUpper = turn; // the turntable step between the surfaces
    for (int j = 0; j < n; ++j) {
        tagSCAN_AREA* area = GetScanAreaAt(block, j);
        if (HasAC()) {
            int32_t a = 0, c = 0;
            GetAreaACAngles(area, a, c);
            SetAreaACAngles(area, a, j * turn);
        } else {
            area->nSurfaceAngle = j * turn;
        }
        // With shared settings and several surfaces, each area is centred on 0 and keeps its
        // width: width 7 gives -3..3.
        if (!m_bEachSurface && n > 1) {
            const int width = area->x2 - area->x1;
            area->x1 = -width / 2;
            area->x2 = width / 2;
        }
    }
    if (!m_bEachSurface && n > 1) {
        m_nOffset = 0;
    }
    m_pParam->SetBlock(block);
    // The view's areas are trimmed or appended to match n; a failed AddArea stops the loop.
    if (m_pView != nullptr) {
        while (m_pView->GetAreaCount() > n) {
            m_pView->RemoveArea(m_pView->GetAreaCount() - 1);
        }
        while (m_pView->GetAreaCount() < n) {
            if (m_pView->AddArea(m_pParam->GetArea(m_pView->GetAreaCount())) < 0) {
                break;
            }
        }
    }
    m_nCurArea = 0;
    UpdateData(FALSE);
}

// The dialog's own spins are handled first and focus their spin. Any other spin goes to the base;
// when the base takes it, pitch spins copy pitches and other spins copy corners to every area.
BOOL CSetArea3DPlanarDlg::OnSpinDelta(int id, BOOL up, const NMHDR* header) {
    if (OnOwnSpin(id, up)) {
        FocusSpin(header);
        UpdateData(FALSE);
        return TRUE;
    }
    if (!CSetArea3DQRNDlg::OnSpinDelta(id, up, header)) {
        return FALSE;
    }
    CopyCurrentToAll(id == IDC_SPIN_PITCH_X || id == IDC_SPIN_PITCH_Y);
    UpdateData(FALSE);
    return TRUE;
}

// Changes the current area by one quantum for width or offset, or by one step for an angle. A
// missing area still returns TRUE, so the spin counts as handled.
BOOL CSetArea3DPlanarDlg::OnOwnSpin(int id, BOOL up) {
    if (id != IDC_SPIN_WIDTH && id != IDC_SPIN_OFFSET && id != IDC_SPIN_ANGLE && id != IDC_SPIN_A &&
        id != IDC_SPIN_C) {
        return FALSE;
    }
    const int q = Quantum();
    const int* clip = m_pModeInfo->HardClip;
    const int* ac = m_pModeInfo->ACUnit;
    const int delta = up ? 1 : -1;
    {
        CEditScanParam scope(m_pParam);
        tagSCAN_AREA* area = CurrentArea(scope);
        if (area == nullptr) {
            return TRUE;
        }
        int32_t a = 0, c = 0;
        GetAreaACAngles(area, a, c);
        switch (id) {
        case IDC_SPIN_WIDTH: {
            const int span = clip[3] - clip[0];
            // The width is first cut towards zero to a multiple of q: 10 with q 4 gives 8. Up adds
            // q while the result fits the span, and down never goes below one q.
            const int w = q != 0 ? q * ((area->x2 - area->x1) / q) : area->x2 - area->x1;
            int width = w;
            if (up && w + q <= span) {
                width = w + q;
            } else if (!up && w - q >= q) {
                width = w - q;
            }
            const int offset = (area->x1 + area->x2) / 2;
            // The new width stays centred on the current midpoint and is applied only if both
            // corners remain within the limits. With limits of ±1000, midpoint 900 and width 200,
            // spinning up to 204 (q 4) puts x2 at 1002, so the change is refused.
            if (offset - width / 2 >= clip[0] && offset + width / 2 <= clip[3]) {
                area->x1 = offset - width / 2;
                area->x2 = offset + width / 2;
            }
            break;
        }
        case IDC_SPIN_OFFSET:
            if (up ? area->x2 + q <= clip[3] : area->x1 - q >= clip[0]) {
                area->x1 += delta * q;
                area->x2 += delta * q;
            }
            break;
        case IDC_SPIN_ANGLE:
            // One step with wrap: 0 spun down becomes AxisRotReso - 1.
            area->nSurfaceAngle =
                Wrap(static_cast<int64_t>(area->nSurfaceAngle) + delta, m_pModeInfo->AxisRotReso);
            break;
        case IDC_SPIN_A:
            SetAreaACAngles(area, std::clamp(a + delta, ac[AC_A_HOME], ac[AC_A_HIGHEST]), c);
            break;
        default:
            SetAreaACAngles(area, a, std::clamp(c + delta, ac[AC_C_HOME], ac[AC_C_HIGHEST]));
            break;
        }
    }
    // Only width and offset changes spread to the other areas; angles stay per surface.
    if (id == IDC_SPIN_WIDTH || id == IDC_SPIN_OFFSET) {
        CopyCurrentToAll(false);
    }
    return TRUE;
}
