// Types of the exports of the driver libraries, as the program binds them:
// each is the type of the one prototype in contracts/driver/DrvExports.h.
#pragma once

#include "contracts/driver/DrvExports.h"

// The common exports of every driver library.
using PFN_GetDrvVersion = decltype(&GetDrvVersion);
using PFN_IsMeasureSI = decltype(&IsMeasureSI);
using PFN_SetMeasureSI = decltype(&SetMeasureSI);
using PFN_GetIOPortName = decltype(&GetIOPortName);
using PFN_SelectIOPort = decltype(&SelectIOPort);
using PFN_GetIOPortState = decltype(&GetIOPortState);
using PFN_SetIOPortState = decltype(&SetIOPortState);
using PFN_Open = decltype(&Open);
using PFN_Close = decltype(&Close);
using PFN_BeginGetFirmVersion = decltype(&BeginGetFirmVersion);
using PFN_EndGetFirmVersion = decltype(&EndGetFirmVersion);

// The scanning exports.
using PFN_GetFirmVersion = decltype(&GetFirmVersion);
using PFN_InitSkavo = decltype(&InitSkavo);
using PFN_ShowScanParamDialog = decltype(&ShowScanParamDialog);
using PFN_GetNumberOfScanModes = decltype(&GetNumberOfScanModes);
using PFN_GetScanModeInfo = decltype(&GetScanModeInfo);
using PFN_GetScanParam = decltype(&GetScanParam);
using PFN_SetScanParam = decltype(&SetScanParam);
using PFN_GetScanDataResolution = decltype(&GetScanDataResolution);
using PFN_DoScanning = decltype(&DoScanning);
using PFN_StopScanning = decltype(&StopScanning);
using PFN_GetScanData = decltype(&GetScanData);
using PFN_GetRawScanData = decltype(&GetRawScanData);
using PFN_SetViewStat = decltype(&SetViewStat);
using PFN_MoveSensor = decltype(&MoveSensor);
using PFN_SetZUpperLimit = decltype(&SetZUpperLimit);

// The family-VEK exports.
using PFN_IdentifyRectArea = decltype(&IdentifyRectArea);
using PFN_GetStatus = decltype(&GetStatus);

// The family-QRN exports.
using PFN_DoEasyScanning = decltype(&DoEasyScanning);
using PFN_GetScanDataEx = decltype(&GetScanDataEx);
using PFN_GetRawScanDataEx = decltype(&GetRawScanDataEx);
using PFN_GetViewStat = decltype(&GetViewStat);
using PFN_GetEstimatedProcessTime = decltype(&GetEstimatedProcessTime);
