// New facet numbers after a removal, looked up through the bit table.
#include "model/FacetRenumbering.h"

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
        const CFacetRenumbering renumbering(200, removed);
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

} // namespace
