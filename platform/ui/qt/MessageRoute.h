// The one route of window messages. Whatever brings a message to a window
// (a Qt event turned into a message by the window's bridge, SendMessage on the
// GUI thread, a message sent from another thread, a posted message, a timer)
// hands it to Deliver, which calls the window's WindowProc and notes whether
// the window let its default processing run (CWnd::Default). Deliver never
// touches the window after WindowProc returns: the handler may have destroyed
// the window or deleted the object, so the outcome is kept in a record on the
// route's own stack, and whether the window is still there is asked of the
// process's table of windows by handle. A posted keyboard message first
// passes the PreTranslateMessage of its window and the window's parents, as
// a key typed into the window does (so a key posted to a frame reaches its
// accelerators).
//
// The default processing of a message (what DefWindowProc does on the
// original platform) is DefaultWindowProcessing: for a child window it hands
// WM_CONTEXTMENU, WM_SETCURSOR, WM_HELP and WM_MOUSEWHEEL on to the parent
// with the same parameters (so the parent learns which child it was about),
// and it turns F1 into WM_HELP. The rest of a message's default processing is
// the widget's own handling of the Qt event, which the bridge lets run.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/windows/Handles.h"

class CWnd;
class QWidget;

namespace ui {

struct DispatchRecord;
struct ProcessState;

struct Delivery {
    LRESULT result = 0;
    bool defaultCalled = false; // the window let its default processing run
    bool windowGone = false;    // the window was destroyed by the handler
};

// GUI thread: delivers the message to the window.
Delivery Deliver(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);

// The default processing of the message being delivered to wnd (CWnd::Default).
LRESULT DefaultWindowProcessing(CWnd* wnd, const DispatchRecord& record);

// Whether the widget shows a context menu of its own (edits): a right click
// on it stays with it, as it does on the original platform.
bool HasOwnContextMenu(const QWidget* widget);

// Counts a running handler or posted task for as long as it lives; deferred
// deletions are flushed only while none runs.
class CallbackScope {
public:
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    ProcessState& m_state;
};

// GUI thread: runs the messages other threads are waiting on, and the
// messages and tasks posted so far.
void ProcessSentMessages();
void ProcessPostedMessages();
bool HasPendingSentMessages();
bool HasPendingPostedMessages();

// Queues a posted message; FALSE for a handle without a window.
BOOL PostToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Wakes the GUI thread, wherever it waits (its event loop or a pumping wait
// of any module), to process the queues.
void WakeGuiThread(ProcessState& state);

} // namespace ui
