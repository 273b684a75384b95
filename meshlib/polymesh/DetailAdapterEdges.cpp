// Edge flips and edge splits of CDetailAdapter. Both change the mesh on
// trial, measure the fit error of the faces involved and either keep the
// change or put the old faces, points and positions back.
#include "meshlib/polymesh/DetailAdapter.h"

#include "meshlib/polymesh/PolyMesh.h"
#include "platform/geometry/Tolerance.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace {

bool SamePosition(const VECTORF& a, const VECTORF& b) {
    return TolEqual(a.x, b.x) && TolEqual(a.y, b.y) && TolEqual(a.z, b.z);
}

bool IsLiveTriangle(const CMeshFace& face) {
    return !face.IsDeleted() && face.IsLinked() && face.VertexCount() == 3;
}

// The two faces of the edge as (the face running a -> b, the face running
// b -> a); false when the edge does not join two consistently wound triangles.
bool OrientedFaces(const CPolyMesh& mesh, const CMeshEdge* pEdge, int& nForward, int& nBackward) {
    if (pEdge->aFaces.size() != 2)
        return false;
    const int a = pEdge->nEnd0;
    const int b = pEdge->nEnd1;
    nForward = pEdge->aFaces[0];
    nBackward = pEdge->aFaces[1];
    if (!mesh.FaceHasDirectedEdge(nForward, a, b))
        std::swap(nForward, nBackward);
    return mesh.FaceHasDirectedEdge(nForward, a, b) && mesh.FaceHasDirectedEdge(nBackward, b, a) &&
           IsLiveTriangle(mesh.Face(nForward)) && IsLiveTriangle(mesh.Face(nBackward));
}

// Fills aPoints with the points of the two face slots, in slot order; the
// first face's come first, nFirstCount of them.
void CollectPoints(const CPolyMesh& mesh, int nFirst, int nSecond,
                   std::vector<tagMESH_POINT*>& aPoints, std::size_t& nFirstCount) {
    aPoints.clear();
    for (int f : {nFirst, nSecond}) {
        const CFacePointList& aFacePoints = mesh.Face(f).aPoints;
        aPoints.insert(aPoints.end(), aFacePoints.begin(), aFacePoints.end());
    }
    nFirstCount = mesh.Face(nFirst).aPoints.size();
}

// Up to four face slots, without the heap.
struct tagFACE_SLOTS {
    std::array<int, 4> aSlots{};
    std::size_t nCount = 0;

    std::span<const int> Slots() const { return {aSlots.data(), nCount}; }
};

// Those of the face slots whose faces are alive, in order.
tagFACE_SLOTS LiveFaces(const CPolyMesh& mesh, std::initializer_list<int> aFaces) {
    tagFACE_SLOTS live;
    for (int f : aFaces) {
        if (!mesh.Face(f).IsDeleted() && mesh.Face(f).IsLinked())
            live.aSlots[live.nCount++] = f;
    }
    return live;
}

// A face's vertices, to put it back after a refused change. Its points are
// kept where the change collected them (a copy here would take the heap
// for every face with more than a few points).
struct tagFACE_STATE {
    CFaceVertexList aVertices;

    explicit tagFACE_STATE(const CMeshFace& face) : aVertices(face.aVertices) {}

    void Restore(CPolyMesh& mesh, int nFace, std::span<tagMESH_POINT* const> aPoints) const {
        CMeshFace& face = mesh.Face(nFace);
        if (face.IsLinked())
            mesh.UnlinkFace(face);
        face.nId = nFace;
        face.aVertices = aVertices;
        face.aPoints.assign(aPoints.begin(), aPoints.end());
        mesh.LinkFace(face);
    }
};

} // namespace

template <std::size_t N>
void CDetailAdapter::RestoreNormals(const std::array<CFaceNormalMemo::CSaved, N>& aSaved) {
    for (std::size_t i = N; i-- > 0;)
        m_normals.Restore(aSaved[i]);
}

double CDetailAdapter::FitErrorSum(std::initializer_list<int> aFaces) {
    double dSum = 0.0;
    for (int f : aFaces)
        dSum += m_normals.FitErrorOf(f);
    return dSum;
}

