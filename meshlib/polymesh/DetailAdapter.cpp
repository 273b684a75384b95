#include "meshlib/polymesh/DetailAdapter.h"

#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/polymesh/blocks/MeshBlocks.h"
#include "meshlib/support/Prefetch.h"
#include "meshlib/support/StableRadixSort.h"
#include "platform/geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Edges are named by their ends while the mesh changes under a walk: a flip
// or split that is taken back relinks its faces through new edge records.
using EdgeEnds = std::pair<int, int>;

// Fills aEnds with the ends of the edges, in list order.
template <typename EdgeList>
const std::vector<EdgeEnds>& EdgeEndsOf(const EdgeList& aEdges, std::vector<EdgeEnds>& aEnds) {
    aEnds.clear();
    for (const CMeshEdge* pEdge : aEdges)
        aEnds.emplace_back(pEdge->nEnd0, pEdge->nEnd1);
    return aEnds;
}

// The cosine of the angle between two directions as VECTORF::AngleTo rounds
// it: 1 when either has no length.
float AngleCosine(const VECTORF& u, const VECTORF& v) {
    const double p = u.LengthExact() * v.LengthExact();
    return TolIsZero(p) ? 1.0f : static_cast<float>(u.DotExact(v) / p);
}

// The right-angle tests by the cosine alone, as AngleTo decides them:
// AngleTo gives exactly 90 degrees for a cosine within the tolerance of 0,
// at least 90.001 for any cosine below that and at most 89.999 for any
// above, so neither test needs the arc cosine.
// AngleTo(u, v) > 90.
bool IsObtuse(const VECTORF& u, const VECTORF& v) {
    const float c = AngleCosine(u, v);
    return c < 0.0f && !TolIsZero(c);
}

// TolGreaterOrEqual(AngleTo(u, v), 90).
bool IsRightOrObtuse(const VECTORF& u, const VECTORF& v) {
    const float c = AngleCosine(u, v);
    return c < 0.0f || TolIsZero(c);
}

// AngleTo(u, v) > fLimit.
bool AngleAbove(const VECTORF& u, const VECTORF& v, float fLimit) {
    return fLimit == 90.0f ? IsObtuse(u, v) : u.AngleTo(v) > fLimit;
}

int EdgeCount(const CPolyMesh& mesh, int v) {
    return static_cast<int>(mesh.Vertex(v).aEdges.size());
}

// Starts loading, in two stages, what relaxing the vertex at nAt of the list
// reads: the records of the faces of the vertex FACES_AHEAD on, then the
// points of the faces of the vertex POINTS_AHEAD on (whose records were
// asked for before).
void PrefetchRelaxAhead(const CPolyMesh& mesh, const std::vector<int>& aVertices, std::size_t nAt) {
    constexpr std::size_t FACES_AHEAD = 4;
    constexpr std::size_t POINTS_AHEAD = 2;
    if (nAt + FACES_AHEAD < aVertices.size()) {
        for (int f : mesh.Vertex(aVertices[nAt + FACES_AHEAD]).aFaces) {
            PrefetchForRead(&mesh.Face(f));
            PrefetchForRead(&mesh.Face(f).aPoints);
        }
    }
    if (nAt + POINTS_AHEAD < aVertices.size()) {
        for (int f : mesh.Vertex(aVertices[nAt + POINTS_AHEAD]).aFaces) {
            for (const tagMESH_POINT* p : mesh.Face(f).aPoints)
                PrefetchForRead(p);
        }
    }
}

} // namespace

CDetailAdapter::CDetailAdapter(CMeshRefiner& refiner)
    : m_refiner(refiner), m_mesh(*refiner.m_pMesh), m_normals(m_mesh) {}

void CDetailAdapter::AdaptToTolerance(float fTolerance) {
    CollapsePointlessFaces();
    CleanUp();
    const tagFIT_ERRORS first = FitErrors();
    const double dFirst = first.Mean();
    const int nStart = m_refiner.GetPos();
    const int nEnd = 100;
    double dPrevious = dFirst;
    double dMean = dFirst;
    double dPreviousTotal = first.dTotal;
    double dTotal = first.dTotal;
    if (dFirst > fTolerance) {
        const double dHalf = static_cast<double>(fTolerance) * 0.5;
        do {
            if (dMean < dPrevious) {
                const double dShare = (dFirst - dMean) / (dFirst - fTolerance) * (nEnd - nStart);
                if (dShare >= 0.0)
                    m_refiner.SetPos(nStart + static_cast<int>(dShare));
            }
            FlipOrSplitPass(dHalf);
            CollapsePointlessFaces();
            CleanUp();
            dPrevious = dMean;
            dPreviousTotal = dTotal;
            const tagFIT_ERRORS errors = FitErrors();
            dMean = errors.Mean();
            dTotal = errors.dTotal;
            // The mean also falls when splits merely share the same points
            // out among more faces; once the surface lies within the scan's
            // noise the sum over all points hardly changes, and further
            // passes would only split the noise into ever smaller faces.
        } while (dMean / dPrevious <= 0.95 && dMean > fTolerance &&
                 dTotal <= dPreviousTotal * (1.0 - MIN_TOTAL_GAIN));
    }
    m_refiner.SetPos(nEnd);
}

