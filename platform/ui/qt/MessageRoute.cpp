/*
 * Routes every window message through Deliver, which pushes a record onto the state's dispatch
 * stack and calls WindowProc inside a CallbackScope. Afterwards it reads the outcome only from
 * that record and from the window table. DefaultWindowProcessing gives the default handling that
 * CWnd::Default reaches through the record. ProcessSentMessages and ProcessPostedMessages take a
 * count of the shared queues under the state mutex, then run each item with the lock released.
 * PostToWindow and WakeGuiThread fill those queues: they queue an item, post at most one wake
 * event to the first dispatcher and call every module's waiter notification.
 */
#include "platform/ui/qt/MessageRoute.h"

#include "platform/core/system/KeyState.h"
#include "platform/ui/qt/ProcessState.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/windows/Wnd.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cassert>

namespace ui {
namespace {

// A window without a widget never counts as a child, so the default processing hands nothing on
// for it.
bool IsChildWindow(const CWnd* wnd) {
    const QWidget* widget = WidgetOf(wnd);
    return widget != nullptr && !widget->isWindow();
}

// Hands the message on to the parent of a child window, unchanged.
LRESULT ToParent(CWnd* wnd, const DispatchRecord& record) {
    // A top-level window, or a child whose parent is gone, hands nothing on, and the default
    // result is then 0.
    CWnd* parent = IsChildWindow(wnd) ? wnd->GetParent() : nullptr;
    if (parent == nullptr) {
        return 0;
    }
    // The parent gets a full delivery with its own record, so its handler may call Default in turn
    // and pass the message further up the chain.
    return Deliver(parent, record.message, record.wParam, record.lParam).result;
}

} // namespace

// A null widget fails every cast and yields false. A combo box counts only while it is editable.
bool HasOwnContextMenu(const QWidget* widget) {
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return combo->isEditable();
    }
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// The reference is kept so that the destructor decrements the same state the constructor
// incremented.
CallbackScope::CallbackScope() : m_state(GuiState()) {
    ++m_state.callbackDepth;
}

CallbackScope::~CallbackScope() {
    --m_state.callbackDepth;
}

Delivery Deliver(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ProcessState& state = GuiState();
    // The handle is copied before the handler runs, because afterwards wnd may point to a deleted
    // object.
    const HWND hWnd = wnd->m_hWnd;
    // The record lives on this stack frame, and CWnd::Default finds it as the top of
    // state.dispatches. Nesting is allowed: a handler that sends another message pushes a second
    // record above this one.
    DispatchRecord record{wnd, message, wParam, lParam, false};
    Delivery delivery;
    {
        CallbackScope scope;
        state.dispatches.push_back(&record);
        // The pop sits in a destructor so the stack stays balanced even if WindowProc throws. It
        // is declared after scope, so it is destroyed first.
        struct Pop {
            ProcessState& state;
            ~Pop() {
                assert(!state.dispatches.empty());
                state.dispatches.pop_back();
            }
        } pop{state};
        delivery.result = wnd->WindowProc(message, wParam, lParam);
    }
    // Both results come from the record and the table, never from wnd, which the handler may have
    // deleted.
    delivery.defaultCalled = record.defaultCalled;
    // The window counts as gone when it never had a handle, or when a lookup by the old handle no
    // longer yields this same object.
    delivery.windowGone = hWnd == nullptr || LookupWindow(hWnd) != wnd;
    return delivery;
}

LRESULT DefaultWindowProcessing(CWnd* wnd, const DispatchRecord& record) {
    switch (record.message) {
    // An edit-like widget shows its own menu through Qt, so the message stops here. For any other
    // child it climbs to the parent, like the cases below.
    case WM_CONTEXTMENU:
        if (HasOwnContextMenu(WidgetOf(wnd))) {
            return 0; // the widget shows its menu
        }
        return ToParent(wnd, record);
    case WM_SETCURSOR:
    case WM_HELP:
    case WM_MOUSEWHEEL:
        return ToParent(wnd, record);
    case WM_KEYDOWN:
        // Only F1 does anything. It becomes a WM_HELP to this same window, and if unhandled, that
        // message's own default processing climbs to the parent.
        if (record.wParam == static_cast<WPARAM>(VK_F1)) {
            const QPoint cursor = QCursor::pos();
            // HELPINFO lives on this frame. Deliver returns only after handling, so the pointer in
            // lParam stays valid for the whole delivery.
            HELPINFO info{sizeof(HELPINFO),
                          HELPINFO_WINDOW,
                          wnd->GetDlgCtrlID(),
                          wnd->m_hWnd,
                          0,
                          POINT{cursor.x(), cursor.y()}};
            Deliver(wnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        }
        return 0;
    default:
        return 0;
    }
}

void ProcessSentMessages() {
    ProcessState& state = GuiState();
    // Only the count is read here. Each task is then taken under its own short lock, so senders on
    // other threads are never blocked while a task runs.
    size_t count = 0;
    {
        std::lock_guard lock(state.mutex);
        count = state.sent.size();
    }
    // Only what was queued on entry: a thread that sends again at once (a
    // scanner's lines at full rate) waits for the next round, and input,
    // timers and paints get their turn in between.
    for (; count > 0; --count) {
        std::shared_ptr<SentTask> task;
        {
            std::lock_guard lock(state.mutex);
            // The queue can be shorter than the count if it was drained meanwhile, for instance by
            // a nested call from inside a task, so an empty queue ends the round early.
            if (state.sent.empty()) {
                return;
            }
            task = state.sent.front();
            state.sent.pop_front();
        }
        // An exception from the task is stored for the waiting sender instead of unwinding the GUI
        // thread's loop.
        try {
            CallbackScope scope;
            task->run();
        } catch (...) {
            task->error = std::current_exception();
        }
        {
            // done is set under the mutex. A sender that checks it and waits on sendFinished with
            // that mutex therefore cannot miss the change.
            std::lock_guard lock(state.mutex);
            task->done = true;
        }
        // notify_all, because several threads may each be waiting for their own task on the one
        // condition variable.
        state.sendFinished.notify_all();
    }
}

void ProcessPostedMessages() {
    ProcessState& state = GuiState();
    size_t count = 0;
    {
        std::lock_guard lock(state.mutex);
        count = state.posted.size();
    }
    // Only what was queued on entry: a handler that posts again waits for the next round.
    for (; count > 0; --count) {
        PostedItem item;
        {
            std::lock_guard lock(state.mutex);
            if (state.posted.empty()) {
                return;
            }
            item = std::move(state.posted.front());
            state.posted.pop_front();
        }
        // A task item runs without any window. A message item is dropped silently when its handle
        // no longer maps to a window.
        if (item.task) {
            CallbackScope scope;
            item.task();
        } else if (CWnd* wnd = LookupWindow(item.hWnd)) {
            if (item.message >= WM_KEYFIRST && item.message <= WM_KEYLAST) {
                // A posted key passes the windows' PreTranslateMessage as a
                // typed one does (a frame's accelerators).
                MSG msg{item.hWnd, item.message, item.wParam, item.lParam};
                CallbackScope scope;
                // The message is skipped when some window's PreTranslateMessage consumed it. It is
                // also skipped when the window vanished during the walk, since wnd would then
                // dangle.
                if (CWnd::WalkPreTranslateTree(&msg) || LookupWindow(item.hWnd) != wnd) {
                    continue;
                }
            }
            Deliver(wnd, item.message, item.wParam, item.lParam);
        }
    }
}

namespace {

// A pointer to member lets one helper check either queue. It answers false while no process state
// exists yet.
template <typename Queue> bool HasQueued(Queue ProcessState::*queue) {
    ProcessState* state = SharedState();
    if (state == nullptr) {
        return false;
    }
    std::lock_guard lock(state->mutex);
    return !(state->*queue).empty();
}

} // namespace

bool HasPendingSentMessages() {
    return HasQueued(&ProcessState::sent);
}

bool HasPendingPostedMessages() {
    return HasQueued(&ProcessState::posted);
}

// Fails for a null handle, a process without state, or a handle missing from the window table. The
// check and the push share one hold of the mutex.
BOOL PostToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ProcessState* state = SharedState();
    if (state == nullptr || hWnd == nullptr) {
        return FALSE;
    }
    {
        std::lock_guard lock(state->mutex);
        if (state->windows.count(hWnd) == 0) {
            return FALSE;
        }
        state->posted.push_back(PostedItem{hWnd, message, wParam, lParam, {}});
    }
    // Called after the lock is released, because WakeGuiThread takes the same non-recursive mutex
    // itself.
    WakeGuiThread(*state);
    return TRUE;
}

void WakeGuiThread(ProcessState& state) {
    std::lock_guard lock(state.mutex);
    // wakePosted keeps at most one wake event in flight. MessageDispatcher clears it before
    // draining, so anything queued during a drain causes a fresh wake. With no dispatcher
    // registered, only the waiters are told.
    if (!state.wakePosted && !state.dispatchers.empty()) {
        state.wakePosted = true;
        // Only the first registered dispatcher is woken. Qt's postEvent takes ownership of the new
        // event.
        QCoreApplication::postEvent(state.dispatchers.front(),
                                    new QEvent(static_cast<QEvent::Type>(state.wakeEventType)));
    }
    // Under the lock: a module's notification is removed under it when the module goes.
    for (void (*wake)() : state.waiterWakers) {
        wake();
    }
}

} // namespace ui
