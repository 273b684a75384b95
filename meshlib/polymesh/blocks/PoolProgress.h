// Cancel checks for work spread over the worker pool. On the caller's
// thread they are the caller's own checks; once one of those throws, what it
// threw is kept and every later check, on any thread, throws
// tagPOOL_WORK_STOPPED so that the work on all threads ends. The caller
// then throws the kept exception again with ThrowIfCancelled.
#pragma once

#include "meshlib/pipeline/MeshProgress.h"

#include <atomic>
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

    // Throws again what the caller's check threw, if anything.
    void ThrowIfCancelled() const;

private:
    IMeshProgress* m_pCaller;
    std::thread::id m_callerThread;
    std::atomic<bool> m_bStopped{false};
    std::exception_ptr m_thrown;
};
