/*
 * Stops pool work once the caller's own check throws; that exception is kept and thrown again by
 * ThrowIfCancelled.
 */
#include "meshlib/polymesh/blocks/PoolProgress.h"

void CPoolProgress::CheckCancel() {
    if (m_bStopped.load(std::memory_order_relaxed))
        throw tagPOOL_WORK_STOPPED();
    // Only the thread that built this progress calls the caller's check; pool threads see only the
    // stop flag.
    if (std::this_thread::get_id() != m_callerThread || m_pCaller == nullptr)
        return;
    try {
        m_pCaller->CheckCancel();
    } catch (...) {
        m_thrown = std::current_exception();
        m_bStopped.store(true, std::memory_order_relaxed);
        throw tagPOOL_WORK_STOPPED();
    }
}

void CPoolProgress::ThrowIfCancelled() const {
    if (m_thrown)
        std::rethrow_exception(m_thrown);
}
