// Cutting lines and polygons to a rectangle before they are rasterised, so
// that a shape reaching far outside the picture costs no more than its part
// near the picture.
#include "platform/ui/gdi/SegmentClip.h"
#include "platform/ui/qt/DcDrawing.h"

#include <array>
#include <functional>

namespace ui::dc {

bool ClipSegment(QPointF& a, QPointF& b, const QRectF& area) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    if (!ClipSegmentToBox(a.x(), a.y(), dx, dy, area.left(), area.top(), area.right(),
                          area.bottom(), t0, t1)) {
        return false;
    }
    const QPointF from = a;
    a = QPointF(from.x() + t0 * dx, from.y() + t0 * dy);
    b = QPointF(from.x() + t1 * dx, from.y() + t1 * dy);
    return true;
}

QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& area) {
    // Sutherland-Hodgman, one edge of the rectangle at a time: a point's
    // signed distance inside the edge, and the crossing of an edge of the
    // polygon. Cutting by a half-plane keeps every point inside it covered
    // as often as before, so the fill there does not change.
    using Inside = std::function<double(const QPointF&)>;
    const std::array<Inside, 4> edges = {
        [&](const QPointF& p) { return p.x() - area.left(); },
        [&](const QPointF& p) { return area.right() - p.x(); },
        [&](const QPointF& p) { return p.y() - area.top(); },
        [&](const QPointF& p) { return area.bottom() - p.y(); },
    };
    QPolygonF result = polygon;
    for (const Inside& inside : edges) {
        if (result.isEmpty()) {
            break;
        }
        const QPolygonF input = result;
        result.clear();
        QPointF previous = input.last();
        double previousDistance = inside(previous);
        for (const QPointF& point : input) {
            const double distance = inside(point);
            if ((distance >= 0) != (previousDistance >= 0)) {
                const double t = previousDistance / (previousDistance - distance);
                result << previous + (point - previous) * t;
            }
            if (distance >= 0) {
                result << point;
            }
            previous = point;
            previousDistance = distance;
        }
    }
    return result;
}

} // namespace ui::dc
