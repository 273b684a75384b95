// Start and end of a scanning thread, shared by the families and transports.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/ScanContext.h"
#include "platform/core/threads/Event.h"

#include <memory>
#include <system_error>
#include <thread>

// Registers the context as the running scan, clears the abort flag (so that a
// stop requested from now on is kept) and starts proc(context) into thread,
// which owns the context from then on. FALSE, with nothing registered, when a
// scan runs already or the thread cannot start.
template <typename Context>
BOOL StartScanThread(std::unique_ptr<Context> context, std::thread& thread,
                     void (*proc)(Context*)) {
    if (!context || IsScanRunning())
        return FALSE;
    context->m_hCancel = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ScanAbortFlag() = FALSE;
    SetScanContext(context.get());
    try {
        thread = std::thread(proc, context.get());
    } catch (const std::system_error&) {
        SetScanContext(nullptr);
        CloseHandle(context->m_hCancel);
        return FALSE;
    }
    context.release();
    return TRUE;
}

// Tells the program that the scan ended with result. The scan is marked as
// ending first, so that a new scan the program asks for once it has handled
// the end waits for this thread's last step instead of being refused.
inline void ReportScanEnd(SCANNOTIFYPROC end, int result) {
    MarkScanEnding();
    if (end != nullptr)
        end(result);
}

// The scanning thread's last step: the scan is no longer running (which
// releases a waiting stop) and its cancel event goes.
inline void EndScanThread(CScanContext& context) {
    HANDLE cancel = context.m_hCancel;
    SetScanContext(nullptr);
    CloseHandle(cancel);
}
