// Squared distance between two pixels in 64 bits, saturated at INT64_MAX:
// pixel caches of vertices far outside the window overflow a 32-bit square.
#pragma once

#include "platform/core/Types.h"

#include <cstdint>
#include <limits>

inline int64_t SquaredPixelDistance(const POINT& a, const POINT& b) {
    const auto span = [](LONG p, LONG q) {
        const int64_t d = static_cast<int64_t>(p) - q;
        return static_cast<uint64_t>(d < 0 ? -d : d);
    };
    const uint64_t dx = span(a.x, b.x), dy = span(a.y, b.y);
    const uint64_t sum = dx * dx + dy * dy; // each square < 2^64; the sum may wrap
    constexpr uint64_t LIMIT = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    const bool wrapped = sum < dx * dx;
    return wrapped || sum > LIMIT ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(sum);
}
