#include "platform/core/threads/Wait.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <optional>

#include "platform/core/threads/Tick.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often a message-pumping wait looks for messages when the windowing layer
// does not announce them.
constexpr auto kMessagePollInterval = std::chrono::milliseconds(5);

std::atomic<IMessagePump*> g_pump{nullptr};

std::optional<Clock::time_point> DeadlineFor(DWORD dwMilliseconds) {
    if (dwMilliseconds == INFINITE) {
        return std::nullopt;
    }
    return Clock::now() + std::chrono::milliseconds(dwMilliseconds);
}

// Tests the objects with the sync lock held; consumes and returns the result
// when the wait is satisfied, else nothing.
std::optional<DWORD> TrySatisfyLocked(DWORD nCount, const HANDLE* lpHandles, bool bWaitAll) {
    if (bWaitAll) {
        for (DWORD i = 0; i < nCount; ++i) {
            if (!lpHandles[i]->IsSignalledLocked()) {
                return std::nullopt;
            }
        }
        for (DWORD i = 0; i < nCount; ++i) {
            lpHandles[i]->OnWaitSatisfiedLocked();
        }
        return WAIT_OBJECT_0;
    }
    for (DWORD i = 0; i < nCount; ++i) {
        if (lpHandles[i]->IsSignalledLocked()) {
            lpHandles[i]->OnWaitSatisfiedLocked();
            return WAIT_OBJECT_0 + i;
        }
    }
    return std::nullopt;
}

// A plain wait without time-out on the pump thread can deadlock: a thread the
// wait depends on may be blocked sending a message that only this thread can
// dispatch.
void AssertNotBlockingThePumpThread(DWORD dwMilliseconds) {
#ifndef NDEBUG
    IMessagePump* pump = g_pump.load();
    if (dwMilliseconds == INFINITE && pump != nullptr && pump->IsPumpThread()) {
        std::fprintf(stderr, "Wait without time-out on the GUI thread: use WaitPumpingMessages\n");
        assert(!"non-pumping INFINITE wait on the GUI thread");
    }
#else
    (void)dwMilliseconds;
#endif
}

// Milliseconds left until the deadline (INFINITE for none).
DWORD Remaining(std::optional<Clock::time_point> deadline) {
    if (!deadline) {
        return INFINITE;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
    return static_cast<DWORD>(std::clamp<long long>(left.count(), 0, INFINITE - 1));
}

bool ValidHandles(DWORD nCount, const HANDLE* lpHandles) {
    if (nCount > MAXIMUM_WAIT_OBJECTS || (nCount > 0 && lpHandles == nullptr)) {
        return false;
    }
    return std::none_of(lpHandles, lpHandles + nCount, [](HANDLE h) { return h == nullptr; });
}

// Waits on the objects until satisfied, the deadline passes, or (when
// stopEarly is given) stopEarly() turns true; in that last case returns
// nothing. The predicate is called without the sync lock held, at least every
// pollInterval.
template <typename StopEarly>
std::optional<DWORD> WaitUntil(DWORD nCount, const HANDLE* lpHandles, bool bWaitAll,
                               std::optional<Clock::time_point> deadline, StopEarly stopEarly,
                               std::optional<Clock::duration> pollInterval) {
    std::unique_lock<std::mutex> lock(CWaitableObject::SyncLock());
    for (;;) {
        if (auto result = TrySatisfyLocked(nCount, lpHandles, bWaitAll)) {
            return result;
        }
        const auto now = Clock::now();
        if (deadline && now >= *deadline) {
            return WAIT_TIMEOUT;
        }
        if (pollInterval) {
            lock.unlock();
            const bool stop = stopEarly();
            lock.lock();
            if (stop) {
                return std::nullopt;
            }
        }
        auto wakeAt = deadline;
        if (pollInterval) {
            wakeAt = wakeAt ? std::min(*wakeAt, now + *pollInterval) : now + *pollInterval;
        }
        if (wakeAt) {
            CWaitableObject::SyncCondition().wait_until(lock, *wakeAt);
        } else {
            CWaitableObject::SyncCondition().wait(lock);
        }
    }
}

} // namespace

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                             DWORD dwMilliseconds) {
    if (nCount == 0 || !ValidHandles(nCount, lpHandles)) {
        return WAIT_FAILED;
    }
    AssertNotBlockingThePumpThread(dwMilliseconds);
    return *WaitUntil(
        nCount, lpHandles, bWaitAll != FALSE, DeadlineFor(dwMilliseconds), [] { return false; },
        std::nullopt);
}

void SetMessagePump(IMessagePump* pPump) {
    g_pump.store(pPump);
}

IMessagePump* GetMessagePump() {
    return g_pump.load();
}

void NotifyMessageQueued() {
    CWaitableObject::NotifyWaiters();
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                DWORD dwMilliseconds, DWORD dwWakeMask) {
    if (!ValidHandles(nCount, pHandles)) {
        return WAIT_FAILED;
    }
    IMessagePump* pump = g_pump.load();
    if (pump == nullptr || !pump->IsPumpThread()) {
        if (nCount == 0) {
            // Nothing can end this wait but the time-out.
            return dwMilliseconds == INFINITE ? WAIT_FAILED : (Sleep(dwMilliseconds), WAIT_TIMEOUT);
        }
        return WaitForMultipleObjects(nCount, pHandles, fWaitAll, dwMilliseconds);
    }
    auto result = WaitUntil(
        nCount, pHandles, fWaitAll != FALSE && nCount > 0, DeadlineFor(dwMilliseconds),
        [pump, dwWakeMask] { return pump->HasPendingMessages(dwWakeMask); }, kMessagePollInterval);
    return result ? *result : WAIT_OBJECT_0 + nCount;
}

void PumpPendingMessages(DWORD wakeMask) {
    IMessagePump* pump = g_pump.load();
    if (pump != nullptr && pump->IsPumpThread()) {
        pump->PumpPendingMessages(wakeMask);
    }
}

DWORD WaitPumpingMessages(HANDLE hHandle, DWORD dwMilliseconds, DWORD wakeMask) {
    const auto deadline = DeadlineFor(dwMilliseconds);
    for (;;) {
        const DWORD result =
            MsgWaitForMultipleObjects(1, &hHandle, FALSE, Remaining(deadline), wakeMask);
        if (result != WAIT_OBJECT_0 + 1) {
            return result;
        }
        PumpPendingMessages(wakeMask);
    }
}

bool PumpMessagesUntil(const std::function<bool()>& ready, DWORD dwMilliseconds) {
    const auto deadline = DeadlineFor(dwMilliseconds);
    // ready() may turn true without a message (a flag another thread sets),
    // so the wait between pumps is short.
    constexpr DWORD kSliceMs = 5;
    for (;;) {
        PumpPendingMessages();
        if (ready()) {
            return true;
        }
        const DWORD remaining = Remaining(deadline);
        if (remaining == 0) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min(remaining, kSliceMs), QS_ALLINPUT);
    }
}
