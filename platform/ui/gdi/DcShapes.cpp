// Outlined and filled shapes of a device context: rectangles, ellipses,
// rounded rectangles and polygons, drawn through a mask of pen and brush pixels.
#include "platform/ui/qt/DcDrawing.h"

#include <optional>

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

namespace {

// The outer bounds of a closed figure within the drawable part of the
// surface: the mask a shape is rasterised into, never larger than that part.
QRect MaskBounds(const QRect& figure, const QRect& drawable) {
    return figure & drawable;
}

// A path to fill inside mask: the path itself when it lies within the
// rasteriser's reach of the mask, else its outline as polygons cut a little
// beyond the mask.
QPainterPath NearMask(const QPainterPath& path, const QRect& mask) {
    if (WithinRasterReach(mask, path.controlPointRect())) {
        return path;
    }
    const QRectF near = QRectF(mask.adjusted(-2, -2, 2, 2));
    QPainterPath cut;
    cut.setFillRule(path.fillRule());
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        cut.addPolygon(ClipPolygon(polygon, near));
        cut.closeSubpath();
    }
    return cut;
}

// The mask of a closed figure within the drawable part of the surface: the
// outer path filled with the pen's pixels (the brush's without a pen), the
// inner one with the brush's; none when no part of it can be drawn.
std::optional<ShapeMask> FigureMask(const QRect& outer, const QRect& drawable, int penWidth,
                                    const QPainterPath& outerPath, const QPainterPath& innerPath) {
    const QRect bounds = MaskBounds(outer, drawable);
    if (bounds.isEmpty()) {
        return std::nullopt;
    }
    std::optional<ShapeMask> mask(std::in_place, bounds);
    mask->Fill(NearMask(outerPath, bounds), penWidth > 0 ? kMaskPen : kMaskBrush);
    mask->Fill(NearMask(innerPath, bounds), kMaskBrush);
    return mask;
}

} // namespace

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    const int w = m_impl->PenOn() ? m_impl->PenWidth() : 0;
    const QRect outer = FigureBounds(r, w, m_impl->pen.m_nStyle, m_impl->PenOn());
    QPainterPath outerPath;
    outerPath.addEllipse(QRectF(outer));
    QPainterPath innerPath;
    innerPath.addEllipse(QRectF(outer).adjusted(w, w, -w, -w));
    const ui::PixelSurface s = m_impl->Surface();
    if (const auto mask = FigureMask(outer, m_impl->DrawableBounds(s), w, outerPath, innerPath)) {
        m_impl->ApplyMask(s, mask->image, mask->bounds.topLeft(), m_nRop2);
    }
    m_impl->Changed();
    return TRUE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    const int w = m_impl->PenOn() ? m_impl->PenWidth() : 0;
    const QRect outer = FigureBounds(r, w, m_impl->pen.m_nStyle, m_impl->PenOn());
    const double rx = ellipseWidth / 2.0;
    const double ry = ellipseHeight / 2.0;
    QPainterPath outerPath;
    outerPath.addRoundedRect(QRectF(outer), rx, ry);
    QPainterPath innerPath;
    innerPath.addRoundedRect(QRectF(outer).adjusted(w, w, -w, -w), std::max(rx - w, 0.0),
                             std::max(ry - w, 0.0));
    const ui::PixelSurface s = m_impl->Surface();
    if (const auto mask = FigureMask(outer, m_impl->DrawableBounds(s), w, outerPath, innerPath)) {
        m_impl->ApplyMask(s, mask->image, mask->bounds.topLeft(), m_nRop2);
    }
    m_impl->Changed();
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    if (count < 2) {
        return FALSE;
    }
    QPolygonF polygon;
    QRect shape;
    for (int i = 0; i < count; ++i) {
        polygon << QPointF(points[i].x, points[i].y);
        shape |= QRect(points[i].x, points[i].y, 1, 1);
    }
    const int w = m_impl->PenOn() ? m_impl->PenWidth() : 0;
    const ui::PixelSurface s = m_impl->Surface();
    const QRect bounds = MaskBounds(shape.adjusted(-w, -w, w, w), m_impl->DrawableBounds(s));
    if (bounds.isEmpty()) {
        m_impl->Changed();
        return TRUE;
    }
    // A wide outline's pen reaches w / 2 beyond the polygon: it is cut
    // further out than that, so that the cut's own edges never show.
    if (!WithinRasterReach(bounds, polygon.boundingRect())) {
        polygon = ClipPolygon(polygon, QRectF(bounds.adjusted(-w - 2, -w - 2, w + 2, w + 2)));
    }
    ShapeMask mask(bounds);
    QPainterPath fill;
    fill.addPolygon(polygon);
    fill.setFillRule(Qt::OddEvenFill);
    mask.Fill(fill, kMaskBrush);
    if (w == 1) {
        const std::vector<int>& pattern = DashPattern(m_impl->pen.m_nStyle);
        for (int i = 0; i < count; ++i) {
            WalkLine(points[i], points[(i + 1) % count], bounds, [&](int x, int y, int64_t step) {
                if (PatternOn(pattern, step)) {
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
    m_impl->ApplyMask(s, mask.image, bounds.topLeft(), m_nRop2);
    m_impl->Changed();
    return TRUE;
}
