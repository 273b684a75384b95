// Placement of a top-level window (frames, modeless dialogs): its outer
// rectangle as the window manager places it, frame included, and whether it
// shows maximised or minimised.
#include "platform/ui/Wnd.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QMargins>
#include <QWidget>

namespace {

// The frame the window manager draws around a top-level window.
QMargins FrameMargins(QWidget* widget) {
    widget->createWinId(); // the platform's window knows its frame
    const QRect outer = widget->frameGeometry();
    const QRect inner = widget->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

} // namespace

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr || placement == nullptr) {
        return FALSE;
    }
    const QMargins frame = FrameMargins(widget);
    const QRect normal = (widget->isMaximized() || widget->isMinimized() ? widget->normalGeometry()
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
    if (widget == nullptr || placement == nullptr) {
        return FALSE;
    }
    const RECT& r = placement->rcNormalPosition;
    const QRect outer(r.left, r.top, r.right - r.left, r.bottom - r.top);
    widget->setGeometry(outer.marginsRemoved(FrameMargins(widget)));
    if (placement->showCmd != SW_HIDE) {
        ShowWindow(static_cast<int>(placement->showCmd));
    }
    return TRUE;
}