void CDetailAdapter::FlipOrSplitPass(double dHalf) {
    // Each block tries its own faces whose changes stay in it, then shifted
    // blocks those left on the borders; the rest follow on the whole mesh,
    // in slot order.
    const MeshBlockWalk walk = [dHalf](CMeshBlock& block, CDetailAdapter& adapter) {
        for (int f = 0; f < block.CopiedFaceCount(); ++f) {
            if (!block.IsOwnFace(f) || !block.IsPendingFace(f))
                continue;
            if (block.ChangesStayInBlock(f))
                adapter.TryFace(f, dHalf);
            else
                block.LeaveFace(f);
        }
    };
    CMeshBlocks blocks(m_refiner);
    const tagBLOCKS_LEFT left = blocks.RunOnLeft(blocks.Run(walk), walk);
    for (int f : left.aFaces)
        TryFace(f, dHalf);
}

void CDetailAdapter::TryFace(int nFace, double dHalf) {
    const CMeshFace& face = m_mesh.Face(nFace);
    if (face.IsDeleted() || face.aPoints.empty())
        return;
    m_refiner.CheckCancel();
    if (TolGreater(m_normals.FitErrorOf(nFace), dHalf))
        TryFlipOrSplit(nFace);
}

void CDetailAdapter::TryFlipOrSplit(int nFace) {
    for (const EdgeEnds& ends : EdgeEndsOf(m_mesh.Face(nFace).aEdges, m_aScratchEnds)) {
        CMeshEdge* pEdge = m_mesh.FindEdge(ends.first, ends.second);
        if (pEdge == nullptr || !IsFlatInnerEdge(pEdge, 90.0f, true))
            continue;
        if (FlipEdge(pEdge, false, true))
            return;
        pEdge = m_mesh.FindEdge(ends.first, ends.second);
        if (pEdge != nullptr && SplitEdge(pEdge, false, true))
            return;
    }
}

double CDetailAdapter::MeanFitError() {
    return FitErrors().Mean();
}

CDetailAdapter::tagFIT_ERRORS CDetailAdapter::FitErrors() {
    // The faces' errors are worked out on the pool; the sum is taken here in
    // face order, so it is the same whatever the number of threads.
    m_refiner.ComputeFitErrors(m_aFitErrors);
    tagFIT_ERRORS errors;
    for (int f = 0; f < m_mesh.m_nFaces; ++f) {
        m_refiner.CheckCancel();
        const CMeshFace& face = m_mesh.Face(f);
        if (face.IsDeleted() || face.aPoints.empty())
            continue;
        errors.dTotal += m_aFitErrors[static_cast<std::size_t>(f)];
        ++errors.nFaces;
    }
    return errors;
}

void CDetailAdapter::CollapsePointlessFaces() {
    for (int f = 0; f < m_mesh.m_nFaces; ++f) {
        const CMeshFace& face = m_mesh.Face(f);
        if (face.IsDeleted() || !face.aPoints.empty())
            continue;
        for (const EdgeEnds& ends : EdgeEndsOf(face.aEdges, m_aScratchEnds)) {
            CMeshEdge* pEdge = m_mesh.FindEdge(ends.first, ends.second);
            if (pEdge != nullptr && CollapseInnerEdge(pEdge))
                break;
        }
    }
}

int CDetailAdapter::CollapseInnerEdge(CMeshEdge* pEdge) {
    // The conditions are all tested; the cheap ones go first.
    const int a = pEdge->nEnd0;
    const int b = pEdge->nEnd1;
    if (pEdge->aFaces.size() < 2 || !IsInnerVertex(a) || !IsInnerVertex(b))
        return 0;
    for (int v : {a, b}) {
        for (int f : m_mesh.Vertex(v).aFaces) {
            if (!m_mesh.Face(f).aPoints.empty())
                return 0;
        }
    }
    if (EdgeCount(m_mesh, a) + EdgeCount(m_mesh, b) >= 13 ||
        !IsFlatInnerEdge(pEdge, 10.0f, false) || !m_mesh.IsEnableUniteVertex(a, b))
        return 0;
    m_mesh.UniteVertex(a, b);
    m_mesh.RepairAround(b);
    m_refiner.MoveVertex(b, true);
    return 1;
}

