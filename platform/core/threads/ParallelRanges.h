// CParallelRanges: a small persistent pool of worker threads that runs one
// function over the ranges of an index interval and waits for them. The
// interval is cut into a few ranges per thread, which the calling thread
// and the workers take one after the other as each is free, so a worker
// that is slow to start (a busy machine) holds the caller up for at most
// the range it has taken; a count too small to be worth waking the workers
// for runs inline as one range. Meant for loops whose items are independent
// (projecting a large vertex buffer): whatever the ranges share is combined
// by the caller after the call returns, using the range number each call
// receives.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CParallelRanges {
public:
    // body(range, begin, end): range numbers run from 0 to RangeCount() - 1,
    // and the ranges cover [0, count) in order without overlap.
    using Body = std::function<void(int range, size_t begin, size_t end)>;

    // A pool of `workers` threads (0: every call runs inline).
    explicit CParallelRanges(int workers);
    ~CParallelRanges();
    CParallelRanges(const CParallelRanges&) = delete;
    CParallelRanges& operator=(const CParallelRanges&) = delete;

    // The pool shared by the program: one worker fewer than the processors
    // this process may run on, at most three.
    static CParallelRanges& Shared();
    // The processors this process may run on (its affinity), at least 1.
    static int UsableProcessorCount();

    int GetWorkerCount() const { return static_cast<int>(m_workers.size()); }
    // How many ranges RunRanges splits `count` items into: each range holds
    // at least `minPerRange` items, and there are at most RANGES_PER_THREAD
    // for each thread taking part (1 without workers).
    int RangeCount(size_t count, size_t minPerRange) const;
    // Runs body over RangeCount(count, minPerRange) ranges and returns when
    // every range has ended. Calls from several threads take turns; a call
    // from inside a body runs inline. The body must not throw.
    void RunRanges(size_t count, size_t minPerRange, const Body& body);

    // Ranges cut for each thread taking part: small enough that a worker
    // that is late or preempted leaves little for the caller to wait for,
    // few enough that taking one costs nothing next to running it.
    static constexpr int RANGES_PER_THREAD = 8;

private:
    struct Job;
    void Work();
    // Takes and runs ranges of the job until none is left.
    static void RunClaimedRanges(Job& job);

    std::vector<std::thread> m_workers;
    std::mutex m_callMutex; // one call at a time uses the workers
    std::mutex m_mutex;     // guards the fields below
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Job* m_pJob = nullptr;      // the running call's, null between calls
    int m_nActive = 0;          // workers inside the running call's job
    unsigned m_nGeneration = 0; // counts the calls that used the workers
    bool m_bStop = false;
};
