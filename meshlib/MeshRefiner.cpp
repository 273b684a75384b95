#include "meshlib/MeshRefiner.h"

#include "meshlib/CellKeyMap.h"
#include "meshlib/CellNeighbourhood.h"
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

namespace {

// Faces whose centres lie in a cell, found by cell number.
class CCellFaceIndex {
public:
    void Add(int nCell, int nFace) { m_aEntries.emplace_back(nCell, nFace); }
    // Sorts by cell, keeping the faces of a cell in the order they were
    // added, and hashes where every cell's run of faces starts.
    void Finish() {
        std::stable_sort(m_aEntries.begin(), m_aEntries.end(),
                         [](const auto& l, const auto& r) { return l.first < r.first; });
        m_runs.Reset(m_aEntries.size());
        for (std::size_t i = 0; i < m_aEntries.size(); ++i) {
            if (i == 0 || m_aEntries[i].first != m_aEntries[i - 1].first)
                m_runs.Insert(static_cast<std::uint64_t>(m_aEntries[i].first),
                              static_cast<std::int32_t>(i));
        }
    }
    // Appends the faces centred in the cell.
    void AppendFaces(int nCell, std::vector<int>& aOut) const {
        if (nCell < 0)
            return;
        const std::int32_t nRun = m_runs.Find(static_cast<std::uint64_t>(nCell));
        if (nRun == CCellKeyMap::NOT_FOUND)
            return;
        for (auto it = m_aEntries.begin() + nRun; it != m_aEntries.end() && it->first == nCell;
             ++it)
            aOut.push_back(it->second);
    }

private:
    std::vector<std::pair<int, int>> m_aEntries;
    CCellKeyMap m_runs; // cell number -> first entry of the cell
};

} // namespace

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

void CMeshRefiner::ReassignPoints() {
    CPolyMesh& mesh = *m_pMesh;
    CCellFaceIndex index;
    // Every centre is needed by the points of up to 27 cells: computed once.
    std::vector<VECTORF> aFaceCentres(static_cast<std::size_t>(mesh.m_nFaces));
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
    index.Finish();

    const CCellPoints& points = m_pGrid->Points();
    std::vector<int> aCandidates;
    CNearestCentres& centres = m_scratchCentres;
    for (int nSlot = 0; nSlot < points.GetOccupiedCount(); ++nSlot) {
        const int nCount = points.GetCount(nSlot);
        if (nCount == 0)
            continue;
        const int nCell = points.GetCellOf(nSlot);
        int aNeighbours[26];
        const int nNeighbours = m_pGrid->CollectNeighbours26(nCell, aNeighbours);
        aCandidates.clear();
        for (int n = 0; n < nNeighbours; ++n)
            index.AppendFaces(aNeighbours[n], aCandidates);
        index.AppendFaces(nCell, aCandidates);
        if (aCandidates.empty())
            continue;
        centres.Clear();
        for (int f : aCandidates)
            centres.Add(aFaceCentres[static_cast<std::size_t>(f)]);
        const std::int32_t* pIndices = points.GetIndices(nSlot);
        for (int i = 0; i < nCount; ++i) {
            tagMESH_POINT& point = points.GetPoint(pIndices[i]);
            const int nBest = centres.Nearest(point);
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
