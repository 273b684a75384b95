// A loop over index ranges run on the library's worker pool, or on the
// calling thread as one range when there is no pool. What a range throws
// (memory running out) is caught on its thread and thrown again on the
// caller's once every range has ended, the lowest range's first, since the
// pool's threads must not throw.
#pragma once

#include "platform/core/threads/ParallelRanges.h"

#include <cstddef>
#include <exception>
#include <vector>

namespace pool_ranges {

// Scan points of one range of the passes over the points: small enough that
// scans of some ten thousand points are already split.
inline constexpr std::size_t POINTS_PER_RANGE = 8192;

// How many ranges RunRanges splits nCount items into (1 without a pool).
inline int RangeCount(const CParallelRanges* pPool, std::size_t nCount, std::size_t nPerRange) {
    return pPool != nullptr ? pPool->RangeCount(nCount, nPerRange) : 1;
}

// Runs body(range, begin, end) over the ranges of [0, nCount); see
// CParallelRanges::RunRanges. Without a pool the body runs once over all.
template <typename Body>
void RunRanges(CParallelRanges* pPool, std::size_t nCount, std::size_t nPerRange,
               const Body& body) {
    if (pPool == nullptr) {
        body(0, std::size_t{0}, nCount);
        return;
    }
    std::vector<std::exception_ptr> aThrown(
        static_cast<std::size_t>(pPool->RangeCount(nCount, nPerRange)));
    pPool->RunRanges(nCount, nPerRange, [&](int nRange, std::size_t nBegin, std::size_t nEnd) {
        try {
            body(nRange, nBegin, nEnd);
        } catch (...) {
            aThrown[static_cast<std::size_t>(nRange)] = std::current_exception();
        }
    });
    for (const std::exception_ptr& pThrown : aThrown) {
        if (pThrown)
            std::rethrow_exception(pThrown);
    }
}

} // namespace pool_ranges
