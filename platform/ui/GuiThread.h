// The GUI thread: running work on it from other threads, and the waits on it
// that keep messages flowing. A thread blocked in a cross-thread SendMessage is
// only served while the GUI thread pumps, so every GUI-thread wait for another
// thread must go through PumpingWait (or call PumpMessages in its loop).
#pragma once

#include "platform/core/Types.h"
#include "platform/core/Wait.h"

#include <functional>

namespace ui {

// True on the thread that owns the Qt application, and on any thread while no
// Qt application exists (then there is nothing to marshal to).
bool IsGuiThread();

// Runs task on the GUI thread and returns when it has finished. Called on the
// GUI thread it runs task at once.
void RunOnGuiThread(const std::function<void()>& task);

// Queues task to run on the GUI thread from its event loop (or a pumping wait).
void PostToGuiThread(std::function<void()> task);

// Runs the tasks other threads are waiting for (cross-thread sends). GUI thread only.
void ProcessSentMessages();

// Completes every queued cross-thread task without running it, so that no thread
// stays blocked once the GUI thread has stopped serving them (at shut-down).
void CancelPendingSends();

// True when cross-thread sends or posted messages wait to be processed.
bool HasPendingGuiWork();

} // namespace ui

// Processes all pending messages and cross-thread sends, then returns.
void PumpMessages();

// Waits until ready() is true or timeoutMs passes (INFINITE waits forever),
// processing messages meanwhile. Returns whether ready() became true.
bool PumpingWait(const std::function<bool()>& ready, DWORD timeoutMs);
