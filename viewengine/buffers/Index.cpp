/*
 * Does a polygon's share of the software renderer: moving and projecting its corners, its normal
 * in model, transformed or NDC space, its NDC bounds and scan start, its flat shade, point hit
 * tests, depth order against another polygon, and drawing through GDI or a 2D engine. PrepareScan
 * computes the bounds, picks the top corner the edge list starts from and stores the transformed
 * normal in m_normal, which Shade then reads, so Shade relies on it having run. The hit test and
 * depth order read NDC positions of screen 0 whatever screen index they are given. The depth order
 * tries the bounds' z ranges first, then vertices over the other polygon, then crossing edges,
 * then plane sides.
 */
#include "viewengine/buffers/Index.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Vector.h"
#include "platform/geometry/ZeroTest.h"
#include "platform/ui/gdi/Dc.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/engine/IDrawEngine2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Which position of a vertex a computation works on.
enum class Space { Model, Transformed, NDC };

// A null model position is read as the origin; transformed and NDC pointers are returned as the
// vertex gives them, NDC always of screen 0.
const float* PositionOf(const CGLViewVertex* v, Space space) {
    static const float ORIGIN[3] = {0.0f, 0.0f, 0.0f};
    switch (space) {
    case Space::Model: {
        const float* p = const_cast<CGLViewVertex*>(v)->GetPosition();
        return p != nullptr ? p : ORIGIN;
    }
    case Space::Transformed:
        return v->GetTransformed();
    case Space::NDC:
        return v->GetNDC(0);
    }
    return ORIGIN;
}

void Subtract3(const float a[3], const float b[3], float out[3]) {
    for (int i = 0; i < 3; ++i) {
        out[i] = a[i] - b[i];
    }
}

bool AnyComponentPasses(const float v[3]) {
    return PassesZeroTest(v[0]) || PassesZeroTest(v[1]) || PassesZeroTest(v[2]);
}

// Newell-like sum of the normalised corner cross products; false for fewer than 3 vertices.
bool PolygonNormal(const CGLViewIndex& polygon, Space space, float out[3]) {
    const int n = polygon.GetCount();
    if (n < 3) {
        return false;
    }
    // The positions are read as the walk reaches them (no list to allocate:
    // this runs for every polygon of every rendered frame).
    const float* prev = PositionOf(polygon.GetVertex(n - 1), space);
    float ePrev[3], e[3], c[3];
    // Starts with the edge into the last corner, so the first loop step forms the corner at vertex
    // n-1 and every corner is taken once; for a triangle 0, 1, 2 the corners are taken at 2, 0, 1.
    Subtract3(prev, PositionOf(polygon.GetVertex(n - 2), space), ePrev);
    Normalize3(ePrev);
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < n; ++i) {
        const float* cur = PositionOf(polygon.GetVertex(i), space);
        Subtract3(cur, prev, e);
        Normalize3(e);
        Cross3(ePrev, e, c);
        Normalize3(c);
        // A corner whose cross product has no component passing the zero test, as between
        // collinear edges, adds nothing to the sum.
        if (AnyComponentPasses(c)) {
            for (int k = 0; k < 3; ++k) {
                sum[k] += c[k];
            }
        }
        Copy3(ePrev, e);
        prev = cur;
    }
    // Each counted corner adds a unit vector, so normalising the sum averages their directions,
    // which follow the corners' winding.
    Normalize3(sum);
    Copy3(out, sum);
    return true;
}

// NDC positions of a polygon's vertices as vectors of the point-in-polygon test.
std::vector<VECTORF> NDCPoints(const CGLViewIndex& polygon) {
    std::vector<VECTORF> points(static_cast<size_t>(polygon.GetCount()));
    for (int i = 0; i < polygon.GetCount(); ++i) {
        const float* ndc = polygon.GetVertex(i)->GetNDC(0);
        points[static_cast<size_t>(i)] = VECTORF(ndc[0], ndc[1], ndc[2]);
    }
    return points;
}

struct Box {
    float min[3];
    float max[3];
};

Box BoundsOf(const std::vector<VECTORF>& points) {
    // Starts from the first point, so at least one point is needed; CompareDepth returns before
    // this for an empty polygon.
    Box b{{points[0].x, points[0].y, points[0].z}, {points[0].x, points[0].y, points[0].z}};
    for (const VECTORF& p : points) {
        const float v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            b.min[k] = std::min(b.min[k], v[k]);
            b.max[k] = std::max(b.max[k], v[k]);
        }
    }
    return b;
}

