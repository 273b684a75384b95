// Stable sorting of records by a 32-bit unsigned key: a least-significant-
// digit radix sort, 11 bits per pass, that skips the passes in which every
// key has the same digit. Records with equal keys keep their order, exactly
// as std::stable_sort by the key would leave them, in linear time.
//
// The key functions below turn the usual orders into unsigned ones.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Ascending order of signed ints.
inline std::uint32_t AscendingKey(int n) {
    return static_cast<std::uint32_t>(n) ^ 0x80000000u;
}

// Descending order of floats that are not NaN (0 and -0 count as equal).
inline std::uint32_t DescendingKey(float f) {
    if (f == 0.0f)
        f = 0.0f;
    std::uint32_t nBits;
    std::memcpy(&nBits, &f, sizeof nBits);
    // Ascending bit order: negative numbers reversed, positive ones above them.
    const std::uint32_t nAscending = (nBits & 0x80000000u) != 0 ? ~nBits : nBits | 0x80000000u;
    return ~nAscending;
}

// Sorts aRecords (a vector of any allocator) by keyOf(record), stably;
// aBuffer is work space (its contents are lost).
template <typename Records, typename KeyOf>
void StableRadixSort(Records& aRecords, Records& aBuffer, KeyOf keyOf) {
    using Record = typename Records::value_type;
    constexpr int DIGIT_BITS = 11;
    constexpr std::size_t BUCKETS = std::size_t{1} << DIGIT_BITS;
    const std::size_t n = aRecords.size();
    aBuffer.resize(n);
    std::vector<std::size_t> aStart(BUCKETS + 1);
    for (int nShift = 0; nShift < 32; nShift += DIGIT_BITS) {
        auto digitOf = [&](const Record& record) {
            return static_cast<std::size_t>((keyOf(record) >> nShift) & (BUCKETS - 1));
        };
        std::fill(aStart.begin(), aStart.end(), 0);
        for (const Record& record : aRecords)
            ++aStart[digitOf(record) + 1];
        bool bOneDigit = false;
        for (std::size_t b = 1; b <= BUCKETS && !bOneDigit; ++b)
            bOneDigit = aStart[b] == n;
        if (bOneDigit)
            continue;
        for (std::size_t b = 0; b < BUCKETS; ++b)
            aStart[b + 1] += aStart[b];
        for (const Record& record : aRecords)
            aBuffer[aStart[digitOf(record)]++] = record;
        aRecords.swap(aBuffer);
    }
}
