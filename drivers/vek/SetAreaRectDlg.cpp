/*
 * The rectangle set-area dialog copies the scan block's areas into the area list, the edit fields
 * and the 2D view, and writes the user's edits back. Each handler edits the block inside a
 * CEditScanParam scope that ends before UpdateData(FALSE) refills the controls through
 * FillControls. When the block is a rescan, the geometry controls are disabled, and a pitch or z1
 * change is copied to every area. The driver is opened in OnInitDialog and closed in OnDestroy. A
 * dialog timer posts joystick polls, and the button map is read from the profile at init and
 * written back on destroy.
 */
#include "drivers/vek/SetAreaRectDlg.h"

#include "drivers/framework/ModuleFolder.h"
#include "drivers/framework/ScanParamKinds.h"
#include "drivers/vek/CustomizeJoystickDlg.h"
#include "drivers/vek/ScanParamUIRect.h"
#include "drivers/vek/VEKDrv.h"
#include "drivers/vek/VEKDrvApp.h"
#include "drivers/vek/ViewScreenRect.h"
#include "drivers/vek/ZUpperPointParam.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/windows/Messages.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// Timer id of the joystick poll; OnDestroy kills it only when SetTimer succeeded.
constexpr UINT_PTR kJoystickTimer = 0;
// Profile section and key of the joystick button map, stored as text.
constexpr const char* kProfileSection = "Preference";
constexpr const char* kProfileJoystick = "Joystick";
// Appended to the module folder in GetHelpInfo to form the popup help path.
constexpr const char* kPopupHelp = "/VEKDrv.chm::/vekdrv_popup.txt";
// 10 mm in steps per inch of resolution.
constexpr double kTenMmPerInch = 0.39370078740157477;
// Topic value for controls in s_aHelpIds that have no help topic.
constexpr DWORD kNoTopic = static_cast<DWORD>(-1);

// The unit labels handed to SetUnitLabels, which gets its count from std::size.
constexpr int kUnitLabels[] = {IDC_RECT_UNIT_PITCH_X, IDC_RECT_UNIT_PITCH_Y, IDC_RECT_UNIT_Z,
                               IDC_RECT_UNIT_X1,      IDC_RECT_UNIT_Y1,      IDC_RECT_UNIT_X2,
                               IDC_RECT_UNIT_Y2};
// Disabled for areas picked in the program's view: their number and
// geometry are the program's.
constexpr int kRescanLocked[] = {
    IDC_RECT_AUTO_AREA, IDC_RECT_MANUAL_AREA, IDC_RECT_ADD,     IDC_RECT_DELETE,  IDC_RECT_VERIFY,
    IDC_RECT_QUIT,      IDC_RECT_X1,          IDC_RECT_X2,      IDC_RECT_Y1,      IDC_RECT_Y2,
    IDC_RECT_SPIN_X1,   IDC_RECT_SPIN_X2,     IDC_RECT_SPIN_Y1, IDC_RECT_SPIN_Y2, IDC_RECT_UNIT_X1,
    IDC_RECT_UNIT_X2,   IDC_RECT_UNIT_Y1,     IDC_RECT_UNIT_Y2};

// The copy of an area moved by 10 mm on one axis: toward the far edge, or
// toward the near one when it would leave the hard clip there; where it
// fits neither way it keeps the source's place.
void ShiftCopy(int& lo, int& hi, int step, int clipLo, int clipHi) {
    // Widened to long long so that adding or subtracting step cannot overflow int before the clip
    // test. Example with step 157 and clip 0..600: source 100..500 moves up to 257..657, which
    // passes 600, so it tries down to -57..343, which falls below 0, so it stays at 100..500.
    const long long sourceLo = lo, sourceHi = hi;
    long long newLo = sourceLo + step, newHi = sourceHi + step;
    // The forward move is tested only against the far clip and the backward move only against the
    // near clip.
    if (newHi > clipHi) {
        newLo = sourceLo - step;
        newHi = sourceHi - step;
        if (newLo < clipLo) {
            newLo = sourceLo;
            newHi = sourceHi;
        }
    }
    lo = static_cast<int>(newLo);
    hi = static_cast<int>(newHi);
}

} // namespace

