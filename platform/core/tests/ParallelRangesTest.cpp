// Tests of CParallelRanges: every index runs exactly once, in ranges that
// follow each other in order, for counts around the points where the work
// is split, with no, one and several workers; small counts run inline; a
// worker that does not start does not stop the caller; the shared pool and
// calls from several threads and from inside a body.
#include "platform/core/threads/ParallelRanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Counts what the threads of a call have done, and lets one of them wait
// until the others got as far as it needs. A wait gives up after a minute,
// so that a pool that never lets the other thread get there fails the test
// instead of stopping it.
class Progress {
public:
    void Add(int& counter) {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            ++counter;
        }
        m_changed.notify_all();
    }
    // Waits until counter has reached n; false after the limit.
    bool WaitFor(const int& counter, int n) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return counter >= n; });
    }
    int Get(const int& counter) {
        std::lock_guard<std::mutex> guard(m_mutex);
        return counter;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

struct RangeSeen {
    size_t begin = 0;
    size_t end = 0;
    std::thread::id thread;
    int calls = 0;
};

// Runs the pool over `count` items and checks the ranges and the visits.
void ExpectEachIndexOnce(CParallelRanges& pool, size_t count, size_t minPerRange) {
    const int ranges = pool.RangeCount(count, minPerRange);
    std::vector<std::atomic<int>> visits(count);
    std::vector<RangeSeen> seen(static_cast<size_t>(ranges));
    pool.RunRanges(count, minPerRange, [&](int range, size_t begin, size_t end) {
        ASSERT_GE(range, 0);
        ASSERT_LT(range, ranges);
        RangeSeen& s = seen[static_cast<size_t>(range)];
        s = {begin, end, std::this_thread::get_id(), s.calls + 1};
        for (size_t i = begin; i < end; ++i) {
            visits[i].fetch_add(1);
        }
    });
    for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(visits[i].load(), 1) << "index " << i << " of " << count;
    }
    size_t next = 0;
    for (int r = 0; r < ranges && count > 0; ++r) {
        const RangeSeen& s = seen[static_cast<size_t>(r)];
        EXPECT_EQ(s.calls, 1) << "range " << r;
        EXPECT_EQ(s.begin, next) << "range " << r;
        EXPECT_GE(s.end - s.begin, ranges > 1 ? minPerRange : 0) << "range " << r;
        next = s.end;
    }
    EXPECT_EQ(next, count);
}

TEST(ParallelRanges, EveryIndexOnceAroundTheSplitPoints) {
    constexpr size_t MIN = 100;
    for (int workers : {0, 1, 3}) {
        CParallelRanges pool(workers);
        EXPECT_EQ(pool.GetWorkerCount(), workers);
        for (size_t count :
             {size_t{0}, size_t{1}, MIN - 1, MIN, MIN + 1, 2 * MIN - 1, 2 * MIN, 2 * MIN + 1,
              3 * MIN - 1, 3 * MIN, 4 * MIN, 4 * MIN + 3, 10 * MIN + 7, size_t{100003}}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << count << " items");
            ExpectEachIndexOnce(pool, count, MIN);
        }
    }
}

TEST(ParallelRanges, RangeCountFollowsSizeAndWorkers) {
    CParallelRanges none(0);
    CParallelRanges one(1);
    CParallelRanges three(3);
    constexpr int PER = CParallelRanges::RANGES_PER_THREAD;
    struct Case {
        size_t count;
        int withNone;
        int withOne;
        int withThree;
    };
    const Case cases[] = {{0, 1, 1, 1},
                          {99, 1, 1, 1},
                          {100, 1, 1, 1},
                          {199, 1, 1, 1},
                          {200, 1, 2, 2},
                          {299, 1, 2, 2},
                          {300, 1, 3, 3},
                          {100 * 2 * PER - 1, 1, 2 * PER - 1, 2 * PER - 1},
                          {100 * 2 * PER, 1, 2 * PER, 2 * PER},
                          {100 * 4 * PER, 1, 2 * PER, 4 * PER},
                          {1000000, 1, 2 * PER, 4 * PER}};
    for (const Case& c : cases) {
        EXPECT_EQ(none.RangeCount(c.count, 100), c.withNone) << c.count;
        EXPECT_EQ(one.RangeCount(c.count, 100), c.withOne) << c.count;
        EXPECT_EQ(three.RangeCount(c.count, 100), c.withThree) << c.count;
    }
}

