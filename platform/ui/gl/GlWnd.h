// A window that draws with OpenGL (the 3D view). Its OnPaint runs with the
// window's GL context current; code outside OnPaint makes the context current
// itself and calls SwapBuffers to show what it drew. Any window class draws
// with OpenGL by returning an OpenGL request from GetSurfaceRequest; CGLWnd
// is the plain one.
#pragma once

#include "platform/ui/gl/GlContext.h"
#include "platform/ui/windows/Wnd.h"

class CGLWnd : public CWnd {
public:
    // The pixel format the window's context is made with; set before Create.
    GLPixelFormat m_glFormat;

protected:
    WindowSurfaceRequest GetSurfaceRequest() const override {
        return WindowSurfaceRequest{WindowSurfaceRequest::OpenGL, m_glFormat};
    }
};

// The GL context of a window that draws with OpenGL; nullptr for other
// windows. It lives no longer than the window.
std::unique_ptr<CGLContext> CreateWindowGLContext(CWnd* wnd);
