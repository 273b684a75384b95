/*
 * Implements the family-QRN driver over the framework base. Factory overrides supply the family's
 * port, machine record, command set and scan parameters, and StartScan hands a filled scan context
 * and the member thread to StartQRNScan. Scan data read back is converted by PreviewConversion
 * with the mode's record as read and the area of the current pass. Calls that talk to the machine
 * open the port, issue commands and close it again, returning early when Open fails.
 * GetEstimatedProcessTime can swap in another block of areas and puts the old one back afterwards.
 */
#include "drivers/qrn/QRNDrv.h"

#include "drivers/framework/PortOpenScope.h"
#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanDataQueue.h"
#include "drivers/qrn/DeviceWaits.h"
#include "drivers/qrn/LineConverters.h"
#include "drivers/qrn/MachineInfoQRN.h"
#include "drivers/qrn/PreviewConversion.h"
#include "drivers/qrn/QRNScan.h"
#include "drivers/qrn/ScanParamQRN.h"
#include "drivers/qrn/setarea/SetArea3DPlanarDlg.h"
#include "drivers/qrn/setarea/SetArea3DRotaryDlg.h"
#include "stringids/QRNDrvStringIds.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Milliseconds allowed for reading the firmware text before the dialog opens.
constexpr int kFirmTimeoutMs = 5000;
// A pass set-up the machine keeps asking for again is given up after this
// many attempts.
constexpr int kMaxSetupAttempts = 10;

// Copies min(len, count x 16) bytes of the points; returns count x 16.
int CopyPoints(const std::vector<tagSCAN_POINT>& points, tagSCAN_POINT* buffer, unsigned len) {
    // The full size is returned whatever len is, so a caller can learn the size it needs; only the
    // smaller of the two is copied.
    const int size = static_cast<int>(points.size() * sizeof(tagSCAN_POINT));
    if (buffer != nullptr)
        std::memcpy(buffer, points.data(), std::min<size_t>(len, static_cast<size_t>(size)));
    return size;
}

} // namespace

CQRNDrv::~CQRNDrv() {
    // Stopped and joined before destruction, because a std::thread that is still joinable when
    // destroyed ends the program.
    if (IsScanRunning())
        StopScanning();
    if (m_ScanThread.joinable())
        m_ScanThread.join();
}

CString CQRNDrv::GetSimulatedModelName() {
    return LoadStringResource(IDS_QRN_SIMULATED_MODEL);
}

BOOL CQRNDrv::InitSkavo(const tagDRV_CALLBACKS* callbacks) {
    m_PreviewPoints.RemoveAll();
    return CSkavoBaseDrv::InitSkavo(callbacks);
}

CSetAreaBaseDlg* CQRNDrv::CreateScanAreaDialog(int mode) {
    // Mode 0 gets the rotary dialog and any other number gets the planar one.
    if (mode == 0)
        return new CSetArea3DRotaryDlg;
    return new CSetArea3DPlanarDlg;
}

int CQRNDrv::ShowScanParamDialog(int mode) {
    // The firmware text is read only when no model name is known yet.
    if (GetModelName().IsEmpty() && GetFirmVersion(nullptr, 0, kFirmTimeoutMs) == 0)
        return 0;
    CScanParam* param = GetScanParamObject(mode);
    if (param == nullptr)
        return 0; // not initialised, or no such mode
    CFirmVersion firmware;
    GetFirmVersionRecord(&firmware);
    std::unique_ptr<CSetAreaBaseDlg> dialog(CreateScanAreaDialog(mode));
    if (!dialog->Init(mode, param, &firmware, IsMeasureSI(), this))
        return 0;
    const INT_PTR result = dialog->DoModal();
    // DoModal gives -1 when the dialog cannot be shown. The edited areas are copied only when the
    // dialog was neither cancelled nor failed and has a parameter.
    if (result != IDCANCEL && result != -1 && dialog->GetParam() != nullptr)
        param->Copy(*dialog->GetParam());
    // The dialog is destroyed before the scan is started.
    dialog.reset();
    if (result == IDC_SCAN)
        DoScanning(mode, nullptr, nullptr);
    return 1;
}

const tagSCANMODEINFO* CQRNDrv::GetModeRecordRead(int mode) const {
    return IsValidMode(mode) ? &m_pScanModes->GetAt(mode)->GetRead() : nullptr;
}

