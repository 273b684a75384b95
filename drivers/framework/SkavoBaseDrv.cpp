/*
 * Implements the device-independent part of the driver. Port calls create the port on first use
 * and then defer to the base driver. The firmware answer is asked for once and cached under a
 * mutex, and InitSkavo uses its model name to load the machine record and build one scan-parameter
 * object per mode. Scan calls check the mode against the loaded modes, clear the queue and start
 * the family's scan. Queued lines are handed out oldest first. Until InitSkavo has loaded a
 * machine, the mode and scan calls return 0. The machine-command calls need only the command
 * object.
 */
#include "drivers/framework/SkavoBaseDrv.h"

#include "platform/core/system/KeyState.h"

#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanDataQueue.h"
#include "platform/core/threads/Event.h"
#include "platform/core/threads/Tick.h"
#include "platform/core/threads/Wait.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// InitSkavo asks afresh each time: it forgets the cached answer and then waits up to this long for
// the reply.
constexpr int kInitFirmTimeoutMs = 5000;

// The caller's side of a firmware question: the answer and a signal that it came.
struct FirmWaiter {
    // Filled by OnFirmVersion on the answering side; AskFirmVersion reads it only after the wait
    // and EndGetFirmVersion.
    CFirmVersion record;
    // Manual-reset and created unset, so a reply that arrives before the wait begins is still
    // seen.
    HANDLE hAnswered;
};

// Parses into the waiter's record before setting the event, so the waiting thread is never
// signalled ahead of a complete record.
void OnFirmVersion(const char* text, intptr_t user) {
    auto* waiter = reinterpret_cast<FirmWaiter*>(user);
    ParseFirmVersion(text, reinterpret_cast<intptr_t>(&waiter->record));
    SetEvent(waiter->hAnswered);
}

} // namespace

// Deletes every element, including null entries (InitSkavo adds one for a mode whose object could
// not be made), then empties the array so no freed pointer stays in it.
CScanParamArray::~CScanParamArray() {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

// The queue is cleared first, then the command, machine and scan-parameter objects are freed;
// m_pScanModes is not freed here because it lives in the machine record.
CSkavoBaseDrv::~CSkavoBaseDrv() {
    GetScanDataQueue().Clear();
    delete m_pScanParams;
    delete m_pFirmCmd;
    delete m_pMachineInfo;
}

// Creates the port on the first call only, and later calls reuse it; the port-facing overrides and
// InitSkavo all go through here, so the base driver's versions find the family's port.
IIOPort* CSkavoBaseDrv::CreatePortIfNone() {
    if (m_pPort == nullptr)
        m_pPort = CreateIOPort();
    return m_pPort;
}

int CSkavoBaseDrv::GetIOPortName(char* buffer, int len, int* count) {
    CreatePortIfNone();
    return CQ3DIDrv::GetIOPortName(buffer, len, count);
}

BOOL CSkavoBaseDrv::SelectIOPort(LPCTSTR name) {
    CreatePortIfNone();
    return CQ3DIDrv::SelectIOPort(name);
}

BOOL CSkavoBaseDrv::GetIOPortState(tagIOPORT_SETTINGS* settings) {
    CreatePortIfNone();
    return CQ3DIDrv::GetIOPortState(settings);
}

BOOL CSkavoBaseDrv::SetIOPortState(const tagIOPORT_SETTINGS* settings) {
    CreatePortIfNone();
    return CQ3DIDrv::SetIOPortState(settings);
}

BOOL CSkavoBaseDrv::BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) {
    CreatePortIfNone();
    return CQ3DIDrv::BeginGetFirmVersion(cb, user);
}

// GetKeyState sets the high bit, making the result negative, while a key is down; both keys must
// be down at once.
BOOL CSkavoBaseDrv::IsSimulatedMachineKeyHeld() {
    // Shift and Ctrl held while connecting pick the built-in simulated machine.
    return GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0;
}

