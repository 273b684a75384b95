#include "meshlib/polymesh/MeshRefiner.h"

#include "meshlib/pipeline/MeshProgress.h"
#include "meshlib/polymesh/DetailAdapter.h"
#include "meshlib/polymesh/NearestCentres.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/support/LargeBlockAllocator.h"
#include "meshlib/support/PoolRanges.h"
#include "meshlib/support/Prefetch.h"
#include "meshlib/voxels/CellFaceIndex.h"
#include "meshlib/voxels/VoxelGrid.h"
#include "platform/geometry/Tolerance.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {
// Faces of one range of the passes over all faces.
constexpr std::size_t FACES_PER_RANGE = 4096;
} // namespace

int CMeshRefiner::Refine(int nDetail) {
    ComputeFaceWeights();
    Smooth();
    SetPos(GetPos() + 10);
    const float fTolerance = static_cast<float>(nDetail) * 0.001f;
    CDetailAdapter(*this).AdaptToTolerance(fTolerance);
    return 1;
}

int CMeshRefiner::RangeCount(std::size_t nCount, std::size_t nPerRange) const {
    return pool_ranges::RangeCount(m_pPool, nCount, nPerRange);
}

void CMeshRefiner::RunRanges(std::size_t nCount, std::size_t nPerRange, const RangeBody& body) {
    pool_ranges::RunRanges(m_pPool, nCount, nPerRange, body);
}

void CMeshRefiner::ComputeFaceWeights() {
    m_aFaceNormals.assign(static_cast<std::size_t>(m_pMesh->m_nFaces), VECTORF());
    // Every face's weight depends on its own corners only.
    RunRanges(m_aFaceNormals.size(), FACES_PER_RANGE,
              [&](int, std::size_t nBegin, std::size_t nEnd) {
                  for (std::size_t f = nBegin; f < nEnd; ++f) {
                      const CMeshFace& face = m_pMesh->Face(static_cast<int>(f));
                      if (!face.IsDeleted())
                          m_aFaceNormals[f] = WeightOf(face);
                  }
              });
}

void CMeshRefiner::ComputeFitErrors(std::vector<float>& aErrors) {
    aErrors.assign(static_cast<std::size_t>(m_pMesh->m_nFaces), 0.0f);
    RunRanges(aErrors.size(), FACES_PER_RANGE, [&](int, std::size_t nBegin, std::size_t nEnd) {
        for (std::size_t f = nBegin; f < nEnd; ++f) {
            const CMeshFace& face = m_pMesh->Face(static_cast<int>(f));
            if (!face.IsDeleted())
                aErrors[f] = m_pMesh->FitError(face);
        }
    });
}

VECTORF CMeshRefiner::WeightOf(const CMeshFace& face) const {
    const VECTORF c = m_pMesh->FaceCentre(face);
    const double dSum = static_cast<double>(c.x) + c.y + c.z;
    // The grid puts the mesh far from the origin on the positive side; a
    // centre whose coordinates cancel out gets equal weights.
    if (TolIsZero(dSum))
        return VECTORF(1.0f / 3, 1.0f / 3, 1.0f / 3);
    return VECTORF(static_cast<float>(c.x / dSum), static_cast<float>(c.y / dSum),
                   static_cast<float>(c.z / dSum));
}

void CMeshRefiner::ComputeFaceWeight(int nFace) {
    const std::size_t nSlot = static_cast<std::size_t>(nFace);
    if (nSlot >= m_aFaceNormals.size()) {
        // Grows geometrically: splits add faces one pair at a time.
        if (nSlot >= m_aFaceNormals.capacity())
            m_aFaceNormals.reserve(std::max(nSlot + 1, m_aFaceNormals.capacity() * 2));
        m_aFaceNormals.resize(nSlot + 1);
    }
    m_aFaceNormals[nSlot] = WeightOf(m_pMesh->Face(nFace));
}

const VECTORF& CMeshRefiner::FaceWeight(int nFace) {
    if (static_cast<std::size_t>(nFace) >= m_aFaceNormals.size())
        ComputeFaceWeight(nFace);
    return m_aFaceNormals[static_cast<std::size_t>(nFace)];
}

