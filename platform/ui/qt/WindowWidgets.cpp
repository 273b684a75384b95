#include "platform/ui/qt/WindowWidgets.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/qt/FrameWidgets.h"
#include "platform/ui/qt/MessageRoute.h"
#include "platform/ui/qt/WndRegistry.h"

#include <QKeyEvent>
#include <QOpenGLContext>
#include <QPushButton>
#include <QSurfaceFormat>

namespace ui {

namespace {

// Whether the platform makes OpenGL contexts for windows at all (the
// off-screen platform of the tests does not): asked once.
bool PlatformHasOpenGL() {
    static const bool available = [] {
        QOpenGLContext probe;
        return probe.create();
    }();
    return available;
}

// An OpenGL window where the platform has OpenGL; elsewhere a window of
// pixels, on which a view without a context draws with its software engine.
bool WantsOpenGL(const WindowSurfaceRequest& request) {
    return request.kind == WindowSurfaceRequest::OpenGL && PlatformHasOpenGL();
}

} // namespace

SurfaceWidget::SurfaceWidget(QWidget* parent, bool transparent) : QWidget(parent) {
    setMouseTracking(true);
    if (!transparent) {
        setFocusPolicy(Qt::ClickFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

DialogWidget::DialogWidget(QWidget* parent) : QDialog(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DialogWidget::reject() {
    // Escape: the dialog's IDCANCEL command decides (OnCancel), as its button would.
    if (CWnd* wnd = WindowOfWidget(this)) {
        Deliver(wnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED), 0);
    }
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != 0) {
        QDialog::keyPressEvent(event);
        return;
    }
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button == nullptr || button->isCheckable() || !isAncestorOf(button)) {
        button = nullptr;
        for (QPushButton* candidate : findChildren<QPushButton*>()) {
            if (candidate->isDefault() && candidate->isVisibleTo(this)) {
                button = candidate;
                break;
            }
        }
    }
    if (button != nullptr) {
        if (button->isEnabled()) {
            button->click();
        }
    } else if (CWnd* wnd = WindowOfWidget(this)) {
        Deliver(wnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDOK), BN_CLICKED), 0);
    }
}

GLSurfaceWidget::GLSurfaceWidget(QWidget* parent, const GLPixelFormat& format)
    : QOpenGLWidget(parent) {
    QSurfaceFormat surface;
    surface.setRenderableType(QSurfaceFormat::OpenGL);
    surface.setProfile(QSurfaceFormat::CompatibilityProfile);
    surface.setVersion(2, 1);
    surface.setRedBufferSize(format.colorBits / 3);
    surface.setGreenBufferSize(format.colorBits / 3);
    surface.setBlueBufferSize(format.colorBits / 3);
    surface.setDepthBufferSize(format.depthBits);
    surface.setSwapBehavior(format.doubleBuffer ? QSurfaceFormat::DoubleBuffer
                                                : QSurfaceFormat::SingleBuffer);
    setFormat(surface);
    // A window keeps what it showed until it draws again: a paint in which
    // the window draws nothing (its owner is busy) leaves the last frame,
    // which the toolkit would otherwise be free to discard after showing it.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void GLSurfaceWidget::paintGL() {
    m_painting = true;
    if (CWnd* wnd = WindowOfWidget(this)) {
        Deliver(wnd, WM_PAINT, 0, 0);
    }
    m_painting = false;
}

QWidget* CreateWindowWidget(WidgetClass widgetClass, const WindowSurfaceRequest& request,
                            QWidget* parent) {
    switch (widgetClass) {
    case WidgetClass::Dialog:
        return new DialogWidget(parent);
    case WidgetClass::Frame:
        return new FrameWidget(parent);
    case WidgetClass::StatusBar:
        return new StatusBarWidget(parent);
    case WidgetClass::ToolBar:
        return new ToolBarWidget(parent);
    case WidgetClass::Plain:
        break;
    }
    if (WantsOpenGL(request)) {
        return new GLSurfaceWidget(parent, request.glFormat);
    }
    return new SurfaceWidget(parent, false);
}

SurfaceMode SurfaceModeFor(WidgetClass widgetClass, const WindowSurfaceRequest& request) {
    if (widgetClass == WidgetClass::Frame || widgetClass == WidgetClass::ToolBar) {
        return SurfaceMode::Native; // drawn by Qt; the bars and view paint themselves
    }
    return WantsOpenGL(request) ? SurfaceMode::OpenGL : SurfaceMode::Opaque;
}

} // namespace ui
