/* A driver library for the binding's tests: every export of a family, each
 * answering its ordinal, except the one the build leaves out. With
 * FAKE_BUSY_QRN_DEVICE it stands for a family-QRN device that names its
 * family in its firmware text and reports itself busy (status 0x41). */
#define FAKE_EXPORT __attribute__((visibility("default")))

#define FAKE_FUNCTION(name, ordinal)                                                              \
    FAKE_EXPORT int name(void) { return ordinal; }

#ifndef FAKE_OMIT_GetDrvVersion
FAKE_FUNCTION(GetDrvVersion, 2)
#endif
FAKE_FUNCTION(IsMeasureSI, 3)
FAKE_FUNCTION(SetMeasureSI, 4)
FAKE_FUNCTION(GetIOPortName, 5)
FAKE_FUNCTION(SelectIOPort, 6)
FAKE_FUNCTION(GetIOPortState, 7)
FAKE_FUNCTION(SetIOPortState, 8)
FAKE_FUNCTION(Open, 9)
FAKE_FUNCTION(Close, 10)
FAKE_FUNCTION(BeginGetFirmVersion, 11)
FAKE_FUNCTION(EndGetFirmVersion, 12)
#ifdef FAKE_BUSY_QRN_DEVICE
static const char kFirmware[] = "V1.00 QRN-520";
FAKE_EXPORT int GetFirmVersion(char* buffer, int len, int timeoutMs) {
    (void)timeoutMs;
    if (buffer == 0)
        return (int)sizeof kFirmware;
    for (int i = 0; i < len && i < (int)sizeof kFirmware; ++i)
        buffer[i] = kFirmware[i];
    return len < (int)sizeof kFirmware ? len : (int)sizeof kFirmware;
}
#else
FAKE_FUNCTION(GetFirmVersion, 13)
#endif
FAKE_FUNCTION(InitSkavo, 14)
FAKE_FUNCTION(ShowScanParamDialog, 15)
FAKE_FUNCTION(GetNumberOfScanModes, 16)
FAKE_FUNCTION(GetScanModeInfo, 17)
FAKE_FUNCTION(GetScanParam, 18)
FAKE_FUNCTION(SetScanParam, 19)
FAKE_FUNCTION(GetScanDataResolution, 20)
FAKE_FUNCTION(DoScanning, 21)
FAKE_FUNCTION(StopScanning, 22)
FAKE_FUNCTION(GetScanData, 23)
FAKE_FUNCTION(GetRawScanData, 24)
FAKE_FUNCTION(SetViewStat, 25)
FAKE_FUNCTION(MoveSensor, 26)

#ifdef FAKE_VEK
#ifndef FAKE_OMIT_SetZUpperLimit
FAKE_FUNCTION(SetZUpperLimit, 27)
#endif
FAKE_FUNCTION(IdentifyRectArea, 28)
#endif

#ifdef FAKE_QRN
#ifdef FAKE_BUSY_QRN_DEVICE
FAKE_EXPORT int GetStatus(unsigned* status) {
    *status = 0x41;
    return 1;
}
#else
FAKE_FUNCTION(GetStatus, 29)
#endif
FAKE_FUNCTION(DoEasyScanning, 30)
FAKE_FUNCTION(GetScanDataEx, 31)
FAKE_FUNCTION(GetRawScanDataEx, 32)
FAKE_FUNCTION(GetViewStat, 33)
#ifndef FAKE_OMIT_GetEstimatedProcessTime
FAKE_FUNCTION(GetEstimatedProcessTime, 34)
#endif
#endif
