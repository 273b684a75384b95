// Extended styles of top-level windows as Qt window flags.
#include "platform/ui/windows/WindowExStyle.h"

#include "platform/ui/qt/WindowAccess.h"

#include <QWidget>
#include <QWindow>

DWORD GetWindowStyleEx(const CWnd* wnd) {
    const QWidget* widget = ui::WidgetOf(wnd);
    if (widget == nullptr)
        return 0;
    DWORD style = 0;
    if ((widget->windowFlags() & Qt::WindowType_Mask) == Qt::Tool)
        style |= WS_EX_TOOLWINDOW;
    if (widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        style |= WS_EX_TOPMOST;
    return style;
}

BOOL ModifyWindowStyleEx(CWnd* wnd, DWORD remove, DWORD add) {
    QWidget* widget = ui::WidgetOf(wnd);
    if (widget == nullptr || !widget->isWindow())
        return FALSE;
    const DWORD before = GetWindowStyleEx(wnd);
    const DWORD style = (before & ~remove) | add;
    if (style == before)
        return TRUE;
    // Changing the window kind makes a new native window: the owner relation
    // and the visibility are carried over to it.
    QWindow* owner =
        widget->windowHandle() != nullptr ? widget->windowHandle()->transientParent() : nullptr;
    const bool visible = widget->isVisible();
    // Only what changes is touched: the tool type shares bits with a dialog's.
    if ((style ^ before) & WS_EX_TOOLWINDOW)
        widget->setWindowFlag(Qt::Tool, (style & WS_EX_TOOLWINDOW) != 0);
    if ((style ^ before) & WS_EX_TOPMOST)
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, (style & WS_EX_TOPMOST) != 0);
    if (owner != nullptr) {
        widget->winId();
        widget->windowHandle()->setTransientParent(owner);
    }
    if (visible)
        widget->show();
    return TRUE;
}
