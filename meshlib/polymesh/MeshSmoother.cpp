// Vertex moves and the smoothing loop of CMeshRefiner.
#include "meshlib/polymesh/MeshRefiner.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/support/StableRadixSort.h"
#include "platform/geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <utility>

namespace {

// Compares two positions component by component within the library tolerance; ComputePriority uses
// it to tell whether corner A already stands at a position it has taken as a spread neighbour.
bool SamePosition(const VECTORF& a, const VECTORF& b) {
    return TolEqual(a.x, b.x) && TolEqual(a.y, b.y) && TolEqual(a.z, b.z);
}

// Index 0 gives x, 1 gives y, and any other value gives z. The result is a double so that the sums
// over points and faces accumulate in double precision.
double Component(const VECTORF& v, int c) {
    return c == 0 ? v.x : (c == 1 ? v.y : v.z);
}

} // namespace

// Reads the packed x, y, z triples from the smoothing copy when it covers the face, and otherwise
// reads the face's own point list. Both sources are walked in list order.
template <typename Visit> void CMeshRefiner::ForEachFacePoint(int nFace, Visit visit) const {
    if (m_faceRecords.CoversPoints(nFace)) {
        const float* p = m_faceRecords.PointCoords(nFace);
        const float* pEnd = p + 3 * m_faceRecords.PointCount(nFace);
        for (; p != pEnd; p += 3)
            visit(p[0], p[1], p[2]);
        return;
    }
    for (const tagMESH_POINT* p : m_pMesh->Face(nFace).aPoints)
        visit(p->x, p->y, p->z);
}

// Chooses its source exactly as ForEachFacePoint does, so the count always equals the number of
// points that ForEachFacePoint visits for the same face.
std::size_t CMeshRefiner::FacePointCount(int nFace) const {
    if (m_faceRecords.CoversPoints(nFace))
        return static_cast<std::size_t>(m_faceRecords.PointCount(nFace));
    return m_pMesh->Face(nFace).aPoints.size();
}

bool CMeshRefiner::FaceCorners(int nFace, int v, int& a, int& b) const {
    if (m_faceRecords.CoversCorners(nFace))
        return m_faceRecords.OtherVertices(nFace, v, a, b);
    return m_pMesh->Face(nFace).OtherVertices(v, a, b);
}

// Vertices beyond the copy are read from the mesh. This covers every vertex outside Smooth, where
// the copy is empty.
VECTORF CMeshRefiner::Position(int v) const {
    if (static_cast<std::size_t>(v) < m_aPositions.size())
        return m_aPositions[static_cast<std::size_t>(v)];
    return m_pMesh->VertexPosition(v);
}

// Falls back to FaceWeight, which may grow m_aFaceNormals. That makes this call unfit for several
// vertices at once; ReadSmoothingWeight is the variant for that case.
VECTORF CMeshRefiner::SmoothingWeight(int nFace) {
    if (m_faceRecords.CoversWeight(nFace))
        return m_faceRecords.Weight(nFace);
    return FaceWeight(nFace);
}

// Same lookup as SmoothingWeight, but a face beyond the table has its weight worked out from its
// corners and is never stored, so the object is not changed.
VECTORF CMeshRefiner::ReadSmoothingWeight(int nFace) const {
    if (m_faceRecords.CoversWeight(nFace))
        return m_faceRecords.Weight(nFace);
    if (static_cast<std::size_t>(nFace) < m_aFaceNormals.size())
        return m_aFaceNormals[static_cast<std::size_t>(nFace)];
    return WeightOf(m_pMesh->Face(nFace));
}

// Faces whose corners are not in the copy use the mesh's own flat-face test. Faces that are copied
// are tested on the positions from the copy.
bool CMeshRefiner::HasFlatFace(int v) const {
    for (int f : m_pMesh->Vertex(v).aFaces) {
        int aCorners[3];
        if (!m_faceRecords.Corners(f, aCorners)) {
            if (m_pMesh->IsFlatFace(m_pMesh->Face(f)))
                return true;
            continue;
        }
        const VECTORF aPositions[3] = {Position(aCorners[0]), Position(aCorners[1]),
                                       Position(aCorners[2])};
        if (CPolyMesh::IsFlatTriangle(aPositions))
            return true;
    }
    return false;
}

// The mesh appends relinked faces to m_aFaceJournal only while Smooth has set the journal. Only
// those faces are refreshed, and the journal is then emptied so that no face is refreshed twice.
void CMeshRefiner::FollowFaceChanges() {
    if (m_aFaceJournal.empty())
        return;
    m_faceRecords.RefreshCorners(*m_pMesh, m_aFaceJournal);
    m_aFaceJournal.clear();
}

