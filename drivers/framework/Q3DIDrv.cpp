/*
 * Forwards port calls to the owned port and runs the firmware-version query on a thread of its
 * own. BeginGetFirmVersion opens the port if needed, starts the reader and notes whether it did
 * the opening. The reader writes the request, gathers the reply and calls back once.
 * EndGetFirmVersion or the destructor aborts a blocked read and waits for the thread, while the
 * mutex guards the shared reader handle.
 */
#include "drivers/framework/Q3DIDrv.h"

#include "drivers/framework/FirmVersion.h"
#include "drivers/framework/IOPortException.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/resources/VersionInfo.h"
#include "platform/core/threads/Thread.h"
#include "platform/core/threads/Wait.h"

#include <string>

namespace {

// Handed to the reader thread, which deletes it after the callback; the port stays owned by the
// driver object.
struct FirmReaderParam {
    IIOPort* pPort;
    FIRMVERSIONPROC pfnCallback;
    intptr_t nUser;
};

// Asks for the firmware text and reads the answer up to ';' or CR; control
// bytes are skipped. The callback gets NULL when nothing came.
DWORD FirmVersionThreadProc(LPVOID pv) {
    auto* param = static_cast<FirmReaderParam*>(pv);
    std::string text;
    int last = -1;
    try {
        param->pPort->Write("F;");
        for (;;) {
            last = param->pPort->ReadByte();
            if (last == -1 || last == ';' || last == '\r')
                break;
            if (last >= 32)
                text.push_back(static_cast<char>(last));
        }
    } catch (IIOPortException* e) {
        e->Delete();
        last = -1;
    }
    // A read that ended with -1 gives NULL even when some text came before it; e.g. bytes "1.2"
    // then ';' give "1.2".
    param->pfnCallback(last == -1 || text.empty() ? nullptr : text.c_str(), param->nUser);
    delete param;
    return 0;
}

} // namespace

CQ3DIDrv::~CQ3DIDrv() {
    // The port is aborted first so a reader blocked in ReadByte returns, and it is deleted only
    // after the thread has ended, since the thread still uses it.
    if (m_hFirmReader != nullptr) {
        if (m_pPort != nullptr)
            m_pPort->Abort();
        // The reader's callback may send to a program window: serve it meanwhile.
        WaitPumpingMessages(m_hFirmReader, INFINITE, QS_SENDMESSAGE);
        CloseHandle(m_hFirmReader);
    }
    delete m_pPort;
}

CString CQ3DIDrv::GetFileVersionText() {
    // The library's version record is the one source of its version.
    CFileVersionInfo info;
    if (!GetModuleVersionInfo(AfxGetResourceModule().c_str(), info))
        return CString();
    return info.GetString("FileVersion").c_str();
}

int CQ3DIDrv::GetDrvVersion() {
    if (m_nDrvVersion == 0)
        m_nDrvVersion = ParseDrvVersion(GetFileVersionText());
    return m_nDrvVersion;
}

int CQ3DIDrv::GetIOPortName(char* buffer, int len, int* count) {
    return m_pPort ? m_pPort->GetPortNames(buffer, len, count) : 0;
}

BOOL CQ3DIDrv::SelectIOPort(LPCTSTR name) {
    return m_pPort ? m_pPort->SetPortName(name) : FALSE;
}

BOOL CQ3DIDrv::GetIOPortState(tagIOPORT_SETTINGS* settings) {
    return m_pPort ? m_pPort->GetState(settings) : FALSE;
}

BOOL CQ3DIDrv::SetIOPortState(const tagIOPORT_SETTINGS* settings) {
    return m_pPort ? m_pPort->SetState(settings) : FALSE;
}

BOOL CQ3DIDrv::Open() {
    return m_pPort ? m_pPort->Open() : FALSE;
}

BOOL CQ3DIDrv::Close() {
    return m_pPort ? m_pPort->Close() : FALSE;
}

BOOL CQ3DIDrv::IsFirmReaderRunning() {
    std::lock_guard<std::mutex> lock(m_FirmReaderMutex);
    // A zero-time wait that times out means the thread has not ended yet.
    return m_hFirmReader != nullptr && WaitForSingleObject(m_hFirmReader, 0) == WAIT_TIMEOUT;
}

BOOL CQ3DIDrv::BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) {
    std::lock_guard<std::mutex> lock(m_FirmReaderMutex);
    // A finished reader's handle is closed here, so at most one handle is held; a running one
    // refuses the new start.
    if (m_hFirmReader != nullptr) {
        if (WaitForSingleObject(m_hFirmReader, 0) == WAIT_TIMEOUT)
            return FALSE;
        CloseHandle(m_hFirmReader);
        m_hFirmReader = nullptr;
    }
    if (m_pPort == nullptr || cb == nullptr)
        return FALSE;
    if (!m_pPort->IsOpen()) {
        if (!m_pPort->Open())
            return FALSE;
        // Remembered so that EndGetFirmVersion closes only a port it was not handed open.
        m_bOpenedByBegin = TRUE;
    }
    auto* param = new FirmReaderParam{m_pPort, cb, user};
    m_hFirmReader = CreateThread(nullptr, 0, &FirmVersionThreadProc, param, 0, nullptr);
    if (m_hFirmReader == nullptr) {
        // The thread never got the parameters, so they are freed here.
        delete param;
        return FALSE;
    }
    return TRUE;
}

BOOL CQ3DIDrv::EndGetFirmVersion() {
    HANDLE reader = nullptr;
    {
        // The handle is taken under the lock but waited on outside it, so a callback on the reader
        // thread that calls IsFirmReaderRunning does not block on the mutex.
        std::lock_guard<std::mutex> lock(m_FirmReaderMutex);
        reader = m_hFirmReader;
        m_hFirmReader = nullptr;
    }
    if (reader != nullptr) {
        if (WaitForSingleObject(reader, 0) == WAIT_TIMEOUT && m_pPort != nullptr)
            m_pPort->Abort();
        WaitPumpingMessages(reader, INFINITE);
        CloseHandle(reader);
    }
    if (m_bOpenedByBegin && m_pPort != nullptr)
        return m_pPort->Close();
    return FALSE;
}
