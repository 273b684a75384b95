/*
 * Runs the joystick button assignment dialog. OnInitDialog fills each function's list with the
 * numbers 1 to 4, and adds them before the base handler runs. OnCommand sends a list's selection
 * change to OnSelChange, which updates m_ButtonMap through Assign and refreshes all four lists.
 * Default does the same through SetDefaults. Data exchange is used only to fill the lists from
 * m_ButtonMap.
 */
#include "drivers/vek/CustomizeJoystickDlg.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/DataExchange.h"

CCustomizeJoystickDlg::CCustomizeJoystickDlg(CWnd* pParent)
    : CDialog(IDD_CUSTOMIZE_JOYSTICK, pParent) {
    // Starts from the defaults, so the four functions already have four different buttons before
    // the owner sets its own assignment.
    m_ButtonMap.SetDefaults();
}

void CCustomizeJoystickDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        return;
    }
    // List IDs follow the function order, so IDC_JOY_PLUS_Z + fn is fn's list. For example, fn 2
    // (Select) gives 2019. An unknown entry's -1 is passed to the list as its index.
    for (int fn = 0; fn < JOYFN_COUNT; ++fn) {
        int index = m_ButtonMap.IndexOf(fn);
        DDX_CBIndex(pDX, IDC_JOY_PLUS_Z + fn, index);
    }
}

BOOL CCustomizeJoystickDlg::OnInitDialog() {
    for (int fn = 0; fn < JOYFN_COUNT; ++fn) {
        auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_JOY_PLUS_Z + fn));
        if (list == nullptr) {
            continue;
        }
        // Entry i shows button i + 1, so a list's selection index is the button index that Assign
        // and IndexOf use.
        for (const char* number : {"1", "2", "3", "4"}) {
            list->AddString(number);
        }
    }
    return CDialog::OnInitDialog();
}

BOOL CCustomizeJoystickDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case IDC_JOY_PLUS_Z:
            OnSelChangePlusZ();
            return TRUE;
        case IDC_JOY_MINUS_Z:
            OnSelChangeMinusZ();
            return TRUE;
        case IDC_JOY_SELECT:
            OnSelChangeSelect();
            return TRUE;
        case IDC_JOY_ENTER:
            OnSelChangeEnter();
            return TRUE;
        default:
            break;
        }
    } else if (code == BN_CLICKED && id == IDC_JOY_DEFAULT) {
        OnDefault();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Selecting a button can change another function's button, so all four lists are refilled.
// Example: +Z has index 1 and Select has index 0; choosing "1" for +Z gives +Z index 0 and Select
// index 1. A missing list or no selection (CB_ERR) changes nothing.
void CCustomizeJoystickDlg::OnSelChange(int fn) {
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_JOY_PLUS_Z + fn));
    const int selection = list != nullptr ? list->GetCurSel() : CB_ERR;
    if (selection < 0 || selection >= JOY_BUTTON_COUNT) {
        return;
    }
    m_ButtonMap.Assign(fn, selection);
    UpdateData(FALSE);
}

void CCustomizeJoystickDlg::OnDefault() {
    m_ButtonMap.SetDefaults();
    UpdateData(FALSE);
}