// Pairs of a control id and a help topic, ended by a 0,0 pair; several controls share one topic.
const DWORD CSetAreaRectDlg::s_aHelpIds[] = {
    1001,  2001,     1002, 2002,     1003,  2003,     1005,  2004,     1086,  2005,
    2007,  2006,     300,  2006,     27012, 2006,     310,   2006,     27013, 2006,
    1041,  2007,     1042, 2008,     2001,  2009,     2002,  2010,     27029, 2011,
    2003,  2012,     2004, 2013,     2012,  2014,     27021, 2014,     2014,  2014,
    27023, 2014,     2013, 2015,     27022, 2015,     2015,  2015,     27024, 2015,
    1094,  2016,     1095, 2017,     2035,  2018,     27019, 2018,     320,   2020,
    27014, 2020,     1011, 2021,     1000,  kNoTopic, 1004,  kNoTopic, 28000, kNoTopic,
    28001, kNoTopic, 2005, kNoTopic, 28003, kNoTopic, 2006,  kNoTopic, 28007, kNoTopic,
    28002, kNoTopic, 0,    0};

// Start from the default button map; OnInitDialog replaces it when the profile holds stored text.
CSetAreaRectDlg::CSetAreaRectDlg(CWnd* parent) : CSetAreaBaseDlg(IDD_SET_AREA_RECT, parent) {
    m_ButtonMap.SetDefaults();
}

CSetAreaRectDlg::~CSetAreaRectDlg() = default;

// Null when the driver is not a CVEKDrv; every caller checks for that.
CVEKDrv* CSetAreaRectDlg::VEKDriver() const {
    return dynamic_cast<CVEKDrv*>(m_pDriver);
}

// Null when the view is not a CViewScreenRect, so callers test before use.
CViewScreenRect* CSetAreaRectDlg::ViewRect() const {
    return dynamic_cast<CViewScreenRect*>(m_pView);
}

// FALSE when there is no parameter object or it has no header.
BOOL CSetAreaRectDlg::IsRescan() const {
    return m_pParam != nullptr && m_pParam->GetParam() != nullptr &&
           m_pParam->GetParam()->bRescan != 0;
}

// The caller owns the returned copy. When Copy fails, the unique_ptr frees it and nullptr is
// returned.
CScanParam* CSetAreaRectDlg::CreateParamCopy(const CScanParam* source) {
    auto copy = std::make_unique<CScanParamRect>(source->GetModeInfo());
    if (!copy->Copy(*source)) {
        return nullptr;
    }
    return copy.release();
}

// The caller owns the result. SubclassFields passes a null area only to ask for decimal counts.
CScanParamUIBase* CSetAreaRectDlg::CreateParamUI(tagSCAN_AREA* area) {
    return new CScanParamUIRect(m_pModeInfo, area, m_bMetric);
}

CViewScreenBase* CSetAreaRectDlg::CreateView() {
    return new CViewScreenRect(this);
}

// snprintf truncates the path at MAX_PATH; the id table is returned as it stands.
void CSetAreaRectDlg::GetHelpInfo(const DWORD** ids, char path[MAX_PATH]) {
    *ids = s_aHelpIds;
    std::snprintf(path, MAX_PATH, "%s%s", static_cast<LPCTSTR>(GetModuleFolder()), kPopupHelp);
}

// The base applies the view first, then the Z-upper point is stored only when the view reports
// one, and the controls are refilled.
void CSetAreaRectDlg::ApplyViewToParam() {
    CSetAreaBaseDlg::ApplyViewToParam();
    int point[2];
    if (ViewRect() != nullptr && ViewRect()->GetZUpperPoint(point)) {
        StoreZUpperPoint(m_pParam, point);
        UpdateData(FALSE);
    }
}

