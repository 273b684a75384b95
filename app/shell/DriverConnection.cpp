/*
 * Owns the single driver interface and picks, connects and initialises it. GetDrvIf drops an
 * unconfirmed interface and lets ChooseFamily load family VEK, probe the port and read the
 * firmware, falling back to family QRN. When asked, it then opens the port and initialises the
 * driver, which hands over the callbacks and records the family. GetDrvIf, InitDriver,
 * RecheckScanner and DeleteDrvIf hold the call lock, and the first three also hold a command
 * guard. CancelDrvIf only sets an atomic flag and ends the wait of the interface published in
 * m_pWaiting under its own mutex.
 */
#include "app/shell/DriverConnection.h"

#include "app/shell/CmdMsgEnabler.h"
#include "app/shell/DriverCallbacks.h"
#include "document/Preference.h"
#include "drvclient/QRNDrvIf.h"
#include "drvclient/VEKDrvIf.h"
#include "platform/core/MessageBox.h"
#include "platform/core/strings/String.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/gdi/Cursor.h"
#include "stringids/SkavoStringIds.h"

#include <memory>
#include <vector>

namespace {

// The timeout of each GetFirmVersion call, in milliseconds.
constexpr int FIRMWARE_TIMEOUT_MS = 2000;
// The word of a family-QRN firmware text.
constexpr const char* QRN_FAMILY_WORD = "QRN";
// Status of a family-QRN device that is busy (bit 0x40 aside).
constexpr unsigned QRN_STATUS_BUSY = 1;
// Masked off before the comparison: status 0x41 reads as 0x01 (busy), and 0x40 alone reads as 0
// (not busy).
constexpr unsigned QRN_STATUS_IGNORED_BIT = 0x40;

using CDrvIfPtr = std::unique_ptr<CSkavoBaseDrvIf>;

// The interface of a family loaded from folder; empty when the library or
// one of its exports is missing. (The layer loads and frees libraries on the
// GUI thread, also for a call made on a worker such as the About box's query.)
template <class Interface> CDrvIfPtr LoadFamily(const CString& folder) {
    // Only the interface's init error becomes an empty result; any other exception reaches the
    // caller.
    try {
        return CDrvIfPtr(new Interface(folder));
    } catch (CQ3DIDrvIf::Q3DIDRVIF_INIT_ERROR) {
        return nullptr;
    }
}

// Thrown by pointer, as the header states, so whoever catches it receives a heap object.
[[noreturn]] void Fail(int code) {
    throw new CSkavoDrvIfException(code);
}

} // namespace

// The call lock. A GUI-thread caller that finds it held by a worker keeps
// dispatching messages until it is free (the worker may be sending to a
// window); meanwhile the worker's command guard keeps the frame's commands
// away.
class CDriverConnection::CDrvIfLock {
public:
    // Tries first, so an uncontended call never pumps messages. Otherwise try_lock is retried
    // between dispatched messages, and the unique_lock owns the mutex once one attempt succeeds.
    explicit CDrvIfLock(std::mutex& mutex) : m_lock(mutex, std::try_to_lock) {
        if (!m_lock.owns_lock())
            PumpMessagesUntil([this] { return m_lock.try_lock(); }, INFINITE);
    }

private:
    std::unique_lock<std::mutex> m_lock;
};

CDriverConnection::CDriverConnection(CPreference& pref, const CString& libraryFolder)
    : m_pref(pref), m_strLibraryFolder(libraryFolder) {}

CDriverConnection::~CDriverConnection() {
    DeleteLocked();
}

