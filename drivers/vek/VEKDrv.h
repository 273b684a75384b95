// The family-VEK driver object: the framework's driver with the family's
// factories, a transport chosen by the selected port name, and the built-in
// simulated rotary machine.
#pragma once

#include "drivers/framework/SkavoBaseDrv.h"
#include "drivers/vek/FirmCmdVEK.h"
#include "drivers/vek/VEKDrvSub.h"
#include "stringids/VEKDrvStringIds.h"

#include <memory>
#include <string>
#include <vector>

class CSetAreaBaseDlg;

class CVEKDrv : public CSkavoBaseDrv {
public:
    // Text in the name of a port that is a USB scanning head (a printer of
    // the maker); compared without regard to case, as the port list does.
    static constexpr const char* USB_PORT_MARK = "Mestiv";

    CVEKDrv() = default;
    ~CVEKDrv() override;

    // Replaces the transport by the one the name calls for, then stores the
    // name in the port settings. FALSE when that transport is not available.
    // The serial ports, then the maker's USB scanning heads attached now
    // that have a machine library. With a buffer, never more than len bytes
    // are written and the result counts every byte written.
    int GetIOPortName(char* buffer, int len, int* count) override;
    BOOL SelectIOPort(LPCTSTR name) override;
    BOOL Open() override;
    BOOL Close() override;
    BOOL BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) override;
    BOOL EndGetFirmVersion() override;
    // Shift, Ctrl and F3 or R held: the simulated rotary machine; else the
    // transport's answer.
    int GetFirmVersion(char* buffer, int len, int timeoutMs) override;
    // Runs the scan-area dialog of the mode (a mode out of range is mode 0)
    // on a copy of its parameters; a dialog not cancelled leaves its
    // parameters to the mode, and its Scan button starts the scan. 1; 0
    // when no firmware answer can be read or the mode has no dialog.
    int ShowScanParamDialog(int mode) override;
    BOOL GetScanDataResolution(int mode, int xyz[3]) override;
    // Refused (0, nothing changed) while a scan runs: it would replace the
    // running scan's parameters and lines.
    BOOL DoScanning(int mode, const tagDRV_CALLBACKS* callbacks,
                    const tagSCAN_PARAM* block) override;
    BOOL StopScanning() override;
    BOOL SetViewStat(int on) override;
    BOOL MoveSensor(int mode, const int xyz[3]) override;

    IIOPort* CreateIOPort() override;
    CMachineInfoBase* CreateMachineInfo() override;
    CFirmCmdBase* CreateFirmCmd(IIOPort* port) override;
    CScanParam* CreateScanParam(CScanModeInfo* mode) override;
    BOOL StartScan(int mode, const tagDRV_CALLBACKS* callbacks, CScanParam* param) override;

    BOOL SetZUpperLimit(int mode, const int xy[2], int z);
    BOOL IdentifyRectArea(const int rect[4]);
    BOOL Cancel();

    // The framework's own forms, for the serial transport.
    int FrameworkGetFirmVersion(char* buffer, int len, int timeoutMs) {
        return CSkavoBaseDrv::GetFirmVersion(buffer, len, timeoutMs);
    }
    BOOL FrameworkBeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) {
        return CSkavoBaseDrv::BeginGetFirmVersion(cb, user);
    }
    BOOL FrameworkEndGetFirmVersion() { return CSkavoBaseDrv::EndGetFirmVersion(); }
    BOOL FrameworkStopScanning() { return CSkavoBaseDrv::StopScanning(); }
    // The USB transport's firmware record, read from the head itself.
    void SetFirmVersionFromTransport(const CFirmVersion& record) { SetFirmVersionRecord(record); }

    // The command object of the last initialisation; null before.
    CFirmCmdVEK* GetFirmCmd() { return static_cast<CFirmCmdVEK*>(m_pFirmCmd); }
    // The mode's record as the machine library gives it; null for a mode out
    // of range.
    const tagSCANMODEINFO* GetModeRecordRead(int mode) const;
    tagMACHINEINFO* GetMachine() const;
    CVEKDrvSub* GetTransport() { return m_pSub.get(); }

    static bool IsUsbPortName(LPCTSTR name);

protected:
    // String IDS_SIMULATED_MODEL of the library.
    CString GetSimulatedModelName() override;
    // The dialog of a valid mode: the rectangle dialog for a machine of one
    // mode; on a machine with more, the rotary dialog for mode 0 and the
    // planar dialog for the others.
    virtual CSetAreaBaseDlg* CreateScanAreaDialog(int mode);
    // TRUE while Shift, Ctrl and F3 or R are held.
    virtual BOOL IsSimulatedRotaryKeyHeld();
    // The USB scanning-head transport.
    virtual CVEKDrvSub* CreateUsbTransport();
    // The names of the usable USB scanning heads attached now.
    virtual std::vector<std::string> ListUsbHeads();

private:
    std::unique_ptr<CVEKDrvSub> m_pSub;
};
