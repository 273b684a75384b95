// Layer-internal: the Qt widgets of frame windows and their control bars. A
// frame is a main window whose central widget is its view, with toolbars in
// its tool bar areas and the status bar at its foot.
#pragma once

#include "platform/core/Types.h"

#include <QByteArray>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

class CControlBar;
class CWnd;

namespace ui {

class FrameSizing;

class FrameWidget : public QMainWindow {
public:
    explicit FrameWidget(QWidget* parent);

protected:
    // A new size; the user's drags of the border are told to the frame.
    void resizeEvent(QResizeEvent* event) override;
    // Files dragged from the desktop, while the window accepts them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    FrameSizing* m_pSizing; // a child object
};

// The status bar's widget: the bar's window paints it.
class StatusBarWidget : public QStatusBar {
public:
    explicit StatusBarWidget(QWidget* parent);
};

class ToolBarWidget : public QToolBar {
public:
    explicit ToolBarWidget(QWidget* parent);
};

// The frame's widget of a frame window; nullptr for other windows.
FrameWidget* FrameWidgetOf(const CWnd* frame);
// Puts the view's widget in the middle of the frame.
void SetFrameView(CWnd* frame, CWnd* view);
// Puts the bar's widget at its place in the frame: the status bar at the
// foot, a toolbar at the side, on a new row unless besideBar is given.
void PlaceFrameBar(CWnd* frame, CControlBar* bar, DWORD alignment, CControlBar* besideBar);
// The state of the frame's bars (which show, where they lie) as bytes, and back.
QByteArray SaveFrameBars(CWnd* frame);
bool RestoreFrameBars(CWnd* frame, const QByteArray& state);
// Installs (once per process) the filter that hands key presses to the
// application's PreTranslateMessage, and the idle update of frames.
void InstallFrameEventHooks();

} // namespace ui