// Binds each edit to its control id and to the UI getter of its decimal count; the Z field uses
// the pitch-X count.
void CSetAreaRectDlg::SubclassFields() {
    struct Field {
        CEvalEdit& edit;
        int id;
        int (CScanParamUIBase::*decimals)() const;
    };
    const Field fields[] = {
        {m_edPitchX, IDC_RECT_PITCH_X, &CScanParamUIBase::GetDecimalsPitchX},
        {m_edPitchY, IDC_RECT_PITCH_Y, &CScanParamUIBase::GetDecimalsPitchY},
        {m_edZ, IDC_RECT_Z, &CScanParamUIBase::GetDecimalsPitchX},
        {m_edX1, IDC_RECT_X1, &CScanParamUIBase::GetDecimalsX},
        {m_edX2, IDC_RECT_X2, &CScanParamUIBase::GetDecimalsX},
        {m_edY1, IDC_RECT_Y1, &CScanParamUIBase::GetDecimalsY},
        {m_edY2, IDC_RECT_Y2, &CScanParamUIBase::GetDecimalsY},
    };
    // A UI object with no area, used only for its decimal counts and freed when the function
    // returns.
    std::unique_ptr<CScanParamUIBase> ui(CreateParamUI(nullptr));
    for (const Field& field : fields) {
        field.edit.SubclassDlgItem(field.id, this);
        field.edit.m_nDecimals = (ui.get()->*field.decimals)();
        field.edit.m_bInchSuffix = m_bMetric;
    }
    m_Picture.SubclassDlgItem(IDC_VIEW_PICTURE, this);
}

