// The scanning thread of a family-QRN machine: it sets up the machine's
// communication, runs one pass per scan area (set-up, packet reader, "BS;",
// a receiver for the pass's lines), brings the A/C axes home, sets the
// communication back and reports the scan's begin and end.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanParam.h"
#include "drivers/qrn/FirmCmdQRN.h"
#include "drivers/qrn/IOPortQRN.h"
#include "drivers/qrn/LineConverters.h"
#include "platform/core/strings/String.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// Everything one scan works with; owned by the scanning thread.
class CQRNScanContext : public CScanContext {
public:
    CString strModel; // the model of the firmware text
    int nMode = 0;
    SCANNOTIFYPROC pfnBegin = nullptr;
    SCANNOTIFYPROC pfnEnd = nullptr;
    SCANNOTIFYPROC pfnLine = nullptr;
    int packetInfo[3] = {0, 0, 0}; // the machine's {reserved, PacketSize, ComBaudRate}
    tagSCANMODEINFO modeRead = {}; // the mode's record as the machine gave it
    int nResolution0 = 0;          // Resolution[0] of the converted record
    // The scan's own copy of the mode's areas: the holder may be given a
    // new block while the scan runs.
    std::vector<int32_t> block;
    CScanParam* pParam = nullptr; // the mode's holder, not owned
    CIOPortQRN* pPort = nullptr;
    CFirmCmdQRN* pCmd = nullptr;
    QRNLineConverter pfnConvert = nullptr;
};

// The index of the area of the current or last scan pass (-1 before the
// first), which the preview's conversions of scan points refer to.
std::atomic<int>& QRNCurrentArea();

// Registers the context as the running scan, clears the abort flag and
// starts the scanning thread into thread. FALSE, with nothing registered,
// when a scan runs already or the thread cannot start.
BOOL StartQRNScan(std::unique_ptr<CQRNScanContext> context, std::thread& thread);
