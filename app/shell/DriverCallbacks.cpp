/*
 * Forwards each driver callback's argument as the wParam of a scan message to one target window
 * with SendMessage, and hands the window's result back to the driver. The target is held as an
 * atomic handle, so the GUI thread can change it while driver threads read it.
 */
#include "app/shell/DriverCallbacks.h"

#include "platform/ui/windows/Wnd.h"

#include <atomic>

namespace {

std::atomic<HWND> g_hCallbackTarget{nullptr};

int SendToTarget(UINT message, intptr_t wParam) {
    const HWND hWnd = g_hCallbackTarget.load();
    if (hWnd == nullptr)
        return 0;
    return static_cast<int>(::SendMessage(hWnd, message, static_cast<WPARAM>(wParam), 0));
}

} // namespace

void SetDriverCallbackTarget(HWND hWnd) {
    g_hCallbackTarget.store(hWnd);
}

HWND GetDriverCallbackTarget() {
    return g_hCallbackTarget.load();
}

int ScanBeginCallback(intptr_t nMode) {
    return SendToTarget(WM_SCANBEGIN, nMode);
}

// Ignores the window's answer and always returns 0 to the driver.
int ScanEndCallback(intptr_t nResult) {
    SendToTarget(WM_SCANEND, nResult);
    return 0;
}

int ScanLineCallback(intptr_t nPoints) {
    return SendToTarget(WM_SCANLINE, nPoints);
}

int EstimateMemoryCallback(intptr_t pEstimate) {
    return SendToTarget(WM_ESTIMATEMEMORY, pEstimate);
}

tagDRV_CALLBACKS MakeDriverCallbacks() {
    tagDRV_CALLBACKS callbacks = {};
    callbacks.nReserved = 0;
    callbacks.pfnScanBegin = ScanBeginCallback;
    callbacks.pfnScanEnd = ScanEndCallback;
    callbacks.pfnScanLine = ScanLineCallback;
    callbacks.pfnEstimateMemory = EstimateMemoryCallback;
    return callbacks;
}