CSkavoBaseDrvIf* CDriverConnection::GetDrvIf(BOOL bInit, BOOL bConnect) {
    // The guard comes before the lock, so the frame's commands stay blocked while this call waits
    // for the lock as well as while it runs.
    CCmdMsgEnabler guard;
    CDrvIfLock lock(m_callMutex);
    // Clears a cancel left over from an earlier call; a CancelDrvIf issued before this point is
    // lost.
    m_bCancelDrvIf = false;
    // An unconfirmed interface (one loaded without bConnect, or one left after a failure) is
    // deleted so that the family is chosen again.
    if (!m_bVekConfirmed && !m_bQrnConfirmed)
        DeleteLocked();
    if (m_pDrvIf == nullptr && ChooseFamily(bConnect) == nullptr)
        return nullptr;
    // Only an interface that is not yet initialised is opened and initialised here.
    if (bInit && m_pDrvIf != nullptr && !m_pDrvIf->m_bInitialized) {
        // The family is forgotten and the interface deleted before the throw, so the next call
        // starts over.
        if (const int failure = OpenAndClose(*m_pDrvIf)) {
            m_bVekConfirmed = m_bQrnConfirmed = FALSE;
            DeleteLocked();
            Fail(failure);
        }
        // InitDriverLocked has already shown its message; the deletion makes this call return
        // null.
        if (!InitDriverLocked()) {
            m_bVekConfirmed = m_bQrnConfirmed = FALSE;
            DeleteLocked();
        }
    }
    return m_pDrvIf;
}

CSkavoBaseDrvIf* CDriverConnection::ChooseFamily(BOOL bConnect) {
    // Cleared first, so a throw or a cancel below leaves no family confirmed.
    m_bVekConfirmed = m_bQrnConfirmed = FALSE;
    CString firmware;
    CDrvIfPtr vek = LoadFamily<CVEKDrvIf>(m_strLibraryFolder);
    if (vek != nullptr) {
        // Without bConnect, VEK is taken unconfirmed, so the next GetDrvIf deletes it and chooses
        // again.
        if (!bConnect)
            return m_pDrvIf = vek.release();
        Connect(*vek);
        // A cancelled read returns null, and the unique_ptr deletes the VEK interface.
        if (!ReadFirmware(*vek, firmware))
            return nullptr;
        // Firmware text without "QRN" confirms VEK. Text naming QRN falls through to family QRN,
        // and the firmware text is kept.
        if (firmware.Find(QRN_FAMILY_WORD) < 0) {
            m_bVekConfirmed = TRUE;
            return m_pDrvIf = vek.release();
        }
    }
    CDrvIfPtr qrn = LoadFamily<CQRNDrvIf>(m_strLibraryFolder);
    // Reached when the VEK library is missing or when its firmware named QRN; both cases need the
    // QRN library.
    if (qrn == nullptr)
        Fail(CSkavoDrvIfException::FILE_MISSING);
    vek.reset();
    if (!bConnect)
        return m_pDrvIf = qrn.release();
    Connect(*qrn);
    // The firmware is read once: the text from the VEK attempt is reused when there is one.
    if (firmware.IsEmpty() && !ReadFirmware(*qrn, firmware))
        return nullptr;
    // A QRN interface whose firmware does not name QRN is rejected with the same code as a missing
    // library.
    if (firmware.Find(QRN_FAMILY_WORD) < 0)
        Fail(CSkavoDrvIfException::FILE_MISSING);
    m_bQrnConfirmed = TRUE;
    return m_pDrvIf = qrn.release();
}

void CDriverConnection::Connect(CSkavoBaseDrvIf& drvIf) {
    // The port and unit come from the preferences before the port is probed.
    drvIf.SelectIOPort(m_pref.GetPort());
    drvIf.SetMeasureSI(m_pref.m_nUnit);
    if (const int failure = OpenAndClose(drvIf))
        Fail(failure);
}

// Returns a code instead of throwing, so GetDrvIf can forget the family and delete the interface
// before it calls Fail.
int CDriverConnection::OpenAndClose(CSkavoBaseDrvIf& drvIf) {
    // Without a port there is nothing to open: the user has to choose one.
    if (m_pref.GetPort().IsEmpty())
        return CSkavoDrvIfException::NO_PORT;
    if (!drvIf.Open())
        return CSkavoDrvIfException::PORT_NOT_READY;
    drvIf.Close();
    return 0;
}

