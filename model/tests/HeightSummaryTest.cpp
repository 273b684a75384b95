// The kept order of a set of heights under single changes, against a sorted
// copy.
#include "model/mesh/neighbourhood/HeightSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

TEST(HeightSummary, FollowsChangesLikeASortedCopy) {
    // Few distinct heights (many repeats) and many; odd and even counts.
    for (const int32_t spread : {3, 1000}) {
        for (const size_t count : {size_t{1}, size_t{2}, size_t{7}, size_t{40}, size_t{41}}) {
            // The seed comes from count and spread, so each case replays the same sequence.
            std::mt19937 random(static_cast<unsigned>(count * 31 + static_cast<size_t>(spread)));
            auto height = [&] {
                // Uniform in [-spread, spread]. For spread 3, random() % 7 gives 0 to 6, and
                // subtracting 3 gives -3 to 3.
                return static_cast<int32_t>(random() % (2 * spread + 1)) - spread;
            };
            std::vector<int32_t> heights(count);
            std::generate(heights.begin(), heights.end(), height);
            CHeightSummary summary(heights);
            for (int change = 0; change < 400; ++change) {
                int32_t& changed = heights[random() % count];
                // A height from the set itself half of the time, as a median gives.
                const int32_t z = random() % 2 == 0 ? heights[random() % count] : height();
                // Replace is given the old height, so it must run before changed is overwritten.
                summary.Replace(changed, z);
                changed = z;
                std::vector<int32_t> sorted = heights;
                std::sort(sorted.begin(), sorted.end());
                int64_t sum = 0;
                for (const int32_t h : heights) {
                    sum += h;
                }
                ASSERT_EQ(summary.Count(), count);
                ASSERT_EQ(summary.Sum(), sum);
                const CHeightSummary::MiddlePair middle = summary.Middle();
                // Lower and upper middle sit at sorted indices (count - 1) / 2 and count / 2. For
                // count 40 these are 19 and 20; for count 41 both are 20.
                ASSERT_EQ(middle.lower, sorted[(count - 1) / 2])
                    << "count " << count << " spread " << spread << " change " << change;
                ASSERT_EQ(middle.upper, sorted[count / 2])
                    << "count " << count << " spread " << spread << " change " << change;
            }
        }
    }
}

TEST(HeightSummary, SumsBeyondThirtyTwoBits) {
    // The starting sum, 2 × INT32_MAX + INT32_MIN, only fits because Sum is 64-bit.
    CHeightSummary summary({INT32_MAX, INT32_MAX, INT32_MIN});
    EXPECT_EQ(summary.Sum(), int64_t{INT32_MAX} * 2 + INT32_MIN);
    // After the replacement all three heights are INT32_MAX, so the sum is three times that and
    // the lower middle equals it.
    summary.Replace(INT32_MIN, INT32_MAX);
    EXPECT_EQ(summary.Sum(), int64_t{INT32_MAX} * 3);
    EXPECT_EQ(summary.Middle().lower, INT32_MAX);
}

} // namespace
