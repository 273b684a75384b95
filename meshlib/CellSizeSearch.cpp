/*
 * Searches for a cell size at which the points fill each occupied grid cell with a chosen mean
 * count. Find starts at the box's smallest usable extent and halves its step each round. It
 * shrinks the size while cells hold too many points and grows it while they hold too few. It stops
 * on an exact match, on the second growth or after MAX_STEPS rounds. MeanPointsPerCell counts the
 * distinct occupied cells by inserting packed cell keys into a CCellKeyMap. A size that
 * GridCellCount rejects ends the search at the last size that could be counted.
 */
#include "meshlib/CellSizeSearch.h"

#include "meshlib/CellKeyMap.h"
#include "meshlib/GridLimits.h"
#include "meshlib/MeshPoint.h"
#include "meshlib/MeshProgress.h"

#include <cmath>

namespace {
// Tolerance below which an extent counts as zero.
constexpr float ZERO_EXTENT = 0.00002f;

// The smallest extent above ZERO_EXTENT, or 1 when all three axes are flat; extents 10, 0 and 4
// give 4.
float StartSize(const float boxMin[3], const float boxMax[3]) {
    float fSmallest = 0.0f;
    for (int a = 0; a < 3; ++a) {
        const float fExtent = boxMax[a] - boxMin[a];
        if (fExtent > ZERO_EXTENT && (fSmallest == 0.0f || fExtent < fSmallest))
            fSmallest = fExtent;
    }
    return fSmallest == 0.0f ? 1.0f : fSmallest;
}

// Truncates and clamps to 0..nCells-1 so a point on the box maximum falls in the last cell; with 4
// cells, minimum 0 and extent 8, p = 8 gives 4, clamped to 3, and a flat axis always gives 0.
std::int64_t IndexAlong(float p, float fMin, float fExtent, std::int64_t nCells) {
    if (fExtent == 0.0f)
        return 0;
    auto nIndex =
        static_cast<std::int64_t>(std::trunc(static_cast<float>(nCells) * (p - fMin) / fExtent));
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > nCells - 1)
        nIndex = nCells - 1;
    return nIndex;
}
} // namespace

// Points divided by occupied cells, rounded down; -1 when CellsAcross gives a negative count for
// any axis.
int CCellSizeSearch::MeanPointsPerCell(float fCellSize, const tagMESH_POINT* pPoints, int nPoints,
                                       const float boxMin[3], const float boxMax[3]) {
    std::int64_t aCells[3];
    float aExtent[3];
    for (int a = 0; a < 3; ++a) {
        aExtent[a] = boxMax[a] - boxMin[a];
        aCells[a] = CellsAcross(aExtent[a], fCellSize);
        if (aCells[a] < 0)
            return -1;
    }
    CCellKeyMap occupied;
    // The starting size guesses about one occupied cell per four points, plus 16.
    occupied.Reset(static_cast<std::size_t>(nPoints) / 4 + 16);
    for (int n = 0; n < nPoints; ++n) {
        const tagMESH_POINT& point = pPoints[n];
        const std::uint64_t i = IndexAlong(point.x, boxMin[0], aExtent[0], aCells[0]);
        const std::uint64_t j = IndexAlong(point.y, boxMin[1], aExtent[1], aCells[1]);
        const std::uint64_t k = IndexAlong(point.z, boxMin[2], aExtent[2], aCells[2]);
        // Packs i, j and k into 21-bit fields of one key, so keys stay distinct while every index
        // is below 2^21; the map's count is then taken as the number of occupied cells.
        occupied.Insert(i | (j << 21) | (k << 42), 0);
    }
    // With no points there is no cell to divide by.
    if (occupied.GetCount() == 0)
        return 0;
    return static_cast<int>(static_cast<std::size_t>(nPoints) / occupied.GetCount());
}

float CCellSizeSearch::Find(const tagMESH_POINT* pPoints, int nPoints, const float boxMin[3],
                            const float boxMax[3], int nGapSize) {
    float fSize = StartSize(boxMin, boxMax);
    // Each change of size except the second growth halves the step.
    double dStep = fSize * 0.5;
    float fLastCounted = fSize;
    int nIncreases = 0;
    for (int nStep = 0; nStep < MAX_STEPS; ++nStep) {
        if (m_pProgress)
            m_pProgress->CheckCancel();
        // The grid limits are checked first, so cells are never counted at a size they reject.
        const int nMean = GridCellCount(boxMin, boxMax, fSize) < 0
                              ? -1
                              : MeanPointsPerCell(fSize, pPoints, nPoints, boxMin, boxMax);
        if (nMean < 0) {
            // Even the starting size is too large, so there is no counted size to fall back on.
            if (nStep == 0)
                ThrowGridTooLarge();
            return fLastCounted;
        }
        fLastCounted = fSize;
        if (nMean == nGapSize)
            break;
        // Too many points per cell means smaller cells: from size 4 with step 2, a high mean gives
        // 2 (step 1), then a low mean gives 3 (step 0.5).
        if (nMean > nGapSize) {
            fSize = static_cast<float>(fSize - dStep);
            dStep *= 0.5;
        } else {
            fSize = static_cast<float>(fSize + dStep);
            // The second growth ends the search with fSize one step above a size that was too
            // small; that size itself has not been counted.
            if (++nIncreases == 2)
                break;
            dStep *= 0.5;
        }
    }
    // The last change of size may not have been checked, so a size the limits reject falls back to
    // the last one counted.
    return GridCellCount(boxMin, boxMax, fSize) < 0 ? fLastCounted : fSize;
}
