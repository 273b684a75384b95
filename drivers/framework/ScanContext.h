// The running scan as the stop request sees it: the scanning thread registers
// its context (with a manual-reset cancel event) while it runs, and the
// process-wide abort flag tells every scanning step to give up.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/threads/WaitableObject.h"

#include <atomic>
#include <thread>

class CScanContext {
public:
    HANDLE m_hCancel = nullptr; // manual-reset; owned by the scanning thread
    // Set by the scanning thread (MarkScanEnding) before it reports the end.
    bool m_bEnding = false;
    std::thread::id m_endingThread;
};

// The scanning thread registers its context when it starts and removes it
// (null) as the last thing before it ends.
void SetScanContext(CScanContext* context);
BOOL IsScanRunning();
// Waits up to timeoutMs until no scan runs (the scanning thread has taken
// its last step); TRUE when none does.
BOOL WaitUntilNoScanRuns(DWORD timeoutMs);
// The scanning thread is about to report the scan's end: what remains of the
// scan is its thread's last step (SetScanContext(nullptr)).
void MarkScanEnding();
// Waits until a scan marked as ending has taken its last step, so that a new
// scan asked for once the program has handled the end is not refused as one
// that still runs. Returns at once when no scan is ending, or when called on
// the ending scan's own thread (from inside its end callback).
void WaitForEndingScan();
// Sets the cancel event of the running scan; FALSE when none runs.
BOOL SignalScanCancel();

// The process-wide abort flag of the scanning steps.
std::atomic<BOOL>& ScanAbortFlag();
