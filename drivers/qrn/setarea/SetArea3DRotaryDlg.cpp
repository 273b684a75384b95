/*
 * Implements the rotary-mode dialog on top of the family-QRN base. The base's factory overrides
 * are filled in to create the rotary parameter copy, the parameter UI and the rotary view, and the
 * dialog also supplies the help ids and the column and line count of an area. At initialisation it
 * sets the view icons, pictures and unit labels, and disables the range controls when the
 * parameters' bRescan is set, before the base initialises. The "deg."/"div." radio pair only flips
 * m_bPitchDivisions and reruns the data exchange, which checks the matching radio and refreshes
 * the view's areas.
 */
#include "drivers/qrn/setarea/SetArea3DRotaryDlg.h"

#include "drivers/qrn/ScanParamQRN.h"
#include "drivers/qrn/ScanParamUIQRN.h"
#include "drivers/qrn/setarea/ScanAreaHelp.h"
#include "drivers/qrn/view/ViewScreen3DRotary.h"
#include "platform/ui/dialogs/DataExchange.h"

#include <iterator>

namespace {

// ceil(extent / pitch) for a positive pitch; 0 otherwise.
int CeilCount(long long extent, int pitch) {
    // Rounds up by adding pitch - 1 before dividing: extent 100 and pitch 36 give 135 / 36 = 3.
    // The sum is formed in long long so a large extent cannot overflow before the division, and a
    // zero or negative extent or pitch gives 0.
    return pitch > 0 && extent > 0 ? static_cast<int>((extent + pitch - 1) / pitch) : 0;
}

// The range controls an area picked in the program's view keeps disabled.
constexpr int kRangeControls[] = {IDC_AREA_X1, IDC_AREA_X2, IDC_SPIN_X1, IDC_SPIN_X2, 5003, 28005,
                                  IDC_AREA_Y1, IDC_AREA_Y2, IDC_SPIN_Y1, IDC_SPIN_Y2, 5002, 28007};
constexpr int kUnitLabels[] = {5008, 5002, 28007};

} // namespace

// Pairs of control id and help topic, with NO_TOPIC for controls that have none, closed by a pair
// of zeros; GetHelpInfo hands this array out as is.
const DWORD CSetArea3DRotaryDlg::s_aHelpIds[] = {
    1006,  3000,     1007,  3000,     1000,  3001,     1001,  3002,     1002,  3003,
    1005,  3004,     27088, 3005,     27050, 3006,     27114, 3006,     2012,  3006,
    27021, 3006,     2013,  3006,     27022, 3006,     27051, 3007,     27113, 3007,
    2015,  3007,     27024, 3007,     2014,  3007,     27023, 3007,     27015, 3008,
    300,   3008,     27012, 3008,     27111, 3008,     27112, 3008,     27016, 3009,
    310,   3009,     27013, 3009,     27090, 3010,     27089, 3010,     27017, 3011,
    27018, 3011,     5000,  3011,     1011,  3012,     1086,  NO_TOPIC, 5008,  NO_TOPIC,
    28001, NO_TOPIC, 5003,  NO_TOPIC, 28005, NO_TOPIC, 5002,  NO_TOPIC, 28007, NO_TOPIC,
    0,     0};

CSetArea3DRotaryDlg::CSetArea3DRotaryDlg(CWnd* parent) : CSetArea3DQRNDlg(IDD_QRN_ROTARY, parent) {}

CScanParam* CSetArea3DRotaryDlg::CreateParamCopy(const CScanParam* source) {
    // The copy is built from the source's mode info first and only then takes the source's values
    // through Copy.
    auto* copy = new CScanParamRotary(source->GetModeInfo());
    copy->Copy(*source);
    return copy;
}

CScanParamUIBase* CSetArea3DRotaryDlg::CreateParamUI(tagSCAN_AREA* area) {
    return new CScanParamUIRotary(m_pModeInfo, area, m_bMetric, m_bPitchDivisions);
}

CViewScreenBase* CSetArea3DRotaryDlg::CreateView() {
    return new CViewScreen3DRotary(this);
}

void CSetArea3DRotaryDlg::GetHelpInfo(const DWORD** ids, char path[MAX_PATH]) {
    *ids = s_aHelpIds;
    FormatPopupHelpPath(path);
}

void CSetArea3DRotaryDlg::GetAreaGrid(const tagSCAN_AREA* area, int* columns, int* lines) {
    const long long x1 = area->x1;
    const long long x2 = area->x2;
    if (x1 == x2) {
        *columns = 1;
    } else if (x1 < x2) {
        *columns = CeilCount(x2 - x1, area->nPitchX);
    } else {
        // An end angle below the start means the range wraps through zero, so the span is the full
        // clip width plus the negative x2 - x1. With HardClip[0] = 0, HardClip[3] = 3600, x1 =
        // 3000, x2 = 600 and pitch 36: 3600 + 600 - 3000 = 1200, so ceil(1200 / 36) = 34 columns.
        const int* clip = m_pModeInfo->HardClip;
        *columns = CeilCount(static_cast<long long>(clip[3]) - clip[0] + x2 - x1, area->nPitchX);
    }
    *lines = CeilCount(static_cast<long long>(area->y2) - area->y1, area->nPitchY);
}

BOOL CSetArea3DRotaryDlg::OnInitDialog() {
    SetViewButtonIcons(IDB_QRN_ROTARY_VIEW_STRIP);
    const StaticPicture pictures[] = {{IDC_ROTARY_HEIGHT_PICTURE, IDB_QRN_ROTARY_HEIGHT},
                                      {IDC_ROTARY_TURN_PICTURE, IDB_QRN_ROTARY_TURN}};
    SetStaticPictures(pictures, static_cast<int>(std::size(pictures)));
    SetUnitLabels(kUnitLabels, static_cast<int>(std::size(kUnitLabels)));
    // Each pointer is checked before bRescan is read, so a dialog without parameters keeps every
    // range control enabled; GetDlgItem may return null for an id the template lacks, which is
    // skipped.
    if (m_pParam != nullptr && m_pParam->GetParam() != nullptr && m_pParam->GetParam()->bRescan) {
        for (const int id : kRangeControls) {
            if (CWnd* control = GetDlgItem(id)) {
                control->EnableWindow(FALSE);
            }
        }
    }
    return CSetArea3DQRNDlg::OnInitDialog();
}

BOOL CSetArea3DRotaryDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // Only clicks of the two pitch radios are taken here; every other command goes to the base.
    if (HIWORD(wParam) == BN_CLICKED && (id == IDC_PITCH_DEGREES || id == IDC_PITCH_DIVISIONS)) {
        m_bPitchDivisions = id == IDC_PITCH_DIVISIONS;
        // FALSE pushes the new choice to the controls without reading the fields back, and through
        // DoDataExchange also refreshes the view's areas.
        UpdateData(FALSE);
        return TRUE;
    }
    return CSetArea3DQRNDlg::OnCommand(wParam, lParam);
}

void CSetArea3DRotaryDlg::DoDataExchange(CDataExchange* pDX) {
    CSetArea3DQRNDlg::DoDataExchange(pDX);
    CheckRadioButton(IDC_PITCH_DEGREES, IDC_PITCH_DIVISIONS,
                     m_bPitchDivisions ? IDC_PITCH_DIVISIONS : IDC_PITCH_DEGREES);
    // Runs on every exchange in either direction, so the view follows each load of the fields and
    // each save of them.
    RefreshViewAreas();
}
