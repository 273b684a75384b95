// Tests of TStableArray: elements keep their addresses while the array grows
// (line by line, as a scan's display does, and in large steps), keep their
// values, are visited in order across chunks, are new when they come back
// into use after a shrink, and are each constructed and destroyed once; a
// reserve allocates the room up front, constructs nothing, and is given
// back by a shrink.
#include "viewengine/containers/StableArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

int g_live = 0;

struct Counted {
    Counted() { ++g_live; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted& other) {
        value = other.value;
        return *this;
    }
    ~Counted() { --g_live; }
    size_t value = 0;
};

struct GrowthCase {
    const char* name;
    size_t first;              // the size the empty array is first given
    std::vector<size_t> steps; // then grown by these, in turn
};

class StableArrayGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(StableArrayGrowth, KeepsAddressesValuesAndOrder) {
    const GrowthCase& c = GetParam();
    {
        TStableArray<Counted> array;
        std::vector<Counted*> addresses;
        const auto grow = [&](size_t n) {
            const size_t before = array.size();
            array.resize(before + n);
            for (size_t i = before; i < array.size(); ++i) {
                EXPECT_EQ(array[i].value, 0u) << i;
                array[i].value = i + 1;
                addresses.push_back(&array[i]);
            }
            ASSERT_EQ(g_live, static_cast<int>(array.size()));
            for (size_t i = 0; i < array.size(); ++i) {
                ASSERT_EQ(&array[i], addresses[i]) << i;
                ASSERT_EQ(array[i].value, i + 1) << i;
            }
        };
        grow(c.first);
        for (size_t step : c.steps) {
            grow(step);
        }
        for (size_t first : {size_t{0}, size_t{1}, array.size() / 3, array.size() - 1}) {
            std::vector<size_t> seen;
            array.ForEachFrom(first, [&](Counted& e) { seen.push_back(e.value); });
            ASSERT_EQ(seen.size(), array.size() - first);
            for (size_t k = 0; k < seen.size(); ++k) {
                EXPECT_EQ(seen[k], first + k + 1);
            }
        }
    }
    EXPECT_EQ(g_live, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StableArrayGrowth,
    ::testing::Values(GrowthCase{"LineByLine", 1000, std::vector<size_t>(40, 1000)},
                      GrowthCase{"SmallFirst", 3, {1, 20, 7, 300, 5000, 1}},
                      GrowthCase{"MadeWhole", 4096, {}},
                      GrowthCase{"LargeSteps", 16, {1u << 20, 1u << 21}}),
    [](const ::testing::TestParamInfo<GrowthCase>& info) { return info.param.name; });

TEST(StableArray, ElementsBackInUseAfterAShrinkAreNew) {
    {
        TStableArray<Counted> array;
        array.resize(100);
        for (size_t i = 0; i < 100; ++i) {
            array[i].value = 7;
        }
        // Shrinks within the chunks kept and past them.
        for (size_t n : {size_t{90}, size_t{20}, size_t{0}}) {
            array.resize(n);
            array.resize(100);
            for (size_t i = n; i < 100; ++i) {
                ASSERT_EQ(array[i].value, 0u) << n << " " << i;
                array[i].value = 7;
            }
            for (size_t i = 0; i < n; ++i) {
                ASSERT_EQ(array[i].value, 7u) << n << " " << i;
            }
        }
        array.resize(3);
        EXPECT_LE(g_live, 100);
    }
    EXPECT_EQ(g_live, 0);
}

struct ChunkReserveCase {
    const char* name;
    size_t before;  // elements before the reserve
    size_t reserve; // the reserve
    size_t step;    // then grown by this at a time up to `grown`
    size_t grown;
};

class StableArrayReserve : public ::testing::TestWithParam<ChunkReserveCase> {};

TEST_P(StableArrayReserve, RoomComesUpFrontAndElementsWhenReached) {
    const ChunkReserveCase& c = GetParam();
    {
        TStableArray<Counted> array;
        array.resize(c.before);
        std::vector<Counted*> addresses;
        for (size_t i = 0; i < c.before; ++i) {
            array[i].value = i + 1;
            addresses.push_back(&array[i]);
        }
        array.reserve(c.reserve);
        EXPECT_EQ(g_live, static_cast<int>(c.before)); // nothing constructed
        const size_t room = array.capacity();
        EXPECT_GE(room, c.reserve);
        if (c.before == 0) {
            EXPECT_LT(room, 2 * std::max<size_t>(c.reserve, 16)); // one chunk, a power of two
        }
        while (array.size() < c.grown) {
            const size_t before = array.size();
            array.resize(std::min(c.grown, before + c.step));
            for (size_t i = before; i < array.size(); ++i) {
                ASSERT_EQ(array[i].value, 0u) << i;
                array[i].value = i + 1;
                addresses.push_back(&array[i]);
            }
            if (array.size() <= c.reserve) {
                ASSERT_EQ(array.capacity(), room) << array.size();
            }
        }
        ASSERT_EQ(g_live, static_cast<int>(c.grown));
        size_t i = 0;
        array.ForEachFrom(0, [&](Counted& e) {
            EXPECT_EQ(&e, addresses[i]) << i;
            EXPECT_EQ(e.value, i + 1) << i;
            ++i;
        });
        EXPECT_EQ(i, c.grown);
        // A shrink to nothing gives the room back; the next size picks the
        // first chunk afresh.
        array.resize(0);
        EXPECT_EQ(array.capacity(), 0u);
        EXPECT_EQ(g_live, 0);
        array.resize(5);
        EXPECT_EQ(array.capacity(), 16u);
        // A reserve never grown into is given back by a size of nothing too.
        array.resize(0);
        array.reserve(c.reserve);
        array.resize(0);
        EXPECT_EQ(array.capacity(), 0u);
    }
    EXPECT_EQ(g_live, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StableArrayReserve,
    ::testing::Values(ChunkReserveCase{"EmptyArray", 0, 100000, 1000, 100000},
                      ChunkReserveCase{"AfterTheFirstLines", 2000, 100000, 1000, 100000},
                      ChunkReserveCase{"EndsEarly", 2000, 1u << 20, 1000, 5000},
                      ChunkReserveCase{"OutgrowsTheReserve", 2000, 10000, 1000, 50000},
                      ChunkReserveCase{"SmallerThanTheSize", 3000, 100, 7, 3100}),
    [](const ::testing::TestParamInfo<ChunkReserveCase>& info) { return info.param.name; });

} // namespace