BOOL CDriverConnection::ReadFirmware(CSkavoBaseDrvIf& drvIf, CString& firmware) {
    {
        std::lock_guard<std::mutex> waiting(m_waitMutex);
        // Published before the wait so that CancelDrvIf can end it; clearing it under the same
        // mutex keeps CancelDrvIf away from the interface afterwards.
        m_pWaiting = &drvIf;
    }
    // The first call, with no buffer, yields the length. For example, a length of 12 gives a
    // 13-byte buffer, the second call fills 12 bytes, and text[12] ends the string.
    const int length = drvIf.GetFirmVersion(nullptr, 0, FIRMWARE_TIMEOUT_MS);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    // A cancel that arrives between the two calls skips the second read.
    if (length > 0 && !m_bCancelDrvIf)
        drvIf.GetFirmVersion(text.data(), length, FIRMWARE_TIMEOUT_MS);
    {
        std::lock_guard<std::mutex> waiting(m_waitMutex);
        m_pWaiting = nullptr;
    }
    // Checked before the length, so a cancelled wait returns FALSE instead of throwing.
    if (m_bCancelDrvIf)
        return FALSE;
    if (length <= 0)
        Fail(CSkavoDrvIfException::NO_COMMUNICATION);
    text[static_cast<size_t>(length)] = '\0';
    firmware = text.data();
    return TRUE;
}

BOOL CDriverConnection::InitDriver() {
    CCmdMsgEnabler guard;
    CDrvIfLock lock(m_callMutex);
    return m_pDrvIf != nullptr && InitDriverLocked();
}

BOOL CDriverConnection::IsQrnBusy() {
    // Null for a VEK interface, which then never counts as busy.
    auto* qrn = dynamic_cast<CQRNDrvIf*>(m_pDrvIf);
    unsigned status = 0;
    // The status is read only for a confirmed QRN family; a failed GetStatus counts as not busy.
    return m_bQrnConfirmed && qrn != nullptr && qrn->GetStatus(&status) &&
           (status & ~QRN_STATUS_IGNORED_BIT) == QRN_STATUS_BUSY;
}

BOOL CDriverConnection::InitDriverLocked() {
    const tagDRV_CALLBACKS callbacks = MakeDriverCallbacks();
    // The result is held because the busy check runs first, so a busy device is reported as busy
    // even when initialisation also failed.
    const BOOL initialised = m_pDrvIf->InitSkavo(&callbacks) != 0;
    if (IsQrnBusy()) {
        AfxMessageBox(LoadStringResource(IDS_SCANNER_BUSY), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!initialised) {
        AfxMessageBox(LoadStringResource(IDS_CANNOT_COMMUNICATE), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // QRN only when the interface is a CQRNDrvIf and not also a CVEKDrvIf; an interface of both
    // types counts as VEK.
    const bool qrn = dynamic_cast<CQRNDrvIf*>(m_pDrvIf) != nullptr &&
                     dynamic_cast<CVEKDrvIf*>(m_pDrvIf) == nullptr;
    const int family = qrn ? DRV_FAMILY_QRN : DRV_FAMILY_VEK;
    if (m_onDriverInitialised)
        m_onDriverInitialised(family);
    m_pref.m_nLastUseDrvID = family;
    return TRUE;
}

BOOL CDriverConnection::RecheckScanner() {
    CCmdMsgEnabler guard;
    CDrvIfLock lock(m_callMutex);
    if (m_pDrvIf == nullptr || !m_pDrvIf->m_bInitialized)
        return FALSE;
    CWaitCursor wait;
    // Any nonzero length from the firmware wait leads to a new initialisation, but only while the
    // interface is still initialised afterwards.
    const int length = m_pDrvIf->GetFirmVersion(nullptr, 0, FIRMWARE_TIMEOUT_MS);
    if (length != 0 && m_pDrvIf->m_bInitialized)
        return InitDriverLocked();
    return FALSE;
}

void CDriverConnection::CancelDrvIf() {
    // Set before the wait mutex is taken, so ReadFirmware sees the cancel even when no interface
    // is published at this moment.
    m_bCancelDrvIf = true;
    std::lock_guard<std::mutex> waiting(m_waitMutex);
    if (m_pWaiting != nullptr)
        m_pWaiting->EndGetFirmVersion();
}

void CDriverConnection::DeleteDrvIf() {
    CDrvIfLock lock(m_callMutex);
    // Forgetting the family makes the next GetDrvIf choose again.
    m_bVekConfirmed = m_bQrnConfirmed = FALSE;
    DeleteLocked();
}

void CDriverConnection::DeleteLocked() {
    // The destructor also calls this, without taking the call lock.
    delete m_pDrvIf;
    m_pDrvIf = nullptr;
}
