// Cancel checks for work spread over the worker pool. On the caller's
// thread they are the caller's own checks; once one of those throws, what it
// threw is kept and every later check, on any thread, throws
// tagPOOL_WORK_STOPPED so that the work on all threads ends. RunRanges then
// throws the kept exception again on the caller's thread.
#pragma once

#include "meshlib/pipeline/MeshProgress.h"
#include "meshlib/support/PoolRanges.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>

// Ends the pool's work after a cancel; never leaves the code that started it.
struct tagPOOL_WORK_STOPPED {};

class CPoolProgress : public IMeshProgress {
public:
    explicit CPoolProgress(IMeshProgress* pCaller)
        : m_pCaller(pCaller), m_callerThread(std::this_thread::get_id()) {}

    void CheckCancel() override;
    // The bar belongs to the caller: not moved from the pool's work.
    int GetPos() override { return 0; }
    void SetPos(int) override {}

    // pool_ranges::RunRanges with the body's checks made through this
    // progress: a cancel on the caller's thread ends every range and is
    // thrown again once all have ended.
    template <typename Body>
    void RunRanges(CParallelRanges* pPool, std::size_t nCount, std::size_t nPerRange,
                   const Body& body) {
        try {
            pool_ranges::RunRanges(pPool, nCount, nPerRange, body);
        } catch (const tagPOOL_WORK_STOPPED&) {
            // The caller's check threw: thrown again below.
        }
        ThrowIfCancelled();
    }

private:
    // Throws again what the caller's check threw, if anything.
    void ThrowIfCancelled() const;

    IMeshProgress* m_pCaller;
    std::thread::id m_callerThread;
    std::atomic<bool> m_bStopped{false};
    std::exception_ptr m_thrown;
};
