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

bool PatternOn(const std::vector<int>& pattern, int step) {
    if (pattern.empty()) {
        return true;
    }
    int period = 0;
    for (int len : pattern) {
        period += len;
    }
    int pos = step % period;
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
    if (m_impl->PenWidth() <= 1) {
        const std::vector<int>& pattern = DashPattern(m_impl->pen.m_nStyle);
        WalkLine(from, to, [&](int px, int py, int step) {
            if (PatternOn(pattern, step)) {
                m_impl->Plot(s, px, py, m_impl->pen.m_color, m_nRop2);
            }
        });
    } else {
        const int w = m_impl->PenWidth();
        QRect bounds = QRect(QPoint(std::min(from.x, to.x), std::min(from.y, to.y)),
                             QPoint(std::max(from.x, to.x), std::max(from.y, to.y)))
                           .adjusted(-w, -w, w, w);
        ShapeMask mask(bounds);
        QPainterPath path(QPointF(from.x, from.y));
        path.lineTo(to.x, to.y);
        mask.Stroke(path, w);
        m_impl->ApplyMask(s, mask.image, bounds.topLeft(), m_nRop2);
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
        m_impl->Plot(m_impl->Surface(), last.x, last.y, m_impl->pen.m_color, m_nRop2);
    }
    m_position = saved;
    return TRUE;
}
