/*
 * Holds the one registered scan context behind a mutex; the condition variable wakes waiters
 * whenever SetScanContext changes it, which is the only place it notifies.
 */
#include "drivers/framework/ScanContext.h"

#include "platform/core/threads/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex g_contextMutex;
std::condition_variable g_contextGone;
CScanContext* g_pContext = nullptr;

} // namespace

void SetScanContext(CScanContext* context) {
    {
        std::lock_guard<std::mutex> lock(g_contextMutex);
        g_pContext = context;
    }
    // Notified after the lock is released so woken waiters can take it at once.
    g_contextGone.notify_all();
}

void MarkScanEnding() {
    std::lock_guard<std::mutex> lock(g_contextMutex);
    if (g_pContext != nullptr) {
        g_pContext->m_bEnding = true;
        g_pContext->m_endingThread = std::this_thread::get_id();
    }
}

void WaitForEndingScan() {
    std::unique_lock<std::mutex> lock(g_contextMutex);
    // Wakes on each registration change; the own-thread test keeps an end callback on the scanning
    // thread from waiting for itself.
    g_contextGone.wait(lock, [] {
        return g_pContext == nullptr || !g_pContext->m_bEnding ||
               g_pContext->m_endingThread == std::this_thread::get_id();
    });
}

BOOL IsScanRunning() {
    std::lock_guard<std::mutex> lock(g_contextMutex);
    return g_pContext != nullptr;
}

BOOL WaitUntilNoScanRuns(DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(g_contextMutex);
    // FALSE when the time ran out with a context still registered; a timeout of 0 just tests.
    return g_contextGone.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [] { return g_pContext == nullptr; })
               ? TRUE
               : FALSE;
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
