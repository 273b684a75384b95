// Room made ready on the worker pool before a large array grows: the
// elements stay as they were, and the room asked for is there, so that the
// elements added afterwards go in without moving the array.
#include "meshlib/support/ReserveOnPool.h"
#include "meshlib/support/LargeBlockAllocator.h"
#include "platform/core/threads/ParallelRanges.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace {

// Numbers 0 .. n-1, several huge pages of them.
CLargeVector<int> Numbered(std::size_t n) {
    CLargeVector<int> v;
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(static_cast<int>(i));
    return v;
}

TEST(ReserveOnPoolTest, RoomKeepsTheElementsAndTakesTheNewOnesWithoutMoving) {
    constexpr std::size_t N = 3'000'000;
    for (int nWorkers : {0, 3}) {
        std::unique_ptr<CParallelRanges> pPool;
        if (nWorkers > 0)
            pPool = std::make_unique<CParallelRanges>(nWorkers);
        // Room beyond the capacity (the array moves), then within it.
        for (std::size_t nMore : {N, std::size_t{1000}}) {
            CLargeVector<int> v = Numbered(N);
            reserve_on_pool::ReserveOnPool(v, nMore, pPool.get());
            ASSERT_EQ(v.size(), N) << nWorkers << " workers, " << nMore << " more";
            const int* pData = v.data();
            for (std::size_t i = 0; i < nMore; ++i)
                v.push_back(static_cast<int>(N + i));
            EXPECT_EQ(v.data(), pData) << nWorkers << " workers, " << nMore << " more";
            for (std::size_t i = 0; i < v.size(); ++i)
                ASSERT_EQ(v[i], static_cast<int>(i))
                    << nWorkers << " workers, " << nMore << " more";
        }
    }
}

} // namespace
