#include "platform/core/WaitableObject.h"

void CWaitableObject::Release() {
    if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

std::mutex& CWaitableObject::SyncLock() {
    static std::mutex lock;
    return lock;
}

std::condition_variable& CWaitableObject::SyncCondition() {
    static std::condition_variable condition;
    return condition;
}

void CWaitableObject::NotifyWaiters() {
    // Taking the lock orders the notification after any state change made by
    // the caller, so a waiter that has just tested the state cannot miss it.
    { std::lock_guard<std::mutex> guard(SyncLock()); }
    SyncCondition().notify_all();
}

BOOL CloseHandle(HANDLE hObject) {
    if (hObject == nullptr) {
        return FALSE;
    }
    hObject->Release();
    return TRUE;
}
