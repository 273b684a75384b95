// The program's four driver callbacks and the scan window messages they send.
// A callback runs on a driver thread and forwards its event synchronously to
// the callback target (the main view) with SendMessage, so every scan event
// is handled on the GUI thread while the driver thread waits.
#pragma once

#include "drvclient/DrvExportTypes.h"
#include "platform/ui/windows/Handles.h"
#include "platform/ui/windows/Messages.h"

// Scan messages of the main view; lParam is 0 in each.
constexpr UINT WM_SCANBEGIN = 0x466;      // wParam scan mode; result 0 go, -1 skip the scan
constexpr UINT WM_SCANEND = 0x467;        // wParam 1 finished, 0 failed or stopped
constexpr UINT WM_SCANLINE = 0x468;       // wParam points queued; result 0 go on, -1 abort
constexpr UINT WM_SCANSTOP = 0x46A;       // posted by the scan progress dialog's Stop
constexpr UINT WM_SCANVIEW = 0x46B;       // posted by the family-VEK progress dialog's View
constexpr UINT WM_ESTIMATEMEMORY = 0x46D; // wParam tagMEM_ESTIMATE*; the handler fills nKBytes
// Posted by the view to itself when the scan-end sound cannot be played: the
// message box waits until the scan-end callback has returned to the driver.
constexpr UINT WM_SCANENDSOUNDFAILED = 0x46E;

// The window the callbacks send to (the main view); null: none yet, and each
// callback then answers 0. Read at the time of every call.
void SetDriverCallbackTarget(HWND hWnd);
HWND GetDriverCallbackTarget();

int ScanBeginCallback(intptr_t nMode);
int ScanEndCallback(intptr_t nResult);
int ScanLineCallback(intptr_t nPoints);
int EstimateMemoryCallback(intptr_t pEstimate);

// The record InitSkavo takes: reserved 0 and the four callbacks.
tagDRV_CALLBACKS MakeDriverCallbacks();
