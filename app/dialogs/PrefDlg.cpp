/*
 * The Preferences dialog. Check boxes, the sound file and the undo count go through data exchange.
 * The port, unit and rescan members follow the controls as they change, so they hold the last
 * choice even without the exchange. The port combo's entries come from the driver and the adapter
 * enumerator. Each entry's item data is its index in m_ports.
 */
#include "app/dialogs/PrefDlg.h"

#include "app/shell/ScanEndSound.h"
#include "drvclient/SkavoBaseDrvIf.h"
#include "platform/core/strings/String.h"
#include "platform/core/system/Sound.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/gdi/Icon.h"
#include "stringids/SkavoStringIds.h"

namespace {

constexpr int UNIT_ITEM_MM = 0;
constexpr int UNIT_ITEM_INCH = 1;

} // namespace

CPrefDlg::CPrefDlg(CSkavoBaseDrvIf* pDrvIf, CWnd* pParent)
    : CDialog(IDD_PREFERENCES, pParent), m_pDrvIf(pDrvIf),
      m_fnEnumerateAdapters([] { return EnumerateSerialPorts(); }) {}

void CPrefDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PREF_TRIANGLE, m_bTriangle);
    DDX_Check(pDX, IDC_PREF_DISP_DATA, m_bDispData);
    DDX_Check(pDX, IDC_PREF_DISP_FAST, m_bDispDataFast);
    DDX_Check(pDX, IDC_PREF_NOT_ON_PITCH, m_bUseNotOnPitch);
    DDX_Text(pDX, IDC_PREF_SOUND_FILE, m_strSoundFile);
    DDX_Check(pDX, IDC_PREF_BEEP, m_bNotifyScanEnd);
    DDX_Check(pDX, IDC_PREF_FIT, m_bFitToScrnScan);
    DDX_Text(pDX, IDC_PREF_UNDO_COUNT, m_nUndoMaxCount);
    // A count outside 0 to 32767 fails validation, and OK does not close the dialog.
    DDV_MinMaxInt(pDX, m_nUndoMaxCount, 0, PREF_UNDO_COUNT_MAX);
}

BOOL CPrefDlg::OnInitDialog() {
    // The combo lists are filled before the base initialisation runs the data exchange.
    FillPortList();
    FillUnitList();
    CDialog::OnInitDialog();
    // Reads the check boxes' states, so it must follow the base initialisation that sets them.
    EnableDependants();
    // The rescan box is set by hand and tracked in OnCommand, not by data exchange.
    CheckDlgButton(IDC_PREF_RESCAN_REPLACE, m_nRescanAlloc != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (auto* play = dynamic_cast<CButton*>(GetDlgItem(IDC_PREF_PLAY)))
        play->SetIcon(LoadIcon(IDI_PREF_PLAY));
    return TRUE;
}

void CPrefDlg::FillPortList() {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PREF_PORT));
    if (combo == nullptr)
        return;
    combo->ResetContent();
    m_ports.clear();
    if (m_pDrvIf != nullptr) {
        const std::vector<SERIAL_PORT_INFO> adapters = m_fnEnumerateAdapters();
        int count = 0;
        // The first call, with no buffer, only asks for the size and count; the second call fills
        // a buffer of that size.
        const int size = m_pDrvIf->GetIOPortName(nullptr, 0, &count);
        if (size > 0 && count > 0) {
            std::vector<char> names(static_cast<size_t>(size), '\0');
            m_pDrvIf->GetIOPortName(names.data(), size, &count);
            m_ports = BuildPortList(names.data(), size, count, adapters);
        }
        for (size_t i = 0; i < m_ports.size(); ++i)
            combo->SetItemData(combo->AddString(m_ports[i].strText), i);
    }
    // The stored port is matched by bare name. With no match, the selection is cleared and the
    // stored text is shown.
    const int selected = FindPortItem(m_ports, m_strPort);
    combo->SetCurSel(selected);
    if (selected < 0)
        combo->SetWindowText(m_strPort); // kept as typed, unless the user picks a port
}

