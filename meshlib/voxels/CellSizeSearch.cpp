/*
 * Searches for a grid cell size at which the mean number of points per occupied cell reaches
 * nGapSize. Each trial size counts the distinct occupied cells and divides the point count by
 * them. The set is a shared bit array when the box has few cells per point, filled on the pool,
 * and otherwise a hash of packed cell keys filled on one thread. Find shrinks the size when the
 * mean is too high and enlarges it when too low, halving the step after each move. It guards every
 * trial against a grid that is too large.
 */
#include "meshlib/voxels/CellSizeSearch.h"

#include "meshlib/files/MeshPoint.h"
#include "meshlib/pipeline/MeshProgress.h"
#include "meshlib/support/PoolRanges.h"
#include "meshlib/voxels/AxisCells.h"
#include "meshlib/voxels/CellKeyMap.h"
#include "meshlib/voxels/GridLimits.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// Tolerance below which an extent counts as zero.
constexpr float ZERO_EXTENT = 0.00002f;

// The smallest extent above the tolerance is chosen: extents 4, 0 and 2.5 give 2.5. A box flat on
// all axes gives 1.
float StartSize(const float boxMin[3], const float boxMax[3]) {
    float fSmallest = 0.0f;
    for (int a = 0; a < 3; ++a) {
        const float fExtent = boxMax[a] - boxMin[a];
        if (fExtent > ZERO_EXTENT && (fSmallest == 0.0f || fExtent < fSmallest))
            fSmallest = fExtent;
    }
    return fSmallest == 0.0f ? 1.0f : fSmallest;
}

// Occupied cells as one bit per cell of the box: for boxes of no more
// cells than BITS_PER_POINT per point, far smaller than a hash
// of the cells and without its probing. Several threads may add cells at
// once; the count is taken after they are done.
class COccupiedBits {
public:
    static constexpr std::int64_t BITS_PER_POINT = 64;

    static bool Fits(const std::int64_t aCells[3], int nPoints) {
        // The limit is 64 bits per point plus a slack of 64 points: 1000 points allow 68096 cells.
        // Short-circuiting tests the xy layer before the full volume.
        const std::int64_t nLimit = BITS_PER_POINT * (static_cast<std::int64_t>(nPoints) + 64);
        return aCells[0] * aCells[1] <= nLimit && aCells[0] * aCells[1] * aCells[2] <= nLimit;
    }
    explicit COccupiedBits(const std::int64_t aCells[3])
        : m_aWords(static_cast<std::size_t>((aCells[0] * aCells[1] * aCells[2] + 63) / 64), 0) {}
    void Add(std::uint64_t nCell) {
        // The atomic_ref lets ranges set bits in a shared word without losing each other's bits.
        // Relaxed order is enough because bits are only ever set, and the count is read after
        // RunRanges.
        std::atomic_ref<std::uint64_t> word(m_aWords[static_cast<std::size_t>(nCell >> 6)]);
        const std::uint64_t nBit = std::uint64_t{1} << (nCell & 63);
        // Most cells are met many times: only the first meeting writes.
        if ((word.load(std::memory_order_relaxed) & nBit) == 0)
            word.fetch_or(nBit, std::memory_order_relaxed);
    }
    std::size_t GetCount() const {
        std::size_t nCount = 0;
        for (const std::uint64_t nWord : m_aWords)
            nCount += static_cast<std::size_t>(std::popcount(nWord));
        return nCount;
    }

private:
    std::vector<std::uint64_t> m_aWords;
};

// Occupied cells as packed cell keys in a hash, for boxes of many cells.
class COccupiedKeys {
public:
    explicit COccupiedKeys(std::size_t nExpected) { m_map.Reset(nExpected); }
    void Add(std::uint64_t nKey) { m_map.Insert(nKey, 0); }
    std::size_t GetCount() const { return m_map.GetCount(); }

private:
    CCellKeyMap m_map;
};
} // namespace

