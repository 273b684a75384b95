/*
 * Wraps a window's GL surface widget in a CGLContext: making the context current or done goes
 * straight to the widget, and SwapBuffers asks for a repaint unless a paint is already running.
 * The QPointer becomes null when the widget is destroyed, so after that each method fails or does
 * nothing.
 */
#include "platform/ui/gl/GlWnd.h"

#include "platform/core/system/HeapRetention.h"

#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WindowWidgets.h"

#include <QPointer>

namespace {

class WindowGLContext : public CGLContext {
public:
    explicit WindowGLContext(ui::GLSurfaceWidget* widget) : m_widget(widget) {}

    BOOL MakeCurrent() override {
        // An invalid widget has no usable GL context yet, so nothing is made current.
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
            // update schedules a repaint, and the widget shows the frame during that repaint.
            m_widget->update();
        }
        return TRUE;
    }

    CSize GetSize() const override {
        return m_widget != nullptr ? CSize(m_widget->width(), m_widget->height()) : CSize();
    }

private:
    QPointer<ui::GLSurfaceWidget> m_widget;
};

} // namespace

std::unique_ptr<CGLContext> CreateWindowGLContext(CWnd* wnd) {
    // The cast gives null for any window whose widget is not a GL surface, and the function then
    // returns nullptr.
    auto* widget = dynamic_cast<ui::GLSurfaceWidget*>(ui::WidgetOf(wnd));
    if (widget == nullptr) {
        return nullptr;
    }
    // The view's frames may be drawn by a software renderer.
    heap_retention::KeepFreedHeapForReuse();
    return std::make_unique<WindowGLContext>(widget);
}
