// Thin and wide lines of a device context: the current position, LineTo and
// Polyline, with the dash patterns of thin styled pens.
#include "platform/ui/qt/DcDrawing.h"

using namespace ui::dc;

namespace ui::dc {

// Dash patterns of thin styled pens, in pixels on/off.
const std::vector<int>& DashPattern(int style) {
    static const std::vector<int> none;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashDot;
    case PS_DASHDOTDOT:
        return dashDotDot;
    default:
        return none;
    }
}

bool PatternOn(const std::vector<int>& pattern, int64_t step) {
    if (pattern.empty()) {
        return true;
    }
    int period = 0;
    for (int len : pattern) {
        period += len;
    }
    int pos = static_cast<int>(step % period);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pos < pattern[i]) {
            return i % 2 == 0;
        }
        pos -= pattern[i];
    }
    return true;
}

} // namespace ui::dc

CPoint CDC::MoveTo(int x, int y) {
    return std::exchange(m_position, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y) {
    const CPoint from = m_position;
    const CPoint to(x, y);
    m_position = to;
    if (!m_impl->PenOn()) {
        return TRUE;
    }
    const ui::PixelSurface s = m_impl->Surface();
    const QRect drawable = m_impl->DrawableBounds(s);
    if (m_impl->PenWidth() <= 1) {
        // Only the pixels inside the drawable part are walked; their steps
        // keep the dash pattern where the whole line would have it.
        const std::vector<int>& pattern = DashPattern(m_impl->pen.m_nStyle);
        WalkLine(from, to, drawable, [&](int px, int py, int64_t step) {
            if (PatternOn(pattern, step)) {
                m_impl->Plot(s, px, py, m_impl->pen.m_color, m_nRop2);
            }
        });
    } else {
        // The mask covers the line's drawable part; a line reaching further
        // than the rasteriser takes is cut a little beyond the mask, so that
        // its round ends lie outside.
        const int w = m_impl->PenWidth();
        const QRect bounds = QRect(QPoint(std::min(from.x, to.x), std::min(from.y, to.y)),
                                   QPoint(std::max(from.x, to.x), std::max(from.y, to.y)))
                                 .adjusted(-w, -w, w, w) &
                             drawable;
        QPointF a(from.x, from.y);
        QPointF b(to.x, to.y);
        const bool near = WithinRasterReach(bounds, QRectF(a, b).normalized());
        if (!bounds.isEmpty() &&
            (near || ClipSegment(a, b, QRectF(bounds.adjusted(-w - 2, -w - 2, w + 2, w + 2))))) {
            ShapeMask mask(bounds);
            QPainterPath path(a);
            path.lineTo(b);
            mask.Stroke(path, w);
            m_impl->ApplyMask(s, mask.image, bounds.topLeft(), m_nRop2);
        }
    }
    m_impl->Changed();
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
    if (count < 2) {
        return FALSE;
    }
    const CPoint saved = m_position;
    MoveTo(points[0]);
    for (int i = 1; i < count; ++i) {
        LineTo(points[i]);
    }
    // Polyline neither uses nor moves the current position; it draws its last point.
    const CPoint last = points[count - 1];
    if (m_impl->PenOn() && m_impl->PenWidth() <= 1) {
        AddRasterWork(1);
        m_impl->Plot(m_impl->Surface(), last.x, last.y, m_impl->pen.m_color, m_nRop2);
    }
    m_position = saved;
    return TRUE;
}
