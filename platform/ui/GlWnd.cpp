/*
 * Gives a window a QOpenGLWidget as its Qt widget and wraps that widget as the window's
 * CGLContext. The widget's paintGL forwards to the window's WM_PAINT while Qt has the context
 * current, and flags that span. SwapBuffers reads the flag: inside a paint Qt presents the frame
 * itself, outside one it schedules a repaint. CreateWindowGLContext accepts only windows whose
 * widget is this surface class.
 */
#include "platform/ui/GlWnd.h"

#include <QOpenGLWidget>
#include <QPointer>
#include <QSurfaceFormat>

namespace {

// The Qt widget of a GL window: painting sends WM_PAINT with the context current.
class GLSurfaceWidget : public QOpenGLWidget {
public:
    GLSurfaceWidget(QWidget* parent, const GLPixelFormat& format) : QOpenGLWidget(parent) {
        QSurfaceFormat surface;
        surface.setRenderableType(QSurfaceFormat::OpenGL);
        surface.setProfile(QSurfaceFormat::CompatibilityProfile);
        surface.setVersion(2, 1);
        // colorBits is split evenly over red, green and blue with the remainder dropped: 24 gives
        // 8 bits each, 32 gives 10 each.
        surface.setRedBufferSize(format.colorBits / 3);
        surface.setGreenBufferSize(format.colorBits / 3);
        surface.setBlueBufferSize(format.colorBits / 3);
        surface.setDepthBufferSize(format.depthBits);
        surface.setSwapBehavior(format.doubleBuffer ? QSurfaceFormat::DoubleBuffer
                                                    : QSurfaceFormat::SingleBuffer);
        setFormat(surface);
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }

    bool IsPainting() const { return m_painting; }

protected:
    void paintGL() override {
        // The flag covers the whole WM_PAINT send, so a SwapBuffers made from the window's OnPaint
        // does not call update() and schedule yet another paint.
        m_painting = true;
        if (CWnd* wnd = CWnd::FromWidget(this)) {
            wnd->SendMessage(WM_PAINT, 0, 0);
        }
        m_painting = false;
    }

private:
    bool m_painting = false;
};

class WindowGLContext : public CGLContext {
public:
    explicit WindowGLContext(GLSurfaceWidget* widget) : m_widget(widget) {}

    BOOL MakeCurrent() override {
        if (m_widget == nullptr || !m_widget->isValid()) {
            return FALSE;
        }
        m_widget->makeCurrent();
        return TRUE;
    }

    void DoneCurrent() override {
        if (m_widget != nullptr) {
            m_widget->doneCurrent();
        }
    }

    BOOL SwapBuffers() override {
        if (m_widget == nullptr) {
            return FALSE;
        }
        // Inside a paint the widget shows the frame when painting ends.
        if (!m_widget->IsPainting()) {
            m_widget->update();
        }
        return TRUE;
    }

    CSize GetSize() const override {
        return m_widget != nullptr ? CSize(m_widget->width(), m_widget->height()) : CSize();
    }

private:
    // QPointer turns null once the widget is deleted, so after that MakeCurrent and SwapBuffers
    // return FALSE, DoneCurrent does nothing and GetSize returns an empty size.
    QPointer<GLSurfaceWidget> m_widget;
};

} // namespace

QWidget* CreateGLSurfaceWidget(QWidget* parent, const GLPixelFormat& format) {
    return new GLSurfaceWidget(parent, format);
}

QWidget* CGLWnd::CreateWidget(QWidget* parent) {
    return CreateGLSurfaceWidget(parent, m_glFormat);
}

std::unique_ptr<CGLContext> CreateWindowGLContext(CWnd* wnd) {
    // A null window, or one whose widget is of another class, gets no context.
    auto* widget = wnd != nullptr ? dynamic_cast<GLSurfaceWidget*>(wnd->GetWidget()) : nullptr;
    if (widget == nullptr) {
        return nullptr;
    }
    return std::make_unique<WindowGLContext>(widget);
}
