/*
 * Implements the serial transport. Machine commands go through the driver's command object, and
 * Open and Close go through its port; each fails with FALSE while the driver has none. Firmware
 * and stop calls return to the framework through the driver's Framework forms, because CVEKDrv's
 * own overrides forward here. StartScan fills a CSerialScanContext and hands it to the serial
 * scanning thread held in m_ScanThread.
 */
#include "drivers/vek/VEKDrvSubCom.h"

#include "drivers/framework/ScanContext.h"
#include "drivers/vek/IOPortVEK.h"
#include "drivers/vek/MachineInfoVEK.h"
#include "drivers/vek/SerialScan.h"
#include "drivers/vek/VEKDrv.h"

CVEKDrvSubCom::~CVEKDrvSubCom() {
    // A joinable std::thread left for the base destructor would call std::terminate, so the
    // running scan is stopped and its thread joined here.
    StopScanAndJoin();
}

CMachineInfoBase* CVEKDrvSubCom::CreateMachineInfo() {
    return new CMachineInfoVEK;
}

BOOL CVEKDrvSubCom::MoveSensor(int mode, const int xyz[3]) {
    CFirmCmdVEK* cmd = m_pDrv->GetFirmCmd();
    if (cmd == nullptr)
        return FALSE;
    CString model = m_pDrv->GetModelName();
    // Only z is converted to the machine's height, from the mode's read record (null for a mode
    // out of range) and the model; x and y pass unchanged.
    const int target[3] = {xyz[0], xyz[1],
                           CFirmCmdVEK::MachineZ(xyz[2], m_pDrv->GetModeRecordRead(mode), model)};
    return cmd->MoveSensor(target, TRUE);
}

BOOL CVEKDrvSubCom::Open() {
    IIOPort* port = m_pDrv->GetPort();
    return port != nullptr && port->Open();
}

BOOL CVEKDrvSubCom::Close() {
    IIOPort* port = m_pDrv->GetPort();
    return port != nullptr && port->Close();
}

BOOL CVEKDrvSubCom::Cancel() {
    CFirmCmdVEK* cmd = m_pDrv->GetFirmCmd();
    return cmd != nullptr && cmd->Cancel();
}

int CVEKDrvSubCom::GetFirmVersion(char* buffer, int len, int timeoutMs) {
    // The framework form is needed: m_pDrv->GetFirmVersion would forward back here without end.
    return m_pDrv->FrameworkGetFirmVersion(buffer, len, timeoutMs);
}

BOOL CVEKDrvSubCom::BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) {
    return m_pDrv->FrameworkBeginGetFirmVersion(cb, user);
}

BOOL CVEKDrvSubCom::EndGetFirmVersion() {
    return m_pDrv->FrameworkEndGetFirmVersion();
}

BOOL CVEKDrvSubCom::SetViewStat(int state) {
    CFirmCmdVEK* cmd = m_pDrv->GetFirmCmd();
    return cmd != nullptr && cmd->SetViewStat(state);
}

BOOL CVEKDrvSubCom::SetZUpperLimit(int mode, const int xy[2], int z) {
    CFirmCmdVEK* cmd = m_pDrv->GetFirmCmd();
    CString model = m_pDrv->GetModelName();
    // The mode record may be null for a mode out of range; it is passed on as is.
    return cmd != nullptr && cmd->SetZUpperLimit(xy, z, m_pDrv->GetModeRecordRead(mode), model);
}

BOOL CVEKDrvSubCom::IdentifyRectArea(const int rect[4]) {
    CFirmCmdVEK* cmd = m_pDrv->GetFirmCmd();
    return cmd != nullptr && cmd->IdentifyRect(rect);
}

BOOL CVEKDrvSubCom::StopScanning() {
    return m_pDrv->FrameworkStopScanning();
}

BOOL CVEKDrvSubCom::StartScan(int mode, const tagDRV_CALLBACKS* callbacks, CScanParam* param) {
    // A port of any other type gives null here and the scan is refused.
    auto* port = dynamic_cast<CIOPortSkavoBase*>(m_pDrv->GetPort());
    CFirmCmdVEK* cmd = m_pDrv->GetFirmCmd();
    const tagSCANMODEINFO* modeRead = m_pDrv->GetModeRecordRead(mode);
    tagMACHINEINFO* machine = m_pDrv->GetMachine();
    // All checks come before anything changes, so a refused start leaves the thread and parameters
    // as they were.
    if (port == nullptr || cmd == nullptr || modeRead == nullptr || machine == nullptr ||
        param == nullptr || IsScanRunning()) {
        return FALSE;
    }
    // The thread of a finished scan is joined before m_ScanThread is handed over for the new one.
    JoinScanThread();
    auto context = std::make_unique<CSerialScanContext>();
    context->strModel = m_pDrv->GetModelName();
    context->nMode = mode;
    // The callbacks are copied: the caller's, or the driver's stored ones when none are given.
    context->callbacks = callbacks != nullptr ? *callbacks : m_pDrv->GetCallbacks();
    GetPacketInfo(*machine, context->packetInfo);
    context->modeRead = *modeRead;
    context->pParam = param;
    context->pPort = port;
    context->pCmd = cmd;
    context->pDrv = m_pDrv;
    // The context's ownership moves to the scan start.
    return StartSerialScan(std::move(context), m_ScanThread);
}
