// SortPtrArrayByKey: sorts part of a list by a float key taken from each item.
// Items are ordered by the exact keys (a strict weak ordering; NaN keys go
// last) and items with equal keys keep their order, so that the order of
// coplanar fragments and of polygons with the same height does not depend on
// the sort.
#pragma once

#include "platform/core/Types.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace softsort {

// Short ranges (the fragments of one pixel) are sorted without allocating.
constexpr int kInsertionSortLimit = 16;

inline bool KeyBefore(float ka, float kb, BOOL ascending) {
    if (std::isnan(ka) || std::isnan(kb)) {
        return !std::isnan(ka) && std::isnan(kb);
    }
    return ascending ? ka < kb : ka > kb;
}

// A code of the key whose unsigned order is KeyBefore's order; keys neither
// of which comes before the other (0 and -0, any two NaNs) share a code.
inline uint32_t OrderCode(float key, BOOL ascending) {
    if (std::isnan(key)) {
        return UINT32_MAX; // last either way; no number gets this code
    }
    if (key == 0.0f) {
        key = 0.0f; // -0 is equal to 0
    }
    const uint32_t bits = std::bit_cast<uint32_t>(key);
    // Negative floats order backwards by their bits: flip them all; put the
    // positive ones above them by their sign bit.
    const uint32_t rising = (bits & 0x80000000u) != 0 ? ~bits : (bits | 0x80000000u);
    return ascending ? rising : ~rising;
}

// An entry of an order being sorted: the key's code above, the item's
// position in its list below.
inline uint64_t OrderEntry(uint32_t code, size_t position) {
    return static_cast<uint64_t>(code) << 32 | static_cast<uint32_t>(position);
}
inline size_t OrderPosition(uint64_t entry) {
    return static_cast<size_t>(entry & 0xFFFFFFFFu);
}

// Sorts the entries by their codes, stably (equal codes keep their order), by
// a least-significant-digit radix sort a byte per pass; passes in which every
// code has the same byte are skipped. Before each pass it asks stopped(), and
// gives up (answering false, the entries in no particular order) when it
// answers true.
template <class Stopped> bool RadixSortByCode(std::vector<uint64_t>& entries, Stopped stopped) {
    std::vector<uint64_t> scratch(entries.size());
    for (int shift = 32; shift < 64; shift += 8) {
        if (stopped()) {
            return false;
        }
        size_t counts[257] = {};
        for (const uint64_t entry : entries) {
            ++counts[((entry >> shift) & 0xFFu) + 1];
        }
        if (std::find(std::begin(counts), std::end(counts), entries.size()) != std::end(counts)) {
            continue;
        }
        for (int b = 0; b < 256; ++b) {
            counts[b + 1] += counts[b];
        }
        for (const uint64_t entry : entries) {
            scratch[counts[(entry >> shift) & 0xFFu]++] = entry;
        }
        entries.swap(scratch);
    }
    return true;
}

inline void RadixSortByCode(std::vector<uint64_t>& entries) {
    RadixSortByCode(entries, [] { return false; });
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
    if (last - first + 1 <= softsort::kInsertionSortLimit) {
        for (auto i = begin + 1; i != end; ++i) {
            for (auto j = i; j != begin && softsort::KeyBefore(key(*j), key(*(j - 1)), ascending);
                 --j) {
                std::iter_swap(j, j - 1);
            }
        }
        return;
    }
    // Each key is taken once, as a code whose unsigned order is the sort's
    // order, and the codes with the items' positions are then sorted by a
    // stable radix sort: a million polygons sort in a few passes over one array.
    const size_t count = static_cast<size_t>(last - first + 1);
    std::vector<uint64_t> order;
    order.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        order.push_back(softsort::OrderEntry(softsort::OrderCode(key(begin[i]), ascending), i));
    }
    softsort::RadixSortByCode(order);
    std::vector<Item> sorted;
    sorted.reserve(count);
    for (const uint64_t entry : order) {
        sorted.push_back(std::move(begin[softsort::OrderPosition(entry)]));
    }
    std::move(sorted.begin(), sorted.end(), begin);
}
