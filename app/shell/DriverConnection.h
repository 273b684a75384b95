// The program's one driver interface: choosing the device family, connecting
// to the scanner and initialising its driver with the program's callbacks.
// Family VEK is tried first; a firmware text naming "QRN" (or a missing
// family-VEK library) switches to family QRN. A confirmed interface is reused
// without talking to the device again; deleting the interface unloads its
// library.
//
// Calls are serialised: the About box asks for the interface on a worker
// thread while the GUI thread runs; a GUI-thread caller waiting for the
// worker keeps dispatching messages. CancelDrvIf ends a firmware wait of a
// running call from any thread.
#pragma once

#include "document/DocumentHost.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <atomic>
#include <functional>
#include <mutex>

class CPreference;
class CSkavoBaseDrvIf;

// Driver families, as "LastUseDrvID" stores them.
constexpr int DRV_FAMILY_VEK = 0;
constexpr int DRV_FAMILY_QRN = 1;

class CDriverConnection {
public:
    // pref gives "Port" and "Unit" and takes "LastUseDrvID"; the libraries
    // are loaded from libraryFolder.
    CDriverConnection(CPreference& pref, const CString& libraryFolder);
    ~CDriverConnection();
    CDriverConnection(const CDriverConnection&) = delete;
    CDriverConnection& operator=(const CDriverConnection&) = delete;

    // The interface; with bConnect also connected to the device with its
    // family confirmed, with bInit also initialised. NULL when a firmware wait
    // was cancelled or initialisation failed (already reported). Throws
    // CSkavoDrvIfException* (the interface is deleted first).
    CSkavoBaseDrvIf* GetDrvIf(BOOL bInit, BOOL bConnect);
    // Hands the callbacks to the interface's driver (again); reports a
    // failure with a message box.
    BOOL InitDriver();
    // After a new document: asks an initialised scanner for its firmware and
    // initialises it again. The interface is kept in any case.
    BOOL RecheckScanner();
    // Ends a firmware wait inside a running GetDrvIf; that call returns NULL.
    void CancelDrvIf();
    // Deletes the interface (unloading its library) and forgets the family.
    void DeleteDrvIf();

    CSkavoBaseDrvIf* GetCurrentDrvIf() const { return m_pDrvIf; }
    BOOL IsVekConfirmed() const { return m_bVekConfirmed; }
    BOOL IsQrnConfirmed() const { return m_bQrnConfirmed; }

    // Called with the family (DRV_FAMILY_*) of every driver initialised: the
    // main frame shows it on its Rescan button.
    std::function<void(int)> m_onDriverInitialised;

private:
    class CDrvIfLock;

    CSkavoBaseDrvIf* ChooseFamily(BOOL bConnect);
    void Connect(CSkavoBaseDrvIf& drvIf);
    // Opens and closes the interface's port: 0, or the failure's code
    // (NO_PORT without a "Port" preference, PORT_NOT_READY).
    int OpenAndClose(CSkavoBaseDrvIf& drvIf);
    // The firmware text into firmware; FALSE when the wait was cancelled.
    // Throws code 2 when the device gave none.
    BOOL ReadFirmware(CSkavoBaseDrvIf& drvIf, CString& firmware);
    BOOL InitDriverLocked();
    void DeleteLocked();
    // A family-QRN interface whose device reports it is busy.
    BOOL IsQrnBusy();

    CPreference& m_pref;
    CString m_strLibraryFolder;
    CSkavoBaseDrvIf* m_pDrvIf = nullptr;
    BOOL m_bVekConfirmed = FALSE;
    BOOL m_bQrnConfirmed = FALSE;
    std::atomic<bool> m_bCancelDrvIf{false};

    // Held by every call that creates, talks to or deletes the interface.
    std::mutex m_callMutex;
    // The interface in a firmware wait (the one CancelDrvIf ends), guarded by
    // m_waitMutex so that it is never deleted while CancelDrvIf uses it.
    std::mutex m_waitMutex;
    CSkavoBaseDrvIf* m_pWaiting = nullptr;
};
