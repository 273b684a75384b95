/*
 * Builds one cubic B-spline per scan row. The valid vertex positions become the joints of cubic
 * Bezier pieces, whose inner control points come from neighbouring points. MakeKnots then lays a
 * clamped knot vector along the length of the control polygon. A failed fit leaves both points and
 * knots empty.
 */
#include "document/export/ExportIgesFit.h"

#include "model/mesh/Vertex.h"
#include "model/mesh/VertexArray.h"

#include <cmath>

namespace {

// Float arithmetic on positions, as the fit is defined.
struct Point3 {
    float x, y, z;
};
Point3 operator+(Point3 a, Point3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point3 operator-(Point3 a, Point3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point3 operator*(float s, Point3 a) {
    return {s * a.x, s * a.y, s * a.z};
}
Point3 operator/(Point3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}

CNurbsCtrlPoint ControlPoint(Point3 p) {
    CNurbsCtrlPoint point;
    point.x = p.x;
    point.y = p.y;
    point.z = p.z;
    point.w = 1.0f;
    return point;
}

// Invalid vertices are dropped, so the points on either side of a gap become neighbours in the
// fit.
std::vector<Point3> ValidPositions(const CVertexArray& row) {
    std::vector<Point3> positions;
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        const CVertex& vertex = row.GetAt(i);
        if (vertex.IsValid())
            positions.push_back({vertex.m_vWorld.x, vertex.m_vWorld.y, vertex.m_vWorld.z});
    }
    return positions;
}

} // namespace

BOOL CNurbsCtrlPointArray::Fit(const CVertexArray* row, float) {
    // Both arrays are cleared first, so a failed fit leaves no curve behind.
    m_points.clear();
    m_knots.clear();
    if (row == nullptr)
        return FALSE;
    const std::vector<Point3> p = ValidPositions(*row);
    const size_t n = p.size();
    if (n < 2)
        return FALSE;
    std::vector<Point3> controls;
    if (n == 2) {
        const Point3 step = p[1] - p[0];
        // The inner control points sit at the thirds of the segment, which makes the cubic the
        // straight line between the two points.
        controls = {p[0], p[0] + step / 3.0f, p[0] + 2.0f * step / 3.0f, p[1]};
    } else {
        controls.push_back(p[0]);
        // For points at 0, 1 and 2 on a line, this end handle is 1/3 and the inner handles of 1
        // are 2/3 and 4/3, so the controls are evenly spaced by 1/3; n points give 3n-2 controls.
        controls.push_back((7.0f * p[0] + 6.0f * p[1] - p[2]) / 12.0f);
        for (size_t i = 1; i + 1 < n; ++i) {
            const Point3 handle = (p[i + 1] - p[i - 1]) / 6.0f;
            controls.push_back(p[i] - handle);
            controls.push_back(p[i]);
            controls.push_back(p[i] + handle);
        }
        // This mirrors the start handle; in the same example it gives 5/3.
        controls.push_back((-1.0f * p[n - 3] + 6.0f * p[n - 2] + 7.0f * p[n - 1]) / 12.0f);
        controls.push_back(p[n - 1]);
    }
    for (const Point3& c : controls)
        m_points.push_back(ControlPoint(c));
    return MakeKnots();
}

BOOL CNurbsCtrlPointArray::MakeKnots() {
    m_knots.clear();
    const int controls = static_cast<int>(m_points.size());
    if (controls == 0)
        return FALSE;
    // 3n-2 controls give (3n+1)/3-1 = n-1 segments; the 7 controls of the example give 2 segments
    // and the knots 0,0,0,0,1,1,1,2,2,2,2, which is the control count plus 4.
    const int segments = (controls + 3) / 3 - 1;
    const float length = GetPolygonLength();
    m_knots.push_back(0.0f);
    for (int e = 0; e <= segments; ++e) {
        // Coinciding control points give a length of 0, and then every knot is 0.
        const float knot = segments > 0 ? float(e) * length / float(segments) : 0.0f;
        // Repeating each segment end three times for a cubic makes every piece its own Bezier
        // segment.
        m_knots.insert(m_knots.end(), 3, knot);
    }
    m_knots.push_back(length);
    return TRUE;
}

float CNurbsCtrlPointArray::GetPolygonLength() const {
    float length = 0.0f;
    for (size_t i = 1; i < m_points.size(); ++i) {
        const float dx = m_points[i].x - m_points[i - 1].x;
        const float dy = m_points[i].y - m_points[i - 1].y;
        const float dz = m_points[i].z - m_points[i - 1].z;
        length += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return length;
}
