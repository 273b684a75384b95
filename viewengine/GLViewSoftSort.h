// SortPtrArrayByKey: sorts part of a list by a float key taken from each item.
// Items are ordered by the exact keys (a strict weak ordering; NaN keys go
// last) and items with equal keys keep their order, so that the order of
// coplanar fragments and of polygons with the same height does not depend on
// the sort.
#pragma once

#include "platform/core/Types.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace softsort {

// Short ranges (the fragments of one pixel) are sorted without allocating.
constexpr int kInsertionSortLimit = 16;

template <class Item, class Key>
bool Before(const Item& a, const Item& b, BOOL ascending, Key& key) {
    const float ka = key(a);
    const float kb = key(b);
    if (std::isnan(ka) || std::isnan(kb)) {
        return !std::isnan(ka) && std::isnan(kb);
    }
    return ascending ? ka < kb : ka > kb;
}

} // namespace softsort

// Sorts list[first..last] (inclusive) by key, ascending or (0) largest first.
template <class Item, class Key>
void SortPtrArrayByKey(std::vector<Item>& list, BOOL ascending, int first, int last, Key key) {
    if (first < 0 || last >= static_cast<int>(list.size()) || first >= last) {
        return;
    }
    const auto begin = list.begin() + first;
    const auto end = list.begin() + last + 1;
    const auto before = [&](const Item& a, const Item& b) {
        return softsort::Before(a, b, ascending, key);
    };
    if (last - first + 1 <= softsort::kInsertionSortLimit) {
        for (auto i = begin + 1; i != end; ++i) {
            for (auto j = i; j != begin && before(*j, *(j - 1)); --j) {
                std::iter_swap(j, j - 1);
            }
        }
        return;
    }
    std::stable_sort(begin, end, before);
}