// Returns a new record, or nullptr when the question could not be started, no answer came in time,
// or the answer had an empty model name.
std::unique_ptr<CFirmVersion> CSkavoBaseDrv::AskFirmVersion(int timeoutMs) {
    auto record = std::make_unique<CFirmVersion>();
    if (IsSimulatedMachineKeyHeld()) {
        CString model = GetSimulatedModelName();
        // At most MODEL_SIZE - 1 characters are copied, and the last byte of szModel is not
        // written.
        std::strncpy(record->szModel, model, CFirmVersion::MODEL_SIZE - 1);
        record->nVersion = SIMULATED_VERSION;
        return record;
    }
    FirmWaiter waiter;
    waiter.hAnswered = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    BOOL started = BeginGetFirmVersion(&OnFirmVersion, reinterpret_cast<intptr_t>(&waiter));
    DWORD wait = WAIT_TIMEOUT;
    if (started) {
        // A timeout of 0 or less becomes a 0 ms wait, so such a call only takes an answer that is
        // already in.
        wait = WaitPumpingMessages(waiter.hAnswered,
                                   timeoutMs > 0 ? static_cast<DWORD>(timeoutMs) : 0);
        // The reader has ended when this returns: the record is ours again.
        EndGetFirmVersion();
    }
    CloseHandle(waiter.hAnswered);
    // When the question never started, wait stays WAIT_TIMEOUT and the result is nullptr.
    if (wait != WAIT_OBJECT_0 || waiter.record.szModel[0] == 0)
        return nullptr;
    *record = waiter.record;
    return record;
}

int CSkavoBaseDrv::GetFirmVersion(char* buffer, int len, int timeoutMs) {
    // The lock is held across AskFirmVersion, so a second caller waits for the first question's
    // answer instead of asking again, and GetModelName and GetFirmVersionRecord block meanwhile.
    std::lock_guard<std::mutex> lock(m_FirmVersionMutex);
    if (buffer == nullptr && len == 0)
        m_pFirmVersion.reset();
    if (!m_pFirmVersion)
        m_pFirmVersion = AskFirmVersion(timeoutMs);
    if (!m_pFirmVersion)
        return 0;
    // Example: a formatted text of 8 characters gives size 9. With no buffer the call returns 9;
    // len 4 copies the first 4 bytes and returns 4; len 20 copies all 9 bytes including the
    // terminator; a negative len copies nothing.
    CString text = m_pFirmVersion->Format();
    int size = text.GetLength() + 1;
    if (buffer == nullptr)
        return size;
    int copied = std::clamp(len, 0, size);
    std::memcpy(buffer, text.GetString(), static_cast<size_t>(copied));
    return copied;
}

void CSkavoBaseDrv::SetFirmVersionRecord(const CFirmVersion& record) {
    std::lock_guard<std::mutex> lock(m_FirmVersionMutex);
    m_pFirmVersion = std::make_unique<CFirmVersion>(record);
}

CString CSkavoBaseDrv::GetModelName() {
    std::lock_guard<std::mutex> lock(m_FirmVersionMutex);
    return m_pFirmVersion ? CString(m_pFirmVersion->szModel) : CString();
}

BOOL CSkavoBaseDrv::GetFirmVersionRecord(CFirmVersion* record) {
    std::lock_guard<std::mutex> lock(m_FirmVersionMutex);
    if (!m_pFirmVersion)
        return FALSE;
    *record = *m_pFirmVersion;
    return TRUE;
}

