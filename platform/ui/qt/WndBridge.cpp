#include "platform/ui/qt/WndBridge.h"

#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/qt/CursorClip.h"
#include "platform/ui/qt/DcAccess.h"
#include "platform/ui/qt/FrameWidgets.h"
#include "platform/ui/qt/MessageRoute.h"
#include "platform/ui/qt/ProcessState.h"
#include "platform/ui/qt/QtInput.h"
#include "platform/ui/qt/SystemMenuClose.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WndImpl.h"
#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/windows/Wnd.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

namespace ui {

WndBridge::WndBridge(CWnd* wnd, QWidget* widget) : QObject(widget), m_wnd(wnd), m_widget(widget) {}

Delivery WndBridge::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    Delivery delivery = Deliver(m_wnd, message, wParam, lParam);
    if (delivery.windowGone) {
        m_wnd = nullptr; // nothing of the window may be touched any more
    }
    return delivery;
}

bool WndBridge::Forward(UINT message, WPARAM wParam, LPARAM lParam) {
    const Delivery delivery = Send(message, wParam, lParam);
    return delivery.windowGone || !delivery.defaultCalled;
}

bool WndBridge::ForwardMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QPoint pos = mouse->position().toPoint();
    if (event->type() == QEvent::MouseMove && GuiState().cursorClipped) {
        // The pointer stays in the rectangle ClipCursor gave.
        const QPoint global = mouse->globalPosition().toPoint();
        const QPoint inside = ConfinedPoint(GuiState().cursorClip, global);
        if (inside != global) {
            QCursor::setPos(inside);
            pos += inside - global;
        }
    }
    const LPARAM where = MAKELPARAM(static_cast<WORD>(pos.x()), static_cast<WORD>(pos.y()));
    const UINT flags = MouseFlags(mouse->buttons(), mouse->modifiers());
    GuiState().cursorTarget = m_wnd->m_hWnd;
    const WPARAM self = reinterpret_cast<WPARAM>(m_wnd->m_hWnd);
    if (event->type() == QEvent::MouseMove) {
        if (Send(WM_SETCURSOR, self, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)).windowGone) {
            return true;
        }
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
    default:
        return false;
    }
    if (!release &&
        Send(WM_SETCURSOR, self, MAKELPARAM(HTCLIENT, static_cast<WORD>(message))).windowGone) {
        return true;
    }
    return Forward(message, flags, where);
}

bool WndBridge::IsKeyTarget(const QKeyEvent& event) const {
    // Qt hands a key the receiving widget does not take on to its parents; on
    // the original platform only the window the key was for gets it: the
    // window of the first widget the key reached (noted by the key tracker).
    const KeyEventMemo& memo = GuiState().lastKey;
    const KeyEventMemo seen{&event, event.timestamp(), event.type(), event.key(), m_widget, true};
    if (memo.reachedWidget && memo.Continues(seen, m_widget)) {
        return EnclosingWindow(memo.receiver) == m_wnd;
    }
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !m_widget->isAncestorOf(focus)) {
        return true;
    }
    for (const QWidget* w = focus; w != nullptr && w != m_widget; w = w->parentWidget()) {
        if (HandleOfWidget(w) != nullptr) {
            return false;
        }
    }
    return true;
}

bool WndBridge::ForwardKey(QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsKeyTarget(*key)) {
        return false;
    }
    const bool up = event->type() == QEvent::KeyRelease;
    const UINT vk = VirtualKeyFromQt(key->key());
    bool skip = false;
    if (vk != 0) {
        skip = Forward(up ? WM_KEYUP : WM_KEYDOWN, vk, KeyMessageFlags(*key, up));
        if (m_wnd == nullptr) {
            return true;
        }
    }
    const QString text = key->text();
    if (!up && !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F) {
        skip = Forward(WM_CHAR, text.at(0).unicode(), KeyMessageFlags(*key, false)) || skip;
    }
    return skip;
}

bool WndBridge::ForwardContextMenu(QEvent* event) {
    auto* menu = static_cast<QContextMenuEvent*>(event);
    // The keyboard's request carries no point.
    const QPoint global =
        menu->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : menu->globalPos();
    const Delivery delivery =
        Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_wnd->m_hWnd),
             MAKELPARAM(static_cast<WORD>(global.x()), static_cast<WORD>(global.y())));
    if (delivery.windowGone || !delivery.defaultCalled) {
        return true;
    }
    // The default processing handed the request to the parent already, unless
    // the widget shows a menu of its own; Qt must not hand it on again.
    return !HasOwnContextMenu(m_widget);
}

