/*
 * Connects a CVEKDrv to a ScanRecorder and runs scans through it. The recorder's fetch pulls raw
 * lines from the driver. Each scan block built from the areas gets the Z-upper fields set in its
 * header before it is passed on, and cleanup stops a running scan and clears the shared scan
 * state.
 */
#include "DriverScanSteps.h"

#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanDataQueue.h"
#include "drivers/vek/VEKDrv.h"

BOOL AttachRecorder(CVEKDrv& drv, ScanRecorder& rec) {
    // The lambda holds drv by reference, so the driver must outlive every later use of m_fetch.
    rec.m_fetch = [&drv](tagPOINT3D* buffer, int n) { return drv.GetRawScanData(buffer, n); };
    tagDRV_CALLBACKS callbacks = rec.Callbacks();
    return drv.InitSkavo(&callbacks);
}

BOOL ScanAreas(CVEKDrv& drv, const std::vector<tagSCAN_AREA>& areas, int bZUpper, int zUpperX,
               int zUpperY) {
    std::vector<int32_t> block = MakeScanBlock(areas);
    auto* header = reinterpret_cast<tagSCAN_PARAM*>(block.data());
    header->bZUpper = bZUpper;
    header->ptZUpperX = zUpperX;
    header->ptZUpperY = zUpperY;
    return drv.DoScanning(0, nullptr, header);
}

void StopLeftoverScan(CVEKDrv* drv) {
    if (drv != nullptr && IsScanRunning())
        drv->StopScanning();
}

void ClearScanState() {
    ScanAbortFlag() = FALSE;
    GetScanDataQueue().Clear();
}
