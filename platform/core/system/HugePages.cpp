/*
 * Asks Linux to back large memory ranges with transparent huge pages, and faults ranges in page by
 * page. Advise works on any range and advises only the whole 2 MB pages inside it. AdviseHeapBlock
 * instead widens a malloc block outward to whole system pages, so that its mapping is not split.
 * Allocate is malloc followed by AdviseHeapBlock.
 */
#include "platform/core/system/HugePages.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace huge_pages {

void Advise(void* data, size_t bytes) {
    if (data == nullptr || bytes < ADVISED_BLOCK_BYTES)
        return;
    const auto start = reinterpret_cast<uintptr_t>(data);
    // The start is rounded up and the end down to 2 MB, so a 5 MB range starting at 1 MB advises
    // only 2 MB to 6 MB.
    const uintptr_t first = (start + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    const uintptr_t last = (start + bytes) & ~(HUGE_PAGE_BYTES - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void Populate(void* data, size_t bytes) {
    constexpr uintptr_t SMALL_PAGE_BYTES = 4096;
    // The first whole word of the range, and one a small page after another.
    const auto start = reinterpret_cast<uintptr_t>(data);
    // The first int-aligned address; the loop stops before a word would run past the range's end.
    const uintptr_t first = (start + alignof(int) - 1) & ~uintptr_t{alignof(int) - 1};
    for (uintptr_t at = first; at + sizeof(int) <= start + bytes; at += SMALL_PAGE_BYTES) {
        std::atomic_ref<int>(*reinterpret_cast<int*>(at)).fetch_add(0, std::memory_order_relaxed);
    }
}

void AdviseHeapBlock(void* block) {
    if (block == nullptr)
        return;
    const size_t usable = malloc_usable_size(block);
    if (usable < ADVISED_BLOCK_BYTES)
        return;
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = start & ~(page - 1);
    const uintptr_t last = (start + usable + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void* Allocate(size_t bytes) {
    void* block = std::malloc(bytes);
    AdviseHeapBlock(block);
    return block;
}

} // namespace huge_pages