namespace {
// The 9 rows of 3 cells along x around a cell, as (y, z) offsets: its own
// row first, the rows beside it next, the diagonal ones last, so that the
// nearest centre tends to come early in the candidate list.
constexpr int ROW_OFFSETS[9][2] = {{0, 0},   {0, -1}, {0, 1},  {-1, 0}, {1, 0},
                                   {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
// How many points ahead point assignment starts loading a point.
constexpr int POINTS_AHEAD = 4;
} // namespace

void CMeshRefiner::IndexFaceCentres() {
    CPolyMesh& mesh = *m_pMesh;
    // The index and centres are kept from call to call: fresh arrays of
    // this size would come as new pages from the system every time.
    CCellFaceIndex& index = m_scratchFaceIndex;
    index.Clear();
    index.Reserve(static_cast<std::size_t>(mesh.m_nFaces));
    // Every centre is needed by the points of up to 27 cells: computed once.
    std::vector<VECTORF>& aFaceCentres = m_aScratchFaceCentres;
    if (aFaceCentres.capacity() < static_cast<std::size_t>(mesh.m_nFaces)) {
        aFaceCentres.clear();
        aFaceCentres.reserve(static_cast<std::size_t>(mesh.m_nFaces));
        large_block::AdviseCapacity(aFaceCentres);
    }
    aFaceCentres.resize(static_cast<std::size_t>(mesh.m_nFaces));
    std::vector<int>& aFaceCells = m_aScratchFaceCells;
    aFaceCells.resize(static_cast<std::size_t>(mesh.m_nFaces));
    // The centres and their cells, face by face on the pool (every entry is
    // written there); the index is then filled in face order.
    RunRanges(aFaceCentres.size(), FACES_PER_RANGE, [&](int, std::size_t nBegin, std::size_t nEnd) {
        for (std::size_t f = nBegin; f < nEnd; ++f) {
            CMeshFace& face = mesh.Face(static_cast<int>(f));
            if (face.IsDeleted()) {
                aFaceCentres[f] = VECTORF();
                aFaceCells[f] = -1;
                continue;
            }
            const VECTORF c = mesh.FaceCentre(face);
            aFaceCentres[f] = c;
            const float p[3] = {c.x, c.y, c.z};
            aFaceCells[f] = m_pGrid->PointToCell(p);
            face.aPoints.clear();
        }
    });
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        const int nCell = aFaceCells[static_cast<std::size_t>(f)];
        if (nCell >= 0)
            index.Add(nCell, f);
    }
    index.Finish(aFaceCentres, m_pPool);
}

void CMeshRefiner::GatherCandidates(int nCell, tagASSIGNMENT_RANGE& range) const {
    const CCellFaceIndex& index = m_scratchFaceIndex;
    int i, j, k;
    m_pGrid->CellCoords(nCell, i, j, k);
    range.candidates.Start(index, *m_pGrid, j, k);
    const int nFirstI = std::max(i - 1, 0);
    const int nLastI = std::min(i + 1, m_pGrid->CellsAlong(0) - 1);
    for (std::size_t nRow = 0; nRow < std::size(ROW_OFFSETS); ++nRow) {
        const int nDy = ROW_OFFSETS[nRow][0];
        const int nDz = ROW_OFFSETS[nRow][1];
        const int nj = j + nDy;
        const int nk = k + nDz;
        if (nj < 0 || nk < 0 || nj >= m_pGrid->CellsAlong(1) || nk >= m_pGrid->CellsAlong(2))
            continue;
        const auto [nBegin, nEnd] = range.aRows[nRow].Run(m_pGrid->CellNumber(nFirstI, nj, nk),
                                                          m_pGrid->CellNumber(nLastI, nj, nk));
        range.candidates.AddRow(nBegin, nEnd, nDy, nDz);
    }
}

int CMeshRefiner::NearestInNeighbourOrder(int nCell, const tagMESH_POINT& point,
                                          tagASSIGNMENT_RANGE& range) const {
    std::vector<int>& aFaces = range.aOrderedCandidates;
    CNearestCentres& centres = range.orderedCentres;
    if (range.nOrderedCell != nCell) {
        int aNeighbours[26];
        m_pGrid->Neighbours26(nCell, aNeighbours);
        aFaces.clear();
        for (int nNeighbour : aNeighbours)
            m_scratchFaceIndex.AppendFaces(nNeighbour, aFaces);
        m_scratchFaceIndex.AppendFaces(nCell, aFaces);
        centres.Clear();
        for (int f : aFaces)
            centres.Add(m_aScratchFaceCentres[static_cast<std::size_t>(f)]);
        range.nOrderedCell = nCell;
    }
    const int nBest = centres.Nearest(point);
    return nBest >= 0 ? aFaces[static_cast<std::size_t>(nBest)] : -1;
}

void CMeshRefiner::AssignSlots(int nFirstSlot, int nEndSlot, tagASSIGNMENT_RANGE& range) const {
    const CCellPoints& points = m_pGrid->Points();
    // The candidates of a point are the faces centred in the 27 cells around
    // its cell, taken as 9 rows of 3 cells along x. The occupied cells come
    // in ascending order: one forward reader for each row offset.
    range.Start(m_scratchFaceIndex);
    for (int nSlot = nFirstSlot; nSlot < nEndSlot; ++nSlot) {
        const int nCount = points.GetCount(nSlot);
        if (nCount == 0)
            continue;
        const int nCell = points.GetCellOf(nSlot);
        GatherCandidates(nCell, range);
        if (range.candidates.IsEmpty())
            continue;
        const std::int32_t* pIndices = points.GetIndices(nSlot);
        // The points of a cell may lie anywhere in the point store: each is
        // asked for a few points before it is needed.
        for (int i = 0; i < std::min(nCount, POINTS_AHEAD); ++i)
            PrefetchForRead(&points.GetPoint(pIndices[i]));
        for (int i = 0; i < nCount; ++i) {
            if (i + POINTS_AHEAD < nCount)
                PrefetchForRead(&points.GetPoint(pIndices[i + POINTS_AHEAD]));
            tagMESH_POINT& point = points.GetPoint(pIndices[i]);
            // Where another centre is about as near as the nearest, the
            // choice depends on the order of the candidates: the 26
            // neighbours in their usual order, then the cell itself.
            const int nClear = range.candidates.ClearNearestFace(point);
            const int nFace = nClear >= 0 ? nClear : NearestInNeighbourOrder(nCell, point, range);
            if (nFace >= 0)
                range.given.Add(nFace, &point);
        }
    }
}

void CMeshRefiner::ReassignPoints() {
    IndexFaceCentres();
    const CCellPoints& points = m_pGrid->Points();
    // Every point's face depends only on the point, its cell and the face
    // centres: the cells are cut into ranges decided on apart, and their
    // points are handed out in range order, as one pass over the cells gives them.
    const auto nSlots = static_cast<std::size_t>(points.GetOccupiedCount());
    constexpr std::size_t SLOTS_PER_RANGE = 256;
    m_aAssignmentRanges.resize(static_cast<std::size_t>(RangeCount(nSlots, SLOTS_PER_RANGE)));
    RunRanges(nSlots, SLOTS_PER_RANGE, [&](int nRange, std::size_t nBegin, std::size_t nEnd) {
        AssignSlots(static_cast<int>(nBegin), static_cast<int>(nEnd),
                    m_aAssignmentRanges[static_cast<std::size_t>(nRange)]);
    });
    std::vector<const tagGIVEN_POINTS*>& aParts = m_aScratchGivenParts;
    aParts.clear();
    for (const tagASSIGNMENT_RANGE& range : m_aAssignmentRanges)
        aParts.push_back(&range.given);
    m_assigned.Clear();
    m_assigned.Reserve(points.GetListedPointBound());
    m_assigned.HandOut(*m_pMesh, aParts, m_pPool);
}

void CMeshRefiner::AssignToNearestFace(std::span<tagMESH_POINT* const> aPoints,
                                       std::span<const int> aFaces) {
    CPolyMesh& mesh = *m_pMesh;
    CNearestCentres& centres = m_scratchCentres;
    centres.Clear();
    for (int f : aFaces) {
        mesh.Face(f).aPoints.clear();
        centres.Add(mesh.FaceCentre(mesh.Face(f)));
    }
    if (aFaces.empty())
        return;
    for (tagMESH_POINT* pPoint : aPoints) {
        const int nBest = centres.Nearest(*pPoint);
        if (nBest >= 0)
            mesh.Face(aFaces[static_cast<std::size_t>(nBest)]).aPoints.push_back(pPoint);
    }
}

void CMeshRefiner::CheckCancel() {
    if (m_pProgress != nullptr)
        m_pProgress->CheckCancel();
}

int CMeshRefiner::GetPos() {
    return m_pProgress != nullptr ? m_pProgress->GetPos() : 0;
}

void CMeshRefiner::SetPos(int nPos) {
    if (m_pProgress != nullptr)
        m_pProgress->SetPos(nPos);
}
