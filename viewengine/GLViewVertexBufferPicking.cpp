// Picking on one vertex buffer: nearest vertex and edge in pixels, the polygon
// under a pixel (nearest to the eye), and lasso selection. Every search keeps
// the first candidate on ties.
#include "viewengine/GLViewVertexBuffer.h"

#include "viewengine/IGLViewScreen.h"
#include "viewengine/transform/3DTransform.h"
#include "viewengine/transform/ZeroTest.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

int64_t SquaredPixelDistance(const POINT& a, const POINT& b) {
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dy = static_cast<int64_t>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// trunc(hypot) as an int, saturated.
int TruncatedDistance(double d) {
    return d >= static_cast<double>(INT_MAX) ? INT_MAX - 1 : static_cast<int>(d);
}

// Distance from P to the edge AB when the angle APB is obtuse (the foot of the
// perpendicular lies inside the edge); negative when the edge does not count.
double EdgeDistance(double px, double py, const POINT& a, const POINT& b) {
    double ax = a.x - px, ay = a.y - py; // P -> A
    double bx = b.x - px, by = b.y - py; // P -> B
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

// Lower bound of the distance from P to any point of the edge (its bounding box).
double BoxDistance(double px, double py, const POINT& a, const POINT& b) {
    const double dx =
        std::max({0.0, std::min<double>(a.x, b.x) - px, px - std::max<double>(a.x, b.x)});
    const double dy =
        std::max({0.0, std::min<double>(a.y, b.y) - py, py - std::max<double>(a.y, b.y)});
    return std::max(dx, dy);
}

// Parity test of a pixel against the lasso polygon in integer arithmetic.
bool InsideLasso(const POINT& p, const POINT* points, int count) {
    bool inside = false;
    for (int j = 0; j < count; ++j) {
        const POINT& s = points[j == 0 ? count - 1 : j - 1];
        const POINT& e = points[j];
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
            // The ray passes through the end point: count it once, when the
            // polygon goes on to the other side of the ray.
            const int64_t yNext = points[(j + 1) % count].y;
            if ((yNext < y && y < y0) || (y0 < y && y < yNext)) {
                inside = !inside;
            }
        }
    }
    return inside;
}

} // namespace

CGLViewVertex* CGLViewVertexBuffer::NearestVertex(IGLViewScreen* screen, const POINT* pt,
                                                  int* distance) {
    const int screenIndex = screen->GetIndex();
    const int n = GetVertexCount();
    CGLViewVertex* best = nullptr;
    int bestDistance = INT_MAX;
    int64_t bestSquared = INT64_MAX; // bestDistance squared: trunc(d) < best iff d^2 < best^2
    for (int i = 0; i < n; ++i) {
        CGLViewVertex* v = VertexAt(i);
        const int64_t squared = SquaredPixelDistance(*v->GetPixel(screenIndex), *pt);
        if (squared < bestSquared) {
            best = v;
            bestDistance = TruncatedDistance(std::sqrt(static_cast<double>(squared)));
            bestSquared = static_cast<int64_t>(bestDistance) * bestDistance;
        }
    }
    *distance = bestDistance;
    return best;
}

BOOL CGLViewVertexBuffer::NearestEdge(IGLViewScreen* screen, const POINT* pt, CGLViewVertex** first,
                                      CGLViewVertex** second, int* distance) {
    const int nIndices = GetIndexCount();
    if (nIndices == 0) {
        return FALSE;
    }
    const int screenIndex = screen->GetIndex();
    const double px = pt->x, py = pt->y;
    double best = -1.0;
    CGLViewVertex* bestA = nullptr;
    CGLViewVertex* bestB = nullptr;
    for (int k = 0; k < nIndices; ++k) {
        CGLViewIndex* index = IndexAt(k);
        const int n = index->GetCount();
        const int edges = index->IsClosed() ? n : n - 1;
        for (int e = 0; e < edges; ++e) {
            CGLViewVertex* a = index->GetVertex(e);
            CGLViewVertex* b = index->GetVertex((e + 1) % n);
            const POINT& pa = *a->GetPixel(screenIndex);
            const POINT& pb = *b->GetPixel(screenIndex);
            if (best >= 0.0 && BoxDistance(px, py, pa, pb) >= best) {
                continue; // cannot be strictly nearer
            }
            const double d = EdgeDistance(px, py, pa, pb);
            if (d >= 0.0 && (best < 0.0 || d < best)) {
                best = d;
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
    if (points == nullptr || count <= 0) {
        count = 0;
    }
    const int screenIndex = screen->GetIndex();
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int j = 0; j < count; ++j) {
        box.left = std::min(box.left, points[j].x);
        box.right = std::max(box.right, points[j].x);
        box.top = std::min(box.top, points[j].y);
        box.bottom = std::max(box.bottom, points[j].y);
    }
    const int n = GetVertexCount();
    for (int i = 0; i < n; ++i) {
        CGLViewVertex* v = VertexAt(i);
        const POINT& p = *v->GetPixel(screenIndex);
        const bool inBox =
            p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
        if (inBox && InsideLasso(p, points, count)) {
            v->SetSelected(select);
        } else if (setOutside) {
            v->SetSelected(!select);
        }
    }
}
