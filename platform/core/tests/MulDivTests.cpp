/*
 * MulDiv computes a*b/c through a 64-bit product and rounds halves away from zero. It returns -1
 * for a zero divisor or a result that does not fit in an int.
 */
#include "platform/core/MulDiv.h"

#include <gtest/gtest.h>

namespace {

// For example, 5*960/254 = 18.9 rounds to 19.
TEST(MulDiv, RoundsHalfAwayFromZeroWithA64BitProduct) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {7, 1, 3, 2},
        {8, 1, 3, 3},
        {-8, 1, -3, 3},
        {100000, 100000, 1000, 10000000},
        {8, 960, 254, 30},
        {5, 960, 254, 19},
        {1, 1, 0, -1},
        {0x7FFFFFFF, 2, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

} // namespace
