/*
 * Carries work from other threads to the Qt GUI thread in two ways: blocking sends, which are
 * queued in SentQueue and run by ProcessSentMessages, and posts, which are handed to Qt's event
 * queue and counted in g_pendingPosts. A sender queues its task, wakes any pumping wait and the
 * event loop, then sleeps until the task is marked done and rethrows what it threw. PumpMessages
 * and PumpingWait keep the GUI thread serving sends while it waits.
 */
#include "platform/ui/GuiThread.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace ui {
namespace {

// One task another thread waits for.
struct SentTask {
    std::function<void()> run;
    std::exception_ptr error;
    // Written only under the queue mutex, which the waiting sender also holds while it checks this
    // flag.
    bool done = false;
};

struct SentQueue {
    std::mutex mutex;
    std::condition_variable finished; // a task completed
    std::condition_variable arrived;  // a task was queued (wakes pumping waits)
    std::deque<std::shared_ptr<SentTask>> tasks;
};

// Raised before the post is queued and lowered when it starts to run, so HasPendingGuiWork counts
// a post as pending until then.
std::atomic<int> g_pendingPosts{0};

SentQueue& Queue() {
    static SentQueue queue;
    return queue;
}

void Complete(const std::shared_ptr<SentTask>& task) {
    SentQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    task->done = true;
    q.finished.notify_all();
}

} // namespace

bool IsGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    // With no application there is nothing to marshal to, so every thread counts as the GUI thread
    // and sends run inline.
    return app == nullptr || QThread::currentThread() == app->thread();
}

void RunOnGuiThread(const std::function<void()>& task) {
    if (IsGuiThread()) {
        task();
        return;
    }
    auto sent = std::make_shared<SentTask>();
    sent->run = task;
    SentQueue& q = Queue();
    {
        std::lock_guard lock(q.mutex);
        q.tasks.push_back(sent);
        q.arrived.notify_all();
    }
    NotifyMessageQueued();
    // Wake the event loop; a pumping wait is woken by `arrived` as well.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { ProcessSentMessages(); }, Qt::QueuedConnection);
    std::unique_lock lock(q.mutex);
    // Also returns when CancelPendingSends marked the task done without running it; then error
    // stays empty and the call returns normally.
    q.finished.wait(lock, [&] { return sent->done; });
    if (sent->error) {
        std::rethrow_exception(sent->error);
    }
}

void PostToGuiThread(std::function<void()> task) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        task();
        return;
    }
    ++g_pendingPosts;
    QMetaObject::invokeMethod(
        app,
        [task = std::move(task)] {
            --g_pendingPosts;
            task();
        },
        Qt::QueuedConnection);
    NotifyMessageQueued();
}

bool HasPendingGuiWork() {
    if (g_pendingPosts.load() > 0) {
        return true;
    }
    SentQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    return !q.tasks.empty();
}

void ProcessSentMessages() {
    SentQueue& q = Queue();
    for (;;) {
        std::shared_ptr<SentTask> task;
        {
            std::lock_guard lock(q.mutex);
            if (q.tasks.empty()) {
                return;
            }
            // The lock is released before the task runs, so a task that sends, posts or cancels
            // does not block on the queue mutex.
            task = q.tasks.front();
            q.tasks.pop_front();
        }
        try {
            task->run();
        } catch (...) {
            task->error = std::current_exception();
        }
        Complete(task);
    }
}

void CancelPendingSends() {
    SentQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    for (auto& task : q.tasks) {
        task->done = true;
    }
    q.tasks.clear();
    q.finished.notify_all();
}

} // namespace ui

void PumpMessages() {
    if (!ui::IsGuiThread()) {
        return;
    }
    ui::ProcessSentMessages();
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool PumpingWait(const std::function<bool()>& ready, DWORD timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Posted Qt events do not signal `arrived`, so the wait also wakes on a short slice.
    constexpr auto slice = std::chrono::milliseconds(5);
    ui::SentQueue& q = ui::Queue();
    for (;;) {
        PumpMessages();
        if (ready()) {
            return true;
        }
        if (timeoutMs != INFINITE && Clock::now() >= deadline) {
            return false;
        }
        std::unique_lock lock(q.mutex);
        // Wakes early when a send arrives and otherwise after one slice, so a timeout can be
        // overrun by about one slice plus the time spent pumping.
        q.arrived.wait_for(lock, slice, [&] { return !q.tasks.empty(); });
    }
}
