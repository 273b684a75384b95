// The worker pool behind CParallelRanges. Each call that uses the workers
// publishes a job (on the caller's stack) under the mutex and bumps a
// generation number; the caller and every worker that wakes while the job
// is published take its ranges one at a time through an atomic counter.
// A worker enters the job under the mutex and leaves it under the mutex;
// the caller, once no range is left to take, waits until no worker is
// inside and unpublishes the job in the same locked section, so no worker
// touches the job after the call returns, and every range taken has ended.
#include "platform/core/threads/ParallelRanges.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include <sched.h>

namespace {

constexpr int MAX_SHARED_WORKERS = 3;

// Set on the threads running a body: a call from there runs inline rather
// than wait for workers that may be busy with the outer call.
thread_local bool t_bInBody = false;

} // namespace

// The processors this process may run on (its affinity), else the machine's.
int CParallelRanges::UsableProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return std::max(CPU_COUNT(&set), 1);
    }
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

namespace {

// The bounds of range `range` of `ranges` over [0, count).
size_t RangeStart(size_t count, int ranges, int range) {
    return count / static_cast<size_t>(ranges) * static_cast<size_t>(range) +
           std::min(count % static_cast<size_t>(ranges), static_cast<size_t>(range));
}

} // namespace

struct CParallelRanges::Job {
    const Body* body;
    size_t count;
    int ranges;
    std::atomic<int> next{0}; // the next range to take
};

void CParallelRanges::RunClaimedRanges(Job& job) {
    t_bInBody = true;
    for (int range = job.next++; range < job.ranges; range = job.next++) {
        (*job.body)(range, RangeStart(job.count, job.ranges, range),
                    RangeStart(job.count, job.ranges, range + 1));
    }
    t_bInBody = false;
}

CParallelRanges::CParallelRanges(int workers) {
    m_workers.reserve(static_cast<size_t>(std::max(workers, 0)));
    for (int w = 0; w < workers; ++w) {
        m_workers.emplace_back([this] { Work(); });
    }
}

CParallelRanges::~CParallelRanges() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
}

// Never destroyed: a projection may still run from other objects'
// destructors at exit; the workers end with the process.
CParallelRanges& CParallelRanges::Shared() {
    static CParallelRanges* pool =
        new CParallelRanges(std::min(UsableProcessorCount() - 1, MAX_SHARED_WORKERS));
    return *pool;
}

int CParallelRanges::RangeCount(size_t count, size_t minPerRange) const {
    const size_t most = m_workers.empty() ? 1 : (m_workers.size() + 1) * RANGES_PER_THREAD;
    const size_t fit = count / std::max<size_t>(minPerRange, 1);
    return static_cast<int>(std::clamp<size_t>(fit, 1, most));
}

void CParallelRanges::RunRanges(size_t count, size_t minPerRange, const Body& body) {
    const int ranges = RangeCount(count, minPerRange);
    if (ranges == 1 || t_bInBody) {
        if (count > 0) {
            body(0, 0, count);
        }
        return;
    }
    std::lock_guard<std::mutex> call(m_callMutex);
    Job job{&body, count, ranges};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pJob = &job;
        ++m_nGeneration;
    }
    m_wake.notify_all();
    RunClaimedRanges(job);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_nActive == 0; });
    m_pJob = nullptr;
}

void CParallelRanges::Work() {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_bStop || m_nGeneration != seen; });
        if (m_bStop) {
            return;
        }
        seen = m_nGeneration;
        Job* job = m_pJob;
        if (job == nullptr) {
            continue; // the call ended before this worker woke
        }
        ++m_nActive;
        lock.unlock();
        RunClaimedRanges(*job);
        lock.lock();
        assert(m_nActive > 0);
        if (--m_nActive == 0) {
            m_done.notify_one();
        }
    }
}
