#include "platform/core/threads/Event.h"
#include "platform/core/threads/Thread.h"
#include "platform/core/threads/Tick.h"
#include "platform/core/threads/Wait.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How long a test waits for what must come before it fails.
constexpr DWORD kWaitLimitMs = 60000;

// A waitable object that stays unsignalled until opened and tells when a
// waiting thread has tested it. A thread waiting on several objects tests
// them in order with the sync lock held and, when none is signalled, blocks
// without letting the lock go in between; signalling takes the lock. So once
// a probe placed after a test's objects has been tested, the waiter is
// blocked in its wait as far as any thread that signals can tell.
class WaitProbe final : public CWaitableObject {
public:
    bool IsSignalledLocked() const override {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_bTested = true;
        }
        m_tested.notify_all();
        return m_bOpen;
    }
    // Waits until a thread has tested the probe; false after the wait limit.
    bool WaitUntilTested() const {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_tested.wait_for(lock, std::chrono::milliseconds(kWaitLimitMs),
                                 [this] { return m_bTested; });
    }
    // Signals the probe, which ends the waits on it.
    void Open() {
        {
            std::lock_guard<std::mutex> guard(SyncLock());
            m_bOpen = true;
        }
        NotifyWaiters();
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_tested;
    mutable bool m_bTested = false;
    bool m_bOpen = false; // guarded by the sync lock
};

struct EventCase {
    BOOL manualReset;
    int wakesAfterOneSet; // how many of several waiters one SetEvent releases
};

class EventWakeTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventWakeTest, OneSetReleasesTheExpectedNumberOfWaiters) {
    const EventCase c = GetParam();
    HANDLE event = CreateEvent(nullptr, c.manualReset, FALSE, nullptr);
    constexpr int kWaiters = 4;
    // Each waiter also waits on a probe of its own, which shows when it is
    // blocked and, opened at the end, releases those the event left waiting.
    WaitProbe probes[kWaiters];
    CEvent released[kWaiters]; // set by a waiter the event released
    HANDLE releases[kWaiters];
    DWORD results[kWaiters] = {};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        releases[i] = released[i];
        waiters.emplace_back([&, i] {
            HANDLE handles[2] = {event, &probes[i]};
            results[i] = WaitForMultipleObjects(2, handles, FALSE, kWaitLimitMs);
            if (results[i] == WAIT_OBJECT_0) {
                released[i].SetEvent();
            }
        });
    }
    for (const WaitProbe& probe : probes) {
        EXPECT_TRUE(probe.WaitUntilTested());
    }
    SetEvent(event);
    for (int i = 0; i < c.wakesAfterOneSet; ++i) {
        EXPECT_NE(WaitForMultipleObjects(kWaiters, releases, FALSE, kWaitLimitMs), WAIT_TIMEOUT);
    }
    for (WaitProbe& probe : probes) {
        probe.Open();
    }
    for (auto& t : waiters) {
        t.join();
    }
    const auto ended = [&results](DWORD result) {
        return std::count(std::begin(results), std::end(results), result);
    };
    EXPECT_EQ(ended(WAIT_OBJECT_0), c.wakesAfterOneSet);
    EXPECT_EQ(ended(WAIT_OBJECT_0 + 1), kWaiters - c.wakesAfterOneSet);
    // An auto-reset event consumed by its waiter is unsignalled again; a
    // manual-reset one stays signalled.
    EXPECT_EQ(WaitForSingleObject(event, 0), c.manualReset ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
    CloseHandle(event);
}

INSTANTIATE_TEST_SUITE_P(Events, EventWakeTest,
                         ::testing::Values(EventCase{TRUE, 4}, EventCase{FALSE, 1}));

TEST(Wait, TimesOutAfterAboutTheGivenTime) {
    CEvent event(FALSE, TRUE);
    const DWORD start = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(event, 60), WAIT_TIMEOUT);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 60u);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    event.SetEvent();
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    event.ResetEvent();
    EXPECT_FALSE(event.Lock(0));
}