int CDetailAdapter::FlipEdge(CMeshEdge* pEdge, bool bForce, bool bMove) {
    int nF = -1, nG = -1;
    if (!OrientedFaces(m_mesh, pEdge, nF, nG))
        return 0;
    const int a = pEdge->nEnd0;
    const int b = pEdge->nEnd1;
    const int p = m_mesh.Face(nF).ThirdVertex(a, b);
    const int m = m_mesh.Face(nG).ThirdVertex(a, b);
    if (m == p || m_mesh.FindEdge(m, p) != nullptr || HasRightAngle(a, b, m) ||
        HasRightAngle(a, b, p))
        return 0;
    const VECTORF posA = m_mesh.VertexPosition(a);
    const VECTORF posB = m_mesh.VertexPosition(b);
    const VECTORF posM = m_mesh.VertexPosition(m);
    const VECTORF posP = m_mesh.VertexPosition(p);
    const VECTORF aNewG[3] = {posA, posM, posP};
    const VECTORF aNewF[3] = {posB, posP, posM};
    if (CPolyMesh::IsFlatTriangle(aNewG) || CPolyMesh::IsFlatTriangle(aNewF))
        return 0;

    // A forced flip is kept whatever it does to the fit: its errors are not needed.
    const double dOld = bForce ? 0.0 : FitErrorSum({nF, nG});
    // Only a flip on trial may be taken back.
    std::array<CFaceNormalMemo::CSaved, 2> aSavedNormals;
    if (!bForce)
        aSavedNormals = {m_normals.Save(nF), m_normals.Save(nG)};
    const tagFACE_STATE oldF(m_mesh.Face(nF));
    const tagFACE_STATE oldG(m_mesh.Face(nG));
    std::vector<tagMESH_POINT*>& aPoints = m_aTrialPoints;
    std::size_t nPointsOfF = 0;
    CollectPoints(m_mesh, nF, nG, aPoints, nPointsOfF);
    // The side p-a passes between F and G. Relinked one at a time, the face
    // linked first gives it a third face for a moment (and its face list the
    // heap). Where it has a face besides F, unlinking both faces first makes
    // the same records in the same order without that.
    const CMeshEdge* pPassed = m_mesh.FindEdge(p, a);
    const bool bUnlinkBoth = pPassed != nullptr && pPassed->aFaces.size() >= 2;
    if (bUnlinkBoth)
        UnlinkFaces(nG, nF);
    SetFaceVertices(nG, a, m, p);
    SetFaceVertices(nF, b, p, m);
    const int aFlipped[2] = {nG, nF};
    m_refiner.AssignToNearestFace(aPoints, aFlipped);
    m_refiner.ComputeFaceWeight(nG);
    m_refiner.ComputeFaceWeight(nF);
    if (bMove) {
        m_refiner.MoveVertex(m, false);
        m_refiner.MoveVertex(p, false);
    }
    const bool bKeep = bForce || TolGreater(dOld - FitErrorSum({nF, nG}), 0.0);
    if (bKeep) {
        m_mesh.RepairAround(m);
        m_mesh.RepairAround(p);
        m_refiner.AssignToNearestFace(aPoints, LiveFaces(m_mesh, {nG, nF}).Slots());
    } else {
        const std::span<tagMESH_POINT* const> aAll(aPoints);
        if (bUnlinkBoth)
            UnlinkFaces(nF, nG);
        oldF.Restore(m_mesh, nF, aAll.first(nPointsOfF));
        oldG.Restore(m_mesh, nG, aAll.subspan(nPointsOfF));
        m_mesh.Vertex(m).SetPosition(posM);
        m_mesh.Vertex(p).SetPosition(posP);
        RestoreNormals(aSavedNormals);
    }
    ComputeWeightsAround(m);
    ComputeWeightsAround(p);
    return bKeep ? 1 : 0;
}

