// Waitable kernel objects (events, threads) and the handle type that names them.
// Every waitable object's signalled state is guarded by one process-wide lock, so
// that a wait on several objects can test and consume all of them atomically.
#pragma once

#include "platform/core/Types.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class CWaitableObject;

// A handle names a waitable object. Handles are reference counted: CloseHandle
// releases the caller's reference; the object lives while anyone holds one.
using HANDLE = CWaitableObject*;

class CWaitableObject {
public:
    CWaitableObject(const CWaitableObject&) = delete;
    CWaitableObject& operator=(const CWaitableObject&) = delete;

    void AddRef() { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    // Called with the sync lock held.
    virtual bool IsSignalledLocked() const = 0;
    // Called with the sync lock held when a wait is satisfied by this object
    // (an auto-reset event returns to the unsignalled state here).
    virtual void OnWaitSatisfiedLocked() {}

    // The lock that guards every object's signalled state, and the condition
    // that is notified whenever any object becomes signalled.
    static std::mutex& SyncLock();
    static std::condition_variable& SyncCondition();
    // Wakes every waiter so that it re-examines its objects (and messages).
    static void NotifyWaiters();

protected:
    CWaitableObject() = default;
    virtual ~CWaitableObject() = default;

private:
    std::atomic<long> m_nRefs{1};
};

// Releases one reference to the object named by the handle. FALSE for a null handle.
BOOL CloseHandle(HANDLE hObject);
