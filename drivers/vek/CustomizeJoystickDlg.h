// The joystick button assignment dialog of the family-VEK rectangle dialog:
// one drop-down list of the button numbers 1 to 4 per joystick function.
// Choosing a button another function had swaps the two, so the assignment
// stays a permutation; Default restores the defaults. The owner sets
// m_ButtonMap before showing the dialog and reads it back after IDOK.
#pragma once

#include "drivers/vek/ButtonMap.h"
#include "platform/ui/dialogs/Dialog.h"

constexpr UINT IDD_CUSTOMIZE_JOYSTICK = 2010;
// The lists of +Z, -Z, Select/Rapid and Enter, in the order of the functions.
constexpr int IDC_JOY_PLUS_Z = 2017;
constexpr int IDC_JOY_MINUS_Z = 2018;
constexpr int IDC_JOY_SELECT = 2019;
constexpr int IDC_JOY_ENTER = 2020;
constexpr int IDC_JOY_DEFAULT = 2021;

class CCustomizeJoystickDlg : public CDialog {
public:
    explicit CCustomizeJoystickDlg(CWnd* pParent = nullptr);

    tagBUTTON_MAP m_ButtonMap;

protected:
    // Filling selects each list's button; nothing is read back: the
    // selection handlers keep m_ButtonMap up to date.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnSelChangePlusZ() { OnSelChange(JOYFN_PLUS_Z); }
    void OnSelChangeMinusZ() { OnSelChange(JOYFN_MINUS_Z); }
    void OnSelChangeSelect() { OnSelChange(JOYFN_SELECT); }
    void OnSelChangeEnter() { OnSelChange(JOYFN_ENTER); }
    void OnDefault();

private:
    void OnSelChange(int fn);
};