int CDetailAdapter::SplitEdge(CMeshEdge* pEdge, bool bForce, bool bMove) {
    int nK = -1, nH = -1;
    if (!OrientedFaces(m_mesh, pEdge, nK, nH) || m_mesh.Face(nK).aPoints.empty() ||
        m_mesh.Face(nH).aPoints.empty() || !m_mesh.m_aTempVertices.empty())
        return 0;
    const int a = pEdge->nEnd0;
    const int b = pEdge->nEnd1;
    const int m = m_mesh.Face(nH).ThirdVertex(a, b);
    const int l = m_mesh.Face(nK).ThirdVertex(a, b);
    if (m == l || HasRightAngle(a, b, m) || HasRightAngle(a, b, l))
        return 0;
    const VECTORF posA = m_mesh.VertexPosition(a);
    const VECTORF posB = m_mesh.VertexPosition(b);
    const VECTORF mid(static_cast<float>((static_cast<double>(posA.x) + posB.x) * 0.5),
                      static_cast<float>((static_cast<double>(posA.y) + posB.y) * 0.5),
                      static_cast<float>((static_cast<double>(posA.z) + posB.z) * 0.5));
    for (int v : {a, b, m, l}) {
        if (SamePosition(mid, m_mesh.VertexPosition(v)))
            return 0;
    }

    // The midpoint joins the mesh as a vertex on trial.
    const int o = m_mesh.RegularVertexCount();
    CMeshVertex& trial = m_mesh.m_aTempVertices.emplace_back();
    trial.nIndex = o;
    trial.SetPosition(mid);
    m_mesh.m_nTempVertices = 1;

    const double dOld = FitErrorSum({nH, nK});
    const tagFACE_STATE oldH(m_mesh.Face(nH));
    const tagFACE_STATE oldK(m_mesh.Face(nK));
    std::vector<tagMESH_POINT*>& aPoints = m_aTrialPoints;
    std::size_t nPointsOfH = 0;
    CollectPoints(m_mesh, nH, nK, aPoints, nPointsOfH);
    m_mesh.UnlinkFace(m_mesh.Face(nH));
    m_mesh.UnlinkFace(m_mesh.Face(nK));
    const int nR0 = m_mesh.ReserveFaces(2);
    const int nR1 = nR0 + 1;
    const std::array<CFaceNormalMemo::CSaved, 4> aSavedNormals = {
        m_normals.Save(nH), m_normals.Save(nK), m_normals.Save(nR0), m_normals.Save(nR1)};
    const int aSlots[4] = {nH, nK, nR0, nR1};
    const int aCorners[4][3] = {{o, a, m}, {o, m, b}, {o, b, l}, {o, l, a}};
    for (int i = 0; i < 4; ++i) {
        CMeshFace& face = m_mesh.Face(aSlots[i]);
        face.nId = aSlots[i];
        face.aVertices.assign(aCorners[i], aCorners[i] + 3);
        face.aPoints.clear();
        if (i >= 2)
            face.pCube = m_mesh.Face(nK).pCube;
        m_refiner.ComputeFaceWeight(aSlots[i]);
    }
    m_refiner.AssignToNearestFace(aPoints, aSlots);
    for (int f : aSlots)
        m_mesh.LinkFace(m_mesh.Face(f));
    if (bMove)
        m_refiner.MoveVertex(o, false);

    const double dNew = FitErrorSum({nH, nK, nR0, nR1});
    const bool bKeep = bForce || TolGreater(dOld - dNew, 0.0);
    if (bKeep) {
        m_mesh.m_aVertices.push_back(std::move(m_mesh.m_aTempVertices.front()));
        m_mesh.m_aTempVertices.clear();
        m_mesh.m_nTempVertices = 0;
        m_mesh.CommitReservedFaces();
        m_mesh.RepairAround(o);
        const tagFACE_SLOTS live = LiveFaces(m_mesh, {nH, nK, nR0, nR1});
        for (int f : live.Slots())
            m_refiner.ComputeFaceWeight(f);
        m_refiner.AssignToNearestFace(aPoints, live.Slots());
        return 1;
    }
    for (int f : aSlots)
        m_mesh.UnlinkFace(m_mesh.Face(f));
    for (int f : {nR0, nR1}) {
        CMeshFace& face = m_mesh.Face(f);
        face.nId = -1;
        face.aVertices.clear();
        face.aPoints.clear();
        face.pCube = nullptr;
    }
    m_mesh.m_nReservedFaces = 0;
    m_mesh.m_aTempVertices.clear();
    m_mesh.m_nTempVertices = 0;
    const std::span<tagMESH_POINT* const> aAll(aPoints);
    oldH.Restore(m_mesh, nH, aAll.first(nPointsOfH));
    oldK.Restore(m_mesh, nK, aAll.subspan(nPointsOfH));
    RestoreNormals(aSavedNormals);
    m_refiner.ComputeFaceWeight(nH);
    m_refiner.ComputeFaceWeight(nK);
    return 0;
}