// Fields, pictures and unit labels are set up before the base's OnInitDialog runs.
BOOL CSetAreaRectDlg::OnInitDialog() {
    SubclassFields();
    SetPictures();
    SetUnitLabels(kUnitLabels, static_cast<int>(std::size(kUnitLabels)));
    if (!CSetAreaBaseDlg::OnInitDialog()) {
        return FALSE;
    }
    CViewScreenRect* view = ViewRect();
    if (view != nullptr) {
        // The mode radios have consecutive ids (1001 to 1003), so mouse mode 0 to 2 is added to
        // the first id.
        CheckRadioButton(IDC_RECT_SELECT, IDC_RECT_ZOOM, IDC_RECT_SELECT + view->GetMouseMode());
    }
    const BOOL rescan = IsRescan();
    // In a rescan every control that changes the number or geometry of areas is disabled; ids with
    // no control are skipped.
    if (rescan) {
        for (int id : kRescanLocked) {
            if (CWnd* control = GetDlgItem(id)) {
                control->EnableWindow(FALSE);
            }
        }
    }
    if (view != nullptr) {
        // Handle dragging is switched off for rescan areas, matching the disabled corner fields.
        view->EnableHandles(!rescan);
    }
    StartJoystick();
    const CString stored =
        AfxGetVEKDrvApp().Profile().GetProfileString(kProfileSection, kProfileJoystick);
    // An empty profile string keeps the defaults set in the constructor.
    if (!stored.IsEmpty()) {
        m_ButtonMap.FromProfileText(stored);
    }
    if (m_pDriver != nullptr) {
        m_pDriver->Open(); // stays open for the dialog's machine actions
    }
    // The assignment dialog is not offered.
    if (CWnd* joystick = GetDlgItem(IDC_RECT_JOYSTICK)) {
        // Hidden in every case, even after StartJoystick has shown it for a found joystick.
        joystick->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CSetAreaRectDlg::SetPictures() {
    // Each button gets the icon at the given index of the IDB_RECT_BUTTONS strip.
    const ButtonImage icons[] = {{IDC_RECT_SELECT, 0},
                                 {IDC_RECT_SHIFT, 2},
                                 {IDC_RECT_ZOOM, 3},
                                 {IDC_RECT_FIT, 4},
                                 {IDC_RECT_ZUPPER_MEASURE, 5}};
    SetButtonIcons(IDB_RECT_BUTTONS, icons, static_cast<int>(std::size(icons)));
    const StaticPicture pictures[] = {{IDC_RECT_X_PICTURE, IDB_RECT_X_PICTURE},
                                      {IDC_RECT_Y_PICTURE, IDB_RECT_Y_PICTURE}};
    SetStaticPictures(pictures, static_cast<int>(std::size(pictures)));
}

void CSetAreaRectDlg::StartJoystick() {
    // A negative result means no joystick: no timer is started and the button is hidden.
    const int joystick = m_JoystickPoll.Find();
    if (joystick >= 0) {
        if (joyGetDevCaps(static_cast<UINT>(joystick), &m_JoyCaps, sizeof m_JoyCaps) !=
            JOYERR_NOERROR) {
            AfxMessageBox(IDS_NO_JOYSTICK_CAPS, MB_OK | MB_ICONEXCLAMATION);
        } else {
            // Polls at the device's minimum period. m_bTimer records success so that OnDestroy
            // kills only a timer that exists.
            m_bTimer = SetTimer(kJoystickTimer, m_JoyCaps.wPeriodMin) != 0;
        }
    }
    if (CWnd* button = GetDlgItem(IDC_RECT_JOYSTICK)) {
        button->ShowWindow(joystick >= 0 ? SW_SHOW : SW_HIDE);
    }
}

void CSetAreaRectDlg::OnTimer(UINT_PTR idEvent) {
    // Each tick posts a poll request to this window before the base handles the timer.
    m_JoystickPoll.PostPoll(m_hWnd);
    CSetAreaBaseDlg::OnTimer(idEvent);
}

void CSetAreaRectDlg::OnDestroy() {
    // Ends any area identification and closes the port opened in OnInitDialog.
    if (CVEKDrv* driver = VEKDriver()) {
        driver->IdentifyRectArea(nullptr);
        driver->Close();
    }
    CSetAreaBaseDlg::OnDestroy();
    if (m_bTimer) {
        KillTimer(kJoystickTimer);
        m_bTimer = FALSE;
    }
    // The button map is saved on every destroy, whether the dialog ended with OK or Cancel.
    AfxGetVEKDrvApp().Profile().WriteProfileString(kProfileSection, kProfileJoystick,
                                                   m_ButtonMap.ToProfileText());
}

void CSetAreaRectDlg::OnCancel() {
    if (CVEKDrv* driver = VEKDriver()) {
        // The machine's running action is cancelled before the dialog itself.
        driver->Cancel();
    }
    CSetAreaBaseDlg::OnCancel();
}

void CSetAreaRectDlg::DoDataExchange(CDataExchange* pDX) {
    CSetAreaBaseDlg::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        ReadControls(pDX);
    } else {
        FillControls();
    }
}

// With no header the controls are left as they are.
void CSetAreaRectDlg::FillControls() {
    const tagSCAN_PARAM* header = m_pParam != nullptr ? m_pParam->GetParam() : nullptr;
    if (header == nullptr) {
        return;
    }
    const int areas = m_pParam->GetAreaCount();
    // In a rescan, Add and Delete keep the disabled state set in OnInitDialog. Otherwise Add is
    // enabled below MAX_AREAS (10) areas and Delete above one.
    if (!header->bRescan) {
        if (CWnd* add = GetDlgItem(IDC_RECT_ADD)) {
            add->EnableWindow(areas < MAX_AREAS);
        }
        if (CWnd* remove = GetDlgItem(IDC_RECT_DELETE)) {
            remove->EnableWindow(areas > 1);
        }
    }
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_RECT_AREA_LIST))) {
        // The list is rebuilt only when its count differs. Entries are numbered from 1, so area
        // index 0 shows as "1".
        if (list->GetCount() != areas) {
            list->ResetContent();
            for (int i = 1; i <= areas; ++i) {
                CString number;
                number.Format("%d", i);
                list->AddString(number);
            }
        }
        list->SetCurSel(m_nCurArea);
    }
    const tagSCAN_AREA* area = CurrentParamArea();
    if (area != nullptr) {
        CScanParamUIRect ui(m_pModeInfo, const_cast<tagSCAN_AREA*>(area), m_bMetric);
        ShowField(IDC_RECT_PITCH_X, ui.FormatPitchX(area->nPitchX));
        ShowField(IDC_RECT_PITCH_Y, ui.FormatPitchY(area->nPitchY));
        ShowField(IDC_RECT_Z, ui.FormatZValue(area->z1));
        CheckRadioButton(IDC_RECT_FINE, IDC_RECT_DRAFT,
                         area->bDraft ? IDC_RECT_DRAFT : IDC_RECT_FINE);
        const CAreaBox box(area);
        // nAreaForm limits the corners shown: 0 shows none, 1 only the first, 2 or more both. X1+1
        // and Y1+1 are the ids of X2 and Y2.
        for (int i = 0; i < std::min(area->nAreaForm, 2); ++i) {
            const int* corner = i == 0 ? box.lo : box.hi;
            ShowField(IDC_RECT_X1 + i, ui.FormatX(corner[0]));
            ShowField(IDC_RECT_Y1 + i, ui.FormatY(corner[1]));
        }
    }
    CheckRadioButton(IDC_RECT_AUTO_AREA, IDC_RECT_MANUAL_AREA,
                     header->bAutoArea ? IDC_RECT_AUTO_AREA : IDC_RECT_MANUAL_AREA);
    CheckDlgButton(IDC_RECT_ZUPPER, header->bZUpper ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* measure = GetDlgItem(IDC_RECT_ZUPPER_MEASURE)) {
        // Measuring is possible only while a Z-upper limit is requested.
        measure->EnableWindow(header->bZUpper != 0);
    }
    if (m_pView != nullptr) {
        // The view redraws every area and marks the current one.
        m_pView->UpdateAreas(m_pParam, m_nCurArea);
    }
}

