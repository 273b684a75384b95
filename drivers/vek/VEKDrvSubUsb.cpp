/*
 * Drives the family's scanning head over USB for the driver: opening it, head moves, firmware
 * queries, the Z-upper-limit measurement, outlining an area, and starting and stopping the scan
 * thread. Head moves go through MoveSafe with the mode's travel top from TravelTop, most of them
 * after WaitUntilReady has made sure the VIEW key does not hold the head. The head in m_pHead is
 * shared by every method and by the scan thread, whose context carries this object. m_nScanMode
 * keeps the last started scan's mode so StopScanning can lift the head to that mode's top.
 */
#include "drivers/vek/VEKDrvSubUsb.h"

#include "drivers/framework/ScanContext.h"
#include "drivers/vek/Kb90HeadMoves.h"
#include "drivers/vek/MachineInfoVEKUsb.h"
#include "drivers/vek/UsbHeadIdentity.h"
#include "drivers/vek/UsbScan.h"
#include "drivers/vek/VEKDrv.h"
#include "platform/core/MessageBox.h"
#include "platform/core/threads/Tick.h"
#include "platform/core/threads/Wait.h"

namespace {

// Bytes of the device identifier the driver reads, and its terminator.
constexpr int kDeviceIdSize = 256 + 1;

} // namespace

// With no head given a default one is made, so the other methods dereference m_pHead without a
// check.
CVEKDrvSubUsb::CVEKDrvSubUsb(CVEKDrv* drv, std::unique_ptr<CKb90VekUsb> head)
    : CVEKDrvSub(drv), m_pHead(head ? std::move(head) : std::make_unique<CKb90VekUsb>()) {}

CVEKDrvSubUsb::~CVEKDrvSubUsb() {
    // The scan context holds this object as pSub, so the thread is stopped and joined before the
    // members go.
    StopScanAndJoin();
}

CMachineInfoBase* CVEKDrvSubUsb::CreateMachineInfo() {
    return new CMachineInfoVEKUsb(m_pDrv->GetPort(), m_pHead.get());
}

int CVEKDrvSubUsb::TravelTop(int mode) {
    const tagSCANMODEINFO* r = m_pDrv->GetModeRecordRead(mode);
    // The travel is the hard clip's Z span: HardClip[2] 100 and HardClip[5] 4100 give 4000.
    // Callers treat a negative result as an unknown mode: MoveSensor and LiftAbove fail, and
    // StopScanning skips its lift.
    return r != nullptr ? r->HardClip[5] - r->HardClip[2] : -1;
}

BOOL CVEKDrvSubUsb::WaitUntilReady() {
    for (;;) {
        int state = 0;
        int state2 = 0;
        if (!m_pHead->GetState(&state, &state2))
            return FALSE;
        if (!IsViewKeyState(state))
            return TRUE;
        // OK loops back to read the state again, with no limit on retries; a failed state read
        // ends the loop with FALSE.
        if (AfxMessageBox(IDS_RELEASE_VIEW, MB_OKCANCEL) == IDCANCEL)
            return FALSE;
    }
}

BOOL CVEKDrvSubUsb::MoveSensor(int mode, const int xyz[3]) {
    const int top = TravelTop(mode);
    // Short-circuit order: an unknown mode fails before the head is asked anything, and the head
    // moves only once it is ready.
    return top >= 0 && WaitUntilReady() && MoveSafe(*m_pHead, xyz, top);
}

BOOL CVEKDrvSubUsb::Open() {
    if (!m_pHead->Open(UsbPrinterNameOf(m_pDrv->GetPort())))
        return FALSE;
    int state = 0;
    int state2 = 0;
    // Opening alone is not taken as contact: a state read must also succeed, or the user is told
    // and FALSE is returned.
    if (!m_pHead->GetState(&state, &state2)) {
        AfxMessageBox(IDS_CANNOT_COMMUNICATE);
        return FALSE;
    }
    return TRUE;
}

BOOL CVEKDrvSubUsb::Close() {
    return m_pHead->Close();
}

BOOL CVEKDrvSubUsb::Cancel() {
    return m_pHead->Cancel();
}

BOOL CVEKDrvSubUsb::ReadDeviceId(char* buffer, int size) {
    // A positive length means the already opened head answered; it is left open.
    if (m_pHead->GetDeviceId(buffer, size) > 0)
        return TRUE;
    // The head has not been opened yet: open it for the question only.
    if (!m_pHead->Open(UsbPrinterNameOf(m_pDrv->GetPort())))
        return FALSE;
    BOOL ok = m_pHead->GetDeviceId(buffer, size) > 0;
    // The head is closed again whether or not the second read succeeded.
    m_pHead->Close();
    return ok;
}

int CVEKDrvSubUsb::GetFirmVersion(char* buffer, int len, int timeoutMs) {
    // A null buffer with a zero length, or any call while the driver has no model name, refreshes
    // the record from the device identifier: (nullptr, 0, t) reads it, stores the record, then
    // asks the framework with (nullptr, -1, t).
    const bool forget = buffer == nullptr && len == 0;
    if (forget || m_pDrv->GetModelName().IsEmpty()) {
        char id[kDeviceIdSize];
        CFirmVersion record;
        // If there is no identifier, or no record in it, the result is 0 and the stored record is
        // left as it was.
        if (!ReadDeviceId(id, sizeof(id)) || !UsbFirmVersionOf(id, record))
            return 0;
        m_pDrv->SetFirmVersionFromTransport(record);
    }
    // The record is in place: a size query must not forget it again.
    return m_pDrv->FrameworkGetFirmVersion(buffer, buffer == nullptr ? -1 : len, timeoutMs);
}

