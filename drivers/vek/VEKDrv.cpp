/*
 * Is the family's driver object, which forwards most operations to m_pSub, the transport that
 * SelectIOPort builds from the port name. A name holding USB_PORT_MARK gets the USB transport, and
 * any other name gets the serial one. While no port is selected, each forwarding call fails with
 * FALSE or 0, except StopScanning, which falls back to the framework's stop. The driver also adds
 * the attached USB heads to the port list, serves a simulated rotary firmware record behind a key
 * chord, and picks the scan-area dialog for each mode.
 */
#include "drivers/vek/VEKDrv.h"

#include "drivers/framework/ModuleFolder.h"
#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanParamKinds.h"
#include "drivers/vek/IOPortVEK.h"
#include "drivers/vek/MachineInfoVEK.h"
#include "drivers/vek/SetAreaRectDlg.h"
#include "drivers/vek/UsbHeadIdentity.h"
#include "drivers/vek/VEKDrvSubCom.h"
#include "drivers/vek/VEKDrvSubUsb.h"
#include "drivers/vek/setarea3d/SetArea3DPlanarHDlg.h"
#include "drivers/vek/setarea3d/SetArea3DRotaryHDlg.h"
#include "platform/core/system/KeyState.h"
#include "platform/usb/UsbPrinterDevice.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

CVEKDrv::~CVEKDrv() {
    // With a transport, StopScanning goes through it, so a USB scan is stopped by its own
    // transport.
    if (IsScanRunning())
        StopScanning();
    // The transport joins its scanning thread before the objects it used go.
    m_pSub.reset();
}

bool CVEKDrv::IsUsbPortName(LPCTSTR name) {
    if (name == nullptr)
        return false;
    auto upper = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    };
    // Both sides are upper-cased, so the mark matches in any case; the lambda works on a copy.
    return upper(name).find(upper(USB_PORT_MARK)) != std::string::npos;
}

CVEKDrvSub* CVEKDrv::CreateUsbTransport() {
    return new CVEKDrvSubUsb(this);
}

std::vector<std::string> CVEKDrv::ListUsbHeads() {
    return SelectUsbHeadNames(ListUsbPrinterNames(), GetModuleFolder());
}

int CVEKDrv::GetIOPortName(char* buffer, int len, int* count) {
    // The head list is read again on every call, so heads attached between the size query and the
    // fill can change it; the len check still keeps the fill inside the buffer.
    const std::vector<std::string> heads = ListUsbHeads();
    if (buffer == nullptr) {
        // A null buffer is a size query: the base's size plus each head name with its terminator.
        int size = CSkavoBaseDrv::GetIOPortName(nullptr, 0, count);
        for (const std::string& head : heads)
            size += static_cast<int>(head.size()) + 1;
        return size;
    }
    int written = CSkavoBaseDrv::GetIOPortName(buffer, len, count);
    // Heads are appended after the base's bytes as terminated names. For example, with 10 bytes
    // written, len 16, and heads of 4 and 5 bytes, the first fits (14) and the second would reach
    // 19. The loop stops there and returns 14, and count grows only for heads actually written.
    for (const std::string& head : heads) {
        const int size = static_cast<int>(head.size()) + 1;
        if (written + size > len)
            break;
        std::memcpy(buffer + written, head.c_str(), static_cast<size_t>(size));
        written += size;
        if (count != nullptr)
            ++*count;
    }
    return written;
}

BOOL CVEKDrv::SelectIOPort(LPCTSTR name) {
    // The old transport is destroyed before the new one is made, so its scanning thread has
    // stopped and been joined by then; m_pSub stays empty if the USB factory returns null.
    m_pSub.reset();
    if (IsUsbPortName(name))
        m_pSub.reset(CreateUsbTransport());
    else
        m_pSub = std::make_unique<CVEKDrvSubCom>(this);
    if (!m_pSub)
        return FALSE;
    return CSkavoBaseDrv::SelectIOPort(name);
}

BOOL CVEKDrv::Open() {
    return m_pSub && m_pSub->Open();
}

BOOL CVEKDrv::Close() {
    return m_pSub && m_pSub->Close();
}

BOOL CVEKDrv::BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) {
    return m_pSub && m_pSub->BeginGetFirmVersion(cb, user);
}

BOOL CVEKDrv::EndGetFirmVersion() {
    return m_pSub && m_pSub->EndGetFirmVersion();
}

CString CVEKDrv::GetSimulatedModelName() {
    return LoadStringResource(IDS_SIMULATED_MODEL);
}

BOOL CVEKDrv::IsSimulatedRotaryKeyHeld() {
    return GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0 &&
           (GetKeyState(VK_F3) < 0 || GetKeyState('R') < 0);
}

int CVEKDrv::GetFirmVersion(char* buffer, int len, int timeoutMs) {
    // The keys are checked on every call, so releasing them goes back to the transport's answer.
    if (IsSimulatedRotaryKeyHeld()) {
        CFirmVersion record;
        const CString model = LoadStringResource(IDS_SIMULATED_ROTARY_MODEL);
        std::strncpy(record.szModel, model, CFirmVersion::MODEL_SIZE - 1);
        record.nVersion = SIMULATED_VERSION;
        SetFirmVersionRecord(record);
        // The record is in place: a size query must not forget it again.
        return CSkavoBaseDrv::GetFirmVersion(buffer, buffer == nullptr ? -1 : len, timeoutMs);
    }
    return m_pSub ? m_pSub->GetFirmVersion(buffer, len, timeoutMs) : 0;
}