void CSetAreaRectDlg::ReadControls(CDataExchange* pDX) {
    // The current area is taken from the scope, and every edit below goes to it.
    CEditScanParam scope(m_pParam);
    tagSCAN_AREA* area = CurrentArea(scope);
    if (area == nullptr) {
        return;
    }
    const CScanParamUIRect ui(m_pModeInfo, area, m_bMetric);
    // Each field is parsed from user units into steps, and formatted back from steps.
    ExchangeField(
        pDX, IDC_RECT_PITCH_X, area->nPitchX, [&](double v) { return ui.ParsePitchX(v); },
        [&](int steps) { return ui.FormatPitchX(steps); });
    ExchangeField(
        pDX, IDC_RECT_PITCH_Y, area->nPitchY, [&](double v) { return ui.ParsePitchY(v); },
        [&](int steps) { return ui.FormatPitchY(steps); });
    ExchangeField(
        pDX, IDC_RECT_Z, area->z1, [&](double v) { return ui.ParseZValue(v); },
        [&](int steps) { return ui.FormatZValue(steps); });
    // Rescan areas share pitch and height, so the current area's values go to every area. The loop
    // ends at the first null from GetArea.
    if (scope.m_pCopy->bRescan) {
        // Areas picked in the program's view share pitch and height.
        const tagSCAN_AREA shared = *area;
        for (int i = 0; tagSCAN_AREA* other = scope.GetArea(i); ++i) {
            other->nPitchX = shared.nPitchX;
            other->nPitchY = shared.nPitchY;
            other->z1 = shared.z1;
        }
    }
    auto parseX = [&](double v) { return ui.ParseX(v); };
    auto formatX = [&](int steps) { return ui.FormatX(steps); };
    auto parseY = [&](double v) { return ui.ParseY(v); };
    auto formatY = [&](int steps) { return ui.FormatY(steps); };
    // The corners are exchanged after the sharing loop and are never copied to other areas.
    ExchangeField(pDX, IDC_RECT_X1, area->x1, parseX, formatX);
    ExchangeField(pDX, IDC_RECT_Y1, area->y1, parseY, formatY);
    ExchangeField(pDX, IDC_RECT_X2, area->x2, parseX, formatX);
    ExchangeField(pDX, IDC_RECT_Y2, area->y2, parseY, formatY);
}

