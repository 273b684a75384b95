// Search of the cell size at which an occupied cell holds about nGapSize points.
#pragma once

class IMeshProgress;
struct tagMESH_POINT;

class CCellSizeSearch {
public:
    // Most steps of the search; it converges in far fewer on real scans.
    static constexpr int MAX_STEPS = 64;

    explicit CCellSizeSearch(IMeshProgress* pProgress) : m_pProgress(pProgress) {}

    // Starts from the smallest extent of the box (the smallest non-zero one;
    // 1 when the box is a point), halves the step after every move, stops at a
    // mean of exactly nGapSize, at the second increase, after MAX_STEPS steps
    // or before a size whose grid would exceed MAX_GRID_CELLS (then the last
    // size counted is kept; at the first step that raises the memory exception).
    float Find(const tagMESH_POINT* pPoints, int nPoints, const float boxMin[3],
               const float boxMax[3], int nGapSize);

    // Number of points per occupied cell (integer mean) at cell size A, the
    // cells counted across the box; -1 when the size is too fine to count.
    static int MeanPointsPerCell(float fCellSize, const tagMESH_POINT* pPoints, int nPoints,
                                 const float boxMin[3], const float boxMax[3]);

private:
    IMeshProgress* m_pProgress;
};
