#include "drivers/framework/ScanContext.h"

#include "platform/core/threads/Event.h"

#include <mutex>

namespace {

std::mutex g_contextMutex;
CScanContext* g_pContext = nullptr;

} // namespace

void SetScanContext(CScanContext* context) {
    std::lock_guard<std::mutex> lock(g_contextMutex);
    g_pContext = context;
}

BOOL IsScanRunning() {
    std::lock_guard<std::mutex> lock(g_contextMutex);
    return g_pContext != nullptr;
}

BOOL SignalScanCancel() {
    std::lock_guard<std::mutex> lock(g_contextMutex);
    if (g_pContext == nullptr)
        return FALSE;
    if (g_pContext->m_hCancel != nullptr)
        SetEvent(g_pContext->m_hCancel);
    return TRUE;
}

std::atomic<BOOL>& ScanAbortFlag() {
    static std::atomic<BOOL> flag{FALSE};
    return flag;
}
