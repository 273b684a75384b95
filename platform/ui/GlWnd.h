// A window that draws with OpenGL (the 3D view). Its OnPaint runs with the
// window's GL context current; code outside OnPaint makes the context current
// itself and calls SwapBuffers to show what it drew.
#pragma once

#include "platform/ui/GlContext.h"
#include "platform/ui/Wnd.h"

class CGLWnd : public CWnd {
public:
    // The pixel format the window's context is made with; set before Create.
    GLPixelFormat m_glFormat;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
};

// The widget of a GL window, for windows of other classes that draw with
// OpenGL (CreateWidget overrides).
QWidget* CreateGLSurfaceWidget(QWidget* parent, const GLPixelFormat& format);

// The GL context of a window whose widget is a GL surface (a CGLWnd, or a
// window made with CreateGLSurfaceWidget); nullptr for other windows. It lives
// no longer than the window.
std::unique_ptr<CGLContext> CreateWindowGLContext(CWnd* wnd);
