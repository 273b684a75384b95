#include "meshlib/polymesh/CandidateRows.h"

#include "meshlib/files/MeshPoint.h"
#include "meshlib/polymesh/NearestCentres.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <algorithm>

namespace {
// A row is skipped only when it lies farther than the nearest centre by
// twice the margin, so that rounding cannot make a skipped centre matter.
constexpr double SKIP_MARGIN = 2 * CNearestCentres::CLEAR_MARGIN;
} // namespace

void CCandidateRows::Start(const CCellFaceIndex& index, const CVoxelGrid& grid, int j, int k) {
    m_pIndex = &index;
    m_aRows.clear();
    m_nCandidates = 0;
    const int aIndex[2] = {j, k};
    for (int a = 0; a < 2; ++a) {
        const int nAxis = a + 1;
        const int nCells = grid.CellsAlong(nAxis);
        const double dMin = grid.m_vMin[nAxis];
        const double dWidth = (static_cast<double>(grid.m_vMax[nAxis]) - dMin) / nCells;
        // The lookup works in single precision: a centre may land a cell
        // off by a few units in the last place of its scaled coordinate.
        const double dSlack = dWidth * (0.01 + 1e-5 * nCells);
        m_aLowSide[a] = dMin + dWidth * aIndex[a] + dSlack;
        m_aHighSide[a] = dMin + dWidth * (aIndex[a] + 1) - dSlack;
    }
}

void CCandidateRows::AddRow(std::size_t nBegin, std::size_t nEnd, int nDy, int nDz) {
    if (nEnd <= nBegin)
        return;
    tagROW& row = m_aRows.emplace_back();
    row.pX = m_pIndex->CentreX() + nBegin;
    row.pY = m_pIndex->CentreY() + nBegin;
    row.pZ = m_pIndex->CentreZ() + nBegin;
    row.nBegin = nBegin;
    row.nCount = nEnd - nBegin;
    // Rows below the cell hold centres below its low side, rows above
    // centres above its high side (the grid clamps only the outer rows,
    // which are never beside a cell of points on their clamped side).
    const int aOffset[2] = {nDy, nDz};
    for (int a = 0; a < 2; ++a) {
        row.aSide[a] = aOffset[a] < 0 ? m_aLowSide[a] : (aOffset[a] > 0 ? m_aHighSide[a] : 0.0);
        row.aBeyond[a] = aOffset[a] < 0 ? -1.0 : (aOffset[a] > 0 ? 1.0 : 0.0);
    }
    m_nCandidates += row.nCount;
}

double CCandidateRows::RowDistanceBound(const tagROW& row, double py, double pz) {
    // The gap is side - p for a row above, p - side below (the negation is
    // exact), 0 for the own y or z; a point beyond the side has none.
    const double dGapY = std::max(row.aBeyond[0] * (row.aSide[0] - py), 0.0);
    const double dGapZ = std::max(row.aBeyond[1] * (row.aSide[1] - pz), 0.0);
    return dGapY * dGapY + dGapZ * dGapZ;
}

int CCandidateRows::ClearNearestFace(const tagMESH_POINT& p) const {
    const double px = p.x;
    const double py = p.y;
    const double pz = p.z;
    CNearestCentres::tagNEAREST_TWO nearest; // nNearest: entry in the index
    for (const tagROW& row : m_aRows) {
        if (RowDistanceBound(row, py, pz) > nearest.dNearest + SKIP_MARGIN)
            continue;
        nearest.TakeRun(row.pX, row.pY, row.pZ, row.nCount, row.nBegin, px, py, pz);
    }
    return nearest.IsClear() ? m_pIndex->FaceAt(nearest.nNearest) : -1;
}
