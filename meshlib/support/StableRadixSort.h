// Stable sorting of records by a 32-bit unsigned key: a least-significant-
// digit radix sort, 11 bits per pass, that skips the passes in which every
// key has the same digit. Records with equal keys keep their order, exactly
// as std::stable_sort by the key would leave them, in linear time.
//
// With a worker pool every pass counts and moves the records range by
// range on the pool: a range's records of one digit go after those of the
// same digit in the ranges before it, so the result is the same stable
// order whatever the number of ranges.
//
// The key functions below turn the usual orders into unsigned ones.
#pragma once

#include "meshlib/support/PoolRanges.h"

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
// aBuffer is work space (its contents are lost). pPool (may be null) runs
// the passes in ranges of at least nPerRange records.
template <typename Records, typename KeyOf>
void StableRadixSort(Records& aRecords, Records& aBuffer, KeyOf keyOf, CParallelRanges* pPool,
                     std::size_t nPerRange) {
    using Record = typename Records::value_type;
    constexpr int DIGIT_BITS = 11;
    constexpr std::size_t BUCKETS = std::size_t{1} << DIGIT_BITS;
    const std::size_t n = aRecords.size();
    aBuffer.resize(n);
    const auto nRanges = static_cast<std::size_t>(pool_ranges::RangeCount(pPool, n, nPerRange));
    // aStart[r * BUCKETS + d]: count, then first target, of range r's digit d.
    std::vector<std::size_t> aStart(nRanges * BUCKETS);
    for (int nShift = 0; nShift < 32; nShift += DIGIT_BITS) {
        auto digitOf = [&](const Record& record) {
            return static_cast<std::size_t>((keyOf(record) >> nShift) & (BUCKETS - 1));
        };
        std::fill(aStart.begin(), aStart.end(), 0);
        pool_ranges::RunRanges(pPool, n, nPerRange,
                               [&](int nRange, std::size_t nBegin, std::size_t nEnd) {
                                   std::size_t* pCount = aStart.data() + nRange * BUCKETS;
                                   for (std::size_t i = nBegin; i < nEnd; ++i)
                                       ++pCount[digitOf(aRecords[i])];
                               });
        bool bOneDigit = false;
        std::size_t nTarget = 0;
        for (std::size_t d = 0; d < BUCKETS && !bOneDigit; ++d) {
            const std::size_t nFirst = nTarget;
            for (std::size_t r = 0; r < nRanges; ++r) {
                const std::size_t nCount = aStart[r * BUCKETS + d];
                aStart[r * BUCKETS + d] = nTarget;
                nTarget += nCount;
            }
            bOneDigit = nTarget - nFirst == n;
        }
        if (bOneDigit)
            continue;
        pool_ranges::RunRanges(pPool, n, nPerRange,
                               [&](int nRange, std::size_t nBegin, std::size_t nEnd) {
                                   std::size_t* pTarget = aStart.data() + nRange * BUCKETS;
                                   for (std::size_t i = nBegin; i < nEnd; ++i)
                                       aBuffer[pTarget[digitOf(aRecords[i])]++] = aRecords[i];
                               });
        aRecords.swap(aBuffer);
    }
}

// The same on the calling thread.
template <typename Records, typename KeyOf>
void StableRadixSort(Records& aRecords, Records& aBuffer, KeyOf keyOf) {
    StableRadixSort(aRecords, aBuffer, keyOf, nullptr, 1);
}
