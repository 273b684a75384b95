/*
 * Gives a plain window a widget with its own RGB32 image, which all drawing goes into and which
 * follows the widget's size while keeping old pixels. On a repaint, paintEvent first lets the
 * attached CWnd paint. It sends WM_ERASEBKGND with a DC on the image when an erase is pending (at
 * start, after each resize, or after RequestErase), then WM_PAINT. Finally it copies the damaged
 * area to the screen.
 */
#include "platform/ui/SurfaceWidget.h"

#include "platform/ui/Dc.h"
#include "platform/ui/Wnd.h"

#include <QPainter>
#include <QResizeEvent>

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The surface exists from the start, so a DC made before the first paint has an image to draw
    // into.
    FitSurface();
}

void SurfaceWidget::FitSurface() {
    // At least 1x1, so a widget of size 0x0 still gets a non-null image.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (m_surface.size() == wanted) {
        return;
    }
    // A new image replaces the old one: old pixels are copied to the top-left and the rest is
    // white, so shrinking crops and growing pads with white.
    QImage grown(wanted, QImage::Format_RGB32);
    grown.fill(Qt::white);
    if (!m_surface.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_surface);
    }
    m_surface = grown;
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    FitSurface();
    m_erasePending = true;
    QWidget::resizeEvent(event);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    FitSurface();
    if (CWnd* wnd = CWnd::FromWidget(this)) {
        if (m_erasePending) {
            m_erasePending = false;
            CDC dc;
            dc.AttachImage(&m_surface, false, {});
            wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
        }
        wnd->SendMessage(WM_PAINT, 0, 0);
    }
    QPainter painter(this);
    painter.drawImage(event->rect(), m_surface, event->rect());
}