BOOL CSkavoBaseDrv::InitSkavo(const tagDRV_CALLBACKS* callbacks) {
    if (callbacks != nullptr)
        m_Callbacks = *callbacks;
    IIOPort* port = CreatePortIfNone();
    // The command object is only the machine's command set over the port: it
    // is in place at once, so that the machine can still be asked (its
    // status, say) after an initialisation that failed.
    std::unique_ptr<CFirmCmdBase> firmCmd(CreateFirmCmd(port));
    if (!firmCmd)
        return FALSE;
    // The previous command object is freed only once a new one exists; a failed CreateFirmCmd
    // leaves it in place.
    delete m_pFirmCmd;
    m_pFirmCmd = firmCmd.release();
    std::unique_ptr<CMachineInfoBase> machineInfo(CreateMachineInfo());
    // A null buffer with len 0 makes GetFirmVersion drop the cached answer, so each initialisation
    // reads the model again. On this and the following early returns, the unique_ptr frees the new
    // machine object.
    if (!machineInfo || GetFirmVersion(nullptr, 0, kInitFirmTimeoutMs) == 0)
        return FALSE;
    CString model = GetModelName();
    if (model.IsEmpty())
        return FALSE;
    tagMACHINEINFO* machine = machineInfo->Load(model);
    if (machine == nullptr || machine->pScanModes == nullptr)
        return FALSE;
    auto params = std::make_unique<CScanParamArray>();
    for (INT_PTR i = 0; i < machine->pScanModes->GetSize(); ++i) {
        // A null parameter object is still added, so index i keeps matching scan mode i;
        // GetScanParamObject then returns nullptr for that mode.
        CScanParam* param = CreateScanParam(machine->pScanModes->GetAt(i));
        if (param != nullptr)
            param->BuildDefault();
        params->Add(param);
    }
    // Everything is in place: the new objects replace the old ones together.
    delete m_pScanParams;
    delete m_pMachineInfo;
    m_pScanParams = params.release();
    m_pMachineInfo = machineInfo.release();
    // The modes point into the record loaded by the new machine object, so both are replaced in
    // the same step; the current mode goes back to 0.
    m_pScanModes = machine->pScanModes;
    m_nCurMode = 0;
    return TRUE;
}

int CSkavoBaseDrv::GetNumberOfScanModes() {
    return m_pScanModes ? static_cast<int>(m_pScanModes->GetSize()) : 0;
}

BOOL CSkavoBaseDrv::IsValidMode(int mode) const {
    return m_pScanModes != nullptr && mode >= 0 && mode < m_pScanModes->GetSize();
}

CScanParam* CSkavoBaseDrv::GetScanParamObject(int mode) {
    // The mode must lie within the loaded modes and also have an entry in the parameter array;
    // that entry may itself be nullptr.
    if (!IsValidMode(mode) || m_pScanParams == nullptr || mode >= m_pScanParams->GetSize())
        return nullptr;
    return m_pScanParams->GetAt(mode);
}

int CSkavoBaseDrv::GetScanModeInfo(int mode, tagSCANMODEINFO* buffer, unsigned len) {
    if (!IsValidMode(mode))
        return 0;
    const int size = static_cast<int>(sizeof(tagSCANMODEINFO));
    if (buffer == nullptr)
        return size;
    // Unlike GetScanParam, this returns the count actually copied: len 100 copies 100 bytes and
    // returns 100.
    int copied = len < static_cast<unsigned>(size) ? static_cast<int>(len) : size;
    std::memcpy(buffer, &m_pScanModes->GetAt(mode)->GetConverted(), static_cast<size_t>(copied));
    return copied;
}

int CSkavoBaseDrv::GetScanParam(int mode, tagSCAN_PARAM* buffer, unsigned len) {
    CScanParam* param = GetScanParamObject(mode);
    if (param == nullptr)
        return 0;
    // GetBlock with no buffer gives the full size, and the return stays that size even when len is
    // smaller: for size 300 and len 100, 100 bytes are copied and 300 is returned.
    int size = param->GetBlock(nullptr, 0);
    if (buffer != nullptr)
        param->GetBlock(buffer, len > static_cast<unsigned>(size) ? size : static_cast<int>(len));
    return size;
}

BOOL CSkavoBaseDrv::SetScanParam(int mode, const tagSCAN_PARAM* block) {
    CScanParam* param = GetScanParamObject(mode);
    if (param == nullptr || !param->SetBlock(block))
        return FALSE;
    m_nCurMode = mode;
    return TRUE;
}