// Twice the signed area of (a, b, p) in x, y.
double SignedArea(const VECTORF& a, const VECTORF& b, const VECTORF& p) {
    // Positive when p lies left of a→b; a = (0,0), b = (1,0), p = (0,1) gives 1 × 1 − 0 × 0 = 1.
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(p.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(p.x) - a.x);
}

// Both areas count (pass the zero test) and have opposite signs.
bool OnOppositeSides(double s0, double s1) {
    return PassesZeroTest(s0) && PassesZeroTest(s1) && ((s0 > 0) != (s1 > 0));
}

// Step 3a: a vertex of `mine` over the other polygon decides by the plane heights.
int DepthAtVertices(const std::vector<VECTORF>& mine, const std::vector<VECTORF>& other) {
    for (const VECTORF& v : mine) {
        float z = 0.0f;
        const int r = v.InsidePolygon(other.data(), static_cast<int>(other.size()), &z);
        // Results 0 and 7 (outside, on a vertex) give no decision; only a vertex inside or on an
        // edge of the other polygon is compared.
        if (r == 0 || r == 7) {
            continue;
        }
        if (PassesZeroTest(static_cast<double>(z) - v.z)) {
            // A larger z lies farther from the eye, so a vertex of this polygon behind the other's
            // plane means the other is in front: 1.
            return TolGreater(v.z, z) ? 1 : -1;
        }
    }
    return 0;
}

// Step 3b: crossing edges decide by the depths at the crossing.
int DepthAtCrossings(const std::vector<VECTORF>& mine, const std::vector<VECTORF>& other) {
    const size_t n = mine.size(), m = other.size();
    for (size_t i = 0; i < n; ++i) {
        // Edge i runs from the previous corner to corner i, corner 0 wrapping to n-1, so the
        // closing edge is included.
        const VECTORF& a0 = mine[(i + n - 1) % n];
        const VECTORF& a1 = mine[i];
        for (size_t j = 0; j < m; ++j) {
            const VECTORF& b0 = other[(j + m - 1) % m];
            const VECTORF& b1 = other[j];
            const double sb0 = SignedArea(a0, a1, b0), sb1 = SignedArea(a0, a1, b1);
            const double sa0 = SignedArea(b0, b1, a0), sa1 = SignedArea(b0, b1, a1);
            // Both pairs of areas must have strictly opposite signs: the edges cross properly
            // rather than touch at an end or lie along each other.
            if (!OnOppositeSides(sb0, sb1) || !OnOppositeSides(sa0, sa1)) {
                continue;
            }
            // ta is where the crossing lies along a0→a1, from the areas of a0 and a1 about the
            // other edge; sa0 = 2 and sa1 = -6 give ta = 2 / 8 = 0.25, tb likewise along b0→b1.
            const double ta = sa0 / (sa0 - sa1);
            const double tb = sb0 / (sb0 - sb1);
            const double za = a0.z + ta * (static_cast<double>(a1.z) - a0.z);
            const double zb = b0.z + tb * (static_cast<double>(b1.z) - b0.z);
            if (PassesZeroTest(za - zb)) {
                // The first crossing whose depths differ decides; equal depths move on to the next
                // pair of edges.
                return za >= zb ? 1 : -1;
            }
        }
    }
    return 0;
}

// Step 4: the side of this polygon's plane on which the other's vertices lie.
int DepthByPlane(const std::vector<VECTORF>& mine, const std::vector<VECTORF>& other) {
    if (mine.size() < 3) {
        return 0;
    }
    // The normal comes from the first three corners alone.
    float e1[3] = {mine[1].x - mine[0].x, mine[1].y - mine[0].y, mine[1].z - mine[0].z};
    float e2[3] = {mine[2].x - mine[1].x, mine[2].y - mine[1].y, mine[2].z - mine[1].z};
    Normalize3(e1);
    Normalize3(e2);
    float normal[3];
    Cross3(e1, e2, normal);
    Normalize3(normal);
    // Oriented toward the eye (NDC z grows away from it), so that a positive side
    // means "in front" whichever way the polygon winds on the screen.
    if (normal[2] > 0.0f) {
        for (float& c : normal) {
            c = -c;
        }
    }
    bool positive = false, negative = false;
    for (const VECTORF& w : other) {
        const float d[3] = {w.x - mine[0].x, w.y - mine[0].y, w.z - mine[0].z};
        const double f = Dot3(d, normal);
        // Vertices of the other polygon lying in this plane, within the zero test, are ignored.
        if (!PassesZeroTest(f)) {
            continue;
        }
        (f > 0 ? positive : negative) = true;
    }
    // Vertices on both sides, or none off the plane, leave the order undecided.
    if (positive == negative) {
        return 0;
    }
    return positive ? 1 : -1;
}

} // namespace

