#include "meshlib/polymesh/MeshRefiner.h"

#include "meshlib/pipeline/MeshProgress.h"
#include "meshlib/polymesh/DetailAdapter.h"
#include "meshlib/polymesh/NearestCentres.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/support/LargeBlockAllocator.h"
#include "meshlib/support/Prefetch.h"
#include "meshlib/voxels/CellFaceIndex.h"
#include "meshlib/voxels/VoxelGrid.h"
#include "platform/geometry/Tolerance.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

int CMeshRefiner::Refine(int nDetail) {
    ComputeFaceWeights();
    Smooth();
    SetPos(GetPos() + 10);
    const float fTolerance = static_cast<float>(nDetail) * 0.001f;
    CDetailAdapter(*this).AdaptToTolerance(fTolerance);
    return 1;
}

void CMeshRefiner::ComputeFaceWeights() {
    m_aFaceNormals.assign(static_cast<std::size_t>(m_pMesh->m_nFaces), VECTORF());
    for (int f = 0; f < m_pMesh->m_nFaces; ++f) {
        if (!m_pMesh->Face(f).IsDeleted())
            ComputeFaceWeight(f);
    }
}

void CMeshRefiner::ComputeFaceWeight(int nFace) {
    const std::size_t nSlot = static_cast<std::size_t>(nFace);
    if (nSlot >= m_aFaceNormals.size()) {
        // Grows geometrically: splits add faces one pair at a time.
        if (nSlot >= m_aFaceNormals.capacity())
            m_aFaceNormals.reserve(std::max(nSlot + 1, m_aFaceNormals.capacity() * 2));
        m_aFaceNormals.resize(nSlot + 1);
    }
    const VECTORF c = m_pMesh->FaceCentre(m_pMesh->Face(nFace));
    const double dSum = static_cast<double>(c.x) + c.y + c.z;
    // The grid puts the mesh far from the origin on the positive side; a
    // centre whose coordinates cancel out gets equal weights.
    if (TolIsZero(dSum)) {
        m_aFaceNormals[nSlot] = VECTORF(1.0f / 3, 1.0f / 3, 1.0f / 3);
        return;
    }
    m_aFaceNormals[nSlot] = VECTORF(static_cast<float>(c.x / dSum), static_cast<float>(c.y / dSum),
                                    static_cast<float>(c.z / dSum));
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
    aFaceCentres.assign(static_cast<std::size_t>(mesh.m_nFaces), VECTORF());
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        CMeshFace& face = mesh.Face(f);
        if (face.IsDeleted())
            continue;
        const VECTORF c = mesh.FaceCentre(face);
        aFaceCentres[static_cast<std::size_t>(f)] = c;
        const float p[3] = {c.x, c.y, c.z};
        const int nCell = m_pGrid->PointToCell(p);
        if (nCell >= 0)
            index.Add(nCell, f);
        face.aPoints.clear();
    }
    index.Finish(aFaceCentres);
}

void CMeshRefiner::GatherCandidates(int nCell, std::vector<CCellFaceIndex::CForwardReader>& aRows) {
    const CCellFaceIndex& index = m_scratchFaceIndex;
    int i, j, k;
    m_pGrid->CellCoords(nCell, i, j, k);
    m_candidateRows.Start(index, *m_pGrid, j, k);
    const int nFirstI = std::max(i - 1, 0);
    const int nLastI = std::min(i + 1, m_pGrid->CellsAlong(0) - 1);
    for (std::size_t nRow = 0; nRow < std::size(ROW_OFFSETS); ++nRow) {
        const int nDy = ROW_OFFSETS[nRow][0];
        const int nDz = ROW_OFFSETS[nRow][1];
        const int nj = j + nDy;
        const int nk = k + nDz;
        if (nj < 0 || nk < 0 || nj >= m_pGrid->CellsAlong(1) || nk >= m_pGrid->CellsAlong(2))
            continue;
        const auto [nBegin, nEnd] = aRows[nRow].Run(m_pGrid->CellNumber(nFirstI, nj, nk),
                                                    m_pGrid->CellNumber(nLastI, nj, nk));
        m_candidateRows.AddRow(nBegin, nEnd, nDy, nDz);
    }
}

int CMeshRefiner::NearestInNeighbourOrder(int nCell, const tagMESH_POINT& point) {
    std::vector<int>& aFaces = m_aScratchOrderedCandidates;
    CNearestCentres& centres = m_scratchOrderedCentres;
    if (m_nOrderedCandidatesCell != nCell) {
        int aNeighbours[26];
        m_pGrid->Neighbours26(nCell, aNeighbours);
        aFaces.clear();
        for (int nNeighbour : aNeighbours)
            m_scratchFaceIndex.AppendFaces(nNeighbour, aFaces);
        m_scratchFaceIndex.AppendFaces(nCell, aFaces);
        centres.Clear();
        for (int f : aFaces)
            centres.Add(m_aScratchFaceCentres[static_cast<std::size_t>(f)]);
        m_nOrderedCandidatesCell = nCell;
    }
    const int nBest = centres.Nearest(point);
    return nBest >= 0 ? aFaces[static_cast<std::size_t>(nBest)] : -1;
}

void CMeshRefiner::ReassignPoints() {
    IndexFaceCentres();
    const CCellPoints& points = m_pGrid->Points();
    m_assigned.Clear();
    m_assigned.Reserve(points.GetListedPointBound());
    m_nOrderedCandidatesCell = -1;
    // The candidates of a point are the faces centred in the 27 cells around
    // its cell, taken as 9 rows of 3 cells along x. The occupied cells come
    // in ascending order: one forward reader for each row offset.
    std::vector<CCellFaceIndex::CForwardReader> aRows(
        9, CCellFaceIndex::CForwardReader(m_scratchFaceIndex));
    for (int nSlot = 0; nSlot < points.GetOccupiedCount(); ++nSlot) {
        const int nCount = points.GetCount(nSlot);
        if (nCount == 0)
            continue;
        const int nCell = points.GetCellOf(nSlot);
        GatherCandidates(nCell, aRows);
        if (m_candidateRows.IsEmpty())
            continue;
        const std::int32_t* pIndices = points.GetIndices(nSlot);
        // The points of a cell lie anywhere in the point store: each is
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
            const int nClear = m_candidateRows.ClearNearestFace(point);
            const int nFace = nClear >= 0 ? nClear : NearestInNeighbourOrder(nCell, point);
            if (nFace >= 0)
                m_assigned.Add(nFace, &point);
        }
    }
    m_assigned.HandOut(*m_pMesh);
}

void CMeshRefiner::AssignToNearestFace(const std::vector<tagMESH_POINT*>& aPoints,
                                       const std::vector<int>& aFaces) {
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
