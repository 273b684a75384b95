/*
 * Wraps a single-shot QTimer and the pending function in Impl. Start stores the function and arms
 * the timer, while Stop and the destructor disarm it and drop the function. The timeout handler
 * takes the function out before calling it.
 */
#include "platform/ui/windows/CallbackTimer.h"

#include <QTimer>

#include <algorithm>

struct CCallbackTimer::Impl {
    QTimer timer;
    std::function<void()> callback;
};

CCallbackTimer::CCallbackTimer() : m_impl(std::make_unique<Impl>()) {
    m_impl->timer.setSingleShot(true);
    QObject::connect(&m_impl->timer, &QTimer::timeout, [impl = m_impl.get()] {
        // The callback may stop, restart or destroy the timer: run a copy.
        const std::function<void()> callback = std::move(impl->callback);
        impl->callback = nullptr;
        if (callback) {
            callback();
        }
    });
}

CCallbackTimer::~CCallbackTimer() {
    Stop();
}

void CCallbackTimer::Start(UINT elapseMs, std::function<void()> callback) {
    m_impl->callback = std::move(callback);
    // QTimer takes an int, so longer delays are cut to 0x7FFFFFFF ms.
    m_impl->timer.start(static_cast<int>(std::min<UINT>(elapseMs, 0x7FFFFFFF)));
}

void CCallbackTimer::Stop() {
    m_impl->timer.stop();
    m_impl->callback = nullptr;
}

BOOL CCallbackTimer::IsActive() const {
    return m_impl->timer.isActive();
}
