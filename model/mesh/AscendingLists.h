// Walks over the numbers two lists of ascending, distinct numbers both hold
// (facet numbers at two vertices, say). Lists of about the same length are
// merged, advancing without a branch on which list to move. When one list is
// far longer (the facets around the centre of a fan beside those of a vertex
// on its rim), each number of the shorter one is looked for in the longer one
// by galloping, so that the walk costs about the shorter list's length times
// the logarithm of the ratio, not the longer list's length.
#pragma once

#include "platform/core/Types.h"

#include <algorithm>
#include <cstddef>

namespace ascending_lists {

// A list this many times longer than the other is galloped through.
constexpr std::ptrdiff_t GALLOP_RATIO = 16;

// The first position from from on whose number is not below x (end when
// none is): steps that double from the start, then a binary search.
inline const DWORD* GallopTo(const DWORD* from, const DWORD* end, DWORD x) {
    std::ptrdiff_t step = 1;
    const DWORD* low = from;
    while (end - low > step && low[step] < x) {
        low += step;
        step *= 2;
    }
    const DWORD* high = end - low > step ? low + step + 1 : end;
    return std::lower_bound(low, high, x);
}

} // namespace ascending_lists

// Calls visit(x) for every number x both lists hold, in ascending order,
// while visit returns true.
template <typename Visit>
void ForEachCommon(const DWORD* a, const DWORD* aEnd, const DWORD* b, const DWORD* bEnd,
                   Visit visit) {
    if (aEnd - a > bEnd - b) {
        std::swap(a, b);
        std::swap(aEnd, bEnd);
    }
    if (bEnd - b > ascending_lists::GALLOP_RATIO * (aEnd - a)) {
        for (; a != aEnd; ++a) {
            b = ascending_lists::GallopTo(b, bEnd, *a);
            if (b == bEnd)
                return;
            if (*b == *a && !visit(*a))
                return;
        }
        return;
    }
    while (a != aEnd && b != bEnd) {
        const DWORD x = *a;
        const DWORD y = *b;
        if (x == y && !visit(x))
            return;
        a += x <= y ? 1 : 0;
        b += y <= x ? 1 : 0;
    }
}