TEST(Wait, AnyOfSeveralReturnsTheIndexOfTheSignalledObject) {
    CEvent events[3] = {CEvent(FALSE, TRUE), CEvent(FALSE, FALSE), CEvent(FALSE, TRUE)};
    HANDLE handles[3] = {events[0], events[1], events[2]};
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 10), WAIT_TIMEOUT);

    // Signalled once the wait below is blocked; the probe after the events
    // is never signalled.
    WaitProbe probe;
    HANDLE watched[4] = {events[0], events[1], events[2], &probe};
    std::thread setter([&] {
        probe.WaitUntilTested();
        events[2].SetEvent();
    });
    EXPECT_EQ(WaitForMultipleObjects(4, watched, FALSE, kWaitLimitMs), WAIT_OBJECT_0 + 2);
    setter.join();

    // With several signalled, the lowest index wins; the auto-reset one is consumed.
    events[1].SetEvent();
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 2);
}

TEST(Wait, AllOfWaitsForEveryObjectAndConsumesThemTogether) {
    CEvent manual(FALSE, TRUE);
    CEvent automatic(FALSE, FALSE);
    HANDLE handles[2] = {manual, automatic};
    automatic.SetEvent();
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 20), WAIT_TIMEOUT);
    // A failed all-of wait must not have consumed the auto-reset event.
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    automatic.SetEvent();
    manual.SetEvent();
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 20), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
}

TEST(Wait, RejectsNullAndTooManyHandles) {
    HANDLE none = nullptr;
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(1, &none, FALSE, 0), WAIT_FAILED);
    CEvent event;
    std::vector<HANDLE> many(MAXIMUM_WAIT_OBJECTS + 1, static_cast<HANDLE>(event));
    EXPECT_EQ(WaitForMultipleObjects(static_cast<DWORD>(many.size()), many.data(), FALSE, 0),
              WAIT_FAILED);
}

UINT WaitForEventThenReturn(LPVOID param) {
    auto* release = static_cast<CEvent*>(param);
    release->Lock();
    return 7;
}

TEST(Thread, JoinWithTimeOutAndExitCode) {
    CEvent release(FALSE, TRUE);
    CWinThread* thread = AfxBeginThread(WaitForEventThenReturn, &release, THREAD_PRIORITY_LOWEST, 0,
                                        CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();

    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(*thread, 30), WAIT_TIMEOUT);
    ASSERT_TRUE(GetExitCodeThread(*thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_LOWEST);

    release.SetEvent();
    EXPECT_EQ(WaitForSingleObject(*thread, 5000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(*thread, &code));
    EXPECT_EQ(code, 7u);
    delete thread;
}

TEST(Thread, SuspendedThreadDoesNotRunUntilResumed) {
    std::atomic<bool> ran{false};
    auto proc = [](LPVOID p) -> DWORD {
        static_cast<std::atomic<bool>*>(p)->store(true);
        return 3;
    };
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, proc, &ran, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(thread, 30), WAIT_TIMEOUT);
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(ran.load());
    CloseHandle(thread);
}

TEST(Thread, WaitAnyOfEventAndThread) {
    CEvent never(FALSE, TRUE);
    // The thread ends once the wait below is blocked.
    WaitProbe probe;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID waiting) -> DWORD {
            static_cast<const WaitProbe*>(waiting)->WaitUntilTested();
            return 0;
        },
        &probe, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    HANDLE handles[3] = {never, thread, &probe};
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, kWaitLimitMs), WAIT_OBJECT_0 + 1);
    CloseHandle(thread);
}

UINT CountUp(LPVOID param) {
    static_cast<std::atomic<int>*>(param)->fetch_add(1);
    return 0;
}

