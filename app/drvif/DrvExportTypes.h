// Types of the exports of the driver libraries, as the program binds them.
#pragma once

#include "contracts/driver/DrvRecords.h"

#include <cstdint>

extern "C" {
// The common exports of every driver library.
using PFN_GetDrvVersion = int (*)();
using PFN_IsMeasureSI = int (*)();
using PFN_SetMeasureSI = void (*)(int bSI);
using PFN_GetIOPortName = int (*)(char* pszBuf, int nLen, int* pnCount);
using PFN_SelectIOPort = int (*)(const char* pszName);
using PFN_GetIOPortState = int (*)(tagIOPORT_SETTINGS* pSettings);
using PFN_SetIOPortState = int (*)(const tagIOPORT_SETTINGS* pSettings);
using PFN_Open = int (*)();
using PFN_Close = int (*)();
using PFN_BeginGetFirmVersion = int (*)(FIRMVERSIONPROC pfnCallback, intptr_t nUser);
using PFN_EndGetFirmVersion = int (*)();

// The scanning exports.
using PFN_GetFirmVersion = int (*)(char* pszBuf, int nLen, int nTimeoutMs);
using PFN_InitSkavo = int (*)(const tagDRV_CALLBACKS* pCallbacks);
using PFN_ShowScanParamDialog = int (*)(int nMode);
using PFN_GetNumberOfScanModes = int (*)();
using PFN_GetScanModeInfo = int (*)(int nMode, tagSCANMODEINFO* pBuf, unsigned nLen);
using PFN_GetScanParam = int (*)(int nMode, tagSCAN_PARAM* pBuf, unsigned nLen);
using PFN_SetScanParam = int (*)(int nMode, const tagSCAN_PARAM* pParam);
using PFN_GetScanDataResolution = int (*)(int nMode, int* pXYZ);
using PFN_DoScanning = int (*)(int nMode, const tagSCAN_PARAM* pParam);
using PFN_StopScanning = int (*)();
using PFN_GetScanData = int (*)(tagPOINT3D* pBuf, int nMaxPoints);
using PFN_GetRawScanData = int (*)(tagPOINT3D* pBuf, int nMaxPoints);
using PFN_SetViewStat = int (*)(int bOn);
using PFN_MoveSensor = int (*)(int nMode, const int* pXYZ);

// The family-VEK exports.
using PFN_SetZUpperLimit = int (*)(int nMode, const int* pXY, int nZ);
using PFN_IdentifyRectArea = int (*)(const int* pRect);

// The family-QRN exports.
using PFN_GetStatus = int (*)(unsigned* pStatus);
using PFN_DoEasyScanning = int (*)(int nMode);
using PFN_GetScanDataEx = int (*)(tagSCAN_POINT* pBuf, unsigned nLen);
using PFN_GetRawScanDataEx = int (*)(tagSCAN_POINT* pBuf, unsigned nLen);
using PFN_GetViewStat = int (*)(int nArg);
using PFN_GetEstimatedProcessTime = int (*)(int nMode, int* pnSeconds, const tagSCAN_PARAM* pParam);
}