BOOL CQRNDrv::GetScanDataResolution(int mode, int xyz[3]) {
    if (!IsValidMode(mode) || xyz == nullptr)
        return FALSE;
    // Uses the converted record, unlike the point conversions, which use the record as read.
    PreviewResolution(m_pScanModes->GetAt(mode)->GetConverted(), xyz);
    return TRUE;
}

const tagSCAN_AREA* CQRNDrv::CurrentPassArea() {
    CScanParam* param = GetScanParamObject(m_nCurMode);
    return param != nullptr ? param->GetArea(QRNCurrentArea()) : nullptr;
}

int CQRNDrv::GetScanData(tagPOINT3D* buffer, int maxPoints) {
    const int result = CSkavoBaseDrv::GetRawScanData(buffer, maxPoints);
    const tagSCANMODEINFO* mode = GetModeRecordRead(m_nCurMode);
    if (result == 0 || buffer == nullptr || mode == nullptr)
        return result;
    // The base result is taken as bytes and turned into a point count, never above maxPoints and
    // never negative, so only copied points are converted.
    const int copied =
        std::min(std::max(maxPoints, 0), result / static_cast<int>(sizeof(tagPOINT3D)));
    ConvertScanDataPoints(buffer, copied, *mode, CurrentPassArea());
    return result;
}

int CQRNDrv::GetScanDataEx(tagSCAN_POINT* buffer, unsigned len) {
    CScanDataQueue& queue = GetScanDataQueue();
    const int count = queue.GetOldestCount();
    // A negative count from the queue gives 0.
    if (count < 0)
        return 0;
    // Size only: the line stays queued.
    if (buffer == nullptr)
        return count * static_cast<int>(sizeof(tagSCAN_POINT));
    // TakeOldest removes the line, and the unique_ptr frees it on return.
    std::unique_ptr<CScanDataBlock> block = queue.TakeOldest();
    if (!block)
        return 0;
    // Without a valid current mode, the points are copied unconverted.
    if (const tagSCANMODEINFO* mode = GetModeRecordRead(m_nCurMode)) {
        ConvertPreviewPoints(block->points.data(), static_cast<int>(block->points.size()), *mode,
                             CurrentPassArea());
    }
    return CopyPoints(block->points, buffer, len);
}

int CQRNDrv::GetRawScanDataEx(tagSCAN_POINT* buffer, unsigned len) {
    // Removes the line even without a buffer, unlike GetScanDataEx.
    std::unique_ptr<CScanDataBlock> block = GetScanDataQueue().TakeOldest();
    return block ? CopyPoints(block->points, buffer, len) : 0;
}

BOOL CQRNDrv::DoScanning(int mode, const tagDRV_CALLBACKS* callbacks, const tagSCAN_PARAM* block) {
    // Waits for a finishing scan, then refuses if one still runs.
    WaitForEndingScan();
    if (IsScanRunning())
        return FALSE;
    return CSkavoBaseDrv::DoScanning(mode, callbacks, block);
}

IIOPort* CQRNDrv::CreateIOPort() {
    return new CIOPortQRN;
}

CMachineInfoBase* CQRNDrv::CreateMachineInfo() {
    return new CMachineInfoQRN(CreatePortIfNone());
}

CFirmCmdBase* CQRNDrv::CreateFirmCmd(IIOPort* port) {
    return new CFirmCmdQRN(port);
}

CScanParam* CQRNDrv::CreateScanParam(CScanModeInfo* mode) {
    return CreateQRNScanParam(mode);
}

BOOL CQRNDrv::StartScan(int mode, const tagDRV_CALLBACKS* callbacks, CScanParam* param) {
    CIOPortQRN* port = GetQRNPort();
    CFirmCmdQRN* cmd = GetFirmCmd();
    tagMACHINEINFO* machine = m_pMachineInfo != nullptr ? m_pMachineInfo->GetMachine() : nullptr;
    if (port == nullptr || cmd == nullptr || machine == nullptr || param == nullptr ||
        param->GetModeInfo() == nullptr || param->GetParam() == nullptr || IsScanRunning())
        return FALSE;
    // A previous scan thread is joined before the member is handed on again.
    if (m_ScanThread.joinable())
        m_ScanThread.join();
    // Callbacks given here take precedence over the stored m_Callbacks.
    const tagDRV_CALLBACKS& record = callbacks != nullptr ? *callbacks : m_Callbacks;
    auto context = std::make_unique<CQRNScanContext>();
    context->strModel = GetModelName();
    context->nMode = mode;
    context->pfnBegin = record.pfnScanBegin;
    context->pfnEnd = record.pfnScanEnd;
    context->pfnLine = record.pfnScanLine;
    GetPacketInfo(*machine, context->packetInfo);
    // The mode's record as read: the converted one has no planar axes.
    context->modeRead = param->GetModeInfo()->GetRead();
    context->nResolution0 = param->GetModeInfo()->GetConverted().Resolution[0];
    // The block's byte size in 4-byte units, rounded up: 10 bytes gives 3.
    context->block.resize(static_cast<size_t>(param->GetBlock(nullptr, 0) + 3) / 4);
    param->GetBlock(context->block.data(), param->GetBlock(nullptr, 0));
    context->pParam = param;
    context->pPort = port;
    context->pCmd = cmd;
    // The line converter is chosen once per scan from the record as read and the model name.
    context->pfnConvert = ChooseLineConverter(context->modeRead, context->strModel);
    // The context is moved into StartQRNScan along with the thread member.
    return StartQRNScan(std::move(context), m_ScanThread);
}

