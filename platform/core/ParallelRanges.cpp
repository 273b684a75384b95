// The worker pool behind CParallelRanges. Each call that uses the workers
// publishes its body under the mutex and bumps a generation number; worker
// `slot` (1..workers) runs range `slot` of that call when there is one, and
// the caller runs range 0, then waits until every worker range has ended.
// The body is only read while the caller waits, so it may live on the
// caller's stack.
#include "platform/core/ParallelRanges.h"

#include <algorithm>
#include <cassert>

#include <sched.h>

namespace {

constexpr int MAX_SHARED_WORKERS = 3;

// Set on the threads running a body: a call from there runs inline rather
// than wait for workers that may be busy with the outer call.
thread_local bool t_bInBody = false;

// The processors this process may run on (its affinity), else the machine's.
int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return std::max(CPU_COUNT(&set), 1);
    }
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

// The bounds of range `range` of `ranges` over [0, count).
size_t RangeStart(size_t count, int ranges, int range) {
    return count / static_cast<size_t>(ranges) * static_cast<size_t>(range) +
           std::min(count % static_cast<size_t>(ranges), static_cast<size_t>(range));
}

void RunOne(const CParallelRanges::Body& body, size_t count, int ranges, int range) {
    t_bInBody = true;
    body(range, RangeStart(count, ranges, range), RangeStart(count, ranges, range + 1));
    t_bInBody = false;
}

} // namespace

CParallelRanges::CParallelRanges(int workers) {
    m_workers.reserve(static_cast<size_t>(std::max(workers, 0)));
    for (int slot = 1; slot <= workers; ++slot) {
        m_workers.emplace_back([this, slot] { Work(slot); });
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
        new CParallelRanges(std::min(UsableProcessors() - 1, MAX_SHARED_WORKERS));
    return *pool;
}

int CParallelRanges::RangeCount(size_t count, size_t minPerRange) const {
    const size_t most = m_workers.size() + 1;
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
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pBody = &body;
        m_nCount = count;
        m_nRanges = ranges;
        m_nPending = ranges - 1;
        ++m_nGeneration;
    }
    m_wake.notify_all();
    RunOne(body, count, ranges, 0);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_nPending == 0; });
    m_pBody = nullptr;
}

void CParallelRanges::Work(int slot) {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_bStop || m_nGeneration != seen; });
        if (m_bStop) {
            return;
        }
        seen = m_nGeneration;
        if (slot >= m_nRanges) {
            continue; // this call needs fewer ranges than there are workers
        }
        const Body* body = m_pBody;
        const size_t count = m_nCount;
        const int ranges = m_nRanges;
        lock.unlock();
        RunOne(*body, count, ranges, slot);
        lock.lock();
        assert(m_nPending > 0);
        if (--m_nPending == 0) {
            m_done.notify_one();
        }
    }
}
