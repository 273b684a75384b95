// The USB transport of the family-VEK driver: a scanning head seen as a
// printer of the maker, driven through its vendor requests.
#pragma once

#include "drivers/vek/Kb90VekUsb.h"
#include "drivers/vek/ScanBlockCopy.h"
#include "drivers/vek/VEKDrvSub.h"
#include "stringids/VEKDrvStringIds.h"

#include <memory>

class CVEKDrvSubUsb : public CVEKDrvSub {
public:
    // Drives the given head; null: a head on the attached USB printers.
    explicit CVEKDrvSubUsb(CVEKDrv* drv, std::unique_ptr<CKb90VekUsb> head = nullptr);
    // Stops a running scan and waits for the scanning thread.
    ~CVEKDrvSubUsb() override;

    CMachineInfoBase* CreateMachineInfo() override;
    BOOL MoveSensor(int mode, const int xyz[3]) override;
    BOOL Open() override;
    BOOL Close() override;
    BOOL Cancel() override;
    // The firmware record comes from the head's device identifier (MDL and
    // VER); 0 when the head gives none or names no model.
    int GetFirmVersion(char* buffer, int len, int timeoutMs) override;
    BOOL BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) override;
    BOOL EndGetFirmVersion() override;
    BOOL SetViewStat(int state) override;
    BOOL SetZUpperLimit(int mode, const int xy[2], int z) override;
    BOOL IdentifyRectArea(const int rect[4]) override;
    BOOL StopScanning() override;
    BOOL StartScan(int mode, const tagDRV_CALLBACKS* callbacks, CScanParam* param) override;

    CKb90VekUsb& GetHead() { return *m_pHead; }
    // Reads the head's state until it is not held by its VIEW key, asking the
    // user to release the key (OK retries, Cancel gives up). FALSE when the
    // state cannot be read or the user gave up.
    BOOL WaitUntilReady();
    // Moves to (x, y, z) over the work, measures the Z-upper limit there and
    // writes it into the block. FALSE (block untouched) on any failure.
    BOOL MeasureZUpperInto(int mode, const int xy[2], int z, CScanBlockCopy& block);
    // Moves straight up to the top of the mode's travel above (x, y).
    BOOL LiftAbove(int mode, const int xy[2]);

private:
    // The head's travel top of the mode (logical z); -1 for an unknown mode.
    int TravelTop(int mode);
    BOOL ReadDeviceId(char* buffer, int size);

    std::unique_ptr<CKb90VekUsb> m_pHead;
    int m_nScanMode = -1;
};
