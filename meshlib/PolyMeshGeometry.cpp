// Face geometry and vertex neighbourhood queries of CPolyMesh.
#include "meshlib/PolyMesh.h"

#include <vector>

// Sums the unit cross products of each pair of consecutive edge directions; any corner where an
// edge is zero or the two edges are parallel makes the whole result zero. For the square (0,0,0),
// (1,0,0), (1,1,0), (0,1,0) every cross is (0,0,1), so the normal is (0,0,1).
tagMESH_VECTOR CPolyMesh::PolygonNormal(const tagMESH_VECTOR* p, int n) {
    const tagMESH_VECTOR zero;
    if (n < 2)
        return zero;
    // Starts from the last edge so that corner 0 pairs it with the edge from the last corner,
    // closing the loop.
    tagMESH_VECTOR diff = p[n - 1] - p[n - 2];
    if (diff.IsZero())
        return zero;
    tagMESH_VECTOR e = Unit(diff);
    tagMESH_VECTOR sum;
    for (int i = 0; i < n; ++i) {
        diff = p[i] - p[i == 0 ? n - 1 : i - 1];
        if (diff.IsZero())
            return zero;
        const tagMESH_VECTOR d = Unit(diff);
        const tagMESH_VECTOR c = e.Cross(d);
        if (c.IsZero())
            return zero;
        const float fAngle = e.AngleTo(d);
        // Catches edges close to parallel whose cross product is still above the tolerance.
        if (fAngle == 0.0f || fAngle == 180.0f)
            return zero;
        sum += Unit(c);
        e = d;
    }
    return Unit(sum);
}

tagMESH_VECTOR CPolyMesh::FaceNormal(const CMeshFace& face) const {
    std::vector<tagMESH_VECTOR> aCorners;
    aCorners.reserve(face.aVertices.size());
    for (int v : face.aVertices)
        aCorners.push_back(VertexPosition(v));
    return PolygonNormal(aCorners.data(), static_cast<int>(aCorners.size()));
}

tagMESH_VECTOR CPolyMesh::FaceCentre(const CMeshFace& face) const {
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (int v : face.aVertices) {
        const CMeshVertex& vertex = Vertex(v);
        sx += vertex.x;
        sy += vertex.y;
        sz += vertex.z;
    }
    // An empty face divides by 1 and gives the origin rather than NaN.
    const double n = face.aVertices.empty() ? 1.0 : static_cast<double>(face.aVertices.size());
    return {static_cast<float>(sx / n), static_cast<float>(sy / n), static_cast<float>(sz / n)};
}

// Sum of squared distances of the face's points from the plane through its first corner; 0 with no
// points, no corners or a zero normal.
float CPolyMesh::FitError(const CMeshFace& face) const {
    if (face.aPoints.empty() || face.aVertices.empty())
        return 0.0f;
    const tagMESH_VECTOR normal = FaceNormal(face);
    if (normal.IsZero())
        return 0.0f;
    const tagMESH_VECTOR origin = VertexPosition(face.aVertices[0]);
    double fSum = 0.0;
    for (const tagMESH_POINT* p : face.aPoints) {
        const tagMESH_VECTOR d = tagMESH_VECTOR(p->x, p->y, p->z) - origin;
        const double fDist = normal.Dot(d);
        fSum += fDist * fDist;
    }
    return static_cast<float>(fSum);
}

bool CPolyMesh::VertexHasBoundaryEdge(int v) const {
    for (const CMeshEdge* pEdge : Vertex(v).aEdges) {
        // One face makes a boundary edge; three or more, tested below, make a non-manifold one.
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
        if (FaceNormal(Face(f)).IsZero())
            return true;
    }
    return false;
}
