/*
 * Multiplies in 64 bits, then divides the magnitudes as unsigned values with half the divisor
 * added, and puts the sign back.
 */
#include "platform/core/MulDiv.h"

#include <cstdint>
#include <limits>

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::uint64_t absProduct =
        product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    const std::uint64_t absDenominator = denominator < 0
                                             ? 0 - static_cast<std::uint64_t>(denominator)
                                             : static_cast<std::uint64_t>(denominator);
    // Adding half the divisor rounds half away from zero: MulDiv(5, 1, 2) gives (5 + 1) / 2 = 3,
    // and MulDiv(-5, 1, 2) gives magnitude 3 negated, -3.
    const std::uint64_t magnitude = (absProduct + absDenominator / 2) / absDenominator;
    const std::int64_t result =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(result);
}
