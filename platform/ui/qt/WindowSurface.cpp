/*
 * Keeps an off-screen image the size of a widget, along with a pending invalid region and an erase
 * flag. Invalidate grows that region and asks the widget to repaint, TakeInvalid hands it over and
 * resets it, and Present asks the widget to repaint an area.
 */
#include "platform/ui/qt/WindowSurface.h"

#include <QPainter>

namespace ui {

WindowSurface::WindowSurface(QWidget* widget, bool transparent)
    : m_widget(widget), m_transparent(transparent) {
    Fit(widget != nullptr ? widget->size() : QSize(1, 1));
}

void WindowSurface::Fit(QSize size) {
    // A zero or negative size becomes at least 1, so a 0x20 widget gets a 1x20 image and the image
    // is never null.
    const QSize wanted = size.expandedTo(QSize(1, 1));
    if (m_image.size() == wanted) {
        return;
    }
    // 32 bits per pixel, B,G,R,A in memory: the layout the device contexts draw.
    QImage grown(wanted,
                 m_transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    grown.fill(m_transparent ? Qt::transparent : Qt::white);
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        // Source mode copies the old pixels with their alpha instead of blending them, so
        // transparent pixels stay transparent.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_image);
    }
    m_image = grown;
    Invalidate(nullptr, true);
}

void WindowSurface::Invalidate(const QRect* rect, bool erase) {
    const QRect all = m_image.rect();
    m_invalid += rect != nullptr ? rect->intersected(all) : all;
    m_erase = m_erase || erase;
    if (m_widget != nullptr) {
        if (rect != nullptr) {
            m_widget->update(*rect);
        } else {
            m_widget->update();
        }
    }
}

QRegion WindowSurface::TakeInvalid(bool& erase) {
    erase = m_erase;
    m_erase = false;
    QRegion invalid;
    // Swapping empties the stored region, so each invalid area is handed out only once.
    std::swap(invalid, m_invalid);
    return invalid;
}

void WindowSurface::Clear(const QRegion& region, QColor color) {
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region) {
        painter.fillRect(r, m_transparent ? QColor(Qt::transparent) : color);
    }
}

void WindowSurface::Present(const QRect& rect) {
    if (m_widget != nullptr) {
        m_widget->update(rect);
    }
}

} // namespace ui
