// The 27 exports of the family-VEK driver library. Each forwards to the one
// driver object; nothing thrown inside leaves the library: a failure is 0.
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

VEKDRV_EXPORT int GetDrvVersion() {
    return Forward([](CVEKDrv& d) { return d.GetDrvVersion(); });
}

VEKDRV_EXPORT int IsMeasureSI() {
    return Forward([](CVEKDrv& d) { return d.IsMeasureSI(); });
}

VEKDRV_EXPORT void SetMeasureSI(int bSI) {
    Forward([bSI](CVEKDrv& d) {
        d.SetMeasureSI(bSI);
        return 1;
    });
}

VEKDRV_EXPORT int GetIOPortName(char* pszBuf, int nLen, int* pnCount) {
    return Forward([=](CVEKDrv& d) { return d.GetIOPortName(pszBuf, nLen, pnCount); });
}

VEKDRV_EXPORT int SelectIOPort(const char* pszName) {
    return Forward([=](CVEKDrv& d) { return d.SelectIOPort(pszName); });
}

VEKDRV_EXPORT int GetIOPortState(tagIOPORT_SETTINGS* pSettings) {
    return Forward([=](CVEKDrv& d) { return d.GetIOPortState(pSettings); });
}

VEKDRV_EXPORT int SetIOPortState(const tagIOPORT_SETTINGS* pSettings) {
    return Forward([=](CVEKDrv& d) { return d.SetIOPortState(pSettings); });
}

VEKDRV_EXPORT int Open() {
    return Forward([](CVEKDrv& d) { return d.Open(); });
}

VEKDRV_EXPORT int Close() {
    return Forward([](CVEKDrv& d) { return d.Close(); });
}

VEKDRV_EXPORT int BeginGetFirmVersion(FIRMVERSIONPROC pfnCallback, intptr_t nUser) {
    return Forward([=](CVEKDrv& d) { return d.BeginGetFirmVersion(pfnCallback, nUser); });
}

VEKDRV_EXPORT int EndGetFirmVersion() {
    return Forward([](CVEKDrv& d) { return d.EndGetFirmVersion(); });
}

VEKDRV_EXPORT int GetFirmVersion(char* pszBuf, int nLen, int nTimeoutMs) {
    return Forward([=](CVEKDrv& d) { return d.GetFirmVersion(pszBuf, nLen, nTimeoutMs); });
}

VEKDRV_EXPORT int InitSkavo(const tagDRV_CALLBACKS* pCallbacks) {
    return Forward([=](CVEKDrv& d) { return d.InitSkavo(pCallbacks); });
}

VEKDRV_EXPORT int ShowScanParamDialog(int nMode) {
    return Forward([=](CVEKDrv& d) { return d.ShowScanParamDialog(nMode); });
}

VEKDRV_EXPORT int GetNumberOfScanModes() {
    return Forward([](CVEKDrv& d) { return d.GetNumberOfScanModes(); });
}

VEKDRV_EXPORT int GetScanModeInfo(int nMode, tagSCANMODEINFO* pBuf, unsigned nLen) {
    return Forward([=](CVEKDrv& d) { return d.GetScanModeInfo(nMode, pBuf, nLen); });
}

VEKDRV_EXPORT int GetScanParam(int nMode, tagSCAN_PARAM* pBuf, unsigned nLen) {
    return Forward([=](CVEKDrv& d) { return d.GetScanParam(nMode, pBuf, nLen); });
}

VEKDRV_EXPORT int SetScanParam(int nMode, const tagSCAN_PARAM* pParam) {
    return Forward([=](CVEKDrv& d) { return d.SetScanParam(nMode, pParam); });
}

VEKDRV_EXPORT int GetScanDataResolution(int nMode, int* pXYZ) {
    return Forward([=](CVEKDrv& d) { return d.GetScanDataResolution(nMode, pXYZ); });
}

VEKDRV_EXPORT int DoScanning(int nMode, const tagSCAN_PARAM* pParam) {
    // NULL callbacks: the scan reports through those given to InitSkavo.
    return Forward([=](CVEKDrv& d) { return d.DoScanning(nMode, nullptr, pParam); });
}

VEKDRV_EXPORT int StopScanning() {
    return Forward([](CVEKDrv& d) { return d.StopScanning(); });
}

VEKDRV_EXPORT int GetScanData(tagPOINT3D* pBuf, int nMaxPoints) {
    return Forward([=](CVEKDrv& d) { return d.GetScanData(pBuf, nMaxPoints); });
}

VEKDRV_EXPORT int GetRawScanData(tagPOINT3D* pBuf, int nMaxPoints) {
    return Forward([=](CVEKDrv& d) { return d.GetRawScanData(pBuf, nMaxPoints); });
}

VEKDRV_EXPORT int SetViewStat(int bOn) {
    return Forward([=](CVEKDrv& d) { return d.SetViewStat(bOn); });
}

VEKDRV_EXPORT int MoveSensor(int nMode, const int* pXYZ) {
    return Forward([=](CVEKDrv& d) { return d.MoveSensor(nMode, pXYZ); });
}

VEKDRV_EXPORT int SetZUpperLimit(int nMode, const int* pXY, int nZ) {
    return Forward([=](CVEKDrv& d) { return d.SetZUpperLimit(nMode, pXY, nZ); });
}

VEKDRV_EXPORT int IdentifyRectArea(const int* pRect) {
    return Forward([=](CVEKDrv& d) { return d.IdentifyRectArea(pRect); });
}