// The journal is detached first, so that no later relink writes into a vector being dropped. The
// points go back to m_assigned before Clear so that the coordinate block is kept. Swapping with an
// empty vector releases the capacity of the positions.
void CMeshRefiner::DropSmoothingCopies() {
    m_pMesh->SetFaceJournal(nullptr);
    m_aFaceJournal.clear();
    // The point coordinates' block serves the assignments after smoothing.
    m_faceRecords.ReturnPoints(m_assigned);
    m_faceRecords.Clear();
    std::vector<VECTORF>().swap(m_aPositions);
}

// One entry is added per face even when the face has no two other corners. This keeps aCorners[i]
// lined up with aFaces[i] in MoveVertex.
void CMeshRefiner::CollectFaceCorners(int v, std::vector<tagFACE_CORNERS>& aCorners) const {
    aCorners.clear();
    for (int f : m_pMesh->Vertex(v).aFaces) {
        tagFACE_CORNERS& corners = aCorners.emplace_back();
        corners.nPoints = FacePointCount(f);
        corners.bHas = FaceCorners(f, v, corners.a, corners.b);
    }
}

// For faces with (A, B) = (1, 2) and then (1, 3), the first face gives 1; the second finds 1
// already taken and gives 3. Only A is checked, so B may repeat an earlier neighbour.
void CMeshRefiner::CollectNeighbours(const std::vector<tagFACE_CORNERS>& aCorners,
                                     std::vector<int>& aNeighbours) {
    aNeighbours.clear();
    for (const tagFACE_CORNERS& corners : aCorners) {
        if (!corners.bHas)
            continue;
        const bool bUsed =
            std::find(aNeighbours.begin(), aNeighbours.end(), corners.a) != aNeighbours.end();
        aNeighbours.push_back(bUsed ? corners.b : corners.a);
    }
}

// The public move stores any weight missing from the table.
void CMeshRefiner::MoveVertex(int v, bool bRepair, float fLambda) {
    MoveVertex(v, fLambda, m_aScratchCorners, m_aScratchVertices, true);
    // RepairAround does nothing to a vertex without flat faces: asked here
    // through the copies, most vertices never reach the face records.
    if (bRepair && HasFlatFace(v)) {
        m_pMesh->RepairAround(v);
        FollowFaceChanges();
    }
}

// Setting the derivative in V of e*sum|V-N_i|^2 + sum|wx V + wy A + wz B - p|^2 to zero gives V =
// (e*sum N_i - sum wx(wy A + wz B - p)) / (e*n + sum wx^2). The numerator and denominator below
// are built term by term from this.
void CMeshRefiner::MoveVertex(int v, float fLambda, std::vector<tagFACE_CORNERS>& aCorners,
                              std::vector<int>& aNeighbours, bool bStoreWeights) {
    CPolyMesh& mesh = *m_pMesh;
    // Nothing below changes the vertex's face list.
    const CVertexFaceList& aFaces = mesh.Vertex(v).aFaces;
    if (aFaces.empty())
        return;
    // Each face's other corners and point count are looked up once, for
    // the neighbours and again for the points.
    CollectFaceCorners(v, aCorners);
    CollectNeighbours(aCorners, aNeighbours);
    std::size_t nPoints = 0;
    for (const tagFACE_CORNERS& corners : aCorners)
        nPoints += corners.nPoints;
    // Integer division. For example, 40 points give 40/16 + 1 = 3, so e = 3 * 0.4 = 1.2. Vertices
    // with more points get a stronger pull towards their neighbours.
    const double e = static_cast<double>(nPoints / 16 + 1) * fLambda;

    double aNumerator[3] = {0, 0, 0};
    double dDenominator = e * static_cast<double>(aNeighbours.size());
    for (int nNeighbour : aNeighbours) {
        const VECTORF pos = Position(nNeighbour);
        for (int c = 0; c < 3; ++c)
            aNumerator[c] += e * Component(pos, c);
    }
    for (std::size_t i = 0; i < aCorners.size(); ++i) {
        const tagFACE_CORNERS& corners = aCorners[i];
        if (!corners.bHas)
            continue;
        // Index i refers to the same face in both lists, because CollectFaceCorners followed the
        // face list order.
        const int f = aFaces[i];
        const VECTORF w = bStoreWeights ? SmoothingWeight(f) : ReadSmoothingWeight(f);
        const VECTORF posA = Position(corners.a);
        const VECTORF posB = Position(corners.b);
        ForEachFacePoint(f, [&](float px, float py, float pz) {
            const float p[3] = {px, py, pz};
            for (int c = 0; c < 3; ++c) {
                const double dRest = static_cast<double>(w.y) * Component(posA, c) +
                                     static_cast<double>(w.z) * Component(posB, c) - p[c];
                aNumerator[c] -= static_cast<double>(w.x) * dRest;
            }
        });
        // Adds one wx^2 term for each point visited above, because the count comes from the same
        // source as the visit.
        dDenominator += static_cast<double>(corners.nPoints) * w.x * w.x;
    }
    // A zero denominator means the vertex has no neighbours and no points on faces with corners.
    // In that case the vertex keeps its position.
    if (TolIsZero(dDenominator))
        return;
    const VECTORF moved(static_cast<float>(aNumerator[0] / dDenominator),
                        static_cast<float>(aNumerator[1] / dDenominator),
                        static_cast<float>(aNumerator[2] / dDenominator));
    mesh.Vertex(v).SetPosition(moved);
    // The copy is updated as well, so that later moves and priorities in the same pass see the new
    // position.
    if (static_cast<std::size_t>(v) < m_aPositions.size())
        m_aPositions[static_cast<std::size_t>(v)] = moved;
}

