// CCallbackTimer: a timer of the GUI thread that calls a function once after
// a delay, without a window (as SetTimer with a callback and no window does).
// Starting it again replaces the pending call; destroying or stopping it
// cancels the call, so an object that owns its timer is never called back
// after it is gone. GUI thread only.
#pragma once

#include "platform/core/Types.h"

#include <functional>
#include <memory>

class CCallbackTimer {
public:
    CCallbackTimer();
    ~CCallbackTimer();
    CCallbackTimer(const CCallbackTimer&) = delete;
    CCallbackTimer& operator=(const CCallbackTimer&) = delete;

    // callback runs once, elapseMs from now, from the GUI thread's message
    // processing.
    void Start(UINT elapseMs, std::function<void()> callback);
    void Stop();
    BOOL IsActive() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
