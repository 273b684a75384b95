// New facet numbers after a removal, looked up through the bit table.
#include "model/mesh/FacetRenumbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Removals at word boundaries, at both ends and at random, against a plain
// count of the facets that stay before each one.
TEST(FacetRenumbering, NumbersFollowTheFacetsThatStay) {
    std::mt19937 random(5);
    const std::vector<std::vector<DWORD>> fixed = {{},   {0},          {63},
                                                   {64}, {63, 64, 65}, {0, 1, 2, 127, 128, 199}};
    std::vector<std::vector<DWORD>> sets = fixed;
    for (int i = 0; i < 20; ++i) {
        std::vector<DWORD> removed;
        for (DWORD f = 0; f < 200; ++f) {
            if (random() % 3 == 0) {
                removed.push_back(f);
            }
        }
        sets.push_back(removed);
    }
    for (const std::vector<DWORD>& removed : sets) {
        CFacetRenumbering renumbering(200);
        // Marked in any order.
        for (auto f = removed.rbegin(); f != removed.rend(); ++f) {
            renumbering.Remove(*f);
        }
        renumbering.CountRemoved();
        std::vector<int32_t> expected(200);
        int32_t next = 0;
        for (DWORD f = 0; f < 200; ++f) {
            const bool gone = std::find(removed.begin(), removed.end(), f) != removed.end();
            expected[f] = gone ? -1 : next++;
            ASSERT_EQ(renumbering.NewNumber(f), expected[f]) << f;
        }
        // A list keeps its order and loses the numbers of the facets that go.
        CFacetNumberList list;
        std::vector<DWORD> kept;
        for (DWORD f = 0; f < 200; f += 7) {
            list.Add(f);
            if (expected[f] >= 0) {
                kept.push_back(static_cast<DWORD>(expected[f]));
            }
        }
        renumbering.Apply(list);
        ASSERT_EQ(std::vector<DWORD>(list.begin(), list.end()), kept);
    }
}

// A window moving through a mesh several windows long, by single facets, by
// short steps and by jumps past its length: every facet looked up, inside the
// window or outside, gets its plain count.
TEST(FacetRenumbering, TheMovingWindowAgreesWithThePlainCount) {
    constexpr DWORD COUNT = 3 * CFacetRenumbering::WINDOW + 123;
    std::mt19937 random(9);
    CFacetRenumbering renumbering(COUNT);
    std::vector<int32_t> expected(COUNT);
    int32_t next = 0;
    for (DWORD f = 0; f < COUNT; ++f) {
        const bool gone = random() % 4 == 0;
        if (gone) {
            renumbering.Remove(f);
        }
        expected[f] = gone ? -1 : next++;
    }
    renumbering.CountRemoved();
    const DWORD steps[] = {1, 1, 7, 500, CFacetRenumbering::WINDOW + 5, 1, 3000};
    DWORD first = 0;
    for (int round = 0; first < COUNT; ++round) {
        renumbering.MoveWindow(first);
        for (DWORD f = first > 10 ? first - 10 : 0;
             f < std::min(COUNT, first + CFacetRenumbering::WINDOW + 10); f += 37) {
            ASSERT_EQ(renumbering.NewNumber(f), expected[f]) << first << " " << f;
        }
        first += steps[round % 7];
    }
    renumbering.MoveWindow(COUNT + 5);
    EXPECT_EQ(renumbering.NewNumber(COUNT - 1), expected[COUNT - 1]);
}

} // namespace
