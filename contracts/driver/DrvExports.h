/* The C interface of a driver library: every function the program may bind by
 * name. Both driver libraries define their exports against these prototypes
 * (so a differing signature does not compile), and the program's binder takes
 * its function-pointer types from them.
 *
 * Every driver library exports the common and the scanning functions; the
 * family-VEK and family-QRN libraries add their family's own. An int result is
 * nonzero on success and 0 on failure unless stated otherwise.
 *
 * This header is plain C so that it compiles in C and C++ alike. */
#ifndef SKAVO_CONTRACTS_DRIVER_DRVEXPORTS_H
#define SKAVO_CONTRACTS_DRIVER_DRVEXPORTS_H

#include "contracts/driver/DrvRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The common exports of every driver library. */
int GetDrvVersion(void);
int IsMeasureSI(void);
void SetMeasureSI(int bSI);
int GetIOPortName(char* pszBuf, int nLen, int* pnCount);
int SelectIOPort(const char* pszName);
int GetIOPortState(struct tagIOPORT_SETTINGS* pSettings);
int SetIOPortState(const struct tagIOPORT_SETTINGS* pSettings);
int Open(void);
int Close(void);
int BeginGetFirmVersion(FIRMVERSIONPROC pfnCallback, intptr_t nUser);
int EndGetFirmVersion(void);

/* The scanning exports. */
int GetFirmVersion(char* pszBuf, int nLen, int nTimeoutMs);
int InitSkavo(const struct tagDRV_CALLBACKS* pCallbacks);
int ShowScanParamDialog(int nMode);
int GetNumberOfScanModes(void);
int GetScanModeInfo(int nMode, struct tagSCANMODEINFO* pBuf, unsigned nLen);
int GetScanParam(int nMode, struct tagSCAN_PARAM* pBuf, unsigned nLen);
int SetScanParam(int nMode, const struct tagSCAN_PARAM* pParam);
int GetScanDataResolution(int nMode, int* pXYZ);
int DoScanning(int nMode, const struct tagSCAN_PARAM* pParam);
int StopScanning(void);
int GetScanData(struct tagPOINT3D* pBuf, int nMaxPoints);
int GetRawScanData(struct tagPOINT3D* pBuf, int nMaxPoints);
int SetViewStat(int bOn);
int MoveSensor(int nMode, const int* pXYZ);

/* The family-VEK exports. */
int SetZUpperLimit(int nMode, const int* pXY, int nZ);
int IdentifyRectArea(const int* pRect);

/* The family-QRN exports. */
int GetStatus(unsigned* pStatus);
int DoEasyScanning(int nMode);
int GetScanDataEx(struct tagSCAN_POINT* pBuf, unsigned nLen);
int GetRawScanDataEx(struct tagSCAN_POINT* pBuf, unsigned nLen);
int GetViewStat(int nArg);
int GetEstimatedProcessTime(int nMode, int* pnSeconds, const struct tagSCAN_PARAM* pParam);

#ifdef __cplusplus
}
#endif

#endif
