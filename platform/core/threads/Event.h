// Manual- and auto-reset events. A manual-reset event stays signalled until it is
// reset and releases every waiter; an auto-reset event releases exactly one
// waiter and returns to the unsignalled state.
#pragma once

#include "platform/core/threads/WaitableObject.h"

// The event object behind an event handle.
class CEventObject final : public CWaitableObject {
public:
    CEventObject(bool bManualReset, bool bInitialState)
        : m_bManualReset(bManualReset), m_bSignalled(bInitialState) {}

    void Set();
    void Reset();

    bool IsSignalledLocked() const override { return m_bSignalled; }
    void OnWaitSatisfiedLocked() override;

private:
    const bool m_bManualReset;
    bool m_bSignalled;
};

// Creates an event; the attributes and name are accepted and ignored (events
// are never shared between processes here). Close the handle with CloseHandle.
HANDLE CreateEvent(void* lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCTSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);

// An event object owned by a C++ object, usable wherever a handle is expected.
// Like its model, the default is an auto-reset event created unsignalled.
class CEvent {
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE,
                    LPCTSTR lpszName = nullptr, void* lpsaAttribute = nullptr);
    ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    BOOL SetEvent();
    BOOL ResetEvent();
    // Waits for the event; TRUE when it was signalled within the time-out.
    BOOL Lock(DWORD dwTimeout = 0xFFFFFFFF);

    operator HANDLE() const { return m_hObject; }

    HANDLE m_hObject;
};
