// The windowing state of the whole process. The program and every library
// loaded into it link their own copy of the layer, yet windows, handles,
// messages, key state, mouse capture and the cursor belong to the process:
// a library's dialog is owned by the program's frame, a library's thread
// sends to a program window, a library reads the keys pressed in a program
// window. All copies therefore work on one ProcessState.
//
// The first copy that runs on the GUI thread creates the state and hangs its
// address on the Qt application as a property; Qt is one shared library, so
// every module finds the same application object and through it the same
// state. The state holds data only, never code of a module (no virtual
// functions, no callbacks left behind), so that a library can be unloaded
// while the others go on: what a module contributes (its wake-up receiver,
// its waiters' notification, its key tracker) is registered here when the
// module attaches and taken back by the module's own teardown when it is
// unloaded. Every copy must be built from the same source: the layout
// version below is checked when a module attaches.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/windows/Handles.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class CWnd;
class QObject;

namespace ui {

struct WindowEntry {
    CWnd* wnd = nullptr;
    QWidget* widget = nullptr; // use on the GUI thread only
    HWND owner = nullptr;      // the owner of a top-level window
};

// One message on its way to a window; CWnd::Default finds it here.
struct DispatchRecord {
    CWnd* wnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool defaultCalled;
};

// A message sent from another thread; the sending thread waits until done.
struct SentTask {
    std::function<void()> run;
    std::exception_ptr error;
    bool done = false;
};

// A message posted to a window, or (with task set) work posted to the GUI thread.
struct PostedItem {
    HWND hWnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<void()> task;
};

// The key event the key state was last updated from: the same event reaches
// every module's tracker and every parent it propagates to, and counts once.
// receiver is the first widget it reached: the window of that widget is the
// one the key is for.
struct KeyEventMemo {
    const void* event = nullptr;
    std::uint64_t timestamp = 0;
    int type = 0;
    int key = 0;
    // Null until the event reached a widget (it passes the native window
    // first), and again once that widget is deleted.
    QPointer<QWidget> receiver;
    bool reachedWidget = false;

    bool SameEvent(const KeyEventMemo& other) const {
        return event == other.event && timestamp == other.timestamp && type == other.type &&
               key == other.key;
    }
    // Whether seen, now at widget (nullptr: not a widget), is this event on
    // its way from the first widget to that widget's parents. A key event
    // made anew at the same address with the same key (a key sent again) is
    // another event once it reaches a widget off that way: its first widget
    // has gone, or it is neither that widget nor one of its parents.
    bool Continues(const KeyEventMemo& seen, const QWidget* widget) const {
        if (!SameEvent(seen)) {
            return false;
        }
        if (!reachedWidget || widget == nullptr) {
            return true;
        }
        return receiver != nullptr && (receiver == widget || widget->isAncestorOf(receiver));
    }
};

struct ProcessState {
    static constexpr std::uint32_t kLayoutVersion = 3;
    const std::uint32_t layoutVersion = kLayoutVersion;
    const std::size_t layoutSize = sizeof(ProcessState);

    // Guards the members up to the key table; held only briefly.
    std::mutex mutex;
    std::condition_variable sendFinished;
    std::uintptr_t nextHandle = 0x10000;
    std::unordered_map<HWND, WindowEntry> windows;
    std::deque<std::shared_ptr<SentTask>> sent;
    std::deque<PostedItem> posted;
    // Receivers of the wake-up event, one per attached module.
    std::vector<QObject*> dispatchers;
    int wakeEventType = 0;
    bool wakePosted = false;
    // Each attached module's notification of its message-pumping waits.
    std::vector<void (*)()> waiterWakers;
    // Set by the program's exit handlers before those of the libraries'
    // teardowns run: the process is ending, Qt may be half gone.
    std::atomic<bool> exiting{false};
    // The program's (never unloaded) registration of that exit handler.
    void (*registerExitMark)() = nullptr;

    // Bit 7: down; bit 0: toggled by each press.
    std::array<std::atomic<std::uint8_t>, 256> keys{};

    // GUI thread only.
    std::vector<DispatchRecord*> dispatches;
    int callbackDepth = 0; // handlers and posted tasks running now
    HWND capture = nullptr;
    HWND cursorTarget = nullptr;
    HCURSOR cursor = nullptr;
    // ClipCursor: the screen rectangle the pointer stays in while set.
    bool cursorClipped = false;
    RECT cursorClip{};
    KeyEventMemo lastKey;
    // The application loop (CWinApp::Run) is running: PostQuitMessage ends it.
    bool applicationLoopRunning = false;
};

// The process's state; nullptr when there is no Qt application yet, or when
// no copy of the layer has run on the GUI thread yet and this is another
// thread. The first call on the GUI thread attaches this module.
ProcessState* SharedState();
// On the GUI thread, with the Qt application made: the state (made if needed).
ProcessState& GuiState();

// Deletes object once control is back in an event loop outside any handler
// of it (Qt's deferred deletion), and at the latest when this module is
// unloaded, so that no object of the module outlives its code.
void DeleteLater(QObject* object);

// Runs the deferred deletions posted outside every handler; a pump calls it
// when no window handler is running (nothing being deleted can be in use).
void FlushDeferredDeletions();

} // namespace ui
