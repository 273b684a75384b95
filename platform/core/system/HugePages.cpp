#include "platform/core/system/HugePages.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace huge_pages {

void Advise(void* data, size_t bytes) {
    if (data == nullptr || bytes < ADVISED_BLOCK_BYTES)
        return;
    const auto start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (start + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    const uintptr_t last = (start + bytes) & ~(HUGE_PAGE_BYTES - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

bool Populate(void* data, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (data == nullptr || bytes == 0)
        return true;
    // Whole small pages: the first and last may hold bytes outside the range,
    // which populating leaves as they are.
    constexpr uintptr_t SMALL_PAGE = 4096;
    const auto start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = start & ~(SMALL_PAGE - 1);
    const uintptr_t last = (start + bytes + SMALL_PAGE - 1) & ~(SMALL_PAGE - 1);
    return madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0;
#else
    (void)data;
    (void)bytes;
    return false;
#endif
}

void* Allocate(size_t bytes) {
    if (bytes < ADVISED_BLOCK_BYTES)
        return std::malloc(bytes);
    if (bytes > SIZE_MAX - HUGE_PAGE_BYTES)
        return nullptr;
    const size_t whole = (bytes + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    void* block = std::aligned_alloc(HUGE_PAGE_BYTES, whole);
    Advise(block, whole);
    return block;
}

} // namespace huge_pages
