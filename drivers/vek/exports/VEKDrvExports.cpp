// The two exports of the family-VEK driver library's own, and its driver
// object, to which these and the 25 exports every driver library shares
// (drivers/framework/exports) forward: 27 in all. Nothing thrown inside
// leaves the library: a failure is 0. Each definition matches its prototype
// in contracts/driver/DrvExports.h.
#include "contracts/driver/DrvExports.h"
#include "drivers/framework/DriverExport.h"
#include "drivers/vek/VEKDrvApp.h"

#define VEKDRV_EXPORT SKAVO_DRIVER_EXPORT

namespace {

// The application object and its driver exist from the library's load to its
// unload.
[[maybe_unused]] const CVEKDrvApp& g_theApp = AfxGetVEKDrvApp();

template <typename Body> int Forward(Body&& body) noexcept {
    return ForwardToDriver(AfxGetVEKDrvApp().Driver(), body);
}

} // namespace

CSkavoBaseDrv& LibraryDriver() {
    return AfxGetVEKDrvApp().Driver();
}

VEKDRV_EXPORT int SetZUpperLimit(int nMode, const int* pXY, int nZ) {
    return Forward([=](CVEKDrv& d) { return d.SetZUpperLimit(nMode, pXY, nZ); });
}

VEKDRV_EXPORT int IdentifyRectArea(const int* pRect) {
    return Forward([=](CVEKDrv& d) { return d.IdentifyRectArea(pRect); });
}