BOOL CSetAreaRectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The list's selection change is handled before the BN_CLICKED filter. A selection outside the
    // area count is ignored.
    if (id == IDC_RECT_AREA_LIST && code == LBN_SELCHANGE) {
        auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_RECT_AREA_LIST));
        const int selection = list != nullptr ? list->GetCurSel() : LB_ERR;
        if (selection != LB_ERR && m_pParam != nullptr && selection < m_pParam->GetAreaCount()) {
            m_nCurArea = selection;
            UpdateData(FALSE);
        }
        return TRUE;
    }
    if (code != BN_CLICKED) {
        return CSetAreaBaseDlg::OnCommand(wParam, lParam);
    }
    CViewScreenRect* view = ViewRect();
    switch (id) {
    case IDC_RECT_FINE:
    case IDC_RECT_DRAFT:
        OnQualityClicked();
        return TRUE;
    case IDC_RECT_AUTO_AREA:
    case IDC_RECT_MANUAL_AREA:
        OnAreaModeClicked();
        return TRUE;
    case IDC_RECT_SELECT:
    case IDC_RECT_SHIFT:
    case IDC_RECT_ZOOM:
        if (view != nullptr) {
            // SELECT, SHIFT and ZOOM have consecutive ids, so the offset gives mouse mode 0, 1 or
            // 2.
            view->SetMouseMode(id - IDC_RECT_SELECT);
        }
        return TRUE;
    case IDC_RECT_FIT:
        if (view != nullptr) {
            view->ResetZoom();
        }
        return TRUE;
    case IDC_RECT_ZUPPER:
        OnZUpperCheck();
        return TRUE;
    case IDC_RECT_ZUPPER_MEASURE:
        OnMeasureZUpper();
        return TRUE;
    case IDC_RECT_ADD:
        OnAddArea();
        return TRUE;
    case IDC_RECT_DELETE:
        OnDeleteArea();
        return TRUE;
    case IDC_RECT_RESET:
        OnResetArea();
        return TRUE;
    case IDC_RECT_VERIFY:
        if (view != nullptr) {
            // The head traces the area selected in the view.
            view->IdentifyRect(view->GetSelected());
        }
        return TRUE;
    case IDC_RECT_QUIT:
        if (CVEKDrv* driver = VEKDriver()) {
            // Stops the identification that Verify started.
            driver->IdentifyRectArea(nullptr);
        }
        return TRUE;
    case IDC_RECT_JOYSTICK:
        OnJoystickButtons();
        return TRUE;
    default:
        return CSetAreaBaseDlg::OnCommand(wParam, lParam);
    }
}

BOOL CSetAreaRectDlg::OnSpinDelta(int id, BOOL up, const NMHDR* header) {
    // Spin ids 27012 to 27014 step a value, and 27021 to 27024 step a corner.
    if (id >= IDC_RECT_SPIN_PITCH_X && id <= IDC_RECT_SPIN_Z) {
        FocusSpin(header);
        OnValueSpin(id, up);
        return TRUE;
    }
    if (id >= IDC_RECT_SPIN_X1 && id <= IDC_RECT_SPIN_Y2) {
        FocusSpin(header);
        OnCornerSpin(id, up);
        return TRUE;
    }
    return FALSE;
}