void CPrefDlg::FillUnitList() {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PREF_UNIT));
    if (combo == nullptr)
        return;
    combo->ResetContent();
    combo->AddString(LoadStringResource(IDS_UNIT_MM));
    combo->AddString(LoadStringResource(IDS_UNIT_INCH));
    // m_nUnit 1 selects the millimetre item and any other value selects inches.
    combo->SetCurSel(m_nUnit == 1 ? UNIT_ITEM_MM : UNIT_ITEM_INCH);
}

void CPrefDlg::EnableDependants() {
    // Showing data enables the fast display and fit options; the notify box enables the sound
    // file, browse and play controls.
    const BOOL showData = IsDlgButtonChecked(IDC_PREF_DISP_DATA) == BST_CHECKED;
    for (int id : {IDC_PREF_DISP_FAST, IDC_PREF_FIT}) {
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(showData);
    }
    const BOOL beep = IsDlgButtonChecked(IDC_PREF_BEEP) == BST_CHECKED;
    for (int id : {IDC_PREF_SOUND_FILE, IDC_PREF_BROWSE, IDC_PREF_PLAY}) {
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(beep);
    }
}

void CPrefDlg::OnPortEdited() {
    const CString text = GetDlgItemText(IDC_PREF_PORT).c_str();
    for (const PORT_LIST_ITEM& item : m_ports) {
        // Text equal to a shown entry, description included, is stored as that entry's bare name.
        // Any other text is stored as typed.
        if (item.strText == text) {
            m_strPort = item.strName;
            return;
        }
    }
    m_strPort = text;
}

void CPrefDlg::OnPlay() {
    // The edit is read directly because data exchange runs only on OK. An empty name plays
    // nothing.
    m_strSoundFile = GetDlgItemText(IDC_PREF_SOUND_FILE).c_str();
    // The sound plays asynchronously, so only a failure to start it is reported.
    if (!m_strSoundFile.IsEmpty() && !PlaySound(m_strSoundFile, nullptr, SND_ASYNC | SND_FILENAME))
        SayUnplayableSound(m_strSoundFile);
}

void CPrefDlg::OnBrowse() {
    CFileDialog dialog(TRUE, ".wav", nullptr,
                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                       LoadStringResource(IDS_WAV_FILTER), this);
    // Cancel leaves the sound file unchanged.
    if (dialog.DoModal() != IDOK)
        return;
    m_strSoundFile = dialog.GetPathName();
    SetDlgItemText(IDC_PREF_SOUND_FILE, m_strSoundFile);
}

BOOL CPrefDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_PREF_PORT && code == CBN_SELCHANGE) {
        auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PREF_PORT));
        const int selected = combo != nullptr ? combo->GetCurSel() : CB_ERR;
        if (selected >= 0 && static_cast<size_t>(selected) < m_ports.size())
            m_strPort = m_ports[combo->GetItemData(selected)].strName;
        return TRUE;
    }
    if (id == IDC_PREF_PORT && code == CBN_EDITCHANGE) {
        OnPortEdited();
        return TRUE;
    }
    if (id == IDC_PREF_UNIT && code == CBN_SELCHANGE) {
        auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PREF_UNIT));
        if (combo != nullptr)
            m_nUnit = combo->GetCurSel() == UNIT_ITEM_MM ? 1 : 0;
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_PREF_DISP_DATA:
        case IDC_PREF_BEEP:
            // Toggling either controlling box re-enables its dependent controls at once.
            EnableDependants();
            return TRUE;
        case IDC_PREF_RESCAN_REPLACE:
            m_nRescanAlloc = IsDlgButtonChecked(IDC_PREF_RESCAN_REPLACE) == BST_CHECKED ? 1 : 0;
            return TRUE;
        case IDC_PREF_PLAY:
            OnPlay();
            return TRUE;
        case IDC_PREF_BROWSE:
            OnBrowse();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}