int CCellSizeSearch::MeanPointsPerCell(float fCellSize, const tagMESH_POINT* pPoints, int nPoints,
                                       const float boxMin[3], const float boxMax[3],
                                       CParallelRanges* pPool) {
    std::int64_t aCells[3];
    float aExtent[3];
    for (int a = 0; a < 3; ++a) {
        aExtent[a] = boxMax[a] - boxMin[a];
        aCells[a] = CellsAcross(aExtent[a], fCellSize);
        if (aCells[a] < 0)
            return -1;
    }
    const CAxisCells x(boxMin[0], aExtent[0], aCells[0]);
    const CAxisCells y(boxMin[1], aExtent[1], aCells[1]);
    const CAxisCells z(boxMin[2], aExtent[2], aCells[2]);
    // Points come in scan order, so a point often lies in the cell of the
    // one before; the set is asked only when the cell changes.
    auto countCells = [&](auto key, auto& occupied, CParallelRanges* pRangePool) {
        pool_ranges::RunRanges(
            pRangePool, static_cast<std::size_t>(nPoints), pool_ranges::POINTS_PER_RANGE,
            [&](int, std::size_t nBegin, std::size_t nEnd) {
                // The previous key resets in each range, so ranges work alone. A cell met on both
                // sides of a range boundary is added twice, which the set absorbs.
                std::uint64_t nPrevious = ~std::uint64_t{0};
                for (std::size_t n = nBegin; n < nEnd; ++n) {
                    const tagMESH_POINT& point = pPoints[n];
                    const std::uint64_t nKey =
                        key(x.IndexOf(point.x), y.IndexOf(point.y), z.IndexOf(point.z));
                    if (nKey != nPrevious)
                        occupied.Add(nKey);
                    nPrevious = nKey;
                }
            });
        return occupied.GetCount();
    };
    std::size_t nOccupied = 0;
    if (COccupiedBits::Fits(aCells, nPoints)) {
        COccupiedBits occupied(aCells);
        nOccupied = countCells(
            [&](std::uint64_t i, std::uint64_t j, std::uint64_t k) {
                return i + static_cast<std::uint64_t>(aCells[0]) *
                               (j + static_cast<std::uint64_t>(aCells[1]) * k);
            },
            occupied, pPool);
    } else {
        // The hash is sized for a quarter of the points plus 16 and filled on one thread. Its
        // Insert writes slots and the count with no synchronisation, hence the null pool.
        COccupiedKeys occupied(static_cast<std::size_t>(nPoints) / 4 + 16);
        // The key gives each axis index 21 bits: i, then j shifted by 21, then k shifted by 42.
        nOccupied = countCells([](std::uint64_t i, std::uint64_t j,
                                  std::uint64_t k) { return i | (j << 21) | (k << 42); },
                               occupied, nullptr);
    }
    // With no points no cell is occupied; returning 0 avoids dividing by zero.
    if (nOccupied == 0)
        return 0;
    // This is the integer mean: 1000 points in 300 cells give 3.
    return static_cast<int>(static_cast<std::size_t>(nPoints) / nOccupied);
}

float CCellSizeSearch::Find(const tagMESH_POINT* pPoints, int nPoints, const float boxMin[3],
                            const float boxMax[3], int nGapSize) {
    float fSize = StartSize(boxMin, boxMax);
    // The first move is half the start size; each later move is half the one before.
    double dStep = fSize * 0.5;
    float fLastCounted = fSize;
    int nIncreases = 0;
    for (int nStep = 0; nStep < MAX_STEPS; ++nStep) {
        if (m_pProgress)
            m_pProgress->CheckCancel();
        // When the grid would be too large, the size is treated as uncountable without scanning
        // the points.
        const int nMean = GridCellCount(boxMin, boxMax, fSize) < 0
                              ? -1
                              : MeanPointsPerCell(fSize, pPoints, nPoints, boxMin, boxMax, m_pPool);
        if (nMean < 0) {
            // At the first step no earlier size exists to fall back on.
            if (nStep == 0)
                ThrowGridTooLarge();
            return fLastCounted;
        }
        fLastCounted = fSize;
        if (nMean == nGapSize)
            break;
        // Too many points per cell means the cells are too large, so the size shrinks. For
        // example, start 2 with step 1: a high mean gives 1, step 0.5.
        if (nMean > nGapSize) {
            fSize = static_cast<float>(fSize - dStep);
            dStep *= 0.5;
        } else {
            fSize = static_cast<float>(fSize + dStep);
            // Continuing the example, a low mean gives 1.5 (the first increase, step 0.25). A high
            // mean then gives 1.25, and a low one 1.375, the second increase, where the search
            // stops without counting it.
            if (++nIncreases == 2)
                break;
            dStep *= 0.5;
        }
    }
    // The final size may be uncounted (after an increase or the last step), so its grid is checked
    // once more before it is returned.
    return GridCellCount(boxMin, boxMax, fSize) < 0 ? fLastCounted : fSize;
}
