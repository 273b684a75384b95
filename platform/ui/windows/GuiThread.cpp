/*
 * Runs work on the GUI thread for other threads. A blocking run on another thread puts a shared
 * SentTask on the process state's sent queue under its mutex, wakes the GUI thread, then waits on
 * sendFinished until the task is marked done, and throws again any exception it recorded. A post
 * appends to the posted queue and returns at once. Before any shared state exists, both calls use
 * Qt's queued invocation instead. CancelPendingSends marks every queued send done, so that the
 * threads waiting on them return.
 */
#include "platform/ui/windows/GuiThread.h"

#include "platform/ui/qt/MessageRoute.h"
#include "platform/ui/qt/ProcessState.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace ui {

bool IsGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void RunOnGuiThread(const std::function<void()>& task) {
    if (IsGuiThread()) {
        task();
        return;
    }
    ProcessState* state = SharedState();
    if (state == nullptr) {
        // No copy of the layer has run on the GUI thread yet: its event loop serves the task.
        QMetaObject::invokeMethod(QCoreApplication::instance(), task, Qt::BlockingQueuedConnection);
        return;
    }
    // Shared ownership: the queue holds one reference and this waiter holds another, so the entry
    // outlives its removal from the queue, for example when CancelPendingSends clears it.
    auto sent = std::make_shared<SentTask>();
    sent->run = task;
    {
        std::lock_guard lock(state->mutex);
        state->sent.push_back(sent);
    }
    WakeGuiThread(*state);
    std::unique_lock lock(state->mutex);
    // The predicate guards against spurious wake-ups. done is set either when the GUI thread
    // serves the task or by CancelPendingSends.
    state->sendFinished.wait(lock, [&] { return sent->done; });
    if (sent->error) {
        std::rethrow_exception(sent->error);
    }
}

void PostToGuiThread(std::function<void()> task) {
    // SharedState is asked only while a Qt application exists. With none, the task runs at once on
    // the calling thread.
    ProcessState* state = QCoreApplication::instance() != nullptr ? SharedState() : nullptr;
    if (state == nullptr) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
        } else {
            task();
        }
        return;
    }
    {
        std::lock_guard lock(state->mutex);
        state->posted.push_back(PostedItem{nullptr, 0, 0, 0, std::move(task)});
    }
    WakeGuiThread(*state);
}

void CancelPendingSends() {
    ProcessState* state = SharedState();
    if (state == nullptr) {
        return;
    }
    {
        std::lock_guard lock(state->mutex);
        for (auto& task : state->sent) {
            // A cancelled task never runs and its error stays empty, so its RunOnGuiThread returns
            // normally without the work having been done.
            task->done = true;
        }
        state->sent.clear();
    }
    state->sendFinished.notify_all();
}

} // namespace ui
