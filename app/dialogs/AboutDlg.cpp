/*
 * OnInitDialog shows the version texts, sets both scanner texts to unknown, clears the shared
 * record, then starts the 10 ms timer and, when there is a connection, the worker. The worker and
 * the firmware callback write only into m_shared under its mutex, and OnTimer copies those texts
 * out under the same lock. OnDestroy must end both the worker and the firmware reader before the
 * dialog goes, because both hold pointers into m_shared.
 */
#include "app/dialogs/AboutDlg.h"

#include "app/shell/DriverConnection.h"
#include "app/shell/VersionText.h"
#include "drvclient/QRNDrvIf.h"
#include "platform/core/strings/String.h"
#include "platform/core/threads/Thread.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/Icon.h"
#include "stringids/SkavoStringIds.h"

namespace {

constexpr UINT_PTR POLL_TIMER = 0;
constexpr UINT POLL_MS = 10;
// Longer firmware text is cut: 300 characters become the first 255.
constexpr size_t FIRMWARE_TEXT_MAX = 255;

// The driver's firmware reader hands its text over (once, on its thread).
void FirmVersionCallback(const char* text, intptr_t user) {
    // A null text leaves the firmware text empty, so the timer keeps polling.
    if (text == nullptr)
        return;
    // user is the address of the dialog's m_shared, passed by QueryDriverInfo.
    auto* shared = reinterpret_cast<CAboutDlg::CShared*>(user);
    std::string firmware(text);
    if (firmware.size() > FIRMWARE_TEXT_MAX)
        firmware.resize(FIRMWARE_TEXT_MAX);
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->strFirmware = std::move(firmware);
}

} // namespace

CAboutDlg::CAboutDlg(CDriverConnection* pConnection, CWnd* pParent)
    : CDialog(IDD_ABOUT, pParent), m_pConnection(pConnection) {}

CAboutDlg::~CAboutDlg() {
    // OnDestroy normally closes the worker and clears this handle; the wait here covers a worker
    // still running when the object is destroyed.
    if (m_hThread != nullptr) {
        WaitPumpingMessages(m_hThread, INFINITE);
        CloseHandle(m_hThread);
    }
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(IDC_ABOUT_ICON)))
        icon->SetIcon(LoadIcon(IDI_ABOUT_PROGRAM));
    DWORD ms = 0, ls = 0;
    CString notice;
    if (GetResourceModuleVersion(&ms, &ls, &notice)) {
        SetDlgItemText(IDC_ABOUT_VERSION, FormatProgramVersion(ms, ls));
        SetDlgItemText(IDC_ABOUT_NOTICE, notice);
    }
    const CString unknown = LoadStringResource(IDS_UNKNOWN);
    SetDlgItemText(IDC_ABOUT_DRIVER, unknown);
    SetDlgItemText(IDC_ABOUT_FIRMWARE, unknown);
    m_strNotAvailable = LoadStringResource(IDS_NOT_AVAILABLE);
    m_strNotFound = LoadStringResource(IDS_NOT_FOUND);
    m_strNoCommunication = LoadStringResource(IDS_UNABLE_TO_COMMUNICATE);
    {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        // The shared texts are cleared before the worker starts, so the timer shows only this
        // run's answers.
        m_shared.strDriver.clear();
        m_shared.strFirmware.clear();
        m_shared.pDrvIf = nullptr;
    }
    SetTimer(POLL_TIMER, POLL_MS);
    // Without a connection no worker starts, the texts stay unknown, and the timer runs until the
    // box closes.
    if (m_pConnection != nullptr)
        m_hThread = CreateThread(nullptr, 0, &CAboutDlg::QueryDriverInfoThread, this, 0, nullptr);
    return TRUE;
}

DWORD CAboutDlg::QueryDriverInfoThread(LPVOID param) {
    static_cast<CAboutDlg*>(param)->QueryDriverInfo();
    return 0;
}

void CAboutDlg::QueryDriverInfo() {
    CSkavoBaseDrvIf* drvIf = nullptr;
    int code = 0;
    try {
        // Connects without initialising the driver.
        drvIf = m_pConnection->GetDrvIf(FALSE, TRUE);
    } catch (CSkavoDrvIfException* e) {
        code = e->m_nCode;
        delete e;
    }
    if (drvIf != nullptr) {
        const char* family = dynamic_cast<CQRNDrvIf*>(drvIf) != nullptr ? "QRN" : "VEK";
        const CString driver = FormatDriverVersion(drvIf->GetDrvVersion(), family);
        {
            std::lock_guard<std::mutex> lock(m_shared.mutex);
            m_shared.strDriver = driver;
            // The interface is published before the reader starts, so OnDestroy can end a reader
            // that is running.
            m_shared.pDrvIf = drvIf;
        }
        drvIf->BeginGetFirmVersion(&FirmVersionCallback, reinterpret_cast<intptr_t>(&m_shared));
    } else if (code != 0) {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        m_shared.strDriver =
            code == CSkavoDrvIfException::FILE_MISSING ? m_strNotFound : m_strNotAvailable;
        m_shared.strFirmware = m_strNoCommunication;
    }
}

void CAboutDlg::OnTimer(UINT_PTR idEvent) {
    if (idEvent != POLL_TIMER) {
        CDialog::OnTimer(idEvent);
        return;
    }
    std::string driver, firmware;
    {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        driver = m_shared.strDriver;
        firmware = m_shared.strFirmware;
    }
    // Comparing with the control first avoids rewriting the same text every 10 ms.
    if (!driver.empty() && driver != GetDlgItemText(IDC_ABOUT_DRIVER))
        SetDlgItemText(IDC_ABOUT_DRIVER, driver.c_str());
    // The driver text is always set before the firmware text or together with it, so stopping the
    // timer here loses neither.
    if (!firmware.empty()) {
        SetDlgItemText(IDC_ABOUT_FIRMWARE, firmware.c_str());
        KillTimer(POLL_TIMER);
    }
}

void CAboutDlg::OnDestroy() {
    KillTimer(POLL_TIMER);
    auto obtained = [this] {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        return m_shared.pDrvIf;
    };
    if (m_hThread != nullptr) {
        // Until the worker has ended: a firmware wait inside the connection
        // is cancelled (again and again, as the worker may not have reached
        // it yet), the driver's firmware reader is ended once it runs.
        bool readerEnded = false;
        PumpMessagesUntil(
            [&] {
                if (CSkavoBaseDrvIf* drvIf = obtained()) {
                    // readerEnded keeps EndGetFirmVersion to one call inside the loop; until an
                    // interface is published, only the connection's wait is cancelled.
                    if (!readerEnded)
                        drvIf->EndGetFirmVersion();
                    readerEnded = true;
                } else {
                    m_pConnection->CancelDrvIf();
                }
                // Messages keep being dispatched until the worker's handle is signalled.
                return WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
            },
            INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    // The worker may have started the firmware reader after it was ended
    // above: it must not call back into this window's texts once it is gone.
    if (CSkavoBaseDrvIf* drvIf = obtained())
        drvIf->EndGetFirmVersion();
    CDialog::OnDestroy();
}
