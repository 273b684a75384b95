// The running scan as the stop request sees it: the scanning thread registers
// its context (with a manual-reset cancel event) while it runs, and the
// process-wide abort flag tells every scanning step to give up.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/threads/WaitableObject.h"

#include <atomic>

class CScanContext {
public:
    HANDLE m_hCancel = nullptr; // manual-reset; owned by the scanning thread
};

// The scanning thread registers its context when it starts and removes it
// (null) as the last thing before it ends.
void SetScanContext(CScanContext* context);
BOOL IsScanRunning();
// Sets the cancel event of the running scan; FALSE when none runs.
BOOL SignalScanCancel();

// The process-wide abort flag of the scanning steps.
std::atomic<BOOL>& ScanAbortFlag();
