// Outlined and filled shapes of a device context: rectangles, ellipses,
// rounded rectangles and polygons, drawn through a mask of pen and brush pixels.
#include "platform/ui/qt/DcDrawing.h"

using namespace ui::dc;

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    const ui::PixelSurface s = m_impl->Surface();
    const bool brushOn = m_impl->brush.m_nStyle != BS_NULL;
    if (!m_impl->PenOn()) {
        // Without a pen the filled area is one pixel smaller each way.
        if (brushOn) {
            m_impl->Fill(s, QRect(r.left, r.top, r.Width() - 1, r.Height() - 1),
                         m_impl->brush.m_color, m_nRop2);
        }
        m_impl->Changed();
        return TRUE;
    }
    const int w = m_impl->PenWidth();
    QRect outer(r.left, r.top, r.Width(), r.Height());
    if (m_impl->pen.m_nStyle != PS_INSIDEFRAME && w > 1) {
        outer = QRect(QPoint(r.left - w / 2, r.top - w / 2),
                      QPoint(r.right - 1 - w / 2 + w - 1, r.bottom - 1 - w / 2 + w - 1));
    }
    const COLORREF penColor = m_impl->pen.m_color;
    if (2 * w >= outer.width() || 2 * w >= outer.height()) {
        m_impl->Fill(s, outer, penColor, m_nRop2);
    } else {
        const int l = outer.left();
        const int t = outer.top();
        const int wd = outer.width();
        const int ht = outer.height();
        m_impl->Fill(s, QRect(l, t, wd, w), penColor, m_nRop2);
        m_impl->Fill(s, QRect(l, t + ht - w, wd, w), penColor, m_nRop2);
        m_impl->Fill(s, QRect(l, t + w, w, ht - 2 * w), penColor, m_nRop2);
        m_impl->Fill(s, QRect(l + wd - w, t + w, w, ht - 2 * w), penColor, m_nRop2);
        if (brushOn) {
            m_impl->Fill(s, outer.adjusted(w, w, -w, -w), m_impl->brush.m_color, m_nRop2);
        }
    }
    m_impl->Changed();
    return TRUE;
}

namespace {

// Outer bounds of a closed figure drawn with a pen of width w.
QRect FigureBounds(const CRect& r, int w, int penStyle, bool penOn) {
    if (!penOn) {
        return QRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
    }
    if (penStyle == PS_INSIDEFRAME || w <= 1) {
        return QRect(r.left, r.top, r.Width(), r.Height());
    }
    return QRect(r.left, r.top, r.Width(), r.Height())
        .adjusted(-w / 2, -w / 2, (w - 1) / 2, (w - 1) / 2);
}

} // namespace

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    const int w = m_impl->PenOn() ? m_impl->PenWidth() : 0;
    const QRect outer = FigureBounds(r, w, m_impl->pen.m_nStyle, m_impl->PenOn());
    ShapeMask mask(outer);
    QPainterPath outerPath;
    outerPath.addEllipse(QRectF(outer));
    QPainterPath innerPath;
    innerPath.addEllipse(QRectF(outer).adjusted(w, w, -w, -w));
    mask.Fill(outerPath, w > 0 ? kMaskPen : kMaskBrush);
    mask.Fill(innerPath, kMaskBrush);
    m_impl->ApplyMask(m_impl->Surface(), mask.image, outer.topLeft(), m_nRop2);
    m_impl->Changed();
    return TRUE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    const int w = m_impl->PenOn() ? m_impl->PenWidth() : 0;
    const QRect outer = FigureBounds(r, w, m_impl->pen.m_nStyle, m_impl->PenOn());
    ShapeMask mask(outer);
    const double rx = ellipseWidth / 2.0;
    const double ry = ellipseHeight / 2.0;
    QPainterPath outerPath;
    outerPath.addRoundedRect(QRectF(outer), rx, ry);
    QPainterPath innerPath;
    innerPath.addRoundedRect(QRectF(outer).adjusted(w, w, -w, -w), std::max(rx - w, 0.0),
                             std::max(ry - w, 0.0));
    mask.Fill(outerPath, w > 0 ? kMaskPen : kMaskBrush);
    mask.Fill(innerPath, kMaskBrush);
    m_impl->ApplyMask(m_impl->Surface(), mask.image, outer.topLeft(), m_nRop2);
    m_impl->Changed();
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    if (count < 2) {
        return FALSE;
    }
    QPolygonF polygon;
    QRect bounds;
    for (int i = 0; i < count; ++i) {
        polygon << QPointF(points[i].x, points[i].y);
        bounds |= QRect(points[i].x, points[i].y, 1, 1);
    }
    const int w = m_impl->PenOn() ? m_impl->PenWidth() : 0;
    bounds.adjust(-w, -w, w, w);
    ShapeMask mask(bounds);
    QPainterPath fill;
    fill.addPolygon(polygon);
    fill.setFillRule(Qt::OddEvenFill);
    mask.Fill(fill, kMaskBrush);
    if (w == 1) {
        for (int i = 0; i < count; ++i) {
            WalkLine(points[i], points[(i + 1) % count], [&](int x, int y, int step) {
                if (PatternOn(DashPattern(m_impl->pen.m_nStyle), step)) {
                    mask.Point(x, y);
                }
            });
        }
    } else if (w > 1) {
        QPainterPath outline;
        outline.addPolygon(polygon);
        outline.closeSubpath();
        mask.Stroke(outline, w);
    }
    m_impl->ApplyMask(m_impl->Surface(), mask.image, bounds.topLeft(), m_nRop2);
    m_impl->Changed();
    return TRUE;
}
