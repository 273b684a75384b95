// The pixels a window draws on (every window kind but OpenGL ones: plain
// windows, frames, views, dialogs, self-painted controls). Device contexts
// on the window draw here; the window's widget shows the pixels when it
// repaints. Like the window of the original platform, the surface keeps an
// invalid region: only a repaint that finds it non-empty asks the window to
// paint (WM_ERASEBKGND when erasing was asked for, then WM_PAINT with a
// paint DC clipped to the region). Drawing through a client DC outside
// painting is shown at the next repaint without asking the window to paint,
// so that XOR drawings (rubber bands) stay as drawn.
//
// A transparent surface (pictures and frames) starts clear: only what the
// window draws covers the window below it.
//
// Device contexts share ownership of the surface, so a DC that outlives its
// window draws into pixels nobody shows instead of freed memory.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <optional>

namespace ui {

class WindowSurface {
public:
    // widget: the widget that shows the pixels (nullptr: pixels only, e.g.
    // an owner-drawn item's face).
    WindowSurface(QWidget* widget, bool transparent);

    QImage& Image() { return m_image; }
    bool Transparent() const { return m_transparent; }

    // Keeps the pixels the given size; on a change of size everything
    // becomes invalid (to be erased and painted).
    void Fit(QSize size);
    // Adds a rectangle (nullptr: everything) to the invalid region.
    void Invalidate(const QRect* rect, bool erase);
    bool HasInvalid() const { return !m_invalid.isEmpty(); }
    // Empties the invalid region; returns it and whether it was to be erased.
    QRegion TakeInvalid(bool& erase);

    // The region a paint DC draws in while WM_PAINT runs.
    const std::optional<QRegion>& PaintRegion() const { return m_paintRegion; }
    void SetPaintRegion(std::optional<QRegion> region) { m_paintRegion = std::move(region); }

    // Clears the region to the surface's background: transparent, or the colour given.
    void Clear(const QRegion& region, QColor color);
    // Shows the pixels of the rectangle at the widget's next repaint.
    void Present(const QRect& rect);
    // The widget is gone: drawing goes on into pixels nobody shows.
    void Detach() { m_widget = nullptr; }

private:
    QPointer<QWidget> m_widget;
    QImage m_image;
    QRegion m_invalid;
    bool m_erase = false;
    bool m_transparent;
    std::optional<QRegion> m_paintRegion;
};

} // namespace ui
