// The serial transport of the family-VEK driver: the command set of the
// family on the driver's serial port, and the serial scanning thread.
#pragma once

#include "drivers/vek/VEKDrvSub.h"

class CVEKDrvSubCom : public CVEKDrvSub {
public:
    using CVEKDrvSub::CVEKDrvSub;
    // Stops a running scan and waits for the scanning thread.
    ~CVEKDrvSubCom() override;

    CMachineInfoBase* CreateMachineInfo() override;
    BOOL MoveSensor(int mode, const int xyz[3]) override;
    BOOL Open() override;
    BOOL Close() override;
    BOOL Cancel() override;
    int GetFirmVersion(char* buffer, int len, int timeoutMs) override;
    BOOL BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) override;
    BOOL EndGetFirmVersion() override;
    BOOL SetViewStat(int state) override;
    BOOL SetZUpperLimit(int mode, const int xy[2], int z) override;
    BOOL IdentifyRectArea(const int rect[4]) override;
    BOOL StopScanning() override;
    BOOL StartScan(int mode, const tagDRV_CALLBACKS* callbacks, CScanParam* param) override;
};
