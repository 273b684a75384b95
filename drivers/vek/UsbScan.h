// The scanning thread of a USB scanning head: moves the head line by line
// over every area, queues each line and reports the scan's begin, lines and
// end through the callbacks.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanParam.h"
#include "drivers/vek/Kb90VekUsb.h"

#include <memory>
#include <thread>

class CVEKDrvSubUsb;

// Everything one USB scan works with; owned by the scanning thread.
class CUsbScanContext : public CScanContext {
public:
    int nMode = 0;
    tagDRV_CALLBACKS callbacks = {};
    tagSCANMODEINFO modeRead = {}; // the mode's record as read
    CScanParam* pParam = nullptr;  // the mode's parameters, not owned
    CVEKDrvSubUsb* pSub = nullptr; // the transport with its head, not owned
};

// How the lines of one area ended.
struct UsbAreaEnd {
    BOOL bHeadFailed = FALSE; // the head failed or refused, or the scan was aborted
    int nLineAnswer = 0;      // the line callback's non-zero answer that stopped it
};

// Scans one area line by line: each line at the area's y pitch (and one on
// the far edge) is swept from x1 to x2 down to z1; the grid points found are
// queued as one line (z raised by the mode's lowest height) and reported
// through the line callback. zUpper: the head travels at the area's z2
// instead of the top of its travel.
UsbAreaEnd ReceiveUsbArea(CKb90VekUsb& head, const tagSCAN_AREA& area,
                          const tagSCANMODEINFO& modeRead, BOOL zUpper,
                          SCANNOTIFYPROC lineCallback);

// Registers the context as the running scan, clears the abort flag and starts
// the scanning thread into thread. FALSE, with nothing registered, when a scan
// runs already or the thread cannot start.
BOOL StartUsbScan(std::unique_ptr<CUsbScanContext> context, std::thread& thread);