TEST(Thread, AutoDeleteThreadsRunToTheEnd) {
    std::atomic<int> count{0};
    constexpr int kThreads = 8;
    HANDLE ends[kThreads];
    for (HANDLE& end : ends) {
        // Started suspended, so that this test holds its handle before the
        // thread can end and delete its object.
        CWinThread* thread =
            AfxBeginThread(CountUp, &count, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(thread, nullptr);
        end = *thread;
        end->AddRef();
        thread->ResumeThread();
    }
    // A thread's handle is signalled when its body has returned, and the body
    // of an auto-delete thread ends with deleting its object.
    EXPECT_EQ(WaitForMultipleObjects(kThreads, ends, TRUE, kWaitLimitMs), WAIT_OBJECT_0);
    EXPECT_EQ(count.load(), kThreads);
    for (HANDLE end : ends) {
        CloseHandle(end);
    }
}

// A pump that counts the messages it dispatched; a message is "queued" by
// bumping pending (posted) or pendingSends (sent from another thread) and
// notifying waiters.
class CountingPump : public IMessagePump {
public:
    bool IsPumpThread() const override { return std::this_thread::get_id() == owner; }
    bool HasPendingMessages(DWORD wakeMask) override {
        return pendingSends.load() > 0 || (wakeMask != QS_SENDMESSAGE && pending.load() > 0);
    }
    void PumpPendingMessages(DWORD wakeMask) override {
        sent += pendingSends.exchange(0);
        if (wakeMask != QS_SENDMESSAGE) {
            dispatched += pending.exchange(0);
        }
        { std::lock_guard<std::mutex> guard(mutex); }
        dispatchedAll.notify_all();
    }
    void RunOnPumpThread(const std::function<void()>& task) override { task(); }
    // Waits until the messages queued in the counter were dispatched; false
    // after the wait limit.
    bool WaitUntilDispatched(const std::atomic<int>& queued) {
        std::unique_lock<std::mutex> lock(mutex);
        return dispatchedAll.wait_for(lock, std::chrono::milliseconds(kWaitLimitMs),
                                      [&queued] { return queued.load() == 0; });
    }

    std::thread::id owner = std::this_thread::get_id();
    std::atomic<int> pending{0};
    std::atomic<int> pendingSends{0};
    int dispatched = 0;
    int sent = 0;
    std::mutex mutex;
    std::condition_variable dispatchedAll;
};

TEST(MessageWait, PumpsMessagesWhileWaitingOnThePumpThreadOnly) {
    CountingPump pump;
    SetMessagePump(&pump);
    CEvent done(FALSE, TRUE);
    HANDLE handle = done;

    pump.pending = 1;
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &handle, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);

    std::thread worker([&] {
        // On another thread the same call is a plain wait.
        EXPECT_EQ(MsgWaitForMultipleObjects(1, &handle, FALSE, 10, QS_ALLINPUT), WAIT_TIMEOUT);
        pump.pending += 2;
        NotifyMessageQueued();
        // Signal only once the waiting thread has pumped everything, so the
        // result does not depend on how the two threads are scheduled.
        EXPECT_TRUE(pump.WaitUntilDispatched(pump.pending));
        done.SetEvent();
    });
    EXPECT_EQ(WaitPumpingMessages(handle, kWaitLimitMs), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(pump.dispatched, 3);
    SetMessagePump(nullptr);
}

TEST(MessageWait, SentMessagesOnlyWaitLeavesOtherMessagesQueued) {
    CountingPump pump;
    SetMessagePump(&pump);
    CEvent done(FALSE, TRUE);
    HANDLE handle = done;
    pump.pending = 2;
    std::thread worker([&] {
        pump.pendingSends = 1;
        NotifyMessageQueued();
        EXPECT_TRUE(pump.WaitUntilDispatched(pump.pendingSends));
        done.SetEvent();
    });
    EXPECT_EQ(WaitPumpingMessages(handle, kWaitLimitMs, QS_SENDMESSAGE), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(pump.sent, 1);
    EXPECT_EQ(pump.dispatched, 0);
    EXPECT_EQ(pump.pending.load(), 2);

    // Waiting on a condition pumps everything and ends when it holds: here
    // once the wait has pumped the other messages.
    std::atomic<bool> flag{false};
    std::thread setter([&] {
        EXPECT_TRUE(pump.WaitUntilDispatched(pump.pending));
        flag = true;
    });
    EXPECT_TRUE(PumpMessagesUntil([&] { return flag.load(); }, kWaitLimitMs));
    setter.join();
    EXPECT_EQ(pump.dispatched, 2);
    EXPECT_FALSE(PumpMessagesUntil([] { return false; }, 20));
    SetMessagePump(nullptr);
}

TEST(MessageWaitDeathTest, PlainInfiniteWaitOnThePumpThreadIsAProgrammingError) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is a debug-build assertion";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CountingPump pump;
    SetMessagePump(&pump);
    CEvent never(FALSE, TRUE);
    EXPECT_DEBUG_DEATH(WaitForSingleObject(never, INFINITE),
                       "Wait without time-out on the GUI thread");
    // With a time-out, or on another thread, a plain wait is allowed.
    EXPECT_EQ(WaitForSingleObject(never, 1), WAIT_TIMEOUT);
    SetMessagePump(nullptr);
}

TEST(Tick, IsMonotonicAndAdvancesWithSleep) {
    const DWORD first = GetTickCount();
    Sleep(15);
    const DWORD second = GetTickCount();
    EXPECT_GE(static_cast<DWORD>(second - first), 15u);
    EXPECT_LT(static_cast<DWORD>(second - first), 5000u);
}

} // namespace