TEST(ParallelRanges, SmallCountsRunInlineOnTheCaller) {
    CParallelRanges pool(3);
    int calls = 0;
    const std::thread::id caller = std::this_thread::get_id();
    pool.RunRanges(150, 100, [&](int range, size_t begin, size_t end) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(range, 0);
        EXPECT_EQ(begin, 0u);
        EXPECT_EQ(end, 150u);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    pool.RunRanges(0, 100, [&](int, size_t, size_t) { ++calls; });
    EXPECT_EQ(calls, 1) << "an empty interval runs nothing";
}

TEST(ParallelRanges, WorkersTakeRangesOnOtherThreads) {
    CParallelRanges pool(1);
    Progress progress;
    int workerRanges = 0;
    bool callerWaited = false;
    const std::thread::id caller = std::this_thread::get_id();
    // The caller's first range waits until the worker has run one, so the
    // worker is sure to wake before the caller has taken every range.
    pool.RunRanges(1000, 10, [&](int, size_t, size_t) {
        if (std::this_thread::get_id() != caller) {
            progress.Add(workerRanges);
        } else if (!callerWaited) {
            callerWaited = true;
            EXPECT_TRUE(progress.WaitFor(workerRanges, 1)) << "no range ran on the worker";
        }
    });
    EXPECT_GE(progress.Get(workerRanges), 1);
}

TEST(ParallelRanges, ABusyWorkerDoesNotHoldTheCallerBack) {
    CParallelRanges pool(1);
    // The worker is kept inside the range it takes until the caller has run
    // every other range; the caller's first range waits until the worker
    // holds one, so that the worker surely takes part.
    const int ranges = pool.RangeCount(64, 1);
    ASSERT_GT(ranges, 2);
    Progress progress;
    int workerRanges = 0;
    int callerRanges = 0;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::atomic<int>> visits(64);
    pool.RunRanges(64, 1, [&](int, size_t begin, size_t end) {
        if (std::this_thread::get_id() != caller) {
            progress.Add(workerRanges);
            EXPECT_TRUE(progress.WaitFor(callerRanges, ranges - 1))
                << "the caller waited for the busy worker";
        } else if (progress.Get(callerRanges) == 0) {
            EXPECT_TRUE(progress.WaitFor(workerRanges, 1)) << "no range ran on the worker";
        }
        for (size_t i = begin; i < end; ++i) {
            ++visits[i];
        }
        if (std::this_thread::get_id() == caller) {
            progress.Add(callerRanges);
        }
    });
    for (const std::atomic<int>& v : visits) {
        EXPECT_EQ(v.load(), 1);
    }
    // The worker held the one range it took when it woke.
    EXPECT_EQ(progress.Get(workerRanges), 1);
    EXPECT_EQ(progress.Get(callerRanges), ranges - 1);
}

TEST(ParallelRanges, ManyCallsInARowEachWaitForTheirRanges) {
    CParallelRanges pool(3);
    std::vector<int> values(4000, 0);
    for (int round = 1; round <= 500; ++round) {
        pool.RunRanges(values.size(), 100, [&](int, size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                ++values[i];
            }
        });
        // Every range has ended when the call returns: no atomics needed.
        ASSERT_EQ(values.front(), round);
        ASSERT_EQ(values.back(), round);
    }
}

TEST(ParallelRanges, CallsFromSeveralThreadsAndFromInsideABody) {
    CParallelRanges pool(2);
    std::atomic<long> total{0};
    const auto sum = [&](size_t count) {
        pool.RunRanges(count, 10, [&](int, size_t begin, size_t end) {
            // A nested call runs inline on this thread.
            pool.RunRanges(end - begin, 1, [&](int range, size_t b, size_t e) {
                EXPECT_EQ(range, 0);
                total += static_cast<long>(e - b);
            });
        });
    };
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c) {
        callers.emplace_back([&] {
            for (int k = 0; k < 50; ++k) {
                sum(1000);
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(total.load(), 4L * 50 * 1000);
}

TEST(ParallelRanges, SharedPoolHasAFewWorkers) {
    CParallelRanges& shared = CParallelRanges::Shared();
    EXPECT_EQ(&shared, &CParallelRanges::Shared());
    EXPECT_GE(shared.GetWorkerCount(), 0);
    EXPECT_LE(shared.GetWorkerCount(), 3);
    ExpectEachIndexOnce(shared, 12345, 1000);
}

} // namespace
