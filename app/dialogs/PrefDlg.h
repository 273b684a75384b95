// CPrefDlg: the Preferences dialog. The caller copies the preference values
// into the members before DoModal and takes them back after OK. The port list
// shows the driver's port names (none without a driver interface), each with
// the product text of its USB-serial adapter; the port field also takes any
// device path typed in (a pseudo-terminal, for example).
#pragma once

#include "app/dialogs/PortList.h"
#include "platform/ui/dialogs/Dialog.h"

#include <functional>
#include <vector>

class CSkavoBaseDrvIf;

constexpr UINT IDD_PREFERENCES = 169;
constexpr int IDC_PREF_NOT_ON_PITCH = 1016;
constexpr int IDC_PREF_PORT = 1022;
constexpr int IDC_PREF_UNIT = 1023;
constexpr int IDC_PREF_BROWSE = 1024;
constexpr int IDC_PREF_UNDO_COUNT = 1037;
constexpr int IDC_PREF_SOUND_FILE = 1052;
constexpr int IDC_PREF_BEEP = 1136;
constexpr int IDC_PREF_DISP_DATA = 1142;
constexpr int IDC_PREF_PLAY = 1143;
constexpr int IDC_PREF_DISP_FAST = 1144;
constexpr int IDC_PREF_TRIANGLE = 1145;
constexpr int IDC_PREF_RESCAN_REPLACE = 1146;
constexpr int IDC_PREF_FIT = 1190;
constexpr UINT IDI_PREF_PLAY = 181;

constexpr int PREF_UNDO_COUNT_MAX = 32767;

class CPrefDlg : public CDialog {
public:
    // pDrvIf gives the port names; may be null.
    explicit CPrefDlg(CSkavoBaseDrvIf* pDrvIf, CWnd* pParent = nullptr);

    CString m_strPort;         // "Port"
    int m_nUnit = 1;           // "Unit": 1 millimetres, 0 inches
    CSkavoBaseDrvIf* m_pDrvIf; // not owned
    int m_bTriangle = 0;       // "Triangle"
    int m_bDispData = 0;       // "DispData"
    int m_bDispDataFast = 0;   // "DispDataFast"
    int m_bUseNotOnPitch = 0;  // "UseNotOnPitch"
    CString m_strSoundFile;    // "SoundFile"
    int m_bNotifyScanEnd = 0;  // "NotifyScanEnd"
    int m_bFitToScrnScan = 0;  // "FitToScrnScan"
    int m_nUndoMaxCount = 5;   // "UndoMaxCount", 0 to 32767
    int m_nRescanAlloc = 0;    // "RescanAlloc"

    // The USB-serial adapters of the system (read from sysfs, no device is
    // opened); replaceable for tests.
    std::function<std::vector<SERIAL_PORT_INFO>()> m_fnEnumerateAdapters;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillPortList();
    void FillUnitList();
    // Enables the controls that depend on the two check boxes.
    void EnableDependants();
    void OnPortEdited();
    // Plays the sound file named in the edit; one that cannot be played is
    // told in a message naming it.
    void OnPlay();
    void OnBrowse();

    std::vector<PORT_LIST_ITEM> m_ports;
};