// Runs synchronously: the callback is called before this returns, with text built from the
// identifier, or from an empty one when it could not be read.
BOOL CVEKDrvSubUsb::BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) {
    if (cb == nullptr)
        return FALSE;
    char id[kDeviceIdSize];
    if (!ReadDeviceId(id, sizeof(id)))
        id[0] = 0;
    cb(UsbFirmTextOf(id), user);
    return TRUE;
}

BOOL CVEKDrvSubUsb::EndGetFirmVersion() {
    // The answer was given by Begin: nothing runs.
    return TRUE;
}

BOOL CVEKDrvSubUsb::SetViewStat(int /*state*/) {
    // The state argument is ignored: every call asks the head to show its VIEW key message.
    return m_pHead->ShowViewKeyMessage();
}

// Steps: the mode record and readiness, then a move to (x, y, z) under the travel top, then a read
// of the reached position. The limit comes from the reached z, not the requested one.
BOOL CVEKDrvSubUsb::MeasureZUpperInto(int mode, const int xy[2], int z, CScanBlockCopy& block) {
    const tagSCANMODEINFO* r = m_pDrv->GetModeRecordRead(mode);
    if (r == nullptr || !WaitUntilReady())
        return FALSE;
    const int target[3] = {xy[0], xy[1], z};
    _tagKB90POINT reached;
    if (!MoveSafe(*m_pHead, target, TravelTop(mode)) || !m_pHead->GetPosition(&reached))
        return FALSE;
    block.SetZUpper(xy, ZUpperLimitAt(reached.z, r->Resolution[2], r->HardClip[5]));
    return TRUE;
}

BOOL CVEKDrvSubUsb::LiftAbove(int mode, const int xy[2]) {
    const int top = TravelTop(mode);
    const int target[3] = {xy[0], xy[1], top};
    return top >= 0 && MoveSafe(*m_pHead, target, top);
}

// The block is a copy: the driver gets it only after a successful measurement, and the lift comes
// afterwards, so a failed lift still leaves the new limit stored.
BOOL CVEKDrvSubUsb::SetZUpperLimit(int mode, const int xy[2], int z) {
    CScanParam* param = m_pDrv->GetScanParamObject(mode);
    if (param == nullptr)
        return FALSE;
    CScanBlockCopy block(*param);
    if (block.Header() == nullptr || !MeasureZUpperInto(mode, xy, z, block))
        return FALSE;
    m_pDrv->SetScanParam(mode, block.Header());
    return LiftAbove(mode, xy);
}

// A null rectangle cancels the head instead of tracing.
BOOL CVEKDrvSubUsb::IdentifyRectArea(const int rect[4]) {
    if (rect == nullptr)
        return m_pHead->Cancel();
    const tagSCANMODEINFO* r = m_pDrv->GetModeRecordRead(0);
    if (r == nullptr)
        return FALSE;
    const int x1 = rect[0], y1 = rect[1], x2 = rect[2], y2 = rect[3];
    const int xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
    const int z = r->HardClip[2];
    // Eight points around the edge at mode 0's HardClip[2] height. For rect (0, 0, 100, 50) the
    // path is (100, 0), (50, 0), (0, 0), (0, 25), (0, 50), (50, 50), (100, 50), (100, 25);
    // midpoints round down.
    const int corners[8][3] = {{x2, y1, z}, {xm, y1, z}, {x1, y1, z}, {x1, ym, z},
                               {x1, y2, z}, {xm, y2, z}, {x2, y2, z}, {x2, ym, z}};
    for (const auto& point : corners) {
        if (!MoveSafe(*m_pHead, point, TravelTop(0))) {
            AfxMessageBox(IDS_CANNOT_COMMUNICATE);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CVEKDrvSubUsb::StopScanning() {
    // The head is cancelled first, then the abort flag is set; messages are pumped while the
    // thread runs, so this thread's queue keeps being handled.
    if (!m_pHead->Cancel())
        return FALSE;
    ScanAbortFlag() = TRUE;
    while (IsScanRunning()) {
        PumpPendingMessages();
        Sleep(1);
    }
    JoinScanThread();
    _tagKB90POINT at;
    // After the join the head is reopened and must be idle before its position is read. It then
    // rises straight up to the last scan mode's travel top; a mode with no record leaves it there
    // and returns TRUE.
    if (!m_pHead->Open(UsbPrinterNameOf(m_pDrv->GetPort())) || !WaitHeadIdle(*m_pHead, FALSE) ||
        !m_pHead->GetPosition(&at))
        return FALSE;
    const int top = TravelTop(m_nScanMode);
    if (top < 0)
        return TRUE;
    const int target[3] = {at.x, at.y, top};
    return MoveSafe(*m_pHead, target, top);
}

BOOL CVEKDrvSubUsb::StartScan(int mode, const tagDRV_CALLBACKS* callbacks, CScanParam* param) {
    const tagSCANMODEINFO* modeRead = m_pDrv->GetModeRecordRead(mode);
    // A running scan refuses a new one, and a finished earlier thread is joined before
    // m_ScanThread is reused.
    if (modeRead == nullptr || param == nullptr || IsScanRunning())
        return FALSE;
    JoinScanThread();
    auto context = std::make_unique<CUsbScanContext>();
    context->nMode = mode;
    // Null callbacks fall back to the driver's, and param is kept only as a pointer.
    context->callbacks = callbacks != nullptr ? *callbacks : m_pDrv->GetCallbacks();
    context->modeRead = *modeRead;
    context->pParam = param;
    context->pSub = this;
    m_nScanMode = mode;
    return StartUsbScan(std::move(context), m_ScanThread);
}
