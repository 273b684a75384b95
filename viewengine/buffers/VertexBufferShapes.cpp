// Shape generators of a vertex buffer: arc, sphere and arrows.
#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"
#include "viewengine/buffers/ShapeGenerator.h"
#include "viewengine/buffers/VertexBuffer.h"

#include <cmath>

namespace {

// H: the end of a head line at `tip`, turned from the shaft toward `other`.
void HeadPoint(const float tip[3], const float other[3], const tagGLVIEW_ARROW& arrow,
               float degrees, float out[3]) {
    // w is the shaft from the tip toward the other end.
    float w[3];
    bool same = true;
    for (int k = 0; k < 3; ++k) {
        w[k] = other[k] - tip[k];
        same = same && !PassesZeroTest(w[k]);
    }
    // When every component of w fails the zero test, the ends coincide and the head point falls on
    // the other end.
    if (same) {
        Copy3(out, other);
        return;
    }
    float m[16];
    MakeRotationAxis(m, arrow.headAxis, degrees * GLVIEW_DEG_TO_RAD);
    // The shaft direction is turned about the head axis, then scaled to headLength from the tip.
    TransformPoint(m, w, w);
    const double length = Length3(w);
    for (int k = 0; k < 3; ++k) {
        out[k] = static_cast<float>(tip[k] + w[k] * arrow.headLength / length);
    }
}

void AppendPoint(std::vector<float>& points, const float p[3]) {
    points.insert(points.end(), p, p + 3);
}

// The two head lines at `tip`, pointing back along the shaft toward `other`.
void AppendHead(std::vector<float>& points, const float tip[3], const float other[3],
                const tagGLVIEW_ARROW& arrow) {
    // The two lines lie at plus and minus half the head angle, so headAngle is the full opening of
    // the head.
    for (float sign : {1.0f, -1.0f}) {
        float h[3];
        HeadPoint(tip, other, arrow, sign * arrow.headAngle / 2, h);
        AppendPoint(points, tip);
        AppendPoint(points, h);
    }
}

} // namespace

// Create resizes the buffer to count vertices and nIndices polygons; only the positions are set
// here.
void CGLViewVertexBuffer::SetPoints(int type, const float* points, int count, int nIndices) {
    Create(type, count, nIndices);
    for (int i = 0; i < count; ++i) {
        SetVertex(i, points + 3 * i, nullptr);
    }
}

void CGLViewVertexBuffer::MakeArc(const tagGLVIEW_ARC* arc) {
    const std::vector<float> points = GenerateArcPoints(arc);
    // The arc keeps the buffer's current type and gets no polygons.
    SetPoints(m_nType, points.data(), static_cast<int>(points.size() / 3), 0);
}

// A sphere of step 0 in either direction would have no end of rings: it is not built.
void CGLViewVertexBuffer::MakeSphere(const tagGLVIEW_SPHERE* sphere) {
    const double lonStep = std::fabs(sphere->longitudeStep);
    if (!PassesZeroTest(lonStep) || !PassesZeroTest(sphere->latitudeStep)) {
        return;
    }
    const float* c = sphere->centre;
    tagGLVIEW_ARC meridianArc{};
    Copy3(meridianArc.centre, c);
    Set3(meridianArc.start, c[0], c[1], c[2] + sphere->radius);
    Set3(meridianArc.axis, 1.0f, 0.0f, 0.0f);
    meridianArc.sweep = 180.0f;
    meridianArc.step = sphere->latitudeStep;
    const std::vector<float> meridian = GenerateArcPoints(&meridianArc);
    const int m = static_cast<int>(meridian.size() / 3);

    // For example, a longitude step of 30 gives 13 rings. The loop below makes the 12 meridians at
    // 0 to 330 degrees, and the polygons use bands = 12.
    const int rings = 1 + static_cast<int>(360.0 / lonStep);
    std::vector<float> points;
    static const float Z_AXIS[3] = {0.0f, 0.0f, 1.0f};
    for (int k = 0; k * lonStep < 360.0 - 1e-6; ++k) {
        std::vector<float> turned = meridian;
        TurnPointsAbout(turned, c, Z_AXIS, static_cast<float>(k * lonStep));
        points.insert(points.end(), turned.begin(), turned.end());
    }
    // turnAxis is z cross axis. It is zero when the axis has no x or y part, and the points then
    // stay about z.
    const float turnAxis[3] = {-sphere->axis[1], sphere->axis[0], 0.0f};
    if (PassesZeroTest(Length3(turnAxis))) {
        TurnZToAxis(points, c, sphere->axis);
    }
    const int bands = rings - 1;
    // Each band between meridians k and K gets two pole triangles and m - 3 quads, which is m - 1
    // polygons. For example, m = 7 gives 2 + 4 = 6 polygons.
    const int nPolygons = m >= 3 ? bands * (m - 1) : 0;
    SetPoints(GLVIEW_PRIM_SURFACE, points.data(), static_cast<int>(points.size() / 3), nPolygons);
    if (nPolygons == 0) {
        return;
    }
    int i = 0;
    for (int k = 0; k < bands; ++k) {
        // The last band wraps back to meridian 0.
        const int K = (k + 1) % bands;
        // Vertex m * k is the north pole of meridian k, and m * (k + 1) - 1 is its south pole.
        const int north[3] = {m * k, m * k + 1, m * K + 1};
        SetIndex(i++, north, 3, TRUE, nullptr);
        for (int l = 1; l <= m - 3; ++l) {
            const int quad[4] = {m * k + l, m * k + l + 1, m * K + l + 1, m * K + l};
            SetIndex(i++, quad, 4, TRUE, nullptr);
        }
        const int south[3] = {m * (k + 1) - 2, m * (k + 1) - 1, m * (K + 1) - 2};
        SetIndex(i++, south, 3, TRUE, nullptr);
    }
}

void CGLViewVertexBuffer::MakeArrows(const tagGLVIEW_ARROWS* arrows) {
    // size counts 4 bytes before the records, and any partial record at the end is dropped. A size
    // below 4 gives no arrows.
    const int count =
        arrows->size < 4 ? 0 : (arrows->size - 4) / static_cast<int>(sizeof(tagGLVIEW_ARROW));
    const tagGLVIEW_ARROW* list = arrows->arrows;
    std::vector<float> points;
    for (int a = 0; a < count; ++a) {
        const tagGLVIEW_ARROW& arrow = list[a];
        AppendPoint(points, arrow.start);
        AppendPoint(points, arrow.end);
        // A head at the start points back along the shaft toward the end, and a head at the end
        // points toward the start.
        if (arrow.flags & GLVIEW_ARROW_HEAD_START) {
            AppendHead(points, arrow.start, arrow.end, arrow);
        }
        if (arrow.flags & GLVIEW_ARROW_HEAD_END) {
            AppendHead(points, arrow.end, arrow.start, arrow);
        }
    }
    SetPoints(m_nType, points.data(), static_cast<int>(points.size() / 3), 0);
}
