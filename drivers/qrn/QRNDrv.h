// The family-QRN driver object: the framework's driver with the family's
// port, command set, machine record and scan parameters, its scanning
// thread, and the six family exports (status, the two scan-data readers
// with 16-byte points, the time estimate and two that do next to nothing).
#pragma once

#include "drivers/framework/SkavoBaseDrv.h"
#include "drivers/qrn/FirmCmdQRN.h"
#include "drivers/qrn/IOPortQRN.h"
#include "platform/core/collections/Array.h"
#include "platform/geometry/Vector.h"

#include <thread>

class CSetAreaBaseDlg;

class CQRNDrv : public CSkavoBaseDrv {
public:
    CQRNDrv() = default;
    // Stops a running scan first.
    ~CQRNDrv() override;

    // Empties the preview points, then the framework's initialisation.
    BOOL InitSkavo(const tagDRV_CALLBACKS* callbacks) override;
    // Reads the firmware text when there is none (0 when that fails), then
    // runs the mode's scan-area dialog (the rotary one for mode 0, the
    // planar one for every other mode, whatever the mode's axes); unless it
    // was cancelled the mode takes its areas, and its Scan starts the scan.
    // 1; 0 without firmware text or for a mode the driver does not have.
    int ShowScanParamDialog(int mode) override;
    // The converted resolutions in the preview's axis order; 0 for a mode
    // out of range.
    BOOL GetScanDataResolution(int mode, int xyz[3]) override;
    // GetRawScanData, then the points copied turned into space (no
    // 90-degree turn); its result.
    int GetScanData(tagPOINT3D* buffer, int maxPoints) override;
    // Refused (0, nothing changed) while a scan runs.
    BOOL DoScanning(int mode, const tagDRV_CALLBACKS* callbacks,
                    const tagSCAN_PARAM* block) override;

    IIOPort* CreateIOPort() override;
    CMachineInfoBase* CreateMachineInfo() override;
    CFirmCmdBase* CreateFirmCmd(IIOPort* port) override;
    // Rotary or planar by the mode's first coordinate system as read.
    CScanParam* CreateScanParam(CScanModeInfo* mode) override;
    // Starts the scanning thread over a copy of the mode's areas; FALSE when
    // a scan runs or the driver is not initialised.
    BOOL StartScan(int mode, const tagDRV_CALLBACKS* callbacks, CScanParam* param) override;

    // 1 and every bit of the status word, 0 when it cannot be read (the port
    // cannot be opened, or it is open already for a scan).
    int GetStatus(unsigned* status);
    int DoEasyScanning(int mode) { return (void)mode, 0; }
    // The oldest queued line: 0 when none; else its point count x 16. With a
    // buffer its points, turned for the preview, are copied (at most len
    // bytes) and the line is removed; without, it stays.
    int GetScanDataEx(tagSCAN_POINT* buffer, unsigned len);
    // The oldest queued line: 0 when none; else its point count x 16, its
    // points copied unchanged (at most len bytes, none without a buffer)
    // and the line removed in either case.
    int GetRawScanDataEx(tagSCAN_POINT* buffer, unsigned len);
    int GetViewStat(int arg) { return (void)arg, 1; }
    // The machine's estimate of the seconds of every area of the mode (of
    // the given block, put back afterwards) summed into *seconds. 1, also
    // with 0 seconds when the port cannot be opened; 0 without a command set.
    int GetEstimatedProcessTime(int mode, int* seconds, const tagSCAN_PARAM* param);

    // The points of the scan-area dialogs' preview, owned here.
    CArray<tagTVECTOR<float>, const tagTVECTOR<float>&>& GetPreviewPoints() {
        return m_PreviewPoints;
    }
    CFirmCmdQRN* GetFirmCmd() { return dynamic_cast<CFirmCmdQRN*>(m_pFirmCmd); }
    CIOPortQRN* GetQRNPort() { return dynamic_cast<CIOPortQRN*>(m_pPort); }
    // The mode's record as the machine gave it; null for a mode out of range.
    const tagSCANMODEINFO* GetModeRecordRead(int mode) const;

protected:
    // String IDS_QRN_SIMULATED_MODEL of the library.
    CString GetSimulatedModelName() override;

    // A new scan-area dialog for the mode.
    virtual CSetAreaBaseDlg* CreateScanAreaDialog(int mode);

private:
    // The area of the current mode the last scan pass used, or null.
    const tagSCAN_AREA* CurrentPassArea();
    // Seconds of the mode's current areas, asked pass by pass.
    int EstimateAreas(CFirmCmdQRN& cmd, int mode);

    CArray<tagTVECTOR<float>, const tagTVECTOR<float>&> m_PreviewPoints;
    std::thread m_ScanThread;
};
