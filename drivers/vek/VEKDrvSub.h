// The transport of the family-VEK driver, chosen by the selected port name:
// the operations that depend on how the machine is reached.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/MachineInfo.h"
#include "drivers/framework/ScanParam.h"
#include "platform/core/Types.h"

#include <thread>

class CVEKDrv;

class CVEKDrvSub {
public:
    explicit CVEKDrvSub(CVEKDrv* drv) : m_pDrv(drv) {}
    virtual ~CVEKDrvSub() = default;
    CVEKDrvSub(const CVEKDrvSub&) = delete;
    CVEKDrvSub& operator=(const CVEKDrvSub&) = delete;

    virtual CMachineInfoBase* CreateMachineInfo() = 0;
    virtual BOOL MoveSensor(int mode, const int xyz[3]) = 0;
    virtual BOOL Open() = 0;
    virtual BOOL Close() = 0;
    virtual BOOL Cancel() = 0;
    virtual int GetFirmVersion(char* buffer, int len, int timeoutMs) = 0;
    virtual BOOL BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) = 0;
    virtual BOOL EndGetFirmVersion() = 0;
    virtual BOOL SetViewStat(int state) = 0;
    virtual BOOL SetZUpperLimit(int mode, const int xy[2], int z) = 0;
    virtual BOOL IdentifyRectArea(const int rect[4]) = 0;
    virtual BOOL StopScanning() = 0;
    // Starts the scanning thread of the mode; FALSE when it cannot start.
    virtual BOOL StartScan(int mode, const tagDRV_CALLBACKS* callbacks, CScanParam* param) = 0;

protected:
    // Waits for the scanning thread of the scan before, which has cleared its
    // context and is ending.
    void JoinScanThread();
    // For the transports' destructors: stops a running scan with the
    // transport's own stop and waits for the scanning thread.
    void StopScanAndJoin();

    CVEKDrv* m_pDrv; // not owned
    std::thread m_ScanThread;
};