std::vector<int> CDetailAdapter::AllVertices() const {
    std::vector<int> aVertices(static_cast<std::size_t>(m_mesh.TotalVertexCount()));
    for (std::size_t v = 0; v < aVertices.size(); ++v)
        aVertices[v] = static_cast<int>(v);
    return aVertices;
}

void CDetailAdapter::ReduceHighValence() {
    ReduceHighValence(AllVertices(), nullptr);
}

void CDetailAdapter::ReduceHighValence(const std::vector<int>& aVertices, CMeshBlock* pBlock) {
    // The vertices by falling edge count, equals by number. The counts are
    // taken beside the numbers once: the sort then reads one array.
    std::vector<std::pair<int, int>> aOrder(aVertices.size());
    for (std::size_t i = 0; i < aOrder.size(); ++i)
        aOrder[i] = {EdgeCount(m_mesh, aVertices[i]), aVertices[i]};
    std::vector<std::pair<int, int>> aBuffer;
    StableRadixSort(aOrder, aBuffer, [](const std::pair<int, int>& counted) {
        return ~AscendingKey(counted.first);
    });
    // The walk reads every vertex's edge count, the records in no order the
    // processor could foresee: each is asked for a few vertices ahead.
    constexpr std::size_t RECORDS_AHEAD = 8;
    for (std::size_t i = 0; i < aOrder.size(); ++i) {
        if (i + RECORDS_AHEAD < aOrder.size())
            PrefetchForRead(&m_mesh.Vertex(aOrder[i + RECORDS_AHEAD].second).aEdges);
        const int v = aOrder[i].second;
        m_refiner.CheckCancel();
        if (pBlock != nullptr && !pBlock->IsInside(v)) {
            pBlock->LeaveVertex(v);
            continue;
        }
        if (EdgeCount(m_mesh, v) <= 6)
            continue;
        for (const EdgeEnds& ends : EdgeEndsOf(m_mesh.Vertex(v).aEdges, m_aScratchEnds)) {
            CMeshEdge* pEdge = m_mesh.FindEdge(ends.first, ends.second);
            if (pEdge == nullptr || pEdge->aFaces.size() != 2)
                continue;
            const int a = pEdge->nEnd0;
            const int b = pEdge->nEnd1;
            const int h = m_mesh.Face(pEdge->aFaces[0]).ThirdVertex(a, b);
            const int c = m_mesh.Face(pEdge->aFaces[1]).ThirdVertex(a, b);
            if (h < 0 || c < 0)
                continue;
            // Both tests only read: the cheaper one first.
            if (EdgeCount(m_mesh, h) + EdgeCount(m_mesh, c) + 2 >=
                EdgeCount(m_mesh, a) + EdgeCount(m_mesh, b))
                continue;
            if (m_mesh.VertexHasBoundaryEdge(a) || m_mesh.VertexHasBoundaryEdge(b) ||
                m_mesh.VertexHasBoundaryEdge(h) || m_mesh.VertexHasBoundaryEdge(c))
                continue;
            if (FlipEdge(pEdge, true, true) && EdgeCount(m_mesh, v) <= 6)
                break;
        }
    }
}

void CDetailAdapter::RelaxInterior() {
    RelaxInterior(AllVertices(), nullptr);
}

void CDetailAdapter::RelaxInterior(const std::vector<int>& aVertices, CMeshBlock* pBlock) {
    for (std::size_t i = 0; i < aVertices.size(); ++i) {
        PrefetchRelaxAhead(m_mesh, aVertices, i);
        const int v = aVertices[i];
        const CMeshVertex& vertex = m_mesh.Vertex(v);
        if (vertex.aFaces.empty() || vertex.aFaces.size() != vertex.aEdges.size())
            continue;
        m_refiner.CheckCancel();
        if (pBlock != nullptr && !pBlock->IsInside(v)) {
            pBlock->LeaveVertex(v);
            continue;
        }
        std::vector<int>& aFaces = m_aScratchFaces;
        aFaces.assign(vertex.aFaces.begin(), vertex.aFaces.end());
        std::vector<tagMESH_POINT*>& aPoints = m_aScratchPoints;
        aPoints.clear();
        bool bAllHold = true;
        for (int f : aFaces) {
            const CFacePointList& aFacePoints = m_mesh.Face(f).aPoints;
            bAllHold = bAllHold && !aFacePoints.empty();
            aPoints.insert(aPoints.end(), aFacePoints.begin(), aFacePoints.end());
        }
        if (!bAllHold)
            continue;
        m_refiner.MoveVertex(v, false);
        for (int f : aFaces)
            m_refiner.ComputeFaceWeight(f);
        m_refiner.AssignToNearestFace(aPoints, aFaces);
    }
}