int CMeshRefiner::ComputePriority(int v, double& fMisfit, float fLambda) {
    // The weight table is grown here where needed, as every other caller of
    // FaceWeight would.
    for (int f : m_pMesh->Vertex(v).aFaces)
        SmoothingWeight(f);
    return ComputePriority(v, fMisfit, fLambda, m_aScratchPositions);
}

// Takes one spread neighbour per face with corners: A, unless a neighbour at A's position is
// already taken, in which case B. The priority is fLambda * sum((nFaces*fLambda*q_c)^2) + b. For
// example, 3 faces with fLambda 0.4 give a scale of 1.2.
int CMeshRefiner::ComputePriority(int v, double& fMisfit, float fLambda,
                                  std::vector<VECTORF>& aUsed) const {
    CPolyMesh& mesh = *m_pMesh;
    CMeshVertex& vertex = mesh.Vertex(v);
    // fMisfit is reset before the early return, so a vertex without faces reports 0 and its
    // priority is left unchanged.
    fMisfit = 0.0;
    if (vertex.aFaces.empty())
        return 0;
    const VECTORF posV = Position(v);
    double aResidual[3] = {0, 0, 0};
    double aSpread[3] = {0, 0, 0};
    aUsed.clear();
    int nFaces = 0;
    for (int f : vertex.aFaces) {
        int a = -1, b = -1;
        if (!FaceCorners(f, v, a, b))
            continue;
        ++nFaces;
        const VECTORF w = ReadSmoothingWeight(f);
        const VECTORF posA = Position(a);
        const VECTORF posB = Position(b);
        ForEachFacePoint(f, [&](float px, float py, float pz) {
            const float p[3] = {px, py, pz};
            for (int c = 0; c < 3; ++c) {
                const double d = static_cast<double>(w.x) * Component(posV, c) +
                                 static_cast<double>(w.y) * Component(posA, c) +
                                 static_cast<double>(w.z) * Component(posB, c) - p[c];
                aResidual[c] += d * d;
            }
        });
        const bool bUsed = std::any_of(aUsed.begin(), aUsed.end(),
                                       [&](const VECTORF& s) { return SamePosition(s, posA); });
        const VECTORF s = bUsed ? posB : posA;
        aUsed.push_back(s);
        for (int c = 0; c < 3; ++c) {
            const double d = Component(posV, c) - Component(s, c);
            aSpread[c] += d * d;
        }
    }
    // b is the sum of the squares of the three per-component residual sums. It is never negative,
    // so any positive value marks a misfit.
    const double b =
        aResidual[0] * aResidual[0] + aResidual[1] * aResidual[1] + aResidual[2] * aResidual[2];
    const double dScale = static_cast<double>(nFaces) * fLambda;
    double dSpread = 0.0;
    for (double q : aSpread)
        dSpread += (dScale * q) * (dScale * q);
    vertex.fPriority = static_cast<float>(fLambda * dSpread + b);
    fMisfit = b;
    return 1;
}

bool CMeshRefiner::ComputePriorities(const std::vector<int>& aVertices) {
    // Every vertex's priority only reads positions, weights and points and
    // writes its own record: ranges of vertices run side by side, each in
    // vertex order, which walks the mesh data far more in step than the
    // move order.
    constexpr std::size_t VERTICES_PER_RANGE = 2048;
    // One char per range, written only by that range. Unlike the packed bits of std::vector<bool>,
    // separate chars can be written by concurrent ranges without sharing a byte.
    std::vector<char> aAnyMisfit(
        static_cast<std::size_t>(RangeCount(aVertices.size(), VERTICES_PER_RANGE)), 0);
    RunRanges(aVertices.size(), VERTICES_PER_RANGE,
              [&](int nRange, std::size_t nBegin, std::size_t nEnd) {
                  // Each range has its own list, so ranges running side by side never share a work
                  // list.
                  std::vector<VECTORF> aUsed;
                  bool bAny = false;
                  for (std::size_t i = nBegin; i < nEnd; ++i) {
                      PrefetchAhead(aVertices, i);
                      double d = 0.0;
                      ComputePriority(aVertices[i], d, DEFAULT_LAMBDA, aUsed);
                      bAny = bAny || d > 0.0;
                  }
                  aAnyMisfit[static_cast<std::size_t>(nRange)] = bAny;
              });
    // bAny is stored as 0 or 1, so a single 1 means that some range found a misfit.
    return std::find(aAnyMisfit.begin(), aAnyMisfit.end(), 1) != aAnyMisfit.end();
}

