// Placement of a top-level window (frames, modeless dialogs): its outer
// rectangle as the window manager places it, frame included, and whether it
// shows maximised or minimised.
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Desktop.h"
#include "platform/ui/windows/Wnd.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>

namespace {

// The frame the window manager draws around a top-level window; none is
// known before the window manager has framed it.
QMargins FrameMargins(const QWidget* widget) {
    const QRect outer = widget->frameGeometry();
    const QRect inner = widget->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The name by which a window's pending frame fit is found.
constexpr const char* kFrameFitName = "skavo.frameFit";

// Gives a window placed before its frame was known the outer rectangle it
// was placed with, once it shows in its normal state with its frame (until
// then the window manager may have put its client area where the frame was
// meant to be, and the client area has the whole size).
class FrameFit : public QObject {
public:
    FrameFit(QWidget* widget, const QRect& outer) : QObject(widget), m_outer(outer) {
        setObjectName(kFrameFitName);
        widget->installEventFilter(this);
    }
    // The fit a window waits for, or null.
    static const FrameFit* PendingOf(const QWidget* widget) {
        return static_cast<const FrameFit*>(
            widget->findChild<QObject*>(kFrameFitName, Qt::FindDirectChildrenOnly));
    }
    // The outer rectangle the window was placed with.
    const QRect& Outer() const { return m_outer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The window manager frames the window when it maps it; a window it
        // leaves where it was gets no move, but its first paint follows.
        if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show &&
            type != QEvent::Paint) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        const QMargins frame = FrameMargins(widget);
        if (!widget->isVisible() || frame.isNull() ||
            (widget->windowState() &
             (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) != 0) {
            return false;
        }
        widget->removeEventFilter(this);
        setObjectName(QString()); // no longer pending
        deleteLater();
        widget->resize(m_outer.size().shrunkBy(frame));
        widget->move(m_outer.topLeft()); // the frame known, a window's position is its frame's
        return false;
    }

private:
    QRect m_outer;
};

} // namespace

namespace ui {

void CancelFrameFit(QWidget* widget) {
    for (QObject* pending :
         widget->findChildren<QObject*>(kFrameFitName, Qt::FindDirectChildrenOnly)) {
        widget->removeEventFilter(pending);
        delete pending;
    }
}

void PlaceTopLevelWindow(QWidget* widget, const QRect& outer) {
    CancelFrameFit(widget);
    const QMargins frame = FrameMargins(widget);
    widget->resize(outer.size().shrunkBy(frame));
    widget->move(outer.topLeft()); // a window's position is its frame's
    if (frame.isNull() && !widget->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        new FrameFit(widget, outer);
    }
}

} // namespace ui

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr || placement == nullptr) {
        return FALSE;
    }
    widget->createWinId();
    const QMargins frame = FrameMargins(widget);
    // A window placed before its frame was known (and not shown in its
    // normal state since) has the rectangle it was placed with.
    const FrameFit* pending = FrameFit::PendingOf(widget);
    const QRect normal = pending != nullptr ? pending->Outer()
                                            : (widget->isMaximized() || widget->isMinimized()
                                                   ? widget->normalGeometry()
                                                   : widget->geometry())
                                                  .marginsAdded(frame);
    placement->flags = 0;
    placement->showCmd = widget->isMaximized()   ? SW_SHOWMAXIMIZED
                         : widget->isMinimized() ? SW_SHOWMINIMIZED
                                                 : SW_SHOWNORMAL;
    placement->rcNormalPosition = RECT{normal.left(), normal.top(), normal.left() + normal.width(),
                                       normal.top() + normal.height()};
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr || placement == nullptr || !IsWindowRect(placement->rcNormalPosition)) {
        return FALSE;
    }
    const RECT& r = placement->rcNormalPosition;
    ui::PlaceTopLevelWindow(widget, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    if (placement->showCmd != SW_HIDE) {
        ShowWindow(static_cast<int>(placement->showCmd));
    }
    return TRUE;
}
