// The 31 exports of the family-QRN driver library: the 25 of every driver
// library and the six of the family. Each forwards to the one driver object;
// nothing thrown inside leaves the library: a failure is 0. Each definition
// matches its prototype in contracts/driver/DrvExports.h.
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

QRNDRV_EXPORT int GetDrvVersion() {
    return Forward([](CQRNDrv& d) { return d.GetDrvVersion(); });
}

QRNDRV_EXPORT int IsMeasureSI() {
    return Forward([](CQRNDrv& d) { return d.IsMeasureSI(); });
}

QRNDRV_EXPORT void SetMeasureSI(int bSI) {
    Forward([bSI](CQRNDrv& d) {
        d.SetMeasureSI(bSI);
        return 1;
    });
}

QRNDRV_EXPORT int GetIOPortName(char* pszBuf, int nLen, int* pnCount) {
    return Forward([=](CQRNDrv& d) { return d.GetIOPortName(pszBuf, nLen, pnCount); });
}

QRNDRV_EXPORT int SelectIOPort(const char* pszName) {
    return Forward([=](CQRNDrv& d) { return d.SelectIOPort(pszName); });
}

QRNDRV_EXPORT int GetIOPortState(tagIOPORT_SETTINGS* pSettings) {
    return Forward([=](CQRNDrv& d) { return d.GetIOPortState(pSettings); });
}

QRNDRV_EXPORT int SetIOPortState(const tagIOPORT_SETTINGS* pSettings) {
    return Forward([=](CQRNDrv& d) { return d.SetIOPortState(pSettings); });
}

QRNDRV_EXPORT int Open() {
    return Forward([](CQRNDrv& d) { return d.Open(); });
}

QRNDRV_EXPORT int Close() {
    return Forward([](CQRNDrv& d) { return d.Close(); });
}

QRNDRV_EXPORT int BeginGetFirmVersion(FIRMVERSIONPROC pfnCallback, intptr_t nUser) {
    return Forward([=](CQRNDrv& d) { return d.BeginGetFirmVersion(pfnCallback, nUser); });
}

QRNDRV_EXPORT int EndGetFirmVersion() {
    return Forward([](CQRNDrv& d) { return d.EndGetFirmVersion(); });
}

QRNDRV_EXPORT int GetFirmVersion(char* pszBuf, int nLen, int nTimeoutMs) {
    return Forward([=](CQRNDrv& d) { return d.GetFirmVersion(pszBuf, nLen, nTimeoutMs); });
}

QRNDRV_EXPORT int InitSkavo(const tagDRV_CALLBACKS* pCallbacks) {
    return Forward([=](CQRNDrv& d) { return d.InitSkavo(pCallbacks); });
}

QRNDRV_EXPORT int ShowScanParamDialog(int nMode) {
    return Forward([=](CQRNDrv& d) { return d.ShowScanParamDialog(nMode); });
}

QRNDRV_EXPORT int GetNumberOfScanModes() {
    return Forward([](CQRNDrv& d) { return d.GetNumberOfScanModes(); });
}

QRNDRV_EXPORT int GetScanModeInfo(int nMode, tagSCANMODEINFO* pBuf, unsigned nLen) {
    return Forward([=](CQRNDrv& d) { return d.GetScanModeInfo(nMode, pBuf, nLen); });
}

QRNDRV_EXPORT int GetScanParam(int nMode, tagSCAN_PARAM* pBuf, unsigned nLen) {
    return Forward([=](CQRNDrv& d) { return d.GetScanParam(nMode, pBuf, nLen); });
}

QRNDRV_EXPORT int SetScanParam(int nMode, const tagSCAN_PARAM* pParam) {
    return Forward([=](CQRNDrv& d) { return d.SetScanParam(nMode, pParam); });
}

QRNDRV_EXPORT int GetScanDataResolution(int nMode, int* pXYZ) {
    return Forward([=](CQRNDrv& d) { return d.GetScanDataResolution(nMode, pXYZ); });
}

QRNDRV_EXPORT int DoScanning(int nMode, const tagSCAN_PARAM* pParam) {
    // NULL callbacks: the scan reports through those given to InitSkavo.
    return Forward([=](CQRNDrv& d) { return d.DoScanning(nMode, nullptr, pParam); });
}

QRNDRV_EXPORT int StopScanning() {
    return Forward([](CQRNDrv& d) { return d.StopScanning(); });
}

QRNDRV_EXPORT int GetScanData(tagPOINT3D* pBuf, int nMaxPoints) {
    return Forward([=](CQRNDrv& d) { return d.GetScanData(pBuf, nMaxPoints); });
}

QRNDRV_EXPORT int GetRawScanData(tagPOINT3D* pBuf, int nMaxPoints) {
    return Forward([=](CQRNDrv& d) { return d.GetRawScanData(pBuf, nMaxPoints); });
}

QRNDRV_EXPORT int SetViewStat(int bOn) {
    return Forward([=](CQRNDrv& d) { return d.SetViewStat(bOn); });
}

QRNDRV_EXPORT int MoveSensor(int nMode, const int* pXYZ) {
    return Forward([=](CQRNDrv& d) { return d.MoveSensor(nMode, pXYZ); });
}

// --- the family's own ---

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