void CMeshRefiner::SortByPriority(std::vector<int>& aOrder) {
    SortByPriority(aOrder, m_aScratchKeyed, m_aScratchKeyedBuffer);
}

// The stable sort keeps equal priorities in their input order. DescendingKey is only used when
// every priority is a number.
void CMeshRefiner::SortByPriority(std::vector<int>& aOrder,
                                  std::vector<std::pair<float, int>>& aKeyed,
                                  std::vector<std::pair<float, int>>& aBuffer) const {
    // The keys are copied next to the vertex numbers: the sort then reads
    // one array instead of the vertex records.
    aKeyed.clear();
    bool bAllNumbers = true;
    for (int v : aOrder) {
        const float fPriority = m_pMesh->Vertex(v).fPriority;
        bAllNumbers = bAllNumbers && !std::isnan(fPriority);
        aKeyed.emplace_back(fPriority, v);
    }
    if (bAllNumbers) {
        StableRadixSort(aKeyed, aBuffer, [](const std::pair<float, int>& keyed) {
            return DescendingKey(keyed.first);
        });
    } else {
        // Priorities that are not numbers have no place in the order: the
        // comparison sort decides as it always did.
        std::stable_sort(aKeyed.begin(), aKeyed.end(),
                         [](const auto& l, const auto& r) { return l.first > r.first; });
    }
    // Writes the sorted vertex numbers back in place; aOrder keeps its size.
    for (std::size_t i = 0; i < aOrder.size(); ++i)
        aOrder[i] = aKeyed[i].second;
}

// The order matters. Points are assigned and taken into the records first. Every vertex is then
// repaired, so that the corner copy is taken after all repair relinks. Only then is the journal
// started to track later relinks, and the positions are copied last.
void CMeshRefiner::Smooth() {
    CPolyMesh& mesh = *m_pMesh;
    // The copies go on every way out, a cancel included.
    struct CCopiesScope {
        CMeshRefiner& refiner;
        ~CCopiesScope() { refiner.DropSmoothingCopies(); }
    } copiesScope{*this};
    ReassignPoints();
    m_faceRecords.TakePoints(mesh, m_assigned);
    std::vector<int> aByNumber;
    aByNumber.reserve(static_cast<std::size_t>(mesh.TotalVertexCount()));
    for (int v = 0; v < mesh.TotalVertexCount(); ++v) {
        mesh.RepairAround(v);
        aByNumber.push_back(v);
    }
    m_faceRecords.CopyCorners(mesh);
    m_faceRecords.CopyWeights(mesh, m_aFaceNormals);
    mesh.SetFaceJournal(&m_aFaceJournal);
    // Only the vertex moves change positions while smoothing.
    m_aPositions.resize(static_cast<std::size_t>(mesh.TotalVertexCount()));
    for (int v = 0; v < mesh.TotalVertexCount(); ++v)
        m_aPositions[static_cast<std::size_t>(v)] = mesh.VertexPosition(v);
    // The misfits are not negative: their sum is above 0 when one is.
    if (ComputePriorities(aByNumber)) {
        double dPrevious = 0.0;
        // With dPrevious = 100, a pass moving 95 gives 1 - 0.95 = 0.05 < 0.1, so the loop stops. A
        // pass moving 50 gives 0.5, so the loop continues with a fresh assignment.
        for (int nPass = 0;; ++nPass) {
            const double dMoved = MovePass();
            // Stops once a pass moves the surface by more than 90% of the
            // pass before; a pass after one that moved nothing ends it too.
            if (nPass > 0 && (dPrevious <= 0.0 || 1.0 - dMoved / dPrevious < 0.1))
                break;
            dPrevious = dMoved;
            // The coordinate block goes back to m_assigned before ReassignPoints rebuilds it, and
            // the new assignment is taken into the records right after.
            m_faceRecords.ReturnPoints(m_assigned);
            ReassignPoints();
            m_faceRecords.TakePoints(mesh, m_assigned);
            ComputePriorities(aByNumber);
        }
    }
    // Compacting renumbers the faces: the copies would no longer match.
    DropSmoothingCopies();
    mesh.Compact();
    // Compact renumbers the faces, so the weights are rebuilt for the new face slots.
    ComputeFaceWeights();
}
