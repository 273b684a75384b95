// Search of the cell size at which an occupied cell holds about nGapSize points.
#pragma once

class CParallelRanges;
class IMeshProgress;
struct tagMESH_POINT;

class CCellSizeSearch {
public:
    // Most steps of the search; it converges in far fewer on real scans.
    static constexpr int MAX_STEPS = 64;

    // pPool (may be null) counts the cells of large point sets in ranges.
    explicit CCellSizeSearch(IMeshProgress* pProgress, CParallelRanges* pPool = nullptr)
        : m_pProgress(pProgress), m_pPool(pPool) {}

    // Starts from the smallest extent of the box (the smallest non-zero one;
    // 1 when the box is a point), halves the step after every move, stops at a
    // mean of exactly nGapSize, at the second increase, after MAX_STEPS steps
    // or before a size whose grid would exceed MAX_GRID_CELLS (then the last
    // size counted is kept; at the first step that raises the memory exception).
    float Find(const tagMESH_POINT* pPoints, int nPoints, const float boxMin[3],
               const float boxMax[3], int nGapSize);

    // Number of points per occupied cell (integer mean) at cell size A, the
    // cells counted across the box; -1 when the size is too fine to count.
    // pPool (may be null) counts the points in ranges where the occupied
    // cells are kept as bits; the count does not depend on the ranges.
    static int MeanPointsPerCell(float fCellSize, const tagMESH_POINT* pPoints, int nPoints,
                                 const float boxMin[3], const float boxMax[3],
                                 CParallelRanges* pPool = nullptr);

private:
    IMeshProgress* m_pProgress;
    CParallelRanges* m_pPool;
};
