/*
 * Turns Qt events that reach a CWnd's widget into window messages and tells Qt whether to suppress
 * the widget's own handling. eventFilter first checks that the event belongs to the window's own
 * widget. It then routes mouse and key events through ForwardMouse and ForwardKey and sends the
 * rest straight through Forward. Forward runs WindowProc and reads Impl::defaultCalled, the flag
 * through which Default() lets the widget's processing run, so a handler that never calls
 * Default() consumes the event. Focus, resize, show and hide messages are only notifications, and
 * those events always continue to the widget.
 */
#include "platform/ui/WndBridge.h"

#include "platform/ui/CursorTarget.h"
#include "platform/ui/QtInput.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndImpl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

// The outer flag is saved and restored so that a message sent from inside another handler (a
// nested WindowProc) neither clears nor sets the Default() state of the message still being
// handled.
bool WndBridge::Forward(UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd::Impl& impl = *m_wnd->m_impl;
    const bool outerDefault = impl.defaultCalled;
    impl.defaultCalled = false;
    m_wnd->WindowProc(message, wParam, lParam);
    // True when nothing called Default() during this WindowProc run; for example, an OnLButtonDown
    // that returns without Default() makes Qt drop the press.
    const bool skip = !impl.defaultCalled;
    impl.defaultCalled = outerDefault;
    return skip;
}

bool WndBridge::ForwardMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    // Client coordinates are packed into 16-bit halves, so a negative coordinate such as x = -3
    // becomes 0xFFFD in the low word.
    const LPARAM where = MAKELPARAM(static_cast<WORD>(pos.x()), static_cast<WORD>(pos.y()));
    const UINT flags = ui::MouseFlags(mouse->buttons(), mouse->modifiers());
    // The cursor target is set before any message is sent, so WM_SETCURSOR handlers run with it
    // already pointing at this widget.
    ui::SetCursorTarget(m_wnd->GetWidget());
    if (event->type() == QEvent::MouseMove) {
        // WM_SETCURSOR goes first, with HTCLIENT and the triggering mouse message in the high
        // word, and its result is ignored; only the mouse message decides the skip.
        Forward(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_wnd->m_hWnd),
                MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return Forward(WM_MOUSEMOVE, flags, where);
    }
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    UINT message = 0;
    switch (mouse->button()) {
    case Qt::LeftButton:
        message = release ? WM_LBUTTONUP : doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        break;
    case Qt::RightButton:
        message = release ? WM_RBUTTONUP : doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        break;
    case Qt::MiddleButton:
        message = release ? WM_MBUTTONUP : doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
        break;
    // Buttons other than left, right and middle have no message, so Qt handles them normally.
    default:
        return false;
    }
    // Presses and double-clicks get a WM_SETCURSOR first; releases do not.
    if (!release) {
        Forward(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_wnd->m_hWnd),
                MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
    }
    return Forward(message, flags, where);
}

bool WndBridge::ForwardKey(QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool up = event->type() == QEvent::KeyRelease;
    const UINT vk = ui::VirtualKeyFromQt(key->key());
    bool skip = false;
    // Qt keys with no virtual-key mapping send no key message but can still produce WM_CHAR below.
    if (vk != 0) {
        skip = Forward(up ? WM_KEYUP : WM_KEYDOWN, vk, ui::KeyMessageFlags(*key, up));
    }
    const QString text = key->text();
    // Characters below 0x20 and DEL are excluded, so Enter, Tab, Backspace and Escape reach the
    // window only as key messages; only the first UTF-16 unit of the text is sent.
    if (!up && !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F) {
        // Forward is evaluated before the ||, so WM_CHAR is always sent, and a skip already
        // requested by the key-down handler is kept.
        skip = Forward(WM_CHAR, text.at(0).unicode(), ui::KeyMessageFlags(*key, false)) || skip;
    }
    return skip;
}

bool WndBridge::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || m_wnd->GetWidget() != widget) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return ForwardMouse(event);
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint global = wheel->globalPosition().toPoint();
        const UINT flags = ui::MouseFlags(wheel->buttons(), wheel->modifiers());
        // The high word holds the signed vertical angle delta and the low word holds the flags;
        // only the y component is used, and the position is in screen coordinates, unlike the
        // other mouse messages.
        return Forward(WM_MOUSEWHEEL,
                       MAKEWPARAM(static_cast<WORD>(flags),
                                  static_cast<WORD>(static_cast<SHORT>(wheel->angleDelta().y()))),
                       MAKELPARAM(static_cast<WORD>(global.x()), static_cast<WORD>(global.y())));
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return ForwardKey(event);
    case QEvent::FocusIn:
        Forward(WM_SETFOCUS, 0, 0);
        return false;
    case QEvent::FocusOut:
        Forward(WM_KILLFOCUS, 0, 0);
        return false;
    case QEvent::Resize: {
        const QSize size = widget->size();
        // A minimized widget reports SIZE_MINIMIZED; every other state reports SIZE_RESTORED.
        Forward(WM_SIZE, widget->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
        return false;
    }
    case QEvent::Show:
    case QEvent::Hide:
        Forward(WM_SHOWWINDOW, event->type() == QEvent::Show ? TRUE : FALSE, 0);
        return false;
    case QEvent::Close:
        // The window decides: its WM_CLOSE handler destroys or keeps it.
        if (Forward(WM_CLOSE, 0, 0)) {
            // When the WM_CLOSE handler did not call Default(), the close is ignored and filtered
            // so Qt keeps the widget open.
            event->ignore();
            return true;
        }
        return false;
    case QEvent::ContextMenu: {
        // The menu position is the current cursor position, not the event's own position.
        const QPoint global = QCursor::pos();
        return Forward(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_wnd->m_hWnd),
                       MAKELPARAM(static_cast<WORD>(global.x()), static_cast<WORD>(global.y())));
    }
    default:
        return false;
    }
}
