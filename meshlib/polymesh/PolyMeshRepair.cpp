// Repair of flat triangles of CPolyMesh: each is flipped, deleted or
// collapsed according to its corner angles.
#include "meshlib/polymesh/PolyMesh.h"

#include <algorithm>

namespace {

struct CornerAngles {
    int nMin = -1; // corner index 0..2 of the smallest counted angle, -1 for none
    int nMax = -1;
    float fMin = 0.0f;
    float fMax = 0.0f;
};

// Corner angles of the triangle w0 w1 w2, visited in the order w1, w2, w0; a
// corner counts only when both its sides have a length.
CornerAngles MeasureCorners(const CPolyMesh& mesh, const CMeshFace& face) {
    CornerAngles result;
    for (int k = 1; k <= 3; ++k) {
        const int i = k % 3;
        const VECTORF corner = mesh.VertexPosition(face.aVertices[static_cast<size_t>(i)]);
        const VECTORF toPrev =
            mesh.VertexPosition(face.aVertices[static_cast<size_t>((i + 2) % 3)]) - corner;
        const VECTORF toNext =
            mesh.VertexPosition(face.aVertices[static_cast<size_t>((i + 1) % 3)]) - corner;
        if (toPrev.IsZero() || toNext.IsZero())
            continue;
        const float fAngle = toPrev.AngleTo(toNext);
        if (result.nMin < 0) {
            result.nMin = result.nMax = i;
            result.fMin = result.fMax = fAngle;
            continue;
        }
        if (fAngle < result.fMin) {
            result.nMin = i;
            result.fMin = fAngle;
        }
        if (fAngle > result.fMax) {
            result.nMax = i;
            result.fMax = fAngle;
        }
    }
    return result;
}

} // namespace

void CPolyMesh::SetFaceVertices(int nFace, int w0, int w1, int w2) {
    Face(nFace).aVertices = {w0, w1, w2};
}

// The flat triangle has an obtuse corner l; the edge opposite it is flipped
// with the neighbour across, or the triangles are removed and vertices united.
bool CPolyMesh::RepairObtuseCorner(int nFace, int nObtuse) {
    const CFaceVertexList w = Face(nFace).aVertices;
    const int l = w[static_cast<size_t>(nObtuse)];
    const int nW = w[static_cast<size_t>((nObtuse + 1) % 3)];
    const int nA = w[static_cast<size_t>((nObtuse + 2) % 3)];
    CMeshEdge* pOpposite = FindEdge(nW, nA);
    if (pOpposite == nullptr)
        return false;
    if (pOpposite->aFaces.size() == 1) {
        DeleteFace(Face(nFace));
        return true;
    }
    int nOther = -1;
    for (int f : pOpposite->aFaces) {
        if (f != nFace) {
            nOther = f;
            break;
        }
    }
    if (nOther < 0)
        return false;
    const int m = Face(nOther).ThirdVertex(nW, nA);
    if (m < 0)
        return false;

    if (FindEdge(m, l) == nullptr) {
        const VECTORF p1[] = {VertexPosition(nW), VertexPosition(m), VertexPosition(l)};
        const VECTORF p2[] = {VertexPosition(m), VertexPosition(nA), VertexPosition(l)};
        const bool bN1 = !IsFlatTriangle(p1);
        const bool bN2 = !IsFlatTriangle(p2);
        CMeshFace& self = Face(nFace);
        CMeshFace& other = Face(nOther);
        if (bN1 && bN2) {
            UnlinkFace(self);
            UnlinkFace(other);
            SetFaceVertices(nFace, nW, m, l);
            SetFaceVertices(nOther, m, nA, l);
            LinkFace(self);
            LinkFace(other);
        } else if (bN1) {
            UnlinkFace(self);
            SetFaceVertices(nFace, nW, m, l);
            LinkFace(self);
            DeleteFace(other);
            forceUniteVertex(nA, l);
        } else if (bN2) {
            UnlinkFace(other);
            SetFaceVertices(nOther, m, nA, l);
            LinkFace(other);
            DeleteFace(self);
            forceUniteVertex(nW, l);
        } else {
            DeleteFace(self);
            DeleteFace(other);
            forceUniteVertex(m, l);
        }
        return true;
    }

    const CEdgeFaceList aAround = FindEdge(m, l)->aFaces;
    for (int f : aAround) {
        bool bUnited = false;
        if (!Face(f).IsDeleted() && Face(f).HasVertex(nW)) {
            forceUniteVertex(nW, l);
            bUnited = true;
        }
        if (!Face(f).IsDeleted() && Face(f).HasVertex(nA)) {
            forceUniteVertex(nA, l);
            bUnited = true;
        }
        if (bUnited)
            return true;
    }
    if (!Face(nFace).IsDeleted())
        DeleteFace(Face(nFace));
    if (!Face(nOther).IsDeleted())
        DeleteFace(Face(nOther));
    forceUniteVertex(nW, nA);
    return true;
}

void CPolyMesh::RepairFlatTriangle(int nFace, float fMinAngle, float fMaxAngle) {
    const CMeshFace& face = Face(nFace);
    if (face.IsDeleted() || face.VertexCount() != 3)
        return;
    const CFaceVertexList w = face.aVertices;
    const CornerAngles angles = MeasureCorners(*this, face);
    if (angles.nMin < 0) {
        // All three corners at one place: collapse onto the first.
        forceUniteVertex(w[1], w[0]);
        forceUniteVertex(w[2], w[0]);
        return;
    }
    if (TolGreater(angles.fMax, fMaxAngle)) {
        RepairObtuseCorner(nFace, angles.nMax);
        return;
    }
    if (TolGreater(fMinAngle, angles.fMin)) {
        // The edge opposite the sharp corner collapses.
        const int t = (angles.nMin + 1) % 3;
        const int u = (angles.nMin + 2) % 3;
        forceUniteVertex(w[static_cast<size_t>(std::min(t, u))],
                         w[static_cast<size_t>(std::max(t, u))]);
    }
}

int CPolyMesh::RepairAround(int v) {
    // Most vertices have no flat face: nothing to copy or repair then.
    if (!VertexHasFlatFace(v))
        return 0;
    if (m_pRepairWatch != nullptr && !(*m_pRepairWatch)(v))
        return 0;
    do {
        const unsigned nMark = m_nChangeCount;
        const CVertexFaceList aFaces = Vertex(v).aFaces;
        for (int f : aFaces) {
            if (!Face(f).IsDeleted() && IsFlatFace(Face(f)))
                RepairFlatTriangle(f, 30.0f, 150.0f);
        }
        // A flat face that no rule changes would keep this loop going for
        // ever: stop when a pass changed nothing.
        if (m_nChangeCount == nMark)
            break;
    } while (VertexHasFlatFace(v));
    return 0;
}

void CPolyMesh::RepairAll() {
    const int nVertices = TotalVertexCount();
    for (int v = 0; v < nVertices; ++v)
        RepairAround(v);
}
