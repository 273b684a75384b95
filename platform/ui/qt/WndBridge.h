// Qt side of a window: turns its widget's Qt events into messages delivered
// through the message route, and tells Qt whether the widget's own
// processing is to run (the window called Default()). The bridge is a child
// object of the widget, so it lives exactly as long as the widget and never
// depends on the window object: a handler that destroys the window, or
// deletes the object, leaves the bridge with nothing more to do than return.
//
// Mouse messages go to the window under the mouse only (the widget stops
// their propagation to parents), key messages to the window with the focus
// only; what a child window does not handle reaches its parent through the
// default processing of the message route (context menu, cursor, help,
// wheel), with the child's handle.
#pragma once

#include "platform/core/Types.h"

#include <QObject>

class CWnd;
class QEvent;
class QKeyEvent;
class QPaintEvent;
class QWidget;

namespace ui {

struct Delivery;

class WndBridge : public QObject {
public:
    WndBridge(CWnd* wnd, QWidget* widget);

    // The window has gone (or moved to another object): events pass unseen.
    void SetWindow(CWnd* wnd) { m_wnd = wnd; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Delivers one message; returns whether the widget's own processing must be skipped.
    bool Forward(UINT message, WPARAM wParam, LPARAM lParam);
    Delivery Send(UINT message, WPARAM wParam, LPARAM lParam);
    bool ForwardMouse(QEvent* event);
    bool ForwardKey(QEvent* event);
    bool ForwardContextMenu(QEvent* event);
    bool Paint(QPaintEvent* event);
    // A top-level window shown: the windows it owns are put above it again.
    void KeepOwnedWindowsAbove();
    bool IsKeyTarget(const QKeyEvent& event) const;

    CWnd* m_wnd;
    QWidget* m_widget;
};

} // namespace ui
