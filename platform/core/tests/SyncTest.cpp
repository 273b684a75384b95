#include "platform/core/threads/Event.h"
#include "platform/core/threads/Thread.h"
#include "platform/core/threads/Tick.h"
#include "platform/core/threads/Wait.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

struct EventCase {
    BOOL manualReset;
    int wakesAfterOneSet; // how many of several waiters one SetEvent releases
};

class EventWakeTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventWakeTest, OneSetReleasesTheExpectedNumberOfWaiters) {
    const EventCase c = GetParam();
    HANDLE event = CreateEvent(nullptr, c.manualReset, FALSE, nullptr);
    constexpr int kWaiters = 4;
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&] {
            if (WaitForSingleObject(event, 400) == WAIT_OBJECT_0) {
                ++woken;
            }
        });
    }
    Sleep(50);
    SetEvent(event);
    for (auto& t : waiters) {
        t.join();
    }
    EXPECT_EQ(woken.load(), c.wakesAfterOneSet);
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

    std::thread setter([&] {
        Sleep(30);
        events[2].SetEvent();
    });
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 2000), WAIT_OBJECT_0 + 2);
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
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            Sleep(20);
            return 0;
        },
        nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    HANDLE handles[2] = {never, thread};
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 5000), WAIT_OBJECT_0 + 1);
    CloseHandle(thread);
}

UINT CountUp(LPVOID param) {
    static_cast<std::atomic<int>*>(param)->fetch_add(1);
    return 0;
}

TEST(Thread, AutoDeleteThreadsRunToTheEnd) {
    std::atomic<int> count{0};
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(AfxBeginThread(CountUp, &count), nullptr);
    }
    for (int i = 0; i < 500 && count.load() < 8; ++i) {
        Sleep(1);
    }
    EXPECT_EQ(count.load(), 8);
    Sleep(50); // lets the threads delete their objects before the process ends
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
    }
    void RunOnPumpThread(const std::function<void()>& task) override { task(); }

    std::thread::id owner = std::this_thread::get_id();
    std::atomic<int> pending{0};
    std::atomic<int> pendingSends{0};
    int dispatched = 0;
    int sent = 0;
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
        for (int i = 0; i < 5000 && pump.pending.load() > 0; ++i) {
            Sleep(1);
        }
        done.SetEvent();
    });
    EXPECT_EQ(WaitPumpingMessages(handle, 5000), WAIT_OBJECT_0);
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
        for (int i = 0; i < 5000 && pump.pendingSends.load() > 0; ++i) {
            Sleep(1);
        }
        done.SetEvent();
    });
    EXPECT_EQ(WaitPumpingMessages(handle, 5000, QS_SENDMESSAGE), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(pump.sent, 1);
    EXPECT_EQ(pump.dispatched, 0);
    EXPECT_EQ(pump.pending.load(), 2);

    // Waiting on a condition pumps everything and ends when it holds.
    std::atomic<bool> flag{false};
    std::thread setter([&] {
        Sleep(20);
        flag = true;
    });
    EXPECT_TRUE(PumpMessagesUntil([&] { return flag.load(); }, 5000));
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
