// Face geometry and vertex neighbourhood queries of CPolyMesh.
#include "meshlib/polymesh/PolyMesh.h"

#include "platform/geometry/Tolerance.h"

#include <array>
#include <vector>

namespace {

// Whether the angle between two directions counts as 0 or 180 degrees, by
// the same rounding and tolerances as VECTORF::AngleTo but without its arc
// cosine (an angle that is neither never comes out as exactly 0 or 180).
bool IsStraightAngle(const VECTORF& e, const VECTORF& d) {
    const double p = e.LengthExact() * d.LengthExact();
    const float c = TolIsZero(p) ? 1.0f : static_cast<float>(e.DotExact(d) / p);
    if (TolGreater(c, 1.0) || TolEqual(c, 1.0))
        return true;
    if (TolIsZero(c))
        return false;
    return TolGreater(-1.0, c) || TolIsZero(c + 1.0);
}

// Two unit directions whose cross product (as rounded to floats) has a
// squared length above 1e-4 meet at a sine above 0.0099: their cosine is at
// most 0.99995 in size, far from the 1 - 2e-5 that IsStraightAngle asks for
// (the float roundings of the unit lengths, the cross product and the
// cosine are all below 1e-6).
constexpr double MIN_BENT_CROSS2 = 1e-4;

bool IsClearlyBent(const VECTORF& c) {
    return c.DotExact(c) > MIN_BENT_CROSS2;
}

// A triangle whose sides are all longer than 1e-4 and whose corners all
// have a sine above 0.01 is far from every zero test of PolygonNormal (sides
// of zero length, cross products of zero length, angles of 0 or 180
// degrees, all by a tolerance of 2e-5; the float roundings are below 1e-6):
// its normal is never zero. Squared values, to compare without roots.
constexpr double MIN_CLEAR_SIDE2 = 1e-8;
constexpr double MIN_CLEAR_SINE2 = 1e-4;

} // namespace

VECTORF CPolyMesh::PolygonNormal(const VECTORF* p, int n) {
    // The sum of the unit normals at the corners, each the normalized cross
    // product of the unit sides meeting there; zero when a side or a cross
    // product has no length or a corner is straight. Every test that fails
    // gives zero, so the tests may run in any order. The side into p[n-1] is
    // both the first corner's incoming side and the last side of the loop:
    // it is normalized once.
    const VECTORF zero;
    if (n < 2)
        return zero;
    const VECTORF last = p[n - 1] - p[n - 2];
    if (last.IsZero())
        return zero;
    const VECTORF lastUnit = last.Normalized();
    VECTORF e = lastUnit;
    VECTORF sum;
    for (int i = 0; i < n; ++i) {
        VECTORF d = lastUnit;
        if (i != n - 1) {
            const VECTORF diff = p[i] - p[i == 0 ? n - 1 : i - 1];
            if (diff.IsZero())
                return zero;
            d = diff.Normalized();
        }
        const VECTORF c = e * d;
        if (c.IsZero())
            return zero;
        if (!IsClearlyBent(c) && IsStraightAngle(e, d))
            return zero;
        sum += c.Normalized();
        e = d;
    }
    return sum.Normalized();
}

bool CPolyMesh::IsFlatTriangle(const VECTORF* p) {
    // The sides as PolygonNormal takes them, each with the one before it.
    const VECTORF aSides[3] = {p[0] - p[2], p[1] - p[0], p[2] - p[1]};
    double aLength2[3];
    for (int i = 0; i < 3; ++i)
        aLength2[i] = aSides[i].DotExact(aSides[i]);
    bool bClearlyNotFlat = true;
    for (int i = 0; i < 3 && bClearlyNotFlat; ++i) {
        const VECTORF& e = aSides[(i + 2) % 3];
        const VECTORF& d = aSides[i];
        const double cx = static_cast<double>(e.y) * d.z - static_cast<double>(e.z) * d.y;
        const double cy = static_cast<double>(e.z) * d.x - static_cast<double>(e.x) * d.z;
        const double cz = static_cast<double>(e.x) * d.y - static_cast<double>(e.y) * d.x;
        const double dSine2 = (cx * cx + cy * cy + cz * cz);
        bClearlyNotFlat = aLength2[i] > MIN_CLEAR_SIDE2 &&
                          dSine2 > MIN_CLEAR_SINE2 * aLength2[i] * aLength2[(i + 2) % 3];
    }
    return !bClearlyNotFlat && PolygonNormal(p, 3).IsZero();
}

bool CPolyMesh::IsFlatFace(const CMeshFace& face) const {
    if (face.aVertices.size() != 3)
        return FaceNormal(face).IsZero();
    const VECTORF aCorners[3] = {VertexPosition(face.aVertices[0]),
                                 VertexPosition(face.aVertices[1]),
                                 VertexPosition(face.aVertices[2])};
    return IsFlatTriangle(aCorners);
}

VECTORF CPolyMesh::FaceNormal(const CMeshFace& face) const {
    // Faces are mostly triangles: their corners stay on the stack.
    constexpr std::size_t SMALL_FACE = 16;
    const std::size_t n = face.aVertices.size();
    std::array<VECTORF, SMALL_FACE> aSmall;
    std::vector<VECTORF> aLarge;
    VECTORF* pCorners = aSmall.data();
    if (n > SMALL_FACE) {
        aLarge.resize(n);
        pCorners = aLarge.data();
    }
    for (std::size_t i = 0; i < n; ++i)
        pCorners[i] = VertexPosition(face.aVertices[i]);
    return PolygonNormal(pCorners, static_cast<int>(n));
}

VECTORF CPolyMesh::FaceCentre(const CMeshFace& face) const {
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (int v : face.aVertices) {
        const CMeshVertex& vertex = Vertex(v);
        sx += vertex.x;
        sy += vertex.y;
        sz += vertex.z;
    }
    const double n = face.aVertices.empty() ? 1.0 : static_cast<double>(face.aVertices.size());
    return {static_cast<float>(sx / n), static_cast<float>(sy / n), static_cast<float>(sz / n)};
}

float CPolyMesh::FitError(const CMeshFace& face) const {
    if (face.aPoints.empty() || face.aVertices.empty())
        return 0.0f;
    return FitError(face, FaceNormal(face));
}

float CPolyMesh::FitError(const CMeshFace& face, const VECTORF& normal) const {
    if (face.aPoints.empty() || face.aVertices.empty() || normal.IsZero())
        return 0.0f;
    const VECTORF origin = VertexPosition(face.aVertices[0]);
    double fSum = 0.0;
    for (const tagMESH_POINT* p : face.aPoints) {
        const VECTORF d = VECTORF(p->x, p->y, p->z) - origin;
        const double fDist = normal.DotExact(d);
        fSum += fDist * fDist;
    }
    return static_cast<float>(fSum);
}

bool CPolyMesh::VertexHasBoundaryEdge(int v) const {
    for (const CMeshEdge* pEdge : Vertex(v).aEdges) {
        if (pEdge->aFaces.size() == 1)
            return true;
    }
    return false;
}

bool CPolyMesh::VertexHasNonManifoldEdge(int v) const {
    for (const CMeshEdge* pEdge : Vertex(v).aEdges) {
        if (pEdge->aFaces.size() >= 3)
            return true;
    }
    return false;
}

bool CPolyMesh::VertexHasFlatFace(int v) const {
    for (int f : Vertex(v).aFaces) {
        if (IsFlatFace(Face(f)))
            return true;
    }
    return false;
}
