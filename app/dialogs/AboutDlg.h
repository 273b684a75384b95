// CAboutDlg: Help > About. Shows the program's version and legal notice, and
// asks the scanner for its driver and firmware versions on a worker thread
// without blocking the window: the worker obtains the driver interface
// (connecting, not initialising), formats the driver's version and starts the
// driver's firmware reader; a 10 ms timer shows each text once it is complete.
// Closing the box cancels a pending firmware wait and waits, dispatching
// messages, until the worker and the firmware reader have ended.
#pragma once

#include "platform/core/threads/WaitableObject.h"
#include "platform/ui/dialogs/Dialog.h"

#include <mutex>
#include <string>

class CDriverConnection;
class CSkavoBaseDrvIf;

constexpr UINT IDD_ABOUT = 100;
constexpr int IDC_ABOUT_ICON = 1000;
constexpr int IDC_ABOUT_FIRMWARE = 1059;
constexpr int IDC_ABOUT_NOTICE = 1141;
constexpr int IDC_ABOUT_VERSION = 1142;
constexpr int IDC_ABOUT_DRIVER = 1143;
constexpr UINT IDI_ABOUT_PROGRAM = 128;

class CAboutDlg : public CDialog {
public:
    // pConnection: the application's driver connection (not owned).
    explicit CAboutDlg(CDriverConnection* pConnection, CWnd* pParent = nullptr);
    ~CAboutDlg() override;

    // What the worker and the driver's firmware reader hand to the window.
    // Each text is set whole under the lock; the timer reads copies.
    struct CShared {
        std::mutex mutex;
        std::string strDriver;
        std::string strFirmware;
        CSkavoBaseDrvIf* pDrvIf = nullptr; // the interface the worker obtained
    };

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnDestroy() override;

private:
    static DWORD QueryDriverInfoThread(LPVOID param);
    void QueryDriverInfo();

    CDriverConnection* m_pConnection;
    CShared m_shared;
    HANDLE m_hThread = nullptr;
    // Texts for a failed query, loaded on the GUI thread before the worker starts.
    std::string m_strNotAvailable, m_strNotFound, m_strNoCommunication;
};