void CSetAreaRectDlg::OnValueSpin(int id, BOOL up) {
    {
        CEditScanParam scope(m_pParam);
        tagSCAN_AREA* area = CurrentArea(scope);
        if (area == nullptr) {
            return;
        }
        const CScanParamUIRect ui(m_pModeInfo, area, m_bMetric);
        if (id == IDC_RECT_SPIN_PITCH_X) {
            area->nPitchX = ui.StepPitchX(area->nPitchX, up);
        } else if (id == IDC_RECT_SPIN_PITCH_Y) {
            area->nPitchY = ui.StepPitchY(area->nPitchY, up);
        } else {
            area->z1 = ui.StepZValue(area->z1, up);
        }
        // In a rescan only the field that was stepped is copied to every area.
        if (scope.m_pCopy->bRescan) {
            const tagSCAN_AREA stepped = *area;
            for (int i = 0; tagSCAN_AREA* other = scope.GetArea(i); ++i) {
                if (id == IDC_RECT_SPIN_PITCH_X) {
                    other->nPitchX = stepped.nPitchX;
                } else if (id == IDC_RECT_SPIN_PITCH_Y) {
                    other->nPitchY = stepped.nPitchY;
                } else {
                    other->z1 = stepped.z1;
                }
            }
        }
    }
    // The braces end the scope before the controls are refilled from m_pParam.
    UpdateData(FALSE);
}

void CSetAreaRectDlg::OnCornerSpin(int id, BOOL up) {
    {
        CEditScanParam scope(m_pParam);
        tagSCAN_AREA* area = CurrentArea(scope);
        if (area == nullptr) {
            return;
        }
        const CScanParamUIRect ui(m_pModeInfo, area, m_bMetric);
        UINT flag = 0;
        switch (id) {
        case IDC_RECT_SPIN_X1:
            // The corner is stepped, then clamped to the drag range. The flag tells EnforceMinSize
            // which corner moved, so it knows which side to keep.
            area->x1 = ui.ClampDragX(ui.StepX(area->x1, up));
            flag = MINSIZE_MOVE_X1;
            break;
        case IDC_RECT_SPIN_X2:
            area->x2 = ui.ClampDragX(ui.StepX(area->x2, up));
            flag = MINSIZE_MOVE_X2;
            break;
        case IDC_RECT_SPIN_Y1:
            area->y1 = ui.ClampDragY(ui.StepY(area->y1, up));
            flag = MINSIZE_MOVE_Y1;
            break;
        default:
            area->y2 = ui.ClampDragY(ui.StepY(area->y2, up));
            flag = MINSIZE_MOVE_Y2;
            break;
        }
        ui.EnforceMinSize(area, flag);
    }
    UpdateData(FALSE);
}

void CSetAreaRectDlg::OnQualityClicked() {
    {
        CEditScanParam scope(m_pParam);
        if (tagSCAN_AREA* area = CurrentArea(scope)) {
            // Both radios route here, and the Draft button's check state decides the flag.
            area->bDraft = IsDlgButtonChecked(IDC_RECT_DRAFT) ? 1 : 0;
        }
    }
    UpdateData(FALSE);
}

void CSetAreaRectDlg::OnAreaModeClicked() {
    {
        CEditScanParam scope(m_pParam);
        if (tagSCAN_PARAM* block = scope.GetBlock()) {
            block->bAutoArea = IsDlgButtonChecked(IDC_RECT_AUTO_AREA) ? 1 : 0;
        }
    }
    UpdateData(FALSE);
}

void CSetAreaRectDlg::OnZUpperCheck() {
    // Read before the scope opens; a missing block returns without refilling the controls.
    const BOOL checked = IsDlgButtonChecked(IDC_RECT_ZUPPER) != 0;
    {
        CEditScanParam scope(m_pParam);
        tagSCAN_PARAM* block = scope.GetBlock();
        if (block == nullptr) {
            return;
        }
        block->bZUpper = checked;
        const tagSCAN_AREA* area = CurrentArea(scope);
        if (checked && area != nullptr) {
            // The midpoint of the current area is computed in long long against overflow and
            // truncated toward zero: x1 100, x2 501 gives 300.
            block->ptZUpperX = static_cast<int>((static_cast<long long>(area->x1) + area->x2) / 2);
            block->ptZUpperY = static_cast<int>((static_cast<long long>(area->y1) + area->y2) / 2);
            if (CViewScreenRect* view = ViewRect()) {
                const int point[2] = {block->ptZUpperX, block->ptZUpperY};
                view->SetZUpperPoint(point);
            }
        }
    }
    UpdateData(FALSE);
}

