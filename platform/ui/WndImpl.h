// Private state of CWnd (Qt side).
#pragma once

#include "platform/ui/Dc.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndBridge.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

// widget is a QPointer, so it reads nullptr once Qt deletes the widget.
struct CWnd::Impl {
    QPointer<QWidget> widget;
    std::unique_ptr<WndBridge> bridge;
    QMetaObject::Connection destroyedConnection;
    bool ownsWidget = false;
    // Only meaningful while a message runs: WndBridge::Forward clears it before WindowProc and
    // restores it afterwards.
    bool defaultCalled = false;
    int controlId = 0;
    std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;
    std::unordered_map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> handlers;
    std::vector<std::unique_ptr<CDC>> dcs;
};
