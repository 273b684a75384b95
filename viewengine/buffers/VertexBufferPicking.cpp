// Picking on one vertex buffer: nearest vertex and edge in pixels, the polygon
// under a pixel (nearest to the eye), and lasso selection. Every search keeps
// the first candidate on ties.
#include "viewengine/buffers/VertexBuffer.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/ZeroTest.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/PixelDistance.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// trunc(hypot) as an int, saturated.
int TruncatedDistance(double d) {
    return d >= static_cast<double>(INT_MAX) ? INT_MAX - 1 : static_cast<int>(d);
}

// Distance from P to the edge AB when the angle APB is obtuse (the foot of the
// perpendicular lies inside the edge); negative when the edge does not count.
double EdgeDistance(double px, double py, const POINT& a, const POINT& b) {
    double ax = a.x - px, ay = a.y - py; // P -> A
    double bx = b.x - px, by = b.y - py; // P -> B
    if (ax * bx + ay * by >= 0.0) {
        return -1.0; // a right or acute angle, or P on an end point
    }
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (!PassesZeroTest(la) || !PassesZeroTest(lb)) {
        return -1.0; // P on an end point
    }
    const double cosAPB = (ax * bx + ay * by) / (la * lb);
    if (!(cosAPB < -0.00002)) {
        return -1.0;
    }
    double ux = b.x - a.x, uy = b.y - a.y;
    const double lu = std::hypot(ux, uy);
    ux /= lu;
    uy /= lu;
    const double along = (px - a.x) * ux + (py - a.y) * uy;
    const double fx = a.x + along * ux, fy = a.y + along * uy;
    return std::hypot(fx - px, fy - py);
}

// Whether some edge of a polygon with this pixel box may be seen from p under
// an obtuse angle. Only points strictly inside the circle on an edge as
// diameter see it so; that circle's centre lies in the box and its radius is
// at most half the box's diagonal, itself at most half of width plus height.
bool WithinReach(const RECT& box, const POINT& p) {
    if (box.left > box.right) {
        return false; // a polygon without corners
    }
    const int64_t width = static_cast<int64_t>(box.right) - box.left;
    const int64_t height = static_cast<int64_t>(box.bottom) - box.top;
    const int64_t grow = (width + height + 1) / 2;
    return p.x >= box.left - grow && p.x <= box.right + grow && p.y >= box.top - grow &&
           p.y <= box.bottom + grow;
}

// The lasso polygon with its edges sorted into pixel rows, so that a pixel is
// tested only against the edges whose y range holds its row (the others can
// neither toggle the parity nor end at the pixel).
class CLasso {
public:
    CLasso(const POINT* points, int count) : m_points(points), m_count(count) {
        if (count <= 0) {
            return;
        }
        m_box = RECT{points[0].x, points[0].y, points[0].x, points[0].y};
        for (int j = 1; j < count; ++j) {
            m_box.left = std::min(m_box.left, points[j].x);
            m_box.right = std::max(m_box.right, points[j].x);
            m_box.top = std::min(m_box.top, points[j].y);
            m_box.bottom = std::max(m_box.bottom, points[j].y);
        }
        const int64_t rows = static_cast<int64_t>(m_box.bottom) - m_box.top + 1;
        if (rows > MAX_ROWS) {
            return; // very tall lasso: every edge is tested
        }
        m_rows.resize(static_cast<size_t>(rows));
        for (int j = 0; j < count; ++j) {
            const LONG y0 = points[j == 0 ? count - 1 : j - 1].y, y1 = points[j].y;
            for (LONG y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
                m_rows[static_cast<size_t>(y - m_box.top)].push_back(j);
            }
        }
    }

    bool Contains(const POINT& p) const {
        if (m_count <= 0 || p.x < m_box.left || p.x > m_box.right || p.y < m_box.top ||
            p.y > m_box.bottom) {
            return false;
        }
        bool inside = false;
        if (m_rows.empty()) {
            for (int j = 0; j < m_count; ++j) {
                if (TestEdge(p, j, inside)) {
                    return true;
                }
            }
            return inside;
        }
        for (int j : m_rows[static_cast<size_t>(p.y - m_box.top)]) {
            if (TestEdge(p, j, inside)) {
                return true;
            }
        }
        return inside;
    }

private:
    static constexpr int64_t MAX_ROWS = 1 << 16;

    // Edge j runs from point j - 1 (the last for j = 0) to point j. Toggles the
    // parity where the ray to the right crosses it; true when p is the end point.
    bool TestEdge(const POINT& p, int j, bool& inside) const {
        const POINT& s = m_points[j == 0 ? m_count - 1 : j - 1];
        const POINT& e = m_points[j];
        if (p.x == e.x && p.y == e.y) {
            return true;
        }
        const int64_t y = p.y, x = p.x;
        const int64_t y0 = s.y, y1 = e.y, x0 = s.x, x1 = e.x;
        if ((y0 < y && y < y1) || (y1 < y && y < y0)) {
            if (x < x0 + (y - y0) * (x1 - x0) / (y1 - y0)) {
                inside = !inside;
            }
        } else if (y == y1 && x1 >= x) {
            // The ray passes through the end point: it counts once, when the
            // polygon goes on to the other side of the ray.
            const int64_t yNext = m_points[(j + 1) % m_count].y;
            if ((yNext < y && y < y0) || (y0 < y && y < yNext)) {
                inside = !inside;
            }
        }
        return false;
    }

