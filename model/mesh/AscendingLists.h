// Walks over the numbers two lists of ascending, distinct numbers both hold
// (facet numbers at two vertices, say): a merge that advances without a
// branch on which list to move.
#pragma once

#include "platform/core/Types.h"

// Calls visit(x) for every number x both lists hold, in ascending order,
// while visit returns true.
template <typename Visit>
void ForEachCommon(const DWORD* a, const DWORD* aEnd, const DWORD* b, const DWORD* bEnd,
                   Visit visit) {
    while (a != aEnd && b != bEnd) {
        const DWORD x = *a;
        const DWORD y = *b;
        if (x == y && !visit(x))
            return;
        a += x <= y ? 1 : 0;
        b += y <= x ? 1 : 0;
    }
}