void CDetailAdapter::CleanUp() {
    // Each block reduces and relaxes the vertices inside it, then shifted
    // blocks those left on the borders; the rest follow on the whole mesh.
    const MeshBlockWalk walk = [](CMeshBlock& block, CDetailAdapter& adapter) {
        std::vector<int> aOwn;
        for (int v = 0; v < block.CopiedVertexCount(); ++v) {
            if (block.IsOwnVertex(v) && block.IsPendingVertex(v))
                aOwn.push_back(v);
        }
        adapter.ReduceHighValence(aOwn, &block);
        adapter.RelaxInterior(aOwn, &block);
    };
    CMeshBlocks blocks(m_refiner);
    const tagBLOCKS_LEFT left = blocks.RunOnLeft(blocks.Run(walk), walk);
    ReduceHighValence(left.aVertices, nullptr);
    RelaxInterior(left.aVertices, nullptr);
    m_mesh.Compact();
    m_refiner.ComputeFaceWeights();
    m_refiner.ReassignPoints();
}

bool CDetailAdapter::DihedralAbove(const CMeshEdge* pEdge, float fLimit) const {
    if (pEdge->aFaces.size() < 2)
        return false;
    return AngleAbove(m_normals.Of(pEdge->aFaces[0]), m_normals.Of(pEdge->aFaces[1]), fLimit);
}

bool CDetailAdapter::HasRightAngle(int a, int b, int v) const {
    const VECTORF posA = m_mesh.VertexPosition(a);
    const VECTORF posB = m_mesh.VertexPosition(b);
    const VECTORF posV = m_mesh.VertexPosition(v);
    return IsRightOrObtuse(posB - posA, posV - posA) || IsRightOrObtuse(posA - posB, posV - posB);
}

bool CDetailAdapter::IsInnerVertex(int v) const {
    const CMeshVertex& vertex = m_mesh.Vertex(v);
    if (vertex.nIndex == -1 || !(vertex.nFlags & MESHVERTEX_NEAR_INSIDE))
        return false;
    return std::all_of(vertex.aEdges.begin(), vertex.aEdges.end(), [&](const CMeshEdge* pEdge) {
        return (m_mesh.Vertex(pEdge->OtherEnd(v)).nFlags & MESHVERTEX_NEAR_INSIDE) != 0;
    });
}

bool CDetailAdapter::IsFlatInnerEdge(const CMeshEdge* pEdge, float fLimit, bool bExactlyTwo) const {
    const std::size_t nFaces = pEdge->aFaces.size();
    if (bExactlyTwo ? nFaces != 2 : nFaces < 2)
        return false;
    const CMeshFace* apFaces[2] = {&m_mesh.Face(pEdge->aFaces[0]), &m_mesh.Face(pEdge->aFaces[1])};
    for (const CMeshFace* pFace : apFaces) {
        for (const CMeshEdge* pSide : pFace->aEdges) {
            if (pSide->aFaces.size() < 2)
                return false;
        }
    }
    // The sides share their faces: each face normal is worked out once. The
    // edge is a side of both faces: tested with the first, it passes again
    // with the second.
    for (const CMeshFace* pFace : apFaces) {
        for (const CMeshEdge* pSide : pFace->aEdges) {
            if (pFace == apFaces[1] && pSide == pEdge)
                continue;
            const VECTORF n0 = m_normals.Of(pSide->aFaces[0]);
            const VECTORF n1 = m_normals.Of(pSide->aFaces[1]);
            if (AngleAbove(n0, n1, fLimit))
                return false;
        }
    }
    return true;
}

void CDetailAdapter::ComputeWeightsAround(int v) {
    for (int f : m_mesh.Vertex(v).aFaces)
        m_refiner.ComputeFaceWeight(f);
}

void CDetailAdapter::UnlinkFaces(int nFirst, int nSecond) {
    m_mesh.UnlinkFace(m_mesh.Face(nFirst));
    m_mesh.UnlinkFace(m_mesh.Face(nSecond));
}

void CDetailAdapter::SetFaceVertices(int nFace, int w0, int w1, int w2) {
    CMeshFace& face = m_mesh.Face(nFace);
    if (face.IsLinked())
        m_mesh.UnlinkFace(face);
    face.nId = nFace;
    face.aVertices = {w0, w1, w2};
    m_mesh.LinkFace(face);
}
