// The GUI thread: running work on it from other threads. A thread blocked in
// a cross-thread SendMessage is served only while the GUI thread runs its
// event loop or waits with the message-pumping waits of platform/core/threads/Wait.h,
// which are the one way the GUI thread waits.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/threads/Wait.h"

#include <functional>

namespace ui {

// True on the thread that owns the Qt application, and on any thread while no
// Qt application exists (then there is nothing to marshal to).
bool IsGuiThread();

// Runs task on the GUI thread and returns when it has finished (an exception
// it throws is thrown again here). Called on the GUI thread it runs task at
// once.
void RunOnGuiThread(const std::function<void()>& task);

// Queues task to run on the GUI thread after the messages posted before it.
// The task's code must stay loaded until it has run (a module's own work).
void PostToGuiThread(std::function<void()> task);

// Completes every queued cross-thread task without running it, so that no thread
// stays blocked once the GUI thread has stopped serving them (at shut-down).
void CancelPendingSends();

} // namespace ui