bool WndBridge::Paint(QPaintEvent* event) {
    CWnd::Impl& impl = WindowInternals::Of(*m_wnd);
    if (impl.surfaceMode == SurfaceMode::OpenGL) {
        return false; // the GL widget paints through paintGL
    }
    if (impl.surfaceMode == SurfaceMode::Native) {
        // A control draws itself unless its window paints (on a surface made
        // by the paint DC).
        if (impl.surface) {
            impl.surface->Fit(m_widget->size());
            bool erase = false;
            impl.surface->TakeInvalid(erase);
            impl.surface->SetPaintRegion(QRegion(m_widget->rect()));
        }
        const Delivery delivery = Send(WM_PAINT, 0, 0);
        if (delivery.windowGone) {
            return true;
        }
        if (impl.surface) {
            impl.surface->SetPaintRegion(std::nullopt);
        }
        if (delivery.defaultCalled || !impl.surface) {
            return false;
        }
    } else {
        const std::shared_ptr<WindowSurface> surface = impl.surface;
        surface->Fit(m_widget->size());
        if (surface->HasInvalid()) {
            bool erase = false;
            const QRegion region = surface->TakeInvalid(erase);
            if (surface->Transparent()) {
                surface->Clear(region, Qt::transparent);
            } else if (erase) {
                CDC dc;
                AttachDcToSurface(dc, surface, region);
                if (Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0).windowGone) {
                    return true;
                }
            }
            surface->SetPaintRegion(region);
            if (Send(WM_PAINT, 0, 0).windowGone) {
                return true;
            }
            surface->SetPaintRegion(std::nullopt);
        }
    }
    const std::shared_ptr<WindowSurface> surface = impl.surface;
    QPainter painter(m_widget);
    if (!surface->Transparent()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    }
    painter.drawImage(event->rect(), surface->Image(), event->rect());
    return true;
}

void WndBridge::KeepOwnedWindowsAbove() {
    // Owned windows stay above their owner: once the owner is on the screen
    // the windows it owns come up above it again (after the window manager
    // has placed the owner), and stay there.
    QPointer<QWidget> owner = m_widget;
    QTimer::singleShot(0, m_widget, [owner] {
        if (owner != nullptr) {
            RaiseOwnedWindows(owner);
        }
    });
}

bool WndBridge::eventFilter(QObject* watched, QEvent* event) {
    if (m_wnd == nullptr) {
        return false;
    }
    if (watched != m_widget) {
        // The item area of a list or tree is its client area: the mouse there
        // is the window's, in the area's coordinates.
        const auto* area = qobject_cast<QAbstractScrollArea*>(m_widget);
        const bool mouse = event->type() == QEvent::MouseMove ||
                           event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseButtonRelease ||
                           event->type() == QEvent::MouseButtonDblClick;
        return mouse && area != nullptr && watched == area->viewport() && ForwardMouse(event);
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
        const UINT flags = MouseFlags(wheel->buttons(), wheel->modifiers());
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
        const QSize size = m_widget->size();
        if (const auto& surface = WindowInternals::Of(*m_wnd).surface) {
            surface->Fit(size);
        }
        Forward(WM_SIZE, m_widget->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
        return false;
    }
    case QEvent::Show:
    case QEvent::Hide:
        if (event->type() == QEvent::Show && m_widget->isWindow()) {
            KeepOwnedWindowsAbove();
        }
        Forward(WM_SHOWWINDOW, event->type() == QEvent::Show ? TRUE : FALSE, 0);
        return false;
    case QEvent::Close:
        // The window decides: its WM_CLOSE handler destroys it, or keeps it.
        // A frame's close box is a system command first. While Close is
        // greyed in the window's system menu the request is refused.
        if (m_wnd != nullptr && !IsSystemCloseAllowed(*m_wnd)) {
            event->ignore();
            return true;
        }
        if (dynamic_cast<FrameWidget*>(m_widget) != nullptr) {
            Forward(WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            Forward(WM_CLOSE, 0, 0);
        }
        event->ignore();
        return true;
    case QEvent::ContextMenu:
        return ForwardContextMenu(event);
    case QEvent::Paint:
        return Paint(static_cast<QPaintEvent*>(event));
    default:
        return false;
    }
}

} // namespace ui