BOOL CSkavoBaseDrv::DoScanning(int mode, const tagDRV_CALLBACKS* callbacks,
                               const tagSCAN_PARAM* block) {
    // The result of SetScanParam is not checked: a rejected block leaves the mode's block as it
    // was, and the scan still starts with that block.
    if (block != nullptr)
        SetScanParam(mode, block);
    CScanParam* param = GetScanParamObject(mode);
    if (param == nullptr)
        return FALSE;
    param->Clip();
    m_nCurMode = mode;
    // Lines of an earlier scan are dropped, so GetRawScanData returns only lines of this scan.
    GetScanDataQueue().Clear();
    // The result of StartScan is not passed on; TRUE means only that the mode had scan parameters.
    StartScan(mode, callbacks, param);
    return TRUE;
}

BOOL CSkavoBaseDrv::StopScanning() {
    if (m_pFirmCmd != nullptr)
        m_pFirmCmd->Cancel();
    ScanAbortFlag() = TRUE;
    // The abort flag is set whether or not a scan runs; when SignalScanCancel finds nothing to
    // signal, the call ends here.
    if (!SignalScanCancel())
        return TRUE;
    // Aborting the port ends a reading the scan may be blocked in; the loop then pumps messages,
    // sleeping 1 ms between rounds, until IsScanRunning turns false.
    if (m_pPort != nullptr)
        m_pPort->Abort();
    while (IsScanRunning()) {
        PumpPendingMessages();
        Sleep(1);
    }
    return TRUE;
}

int CSkavoBaseDrv::GetScanData(tagPOINT3D* buffer, int maxPoints) {
    return GetRawScanData(buffer, maxPoints);
}

int CSkavoBaseDrv::GetRawScanData(tagPOINT3D* buffer, int maxPoints) {
    CScanDataQueue& queue = GetScanDataQueue();
    int count = queue.GetOldestCount();
    // A negative count means no line is queued.
    if (count < 0)
        return 0;
    // Without a buffer only the size is reported, and the line stays queued.
    if (buffer == nullptr)
        return count * static_cast<int>(sizeof(tagPOINT3D));
    // With a buffer the line is taken whatever maxPoints is: for 50 points and maxPoints 20, 20
    // points are copied, the other 30 go with the block, and 50 × sizeof(tagPOINT3D) is returned.
    std::unique_ptr<CScanDataBlock> block = queue.TakeOldest();
    if (!block)
        return 0;
    count = static_cast<int>(block->points.size());
    int copied = std::clamp(maxPoints, 0, count);
    for (int i = 0; i < copied; ++i) {
        buffer[i].x = block->points[i].x;
        buffer[i].y = block->points[i].y;
        buffer[i].z = block->points[i].z;
    }
    return count * static_cast<int>(sizeof(tagPOINT3D));
}

BOOL CSkavoBaseDrv::SetViewStat(int on) {
    // FALSE until InitSkavo has put a command object in place; that object stays even after a
    // failed initialisation.
    return m_pFirmCmd != nullptr && m_pFirmCmd->SetViewStat(on);
}

// The mode argument is not used.
BOOL CSkavoBaseDrv::MoveSensor(int /*mode*/, const int xyz[3]) {
    return m_pFirmCmd != nullptr && xyz != nullptr && m_pFirmCmd->MoveSensor(xyz, TRUE);
}

BOOL CSkavoBaseDrv::EstimateMemory(tagMEM_ESTIMATE* estimate) {
    if (m_Callbacks.pfnEstimateMemory == nullptr)
        return FALSE;
    // The pointer is passed as the callback's integer argument; TRUE means only that a callback
    // was there to call.
    m_Callbacks.pfnEstimateMemory(reinterpret_cast<intptr_t>(estimate));
    return TRUE;
}
