// Placement of a top-level window (frames, modeless dialogs): its outer
// rectangle as the window manager places it, frame included, and whether it
// shows maximised or minimised.
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/X11Window.h"
#include "platform/ui/windows/Desktop.h"
#include "platform/ui/windows/Wnd.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

// The frame around a top-level window as the toolkit works it out.
QMargins ToolkitFrame(const QWidget* widget) {
    const QRect outer = widget->frameGeometry();
    const QRect inner = widget->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The frame when it is whole: every side at least 0, and not all 0. While a
// window manager builds a frame (the window reparented into a frame window
// of 1 x 1 pixel, not yet sized) a measure of it has a negative right and
// bottom.
std::optional<QMargins> WholeFrame(const std::optional<QMargins>& frame) {
    if (!frame || frame->isNull() || frame->left() < 0 || frame->top() < 0 || frame->right() < 0 ||
        frame->bottom() < 0) {
        return std::nullopt;
    }
    return frame;
}

// The frame the window manager drew around a top-level window; nullopt while
// none is known (before the window manager has framed the window). A window
// manager that publishes its frames is taken at its word; one that lists the
// published frame among what it supports but has not set it on a window it
// has taken in (framed and shown) has its frame measured around the window.
// Other window managers' frames are the toolkit's measure.
std::optional<QMargins> KnownFrame(const QWidget* widget) {
    if (ui::XWindowManagerPublishesFrames()) {
        if (const std::optional<QMargins> published = ui::XPublishedFrame(widget)) {
            return published;
        }
        return ui::XWindowManaged(widget) ? WholeFrame(ui::XMeasuredFrame(widget)) : std::nullopt;
    }
    return WholeFrame(ToolkitFrame(widget));
}

// Places the window's client area so that its frame has the outer rectangle.
void PlaceWithFrame(QWidget* widget, const QRect& outer, const QMargins& frame) {
    const QRect inner = outer.marginsRemoved(frame);
    ui::TakeProgramSize(widget, inner.size());
    widget->setGeometry(inner);
}

// The name by which a window's pending frame fit is found.
constexpr const char* kFrameFitName = "skavo.frameFit";

// Gives a window placed before its frame was known the outer rectangle it
// was placed with, once it shows in its normal state with its frame (until
// then the window manager may have put its client area where the frame was
// meant to be, and the client area has the whole size). The window manager
// publishing the frame, or taking the window in (its WM_STATE), is the
// moment it has framed the window; the window's own events catch a window
// that shows in its normal state only later.
class FrameFit : public QObject {
public:
    FrameFit(QWidget* widget, const QRect& outer)
        : QObject(widget), m_widget(widget), m_outer(outer),
          m_framed(ui::XWatchFrame(widget, [this] { Fit(); })) {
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
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
            type == QEvent::Paint) {
            Fit();
        }
        return false;
    }

private:
    void Fit() {
        if (objectName().isEmpty() || !m_widget->isVisible() ||
            (m_widget->windowState() &
             (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) != 0) {
            return;
        }
        const std::optional<QMargins> frame = KnownFrame(m_widget);
        if (!frame) {
            return;
        }
        m_widget->removeEventFilter(this);
        setObjectName(QString()); // no longer pending
        deleteLater();            // not at once: a queued call of the watch may be running
        PlaceWithFrame(m_widget, m_outer, *frame);
    }

    QWidget* m_widget;
    QRect m_outer;
    std::unique_ptr<QObject> m_framed; // watches the window manager framing the window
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

void TakeProgramSize(QWidget* widget, const QSize& size) {
    if (widget->minimumSize() == widget->maximumSize()) {
        widget->setFixedSize(size);
    }
}

void PlaceTopLevelWindow(QWidget* widget, const QRect& outer) {
    CancelFrameFit(widget);
    if (const std::optional<QMargins> frame = KnownFrame(widget)) {
        PlaceWithFrame(widget, outer, *frame);
        return;
    }
    TakeProgramSize(widget, outer.size());
    widget->resize(outer.size());
    widget->move(outer.topLeft());
    if (!widget->windowFlags().testFlag(Qt::FramelessWindowHint)) {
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
    const QMargins frame = KnownFrame(widget).value_or(QMargins());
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
