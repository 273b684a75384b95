/*
 * Turns a box and a cell size into cell counts per axis and for the whole grid, giving -1 where a
 * limit is passed.
 */
#include "meshlib/voxels/GridLimits.h"

#include "platform/core/Exceptions.h"

#include <cmath>

std::int64_t CellsAcross(float fExtent, float fCellSize) {
    if (!(fCellSize > 0.0f))
        return -1;
    const float fRatio = fExtent / fCellSize;
    // The negated comparison also sends a NaN ratio to -1.
    if (!(fRatio < static_cast<float>(MAX_CELLS_PER_AXIS)))
        return -1;
    auto nCells = static_cast<std::int64_t>(std::trunc(fRatio));
    // Example: extent 1.05 and size 0.5 give trunc(2.1) = 2, and the rest 0.05 exceeds the
    // tolerance, so there are 3 cells.
    if (std::fabs(fExtent - fCellSize * static_cast<float>(nCells)) > 0.00002f)
        ++nCells;
    if (nCells < 1)
        nCells = 1;
    return nCells > MAX_CELLS_PER_AXIS ? -1 : nCells;
}

std::int64_t GridCellCount(const float boxMin[3], const float boxMax[3], float fCellSize) {
    std::int64_t nTotal = 1;
    for (int a = 0; a < 3; ++a) {
        const std::int64_t nAcross = CellsAcross(boxMax[a] - boxMin[a], fCellSize);
        if (nAcross < 0)
            return -1;
        // The check after each product keeps the running total small enough that the next product
        // cannot overflow int64.
        nTotal *= nAcross + 2;
        if (nTotal > MAX_GRID_CELLS)
            return -1;
    }
    return nTotal;
}

void ThrowGridTooLarge() {
    AfxThrowMemoryException();
}
