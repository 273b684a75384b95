/*
 * Events built on the shared sync lock of waitable objects: Set and Reset change the flag under
 * that lock, and a satisfied wait clears an auto-reset event. The free functions check that a
 * handle is an event; CEvent owns one handle and forwards to them.
 */
#include "platform/core/threads/Event.h"

#include "platform/core/threads/Wait.h"

void CEventObject::Set() {
    {
        std::lock_guard<std::mutex> guard(SyncLock());
        m_bSignalled = true;
    }
    // Waiters on every object share this condition and each re-tests its own objects, so all must
    // be woken.
    SyncCondition().notify_all();
}

void CEventObject::Reset() {
    std::lock_guard<std::mutex> guard(SyncLock());
    m_bSignalled = false;
}

void CEventObject::OnWaitSatisfiedLocked() {
    if (!m_bManualReset) {
        // Runs under the sync lock as a wait consumes the event, so an auto-reset event lets one
        // waiter through.
        m_bSignalled = false;
    }
}

HANDLE CreateEvent(void* /*lpEventAttributes*/, BOOL bManualReset, BOOL bInitialState,
                   LPCTSTR /*lpName*/) {
    return new CEventObject(bManualReset != FALSE, bInitialState != FALSE);
}

static CEventObject* AsEvent(HANDLE hEvent) {
    // Null for any other kind of handle, such as a thread's, so SetEvent and ResetEvent return
    // FALSE.
    return dynamic_cast<CEventObject*>(hEvent);
}

BOOL SetEvent(HANDLE hEvent) {
    CEventObject* event = AsEvent(hEvent);
    if (event == nullptr) {
        return FALSE;
    }
    event->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE hEvent) {
    CEventObject* event = AsEvent(hEvent);
    if (event == nullptr) {
        return FALSE;
    }
    event->Reset();
    return TRUE;
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName, void* lpsaAttribute)
    : m_hObject(CreateEvent(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName)) {}

CEvent::~CEvent() {
    CloseHandle(m_hObject);
}

BOOL CEvent::SetEvent() {
    return ::SetEvent(m_hObject);
}

BOOL CEvent::ResetEvent() {
    return ::ResetEvent(m_hObject);
}

BOOL CEvent::Lock(DWORD dwTimeout) {
    return WaitForSingleObject(m_hObject, dwTimeout) == WAIT_OBJECT_0 ? TRUE : FALSE;
}
