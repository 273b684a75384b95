/*
 * Wraps the steady clock and sleep_for; the tick count keeps only the low 32 bits of the
 * milliseconds.
 */
#include "platform/core/threads/Tick.h"

#include <chrono>
#include <thread>

DWORD GetTickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<DWORD>(static_cast<unsigned long long>(ms));
}

void Sleep(DWORD dwMilliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}
