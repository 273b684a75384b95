// The 25 exports every driver library shares: the common and the scanning
// exports of contracts/driver/DrvExports.h, each forwarding to the library's
// one driver object (LibraryDriver, defined by each library); nothing thrown
// inside leaves the library: a failure is 0. Every operation forwarded here
// is virtual in CSkavoBaseDrv, so each family's own version runs. Each
// driver library links this file's object whole, beside its own exports.
#include "contracts/driver/DrvExports.h"
#include "drivers/framework/DriverExport.h"
#include "drivers/framework/SkavoBaseDrv.h"

namespace {

// Runs body on the library's driver object through ForwardToDriver; because this is noexcept, an
// exception reaching this frame would terminate the process rather than cross into the caller.
template <typename Body> int Forward(Body&& body) noexcept {
    return ForwardToDriver(LibraryDriver(), body);
}

} // namespace

SKAVO_DRIVER_EXPORT int GetDrvVersion() {
    // GetDrvVersion, IsMeasureSI, SetMeasureSI, Open and Close are not declared by CSkavoBaseDrv,
    // so they come from CQ3DIDrv unless a family overrides them.
    return Forward([](CSkavoBaseDrv& d) { return d.GetDrvVersion(); });
}

SKAVO_DRIVER_EXPORT int IsMeasureSI() {
    return Forward([](CSkavoBaseDrv& d) { return d.IsMeasureSI(); });
}

SKAVO_DRIVER_EXPORT void SetMeasureSI(int bSI) {
    // The lambda returns 1 only because Forward needs an int result; the export discards it.
    Forward([bSI](CSkavoBaseDrv& d) {
        d.SetMeasureSI(bSI);
        return 1;
    });
}

SKAVO_DRIVER_EXPORT int GetIOPortName(char* pszBuf, int nLen, int* pnCount) {
    // The lambdas capture the arguments by value; each BOOL or int result of the driver becomes
    // the export's int. The driver's version creates the port first, so names can be listed before
    // any port is selected.
    return Forward([=](CSkavoBaseDrv& d) { return d.GetIOPortName(pszBuf, nLen, pnCount); });
}

SKAVO_DRIVER_EXPORT int SelectIOPort(const char* pszName) {
    return Forward([=](CSkavoBaseDrv& d) { return d.SelectIOPort(pszName); });
}

SKAVO_DRIVER_EXPORT int GetIOPortState(tagIOPORT_SETTINGS* pSettings) {
    return Forward([=](CSkavoBaseDrv& d) { return d.GetIOPortState(pSettings); });
}

SKAVO_DRIVER_EXPORT int SetIOPortState(const tagIOPORT_SETTINGS* pSettings) {
    return Forward([=](CSkavoBaseDrv& d) { return d.SetIOPortState(pSettings); });
}

SKAVO_DRIVER_EXPORT int Open() {
    return Forward([](CSkavoBaseDrv& d) { return d.Open(); });
}

SKAVO_DRIVER_EXPORT int Close() {
    return Forward([](CSkavoBaseDrv& d) { return d.Close(); });
}

SKAVO_DRIVER_EXPORT int BeginGetFirmVersion(FIRMVERSIONPROC pfnCallback, intptr_t nUser) {
    // Starts the question without waiting; AskFirmVersion pairs it with EndGetFirmVersion after
    // its wait and reads the record only after that.
    return Forward([=](CSkavoBaseDrv& d) { return d.BeginGetFirmVersion(pfnCallback, nUser); });
}

SKAVO_DRIVER_EXPORT int EndGetFirmVersion() {
    return Forward([](CSkavoBaseDrv& d) { return d.EndGetFirmVersion(); });
}

SKAVO_DRIVER_EXPORT int GetFirmVersion(char* pszBuf, int nLen, int nTimeoutMs) {
    // A null pszBuf with nLen 0 forgets the cached answer and asks the machine again.
    return Forward([=](CSkavoBaseDrv& d) { return d.GetFirmVersion(pszBuf, nLen, nTimeoutMs); });
}

SKAVO_DRIVER_EXPORT int InitSkavo(const tagDRV_CALLBACKS* pCallbacks) {
    // A 0 here can still leave a new command object in place, so SetViewStat and MoveSensor may
    // work after a failed initialisation.
    return Forward([=](CSkavoBaseDrv& d) { return d.InitSkavo(pCallbacks); });
}

SKAVO_DRIVER_EXPORT int ShowScanParamDialog(int nMode) {
    // Both this call and GetScanDataResolution are pure virtual in CSkavoBaseDrv, so each family
    // supplies its own.
    return Forward([=](CSkavoBaseDrv& d) { return d.ShowScanParamDialog(nMode); });
}

SKAVO_DRIVER_EXPORT int GetNumberOfScanModes() {
    return Forward([](CSkavoBaseDrv& d) { return d.GetNumberOfScanModes(); });
}

SKAVO_DRIVER_EXPORT int GetScanModeInfo(int nMode, tagSCANMODEINFO* pBuf, unsigned nLen) {
    return Forward([=](CSkavoBaseDrv& d) { return d.GetScanModeInfo(nMode, pBuf, nLen); });
}

SKAVO_DRIVER_EXPORT int GetScanParam(int nMode, tagSCAN_PARAM* pBuf, unsigned nLen) {
    // Returns the block's full size even when nLen is shorter, whereas GetScanModeInfo returns the
    // count copied.
    return Forward([=](CSkavoBaseDrv& d) { return d.GetScanParam(nMode, pBuf, nLen); });
}

SKAVO_DRIVER_EXPORT int SetScanParam(int nMode, const tagSCAN_PARAM* pParam) {
    return Forward([=](CSkavoBaseDrv& d) { return d.SetScanParam(nMode, pParam); });
}

SKAVO_DRIVER_EXPORT int GetScanDataResolution(int nMode, int* pXYZ) {
    return Forward([=](CSkavoBaseDrv& d) { return d.GetScanDataResolution(nMode, pXYZ); });
}

SKAVO_DRIVER_EXPORT int DoScanning(int nMode, const tagSCAN_PARAM* pParam) {
    // NULL callbacks: the scan reports through those given to InitSkavo.
    return Forward([=](CSkavoBaseDrv& d) { return d.DoScanning(nMode, nullptr, pParam); });
}

SKAVO_DRIVER_EXPORT int StopScanning() {
    // When a scan was running, this blocks the caller until the scan has ended.
    return Forward([](CSkavoBaseDrv& d) { return d.StopScanning(); });
}

SKAVO_DRIVER_EXPORT int GetScanData(tagPOINT3D* pBuf, int nMaxPoints) {
    // In the base driver this is the same as GetRawScanData.
    return Forward([=](CSkavoBaseDrv& d) { return d.GetScanData(pBuf, nMaxPoints); });
}

SKAVO_DRIVER_EXPORT int GetRawScanData(tagPOINT3D* pBuf, int nMaxPoints) {
    // A null pBuf returns the size and leaves the line queued; with a buffer the line is removed.
    return Forward([=](CSkavoBaseDrv& d) { return d.GetRawScanData(pBuf, nMaxPoints); });
}

SKAVO_DRIVER_EXPORT int SetViewStat(int bOn) {
    return Forward([=](CSkavoBaseDrv& d) { return d.SetViewStat(bOn); });
}

SKAVO_DRIVER_EXPORT int MoveSensor(int nMode, const int* pXYZ) {
    // The base driver ignores nMode.
    return Forward([=](CSkavoBaseDrv& d) { return d.MoveSensor(nMode, pXYZ); });
}
