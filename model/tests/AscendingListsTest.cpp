// The numbers two ascending lists hold in common, walked by merging lists of
// about the same length and by galloping through a list 16 or more times
// longer than the other: the numbers std::set_intersection finds, either
// list first.
#include "model/mesh/AscendingLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Numbers = std::vector<DWORD>;

// Holds first to last inclusive: Range(0, 99) has 100 numbers.
Numbers Range(DWORD first, DWORD last) {
    Numbers numbers(last - first + 1);
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

Numbers Common(const Numbers& a, const Numbers& b) {
    Numbers common;
    // The visit returns whether to go on; returning true collects every common number.
    ForEachCommon(a.data(), a.data() + a.size(), b.data(), b.data() + b.size(), [&](DWORD x) {
        common.push_back(x);
        return true;
    });
    return common;
}

// The reference result the walk must match.
Numbers Intersection(const Numbers& a, const Numbers& b) {
    Numbers common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    return common;
}

TEST(AscendingLists, CommonNumbersAsSetIntersectionFindsThem) {
    struct Case {
        const char* name;
        Numbers shorter, longer;
    };
    const Case cases[] = {
        {"the first number of the longer list", {0}, Range(0, 99)},
        {"two neighbours near its start", {1, 2}, Range(0, 99)},
        {"the longer list's first two", {3, 4}, Range(3, 199)},
        {"its last number", {99}, Range(0, 99)},
        {"numbers on both sides of it", {0, 150}, Range(10, 99)},
        {"numbers it lacks among those it holds", {5, 64, 65, 66, 1000}, Range(0, 99)},
        {"every sixteenth number", {0, 16, 32, 48, 64, 80, 96}, Range(0, 111)},
        {"exactly sixteen times longer", {15, 31}, Range(0, 31)},
        {"a far longer sparse list",
         {2, 500, 4094},
         [] {
             Numbers even;
             for (DWORD x = 0; x < 5000; x += 2)
                 even.push_back(x);
             return even;
         }()},
        {"lists of about the same length", {1, 3, 4, 8, 9}, {0, 3, 4, 5, 9, 12}},
        {"an empty list", {}, Range(0, 99)},
    };
    for (const Case& c : cases) {
        const Numbers expected = Intersection(c.shorter, c.longer);
        EXPECT_EQ(Common(c.shorter, c.longer), expected) << c.name;
        // Swapping the lists must not change the result, whichever list is the longer.
        EXPECT_EQ(Common(c.longer, c.shorter), expected) << c.name << ", longer list first";
    }
}

TEST(AscendingLists, RandomListsOfEveryRatio) {
    // A fixed seed, so a failing round repeats with the same lists.
    std::mt19937 random(17);
    for (int round = 0; round < 400; ++round) {
        const auto draw = [&](size_t count, DWORD span) {
            Numbers numbers;
            for (size_t k = 0; k < count; ++k)
                numbers.push_back(static_cast<DWORD>(random() % span));
            std::sort(numbers.begin(), numbers.end());
            numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
            return numbers;
        };
        // Up to 6 numbers against up to 249 from 0 to 299, deduplicated, so the ratios run from
        // below 16 to far above it, and b can be empty.
        const Numbers a = draw(1 + random() % 6, 300);
        const Numbers b = draw(random() % 250, 300);
        EXPECT_EQ(Common(a, b), Intersection(a, b)) << round;
        EXPECT_EQ(Common(b, a), Intersection(a, b)) << round;
    }
}

TEST(AscendingLists, TheWalkEndsWhenTheVisitSaysSo) {
    for (const Numbers& longer : {Range(0, 99), Range(0, 9)}) {
        const Numbers shorter{2, 4, 6};
        Numbers seen;
        ForEachCommon(shorter.data(), shorter.data() + shorter.size(), longer.data(),
                      longer.data() + longer.size(), [&](DWORD x) {
                          seen.push_back(x);
                          // The visit returns false once it has seen two numbers, so 6 must never
                          // be visited. Both the 100-long list (galloping) and the 10-long list
                          // (ratio under 16, merging) are tried.
                          return seen.size() < 2;
                      });
        EXPECT_EQ(seen, (Numbers{2, 4})) << longer.size();
    }
}

} // namespace
