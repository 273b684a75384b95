// Qt side of CWnd: forwards a widget's Qt events to its window as messages and
// tells Qt whether the window let the widget's own processing run (Default()).
#pragma once

#include "platform/core/Types.h"

#include <QObject>

class CWnd;
class QEvent;

class WndBridge : public QObject {
public:
    explicit WndBridge(CWnd* wnd) : m_wnd(wnd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sends one message; returns whether the widget's default processing must be skipped.
    bool Forward(UINT message, WPARAM wParam, LPARAM lParam);
    bool ForwardMouse(QEvent* event);
    bool ForwardKey(QEvent* event);

    CWnd* m_wnd;
};
