#include "platform/core/system/HugePages.h"

#include <atomic>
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

void Populate(void* data, size_t bytes) {
    constexpr uintptr_t SMALL_PAGE_BYTES = 4096;
    // The first whole word of the range, and one a small page after another.
    const auto start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (start + alignof(int) - 1) & ~uintptr_t{alignof(int) - 1};
    for (uintptr_t at = first; at + sizeof(int) <= start + bytes; at += SMALL_PAGE_BYTES) {
        std::atomic_ref<int>(*reinterpret_cast<int*>(at)).fetch_add(0, std::memory_order_relaxed);
    }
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