CSetAreaBaseDlg* CVEKDrv::CreateScanAreaDialog(int mode) {
    if (GetNumberOfScanModes() == 1) {
        return new CSetAreaRectDlg;
    }
    if (mode == 0) {
        return new CSetArea3DRotaryHDlg;
    }
    return new CSetArea3DPlanarHDlg;
}

int CVEKDrv::ShowScanParamDialog(int mode) {
    CFirmVersion firmware;
    // The cached record is used first; if there is none, a size query with a 5000 ms timeout is
    // made, and the record is read again.
    if (!GetFirmVersionRecord(&firmware) &&
        (GetFirmVersion(nullptr, 0, 5000) == 0 || !GetFirmVersionRecord(&firmware))) {
        return 0;
    }
    if (mode < 0 || mode >= GetNumberOfScanModes()) {
        mode = 0;
    }
    CScanParam* param = GetScanParamObject(mode);
    if (param == nullptr) {
        return 0; // not initialised: no modes
    }
    std::unique_ptr<CSetAreaBaseDlg> dialog(CreateScanAreaDialog(mode));
    if (dialog == nullptr || !dialog->Init(mode, param, &firmware, IsMeasureSI(), this)) {
        return 0;
    }
    const INT_PTR result = dialog->DoModal();
    // The results IDCANCEL and -1 (the dialog did not run) leave the mode's parameters untouched;
    // any other result copies the dialog's copy back.
    if (result != IDCANCEL && result != -1 && dialog->GetParam() != nullptr) {
        param->Copy(*dialog->GetParam());
    }
    if (result == IDC_SCAN) {
        // The value 1 is returned even when DoScanning refuses because a scan is still running.
        DoScanning(mode, nullptr, nullptr);
    }
    return 1;
}

BOOL CVEKDrv::GetScanDataResolution(int mode, int xyz[3]) {
    if (!IsValidMode(mode) || xyz == nullptr)
        return FALSE;
    // The resolution comes from the converted record, not from the read one that GetModeRecordRead
    // gives.
    const tagSCANMODEINFO& converted = m_pScanModes->GetAt(mode)->GetConverted();
    std::copy(converted.Resolution, converted.Resolution + 3, xyz);
    return TRUE;
}

const tagSCANMODEINFO* CVEKDrv::GetModeRecordRead(int mode) const {
    return IsValidMode(mode) ? &m_pScanModes->GetAt(mode)->GetRead() : nullptr;
}

tagMACHINEINFO* CVEKDrv::GetMachine() const {
    return m_pMachineInfo != nullptr ? m_pMachineInfo->GetMachine() : nullptr;
}

BOOL CVEKDrv::DoScanning(int mode, const tagDRV_CALLBACKS* callbacks, const tagSCAN_PARAM* block) {
    // WaitForEndingScan comes before the check; only a scan still running after it refuses the
    // call.
    WaitForEndingScan();
    if (IsScanRunning())
        return FALSE;
    return CSkavoBaseDrv::DoScanning(mode, callbacks, block);
}

BOOL CVEKDrv::StopScanning() {
    return m_pSub ? m_pSub->StopScanning() : CSkavoBaseDrv::StopScanning();
}

BOOL CVEKDrv::SetViewStat(int on) {
    return m_pSub && m_pSub->SetViewStat(on);
}

BOOL CVEKDrv::MoveSensor(int mode, const int xyz[3]) {
    // The xyz and xy pointers are checked here, because the transports use them without a check.
    return m_pSub && xyz != nullptr && m_pSub->MoveSensor(mode, xyz);
}

IIOPort* CVEKDrv::CreateIOPort() {
    return new CIOPortVEK;
}

CMachineInfoBase* CVEKDrv::CreateMachineInfo() {
    // The machine information depends on the transport, so it is null until a port has been
    // selected.
    return m_pSub ? m_pSub->CreateMachineInfo() : nullptr;
}

CFirmCmdBase* CVEKDrv::CreateFirmCmd(IIOPort* port) {
    return new CFirmCmdVEK(port);
}

CScanParam* CVEKDrv::CreateScanParam(CScanModeInfo* mode) {
    return CreateScanParamForMode(mode);
}

BOOL CVEKDrv::StartScan(int mode, const tagDRV_CALLBACKS* callbacks, CScanParam* param) {
    return m_pSub && m_pSub->StartScan(mode, callbacks, param);
}

BOOL CVEKDrv::SetZUpperLimit(int mode, const int xy[2], int z) {
    return m_pSub && xy != nullptr && m_pSub->SetZUpperLimit(mode, xy, z);
}

BOOL CVEKDrv::IdentifyRectArea(const int rect[4]) {
    return m_pSub && m_pSub->IdentifyRectArea(rect);
}

BOOL CVEKDrv::Cancel() {
    return m_pSub && m_pSub->Cancel();
}
