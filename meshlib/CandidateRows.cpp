#include "meshlib/CandidateRows.h"

#include "meshlib/MeshPoint.h"
#include "meshlib/NearestCentres.h"
#include "meshlib/VoxelGrid.h"

#include <algorithm>

namespace {
// A row is skipped only when it lies farther than the nearest centre by
// twice the margin, so that rounding cannot make a skipped centre matter.
constexpr double SKIP_MARGIN = 2 * CNearestCentres::CLEAR_MARGIN;
} // namespace

void CCandidateRows::Start(const CVoxelGrid& grid, int j, int k) {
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

void CCandidateRows::AddRow(const CCellFaceIndex& index, std::size_t nBegin, std::size_t nEnd,
                            int nDy, int nDz) {
    if (nEnd <= nBegin)
        return;
    m_aRows.push_back({index.CentreX(), index.CentreY(), index.CentreZ(), &index, nBegin,
                       nEnd - nBegin, nDy, nDz});
    m_nCandidates += nEnd - nBegin;
}

double CCandidateRows::RowDistanceBound(const tagROW& row, double py, double pz) const {
    // Rows below the cell hold centres below its low side, rows above
    // centres above its high side (the grid clamps only the outer rows,
    // which are never beside a cell of points on their clamped side).
    const int aOffset[2] = {row.nDy, row.nDz};
    const double aPoint[2] = {py, pz};
    double dBound = 0.0;
    for (int a = 0; a < 2; ++a) {
        double dGap = 0.0;
        if (aOffset[a] < 0)
            dGap = aPoint[a] - m_aLowSide[a];
        else if (aOffset[a] > 0)
            dGap = m_aHighSide[a] - aPoint[a];
        if (dGap > 0.0)
            dBound += dGap * dGap;
    }
    return dBound;
}

int CCandidateRows::ClearNearestFace(const tagMESH_POINT& p) const {
    const double px = p.x;
    const double py = p.y;
    const double pz = p.z;
    double dNearest = CNearestCentres::CLEAR_LIMIT;
    double dNext = CNearestCentres::CLEAR_LIMIT;
    const tagROW* pNearestRow = nullptr;
    std::size_t nNearest = 0;
    for (const tagROW& row : m_aRows) {
        if (pNearestRow != nullptr && RowDistanceBound(row, py, pz) > dNearest + SKIP_MARGIN)
            continue;
        const double* pX = row.pX + row.nBegin;
        const double* pY = row.pY + row.nBegin;
        const double* pZ = row.pZ + row.nBegin;
        for (std::size_t i = 0; i < row.nCount; ++i) {
            const double d = CNearestCentres::SquaredDistance(pX[i], pY[i], pZ[i], px, py, pz);
            if (d < dNext) {
                if (d < dNearest) {
                    dNext = dNearest;
                    dNearest = d;
                    pNearestRow = &row;
                    nNearest = i;
                } else {
                    dNext = d;
                }
            }
        }
    }
    if (pNearestRow == nullptr || !(dNext - dNearest > CNearestCentres::CLEAR_MARGIN))
        return -1;
    return pNearestRow->pIndex->FaceAt(pNearestRow->nBegin + nNearest);
}