    const POINT* m_points;
    int m_count;
    RECT m_box{};
    std::vector<std::vector<int>> m_rows;
};

} // namespace

CGLViewVertex* CGLViewVertexBuffer::NearestVertex(IGLViewScreen* /*screen*/, const POINT* pt,
                                                  int* distance) {
    const int n = GetVertexCount();
    CGLViewVertex* best = nullptr;
    int bestDistance = INT_MAX;
    int64_t bestSquared = INT64_MAX; // bestDistance squared: trunc(d) < best iff d^2 < best^2
    for (int i = 0; i < n; ++i) {
        CGLViewVertex* v = VertexAt(i);
        const int64_t squared = SquaredPixelDistance(v->Pixel(), *pt);
        if (squared < bestSquared) {
            best = v;
            bestDistance = TruncatedDistance(std::sqrt(static_cast<double>(squared)));
            bestSquared = static_cast<int64_t>(bestDistance) * bestDistance;
        }
    }
    *distance = bestDistance;
    return best;
}

BOOL CGLViewVertexBuffer::NearestEdge(IGLViewScreen* /*screen*/, const POINT* pt,
                                      CGLViewVertex** first, CGLViewVertex** second,
                                      int* distance) {
    // One pixel cache per vertex: the screen's index does not select anything.
    const int nIndices = GetIndexCount();
    if (nIndices == 0) {
        return FALSE;
    }
    m_pixelBoxes.Update(m_pIndices.get());
    // The polygons from which the point may see an edge, with the distance
    // from the point to their box: a lower bound of their edges' distances.
    std::vector<std::pair<double, int>> candidates;
    for (int k = 0; k < nIndices; ++k) {
        const RECT& box = m_pixelBoxes.BoxAt(k);
        if (!WithinReach(box, *pt)) {
            continue;
        }
        const double dx = std::max(
            {0.0, static_cast<double>(box.left) - pt->x, static_cast<double>(pt->x) - box.right});
        const double dy = std::max(
            {0.0, static_cast<double>(box.top) - pt->y, static_cast<double>(pt->y) - box.bottom});
        candidates.emplace_back(std::hypot(dx, dy), k);
    }
    // Nearest boxes first: once a box lies farther than the best edge found
    // (with a margin for the rounding of the edge distances), it and the rest
    // cannot beat or tie that edge. Of equally near edges the first (by
    // polygon, then edge) wins.
    std::sort(candidates.begin(), candidates.end());
    const double px = pt->x, py = pt->y;
    double best = -1.0;
    int bestPolygon = -1;
    CGLViewVertex* bestA = nullptr;
    CGLViewVertex* bestB = nullptr;
    for (const auto& [lowerBound, k] : candidates) {
        if (best >= 0.0 && lowerBound > best * (1.0 + 1e-9) + 1e-9) {
            break;
        }
        const CGLViewIndex* index = IndexAt(k);
        const int n = index->Count();
        const int edges = index->IsClosed() ? n : n - 1;
        for (int e = 0; e < edges; ++e) {
            CGLViewVertex* a = index->VertexAt(e);
            CGLViewVertex* b = index->VertexAt((e + 1) % n);
            const double d = EdgeDistance(px, py, a->Pixel(), b->Pixel());
            if (d >= 0.0 && (best < 0.0 || d < best || (d == best && k < bestPolygon))) {
                best = d;
                bestPolygon = k;
                bestA = a;
                bestB = b;
            }
        }
    }
    if (best < 0.0) {
        return FALSE;
    }
    *first = bestA;
    *second = bestB;
    *distance = TruncatedDistance(best);
    return TRUE;
}

CGLViewIndex* CGLViewVertexBuffer::PolygonAt(IGLViewScreen* screen, const POINT* pt,
                                             CGLViewIndex* best) {
    if (m_nType != GLVIEW_PRIM_POLYGONS || GetIndexCount() == 0) {
        return nullptr;
    }
    const int screenIndex = screen->GetIndex();
    float p[3];
    screen->GetTransform()->PixelToNDC(pt, 0.0f, p);
    for (int k = 0; k < GetIndexCount(); ++k) {
        CGLViewIndex* polygon = IndexAt(k);
        if (polygon->HitTestNDC(p, nullptr, screenIndex) != 0 &&
            (best == nullptr || best->CompareDepth(polygon, screenIndex) == 1)) {
            best = polygon;
        }
    }
    return best;
}

void CGLViewVertexBuffer::SelectInPolygon(IGLViewScreen* screen, const POINT* points, int count,
                                          BOOL select, BOOL setOutside) {
    const CLasso lasso(points, points != nullptr ? count : 0);
    const int screenIndex = screen->GetIndex();
    const int n = GetVertexCount();
    for (int i = 0; i < n; ++i) {
        CGLViewVertex* v = VertexAt(i);
        if (lasso.Contains(*v->GetPixel(screenIndex))) {
            v->SetSelected(select);
        } else if (setOutside) {
            v->SetSelected(!select);
        }
    }
}
