// Extended styles of top-level windows as Qt window flags.
#include "platform/ui/WindowExStyle.h"

#include "platform/ui/qt/WindowAccess.h"

#include <QWidget>
#include <QWindow>

DWORD GetWindowStyleEx(const CWnd* wnd) {
    const QWidget* widget = ui::WidgetOf(wnd);
    if (widget == nullptr)
        return 0;
    return (widget->windowFlags() & Qt::WindowType_Mask) == Qt::Tool ? WS_EX_TOOLWINDOW : 0;
}

BOOL ModifyWindowStyleEx(CWnd* wnd, DWORD remove, DWORD add) {
    QWidget* widget = ui::WidgetOf(wnd);
    if (widget == nullptr || !widget->isWindow())
        return FALSE;
    const DWORD style = (GetWindowStyleEx(wnd) & ~remove) | add;
    const bool tool = (style & WS_EX_TOOLWINDOW) != 0;
    if (tool == (GetWindowStyleEx(wnd) != 0))
        return TRUE;
    // Changing the window kind makes a new native window: the owner relation
    // and the visibility are carried over to it.
    QWindow* owner =
        widget->windowHandle() != nullptr ? widget->windowHandle()->transientParent() : nullptr;
    const bool visible = widget->isVisible();
    widget->setWindowFlag(Qt::Tool, tool);
    if (owner != nullptr) {
        widget->winId();
        widget->windowHandle()->setTransientParent(owner);
    }
    if (visible)
        widget->show();
    return TRUE;
}