void CSetAreaRectDlg::OnMeasureZUpper() {
    CViewScreenRect* view = ViewRect();
    // The message appears only when a view exists and the measurement fails.
    if (view != nullptr && !view->MeasureZUpperLimit()) {
        AfxMessageBox(IDS_CANNOT_COMMUNICATE, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CSetAreaRectDlg::OnAddArea() {
    // Nothing is added at the limit, in a rescan, or without parameters.
    if (m_pParam == nullptr || m_pParam->GetAreaCount() >= MAX_AREAS || IsRescan()) {
        return;
    }
    const tagSCAN_AREA* source = CurrentParamArea();
    // The copy is taken by value only when the record's nSize matches tagSCAN_AREA.
    if (source == nullptr || source->nSize != static_cast<int>(sizeof(tagSCAN_AREA))) {
        return;
    }
    tagSCAN_AREA copy = *source;
    const int* clip = m_pModeInfo->HardClip;
    // The 10 mm offset in steps: a resolution of 400 gives 400 × 0.3937 ≈ 157.48, rounded to 157.
    const int dx = RoundHalfAway(m_pModeInfo->Resolution[0] * kTenMmPerInch);
    const int dy = RoundHalfAway(m_pModeInfo->Resolution[1] * kTenMmPerInch);
    // HardClip holds x1, y1, z1, x2, y2, z2 in that order (see OnResetArea), so 0 and 3 bound x,
    // and 1 and 4 bound y.
    ShiftCopy(copy.x1, copy.x2, dx, clip[0], clip[3]);
    ShiftCopy(copy.y1, copy.y2, dy, clip[1], clip[4]);
    if (m_pParam->AddArea(&copy) == nullptr) {
        return;
    }
    // The new area is appended last and becomes current.
    m_nCurArea = m_pParam->GetAreaCount() - 1;
    if (m_pView != nullptr) {
        m_pView->AddArea(m_pParam->GetArea(m_nCurArea));
    }
    UpdateData(FALSE);
}

void CSetAreaRectDlg::OnDeleteArea() {
    if (m_pParam == nullptr || m_pParam->GetAreaCount() < 2 || IsRescan()) {
        return;
    }
    m_pParam->RemoveArea(m_nCurArea);
    if (m_pView != nullptr) {
        // The view returns its new current index. The clamp keeps it valid either way: after
        // deleting index 2 of 3 areas it is at most 1.
        m_nCurArea = m_pView->RemoveArea(m_nCurArea);
    }
    m_nCurArea = std::clamp(m_nCurArea, 0, m_pParam->GetAreaCount() - 1);
    UpdateData(FALSE);
}

void CSetAreaRectDlg::OnResetArea() {
    {
        CEditScanParam scope(m_pParam);
        if (tagSCAN_AREA* area = CurrentArea(scope)) {
            const int* clip = m_pModeInfo->HardClip;
            // Resets the current area to the full hard clip, z included.
            area->x1 = clip[0];
            area->y1 = clip[1];
            area->z1 = clip[2];
            area->x2 = clip[3];
            area->y2 = clip[4];
            area->z2 = clip[5];
        }
    }
    UpdateData(FALSE);
}

void CSetAreaRectDlg::OnJoystickButtons() {
    CCustomizeJoystickDlg dialog(this);
    // The user edits a copy of the map, which is kept only on IDOK.
    dialog.m_ButtonMap = m_ButtonMap;
    if (dialog.DoModal() == IDOK) {
        m_ButtonMap = dialog.m_ButtonMap;
    }
}
