// Room in a large work array made ready on the worker pool.
//
// Growing an array of megabytes touches fresh pages, and the system clears
// every page on its first touch: on the one thread that grows the array,
// that clearing can take longer than the work written into it. Here the
// pages are made present on the pool first, range by range, so that they are
// cleared side by side and the growing thread then writes into pages that
// are already there.
#pragma once

#include "meshlib/support/PoolRanges.h"
#include "platform/core/system/HugePages.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace reserve_on_pool {

// Bytes made present by one range: whole huge pages.
inline constexpr std::size_t BYTES_PER_RANGE = 4 * huge_pages::HUGE_PAGE_BYTES;

// Makes the pages of [data, data + bytes) present, range by range on the
// pool.
inline void PopulateOnPool(void* data, std::size_t bytes, CParallelRanges* pPool) {
    if (data == nullptr || bytes == 0)
        return;
    auto* pBytes = static_cast<unsigned char*>(data);
    pool_ranges::RunRanges(pPool, (bytes + BYTES_PER_RANGE - 1) / BYTES_PER_RANGE, 1,
                           [&](int, std::size_t nFirst, std::size_t nEnd) {
                               const std::size_t nBegin = nFirst * BYTES_PER_RANGE;
                               const std::size_t nStop = std::min(bytes, nEnd * BYTES_PER_RANGE);
                               huge_pages::Populate(pBytes + nBegin, nStop - nBegin);
                           });
}

// Room in v for nMore more elements, with the pages they will take present.
// When v must move, it moves into a block twice as large as it was (or as
// large as needed), whose pages for the elements it keeps and the new ones
// are made present before the elements are moved over. Elements are
// neither added nor changed; references into v are invalid after a move.
template <typename Vector>
void ReserveOnPool(Vector& v, std::size_t nMore, CParallelRanges* pPool) {
    using Element = typename Vector::value_type;
    const std::size_t nNeeded = v.size() + nMore;
    if (nNeeded <= v.capacity()) {
        PopulateOnPool(v.data() + v.size(), nMore * sizeof(Element), pPool);
        return;
    }
    Vector grown(v.get_allocator());
    grown.reserve(std::max(nNeeded, 2 * v.capacity()));
    PopulateOnPool(grown.data(), nNeeded * sizeof(Element), pPool);
    grown.insert(grown.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
    v.swap(grown);
}

} // namespace reserve_on_pool