BOOL CGLViewIndex::ComputeNormal(float out[3]) const {
    return PolygonNormal(*this, Space::Model, out) ? TRUE : FALSE;
}

BOOL CGLViewIndex::ComputeTransformedNormal(float out[3]) {
    if (!PolygonNormal(*this, Space::Transformed, out)) {
        return FALSE;
    }
    Copy3(m_normal, out);
    return TRUE;
}

BOOL CGLViewIndex::ComputeNDCNormal(float out[3], int /*screenIndex*/) const {
    return PolygonNormal(*this, Space::NDC, out) ? TRUE : FALSE;
}

void CGLViewIndex::ComputeNDCBounds(int screenIndex) {
    m_bHasBounds = true;
    const int n = GetCount();
    if (n == 0) {
        return;
    }
    const float* first = GetVertex(0)->GetNDC(screenIndex);
    Copy3(m_bounds.min, first);
    Copy3(m_bounds.max, first);
    m_bounds.valid = 1;
    for (int i = 1; i < n; ++i) {
        const float* p = GetVertex(i)->GetNDC(screenIndex);
        for (int k = 0; k < 3; ++k) {
            m_bounds.min[k] = std::min(m_bounds.min[k], p[k]);
            m_bounds.max[k] = std::max(m_bounds.max[k], p[k]);
        }
    }
}

BOOL CGLViewIndex::PrepareScan(int screenIndex) {
    ComputeNDCBounds(screenIndex);
    const int n = GetCount();
    m_nScanTop = 0;
    // The top corner is the one of largest NDC y; the strict comparison keeps the first of equal
    // ones, so y values 0.2, 0.7, 0.7 give corner 1.
    for (int i = 1; i < n; ++i) {
        if (GetVertex(i)->GetNDC(screenIndex)[1] > GetVertex(m_nScanTop)->GetNDC(screenIndex)[1]) {
            m_nScanTop = i;
        }
    }
    float normal[3];
    // The transformed normal lands in m_normal for Shade; FALSE for fewer than 3 corners.
    return ComputeTransformedNormal(normal);
}

CGLViewVertexList* CGLViewIndex::GetEdgeList() {
    // m_nScanTop stays -1 until PrepareScan has run.
    if (m_nScanTop < 0) {
        return nullptr;
    }
    if (!m_pEdges) {
        m_pEdges = std::make_unique<CGLViewVertexList>();
    }
    // Count + 1 entries from the top corner round to it again; 4 corners with top 2 give 2, 3, 0,
    // 1, 2. The list object is kept and refilled on each call.
    const int count = ScanVertexCount();
    m_pEdges->SetCount(count);
    for (int i = 0; i < count; ++i) {
        m_pEdges->SetAt(i, ScanVertexAt(i));
    }
    return m_pEdges.get();
}

COLORREF CGLViewIndex::Shade(const float viewDir[3], const tagGLVIEW_MATERIAL* material,
                             const tagGLVIEW_LIGHTS* lights, int renderMode) {
    // In render mode 4, a polygon whose stored normal has a positive product with viewDir gets the
    // culled colour instead of being lit.
    if (renderMode == 4 && Dot3(viewDir, m_normal) > 0.0) {
        m_colour = GLVIEW_COLOUR_CULLED;
    } else {
        m_colour = ShadeWithLights(m_normal, viewDir, material, lights);
    }
    return m_colour;
}

void CGLViewIndex::TransformVertices(const float m[16]) {
    for (int i = 0; i < GetCount(); ++i) {
        GetVertex(i)->Transform(m);
    }
}

void CGLViewIndex::ProjectVerticesToNDC(C3DTransform* t, int screenIndex) {
    for (int i = 0; i < GetCount(); ++i) {
        GetVertex(i)->ToNDC(t, screenIndex);
    }
}

void CGLViewIndex::ProjectVerticesToPixels(C3DTransform* t, int screenIndex) {
    for (int i = 0; i < GetCount(); ++i) {
        GetVertex(i)->ToPixel(t, screenIndex);
    }
}

int CGLViewIndex::HitTestNDC(const float point[3], float* z, int /*screenIndex*/) const {
    const std::vector<VECTORF> points = NDCPoints(*this);
    const VECTORF p(point[0], point[1], point[2]);
    float planeZ = 0.0f;
    const int r = p.InsidePolygon(points.data(), static_cast<int>(points.size()), &planeZ);
    // The plane's z is reported only for result 1; on a vertex (7) *z is left as it was.
    if (r == 1 && z != nullptr) {
        *z = planeZ;
    }
    return r;
}

