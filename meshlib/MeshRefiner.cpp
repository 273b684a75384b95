/*
 * Refines a mesh against scan points. Refine computes per-face weights, smooths, advances progress
 * by ten and passes a detail tolerance to CDetailAdapter. A face's weight is its centre's
 * coordinates divided by their sum, stored by face number in m_aFaceNormals and extended on demand
 * as faces appear. ReassignPoints rebuilds every live face's point list by indexing face centres
 * by grid cell. Each point then goes to the nearest centre from its own and 26 neighbouring cells.
 * AssignToNearestFace does the same for given points and faces. Progress calls do nothing without
 * a progress object.
 */
#include "meshlib/MeshRefiner.h"

#include "meshlib/CellFaceIndex.h"
#include "meshlib/DetailAdapter.h"
#include "meshlib/MeshProgress.h"
#include "meshlib/NearestCentres.h"
#include "meshlib/PolyMesh.h"
#include "meshlib/VoxelGrid.h"
#include "model/vector/Tolerance.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

int CMeshRefiner::Refine(int nDetail) {
    ComputeFaceWeights();
    Smooth();
    SetPos(GetPos() + 10);
    // nDetail is taken in thousandths: 5 gives 0.005.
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
    // The sum is formed in double before the zero test; a centre (2, 3, 5) gives weights 0.2, 0.3,
    // 0.5.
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
    // Only faces beyond the array are computed here; a face already inside it keeps the weight it
    // was given earlier.
    if (static_cast<std::size_t>(nFace) >= m_aFaceNormals.size())
        ComputeFaceWeight(nFace);
    return m_aFaceNormals[static_cast<std::size_t>(nFace)];
}

void CMeshRefiner::ReassignPoints() {
    CPolyMesh& mesh = *m_pMesh;
    // The index and centres are kept from call to call: fresh arrays of
    // this size would come as new pages from the system every time.
    CCellFaceIndex& index = m_scratchFaceIndex;
    index.Clear();
    index.Reserve(static_cast<std::size_t>(mesh.m_nFaces));
    // Every centre is needed by the points of up to 27 cells: computed once.
    std::vector<VECTORF>& aFaceCentres = m_aScratchFaceCentres;
    // assign resets every slot, so deleted faces keep a zero centre; they never enter the index.
    aFaceCentres.assign(static_cast<std::size_t>(mesh.m_nFaces), VECTORF());
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        CMeshFace& face = mesh.Face(f);
        if (face.IsDeleted())
            continue;
        const VECTORF c = mesh.FaceCentre(face);
        aFaceCentres[static_cast<std::size_t>(f)] = c;
        const float p[3] = {c.x, c.y, c.z};
        const int nCell = m_pGrid->PointToCell(p);
        // A centre outside the grid is not indexed, so its face gets no points, although its list
        // is still cleared below.
        if (nCell >= 0)
            index.Add(nCell, f);
        // Every live face starts empty, so points end up only where the loop below puts them.
        face.aPoints.clear();
    }
    // The entries must be sorted before any reader walks them.
    index.Finish();

    const CCellPoints& points = m_pGrid->Points();
    // The occupied cells come in ascending order: one forward reader for
    // each of the 26 neighbour offsets and one for the cell itself.
    std::vector<CCellFaceIndex::CForwardReader> aReaders(27, CCellFaceIndex::CForwardReader(index));
    std::vector<int> aCandidates;
    CNearestCentres& centres = m_scratchCentres;
    for (int nSlot = 0; nSlot < points.GetOccupiedCount(); ++nSlot) {
        const int nCount = points.GetCount(nSlot);
        if (nCount == 0)
            continue;
        const int nCell = points.GetCellOf(nSlot);
        int aNeighbours[26];
        m_pGrid->Neighbours26(nCell, aNeighbours);
        aCandidates.clear();
        for (int n = 0; n < 26; ++n)
            aReaders[static_cast<std::size_t>(n)].AppendFaces(aNeighbours[n], aCandidates);
        // Candidates are listed neighbour offsets first, then the cell itself; the index Nearest
        // returns maps back through this order.
        aReaders[26].AppendFaces(nCell, aCandidates);
        // Points of a cell with no centre nearby stay on no face.
        if (aCandidates.empty())
            continue;
        centres.Clear();
        for (int f : aCandidates)
            centres.Add(aFaceCentres[static_cast<std::size_t>(f)]);
        const std::int32_t* pIndices = points.GetIndices(nSlot);
        for (int i = 0; i < nCount; ++i) {
            tagMESH_POINT& point = points.GetPoint(pIndices[i]);
            const int nBest = centres.Nearest(point);
            // A negative result leaves the point on no face.
            if (nBest >= 0)
                mesh.Face(aCandidates[static_cast<std::size_t>(nBest)]).aPoints.push_back(&point);
        }
    }
}

void CMeshRefiner::AssignToNearestFace(const std::vector<tagMESH_POINT*>& aPoints,
                                       const std::vector<int>& aFaces) {
    CPolyMesh& mesh = *m_pMesh;
    CNearestCentres& centres = m_scratchCentres;
    centres.Clear();
    for (int f : aFaces) {
        // Each listed face loses its old points before any point is reassigned.
        mesh.Face(f).aPoints.clear();
        centres.Add(mesh.FaceCentre(mesh.Face(f)));
    }
    // With no faces there is nothing to assign; the cleared lists stay empty.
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
