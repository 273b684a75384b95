// The six exports of the family-QRN driver library's own, and its driver
// object, to which these and the 25 exports every driver library shares
// (drivers/framework/exports) forward: 31 in all. Nothing thrown inside
// leaves the library: a failure is 0. Each definition matches its prototype
// in contracts/driver/DrvExports.h.
#include "contracts/driver/DrvExports.h"
#include "drivers/framework/DriverExport.h"
#include "drivers/qrn/QRNDrvApp.h"

#define QRNDRV_EXPORT SKAVO_DRIVER_EXPORT

namespace {

// The application object and its driver exist from the library's load to its
// unload.
[[maybe_unused]] const CQRNDrvApp& g_theApp = AfxGetQRNDrvApp();

template <typename Body> int Forward(Body&& body) noexcept {
    return ForwardToDriver(AfxGetQRNDrvApp().Driver(), body);
}

} // namespace

CSkavoBaseDrv& LibraryDriver() {
    return AfxGetQRNDrvApp().Driver();
}

QRNDRV_EXPORT int GetStatus(unsigned* pStatus) {
    return Forward([=](CQRNDrv& d) { return d.GetStatus(pStatus); });
}

QRNDRV_EXPORT int DoEasyScanning(int nMode) {
    return Forward([=](CQRNDrv& d) { return d.DoEasyScanning(nMode); });
}

QRNDRV_EXPORT int GetScanDataEx(tagSCAN_POINT* pBuf, unsigned nLen) {
    return Forward([=](CQRNDrv& d) { return d.GetScanDataEx(pBuf, nLen); });
}

QRNDRV_EXPORT int GetRawScanDataEx(tagSCAN_POINT* pBuf, unsigned nLen) {
    return Forward([=](CQRNDrv& d) { return d.GetRawScanDataEx(pBuf, nLen); });
}

QRNDRV_EXPORT int GetViewStat(int nArg) {
    return Forward([=](CQRNDrv& d) { return d.GetViewStat(nArg); });
}

QRNDRV_EXPORT int GetEstimatedProcessTime(int nMode, int* pnSeconds, const tagSCAN_PARAM* pParam) {
    return Forward([=](CQRNDrv& d) { return d.GetEstimatedProcessTime(nMode, pnSeconds, pParam); });
}
