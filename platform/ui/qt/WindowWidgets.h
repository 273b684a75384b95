// The Qt widgets behind the layer's own window kinds, and the factory that
// makes the widget a window asks for. A window kind chooses its widget class
// (plain window or dialog frame; a frame window would add its own class
// here) and its surface (WindowSurfaceRequest: pixels or OpenGL with a pixel
// format); the factory makes the matching widget. The widgets themselves do
// no window work: the window's bridge turns their events into messages and
// shows the window's surface.
#pragma once

#include "platform/ui/gl/GlContext.h"
#include "platform/ui/windows/Wnd.h"

#include <QDialog>
#include <QOpenGLWidget>
#include <QWidget>

namespace ui {

// What the widget of a window is.
enum class WidgetClass : int {
    Plain,     // a window, top-level or child, showing its surface
    Dialog,    // a dialog frame: Escape and the close box ask the dialog (IDCANCEL)
    Frame,     // a frame window: menu bar, control bars and a view (qt/FrameWidgets.h)
    StatusBar, // a frame's status bar
    ToolBar,   // a frame's toolbar
};

// How a window's widget shows what the window draws.
enum class SurfaceMode {
    Native,      // the widget draws itself unless the window paints (controls)
    Opaque,      // the window's pixels cover the widget
    Transparent, // the window's pixels over what lies below (pictures, frames)
    OpenGL,      // the window draws with OpenGL in WM_PAINT
};

// A plain window's widget.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(QWidget* parent, bool transparent);
};

// A dialog's widget. Enter presses the push button that has the focus, else
// the dialog's default button; a dialog without one gets IDOK.
class DialogWidget : public QDialog {
public:
    explicit DialogWidget(QWidget* parent);
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// An OpenGL window's widget: painting sends WM_PAINT with the context current.
class GLSurfaceWidget : public QOpenGLWidget {
public:
    GLSurfaceWidget(QWidget* parent, const GLPixelFormat& format);
    bool IsPainting() const { return m_painting; }

protected:
    void paintGL() override;

private:
    bool m_painting = false;
};

// Makes the widget for a window of the class with the surface asked for (a
// window of pixels instead of OpenGL where the platform has no OpenGL).
QWidget* CreateWindowWidget(WidgetClass widgetClass, const WindowSurfaceRequest& request,
                            QWidget* parent);
SurfaceMode SurfaceModeFor(WidgetClass widgetClass, const WindowSurfaceRequest& request);

} // namespace ui