int CGLViewIndex::CompareDepth(const CGLViewIndex* other, int /*screenIndex*/) const {
    if (GetCount() == 0 || other->GetCount() == 0) {
        return 0;
    }
    const std::vector<VECTORF> mine = NDCPoints(*this);
    const std::vector<VECTORF> theirs = NDCPoints(*other);
    const Box a = BoundsOf(mine), b = BoundsOf(theirs);
    // NDC z grows away from the eye, so when the other's whole z range lies nearer the other is in
    // front; other z in [0.1, 0.3] and this in [0.4, 0.6] give 1.
    if (b.max[2] < a.min[2]) {
        return 1;
    }
    if (a.max[2] < b.min[2]) {
        return -1;
    }
    const bool overlapX = a.min[0] <= b.max[0] && b.min[0] <= a.max[0];
    const bool overlapY = a.min[1] <= b.max[1] && b.min[1] <= a.max[1];
    // Vertex and crossing tests apply only when the screen rectangles overlap; otherwise, or when
    // they decide nothing, the plane test has the last word.
    if (overlapX && overlapY) {
        if (int r = DepthAtVertices(mine, theirs); r != 0) {
            return r;
        }
        if (int r = DepthAtCrossings(mine, theirs); r != 0) {
            return r;
        }
    }
    return DepthByPlane(mine, theirs);
}

namespace {

// The pixel positions of all corners (any number, not only four).
std::vector<POINT> PixelCorners(const CGLViewIndex& polygon, int screenIndex) {
    // One POINT per corner in corner order, so GDI and the 2D engine get the same closed outline.
    std::vector<POINT> points(static_cast<size_t>(polygon.GetCount()));
    for (int i = 0; i < polygon.GetCount(); ++i) {
        points[static_cast<size_t>(i)] = *polygon.GetVertex(i)->GetPixel(screenIndex);
    }
    return points;
}

} // namespace

void CGLViewIndex::DrawGDI(CDC* dc, int screenIndex) const {
    const std::vector<POINT> points = PixelCorners(*this, screenIndex);
    dc->Polygon(points.data(), static_cast<int>(points.size()));
}

void CGLViewIndex::Draw2D(IGLViewDrawEngine2D* drawer, int screenIndex) const {
    const std::vector<POINT> points = PixelCorners(*this, screenIndex);
    drawer->Polygon(points.data(), static_cast<int>(points.size()));
}

namespace {

// One channel of one light: 255 x (ambient + diffuse + specular), rounded half up.
int LightChannel(double value) {
    if (value < 0.0) {
        return 0;
    }
    // Values above 254.5 would round to 256 or more, so they clamp to 255; 127.4 gives 127 and
    // 127.5 gives 128.
    if (value > 254.5) {
        return 255;
    }
    return static_cast<int>(value + 0.5);
}

} // namespace

COLORREF ShadeWithLights(const float normal[3], const float viewDir[3],
                         const tagGLVIEW_MATERIAL* material, const tagGLVIEW_LIGHTS* lights) {
    int sum[3] = {0, 0, 0};
    // Without a light block the sums stay zero and the colour is black.
    const int count = lights != nullptr ? GLViewLightCount(lights->size) : 0;
    for (int i = 0; i < count; ++i) {
        const tagGLVIEW_LIGHT& light = GLViewLightArray(lights)[i];
        if (light.enabled == 0) {
            continue;
        }
        const double g = Dot3(light.direction, normal);
        // Diffuse uses the negated cosine, so a light lights the side its direction points
        // against; a normal facing along the light direction gets none.
        const double kd = std::max(-g, 0.0);
        // The base is the product of the view direction with the light direction reflected about
        // the normal, negated and clamped at zero, then raised to the material's shininess.
        const double ks = std::pow(
            std::max(2.0 * g * Dot3(normal, viewDir) - Dot3(light.direction, viewDir), 0.0),
            static_cast<double>(material->shininess));
        for (int c = 0; c < 3; ++c) {
            const float value =
                255.0f * (light.ambient[c] + light.diffuse[c] * material->diffuse[c] * kd +
                          light.specular[c] * material->specular[c] * ks);
            // Each light's channel is rounded and clamped on its own, then the running sum is
            // clamped, so two lights of 200 give 255.
            sum[c] = std::min(255, sum[c] + LightChannel(value));
        }
    }
    return RGB(static_cast<BYTE>(sum[0]), static_cast<BYTE>(sum[1]), static_cast<BYTE>(sum[2]));
}
