// The Qt side of a CWnd: its widget, the bridge that turns the widget's
// events into messages, its surface, timers and handlers.
#pragma once

#include "platform/ui/frames/Menu.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/qt/WindowSurface.h"
#include "platform/ui/qt/WindowWidgets.h"
#include "platform/ui/qt/WndBridge.h"
#include "platform/ui/windows/Wnd.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

struct CWnd::Impl {
    QPointer<QWidget> widget;
    QPointer<ui::WndBridge> bridge;
    QMetaObject::Connection destroyedConnection;
    bool destroying = false;
    ui::SurfaceMode surfaceMode = ui::SurfaceMode::Native;
    std::shared_ptr<ui::WindowSurface> surface;
    int controlId = 0;
    std::map<UINT_PTR, QPointer<QTimer>> timers;
    std::unordered_map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> handlers;
    std::vector<std::unique_ptr<CDC>> dcs;
    CFont* font = nullptr;             // set by SetFont, not owned
    std::unique_ptr<CFont> widgetFont; // the widget's own font, made by GetFont
    std::unique_ptr<CMenu> systemMenu; // made by GetSystemMenu
};
