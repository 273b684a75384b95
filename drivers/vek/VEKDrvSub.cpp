#include "drivers/vek/VEKDrvSub.h"

#include "drivers/framework/ScanContext.h"

void CVEKDrvSub::JoinScanThread() {
    if (m_ScanThread.joinable())
        m_ScanThread.join();
}

void CVEKDrvSub::StopScanAndJoin() {
    // Called from a transport's destructor, this is that transport's stop.
    if (IsScanRunning())
        StopScanning();
    JoinScanThread();
}
