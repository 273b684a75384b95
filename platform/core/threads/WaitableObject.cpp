#include "platform/core/threads/WaitableObject.h"

#include <new>

namespace {

// An object built in static storage on first use and never destroyed: the
// waits of the module's last static destructors (a library's driver ending
// its threads while the library is unloaded) still find it intact.
template <typename T> T& Immortal() {
    alignas(T) static unsigned char storage[sizeof(T)];
    static T* object = new (storage) T();
    return *object;
}

} // namespace

void CWaitableObject::Release() {
    if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

std::mutex& CWaitableObject::SyncLock() {
    return Immortal<std::mutex>();
}

std::condition_variable& CWaitableObject::SyncCondition() {
    return Immortal<std::condition_variable>();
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
