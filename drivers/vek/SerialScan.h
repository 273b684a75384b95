// The scanning thread of a family-VEK machine on a serial port: announces
// each area with its commands, starts the machine, receives the area's lines
// and reports the scan's begin and end through the callbacks.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/IOPortSkavoBase.h"
#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanParam.h"
#include "drivers/vek/FirmCmdVEK.h"
#include "platform/core/strings/String.h"
#include "stringids/VEKDrvStringIds.h"

#include <memory>
#include <thread>

class CVEKDrv;

// Everything one serial scan works with; owned by the scanning thread.
class CSerialScanContext : public CScanContext {
public:
    CString strModel; // model of the firmware answer
    int nMode = 0;
    tagDRV_CALLBACKS callbacks = {};
    int packetInfo[3] = {0, 0, 0}; // {reserved, PacketSize, ComBaudRate}
    tagSCANMODEINFO modeRead = {}; // the mode's record as read
    CScanParam* pParam = nullptr;  // the mode's parameters, not owned
    CIOPortSkavoBase* pPort = nullptr;
    CFirmCmdVEK* pCmd = nullptr;
    CVEKDrv* pDrv = nullptr; // asked for the firmware answer after a Z-upper limit
};

// Registers the context as the running scan, clears the abort flag (so that
// a stop requested from now on is kept) and starts the scanning thread into
// thread. FALSE, with nothing registered, when a scan runs already or the
// thread cannot start.
BOOL StartSerialScan(std::unique_ptr<CSerialScanContext> context, std::thread& thread);