int CQRNDrv::GetStatus(unsigned* status) {
    CFirmCmdQRN* cmd = GetFirmCmd();
    // The port is opened for this one read and closed afterwards, whatever the result.
    if (cmd == nullptr || status == nullptr || m_pPort == nullptr || !m_pPort->Open())
        return 0;
    unsigned value = 0;
    const int rc = cmd->GetStatus(value);
    m_pPort->Close();
    // Any result other than STATUS_READ leaves *status untouched.
    if (rc != CFirmCmdQRN::STATUS_READ)
        return 0;
    *status = value;
    return 1;
}

int CQRNDrv::EstimateAreas(CFirmCmdQRN& cmd, int mode) {
    const tagSCANMODEINFO* record = GetModeRecordRead(mode);
    CScanParam* param = GetScanParamObject(mode);
    if (record == nullptr || param == nullptr)
        return 0;
    int64_t total = 0;
    for (int i = 0; i < param->GetAreaCount(); ++i) {
        const tagSCAN_AREA* area = param->GetArea(i);
        // A give-up while waiting ends the sum, and the seconds summed so far are returned.
        if (area == nullptr || WaitUntilIdle(cmd) == QRN_WAIT_GIVE_UP)
            break;
        int wait = QRN_WAIT_AGAIN;
        // Sets up the pass again while the machine answers QRN_WAIT_AGAIN, at most
        // kMaxSetupAttempts times; a failed set-up ends the retries.
        for (int attempt = 0; attempt < kMaxSetupAttempts && wait == QRN_WAIT_AGAIN; ++attempt) {
            if (!cmd.SetupPass(area, record, mode, FALSE))
                break;
            wait = WaitDeviceReady(cmd);
        }
        int seconds = 0;
        // Any failure, including ten answers of again, stops the loop with the partial total.
        if (wait != QRN_WAIT_DONE || !cmd.QueryEstimatedTime(seconds))
            break;
        total += seconds;
    }
    // Summed in 64 bits and clamped, so many long areas cannot overflow int.
    return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

int CQRNDrv::GetEstimatedProcessTime(int mode, int* seconds, const tagSCAN_PARAM* param) {
    if (seconds == nullptr)
        return 0;
    *seconds = 0;
    // A port that cannot be opened still gives 1, with 0 seconds.
    if (m_pPort == nullptr || !m_pPort->Open())
        return 1;
    CFirmCmdQRN* cmd = GetFirmCmd();
    if (cmd == nullptr) {
        m_pPort->Close();
        return 0;
    }
    // The mode's block, put back afterwards when the estimate is of another.
    std::vector<int32_t> saved(static_cast<size_t>(GetScanParam(mode, nullptr, 0) + 3) / 4);
    // The mode's current block is saved in 4-byte units, rounded up; the buffer stays empty when
    // the mode has no block.
    if (!saved.empty())
        GetScanParam(mode, reinterpret_cast<tagSCAN_PARAM*>(saved.data()),
                     static_cast<unsigned>(saved.size() * 4));
    // Only a block that SetScanParam accepts counts as replaced, and only then is the saved block
    // restored.
    const bool replaced = param != nullptr && SetScanParam(mode, param);
    *seconds = EstimateAreas(*cmd, mode);
    m_pPort->Close();
    if (replaced && !saved.empty())
        SetScanParam(mode, reinterpret_cast<tagSCAN_PARAM*>(saved.data()));
    return 1;
}
