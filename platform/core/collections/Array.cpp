// The storage behind CArray: allocation, growth and release of an array's
// elements (large ones from the prefaulted blocks), the blocks several arrays
// share, and the growth step.
#include "platform/core/collections/Array.h"

#include "platform/core/Exceptions.h"
#include "platform/core/system/HugePages.h"
#include "platform/core/system/PrefaultedBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace array_storage {

// Large arrays (a scan's vertices or facets) are filled page by page. A new
// one is a large prefaulted block, whose pages the pool's background thread
// makes present ahead of the filling, when the module's pool runs (the
// program's does once it shows or scans anything; a library that the
// program may unload starts no thread for its arrays); it shrinks in place.
// One that grows past it moves once to the C heap, where a large block grows
// by remapping its pages rather than copying them (and is advised for huge
// pages), as a new large one of a module without a pool starts there.
void* Reallocate(void* data, INT_PTR count, size_t elementSize) {
    const size_t pooled = prefaulted::LargeBlockBytes(data);
    if (count <= 0) {
        if (pooled > 0)
            prefaulted::Free(data);
        else
            std::free(data);
        return nullptr;
    }
    if (static_cast<std::uint64_t>(count) > SIZE_MAX / elementSize)
        AfxThrowMemoryException();
    const size_t bytes = static_cast<size_t>(count) * elementSize;
    if (!data) {
        void* fresh = bytes >= prefaulted::LARGE_BLOCK_BYTES
                          ? prefaulted::AllocateIfRunning(bytes, 0)
                          : nullptr;
        if (!fresh)
            fresh = huge_pages::Allocate(bytes);
        if (!fresh)
            AfxThrowMemoryException();
        return fresh;
    }
    if (pooled > 0) {
        if (bytes <= pooled) {
            prefaulted::ShrinkLarge(data, bytes);
            return data;
        }
        void* grown = huge_pages::Allocate(bytes);
        if (!grown)
            AfxThrowMemoryException();
        std::memcpy(grown, data, pooled);
        prefaulted::Free(data);
        return grown;
    }
    void* moved = std::realloc(data, bytes);
    if (!moved)
        AfxThrowMemoryException();
    huge_pages::AdviseHeapBlock(moved);
    return moved;
}

CSharedBlock* CSharedBlock::Create(size_t bytes) {
    // Shared blocks hold rows filled one after another (a scan's lines, a
    // file's rows): their pages are made present ahead of the filling.
    void* data = prefaulted::Allocate(std::max<size_t>(bytes, 1), 0);
    if (!data)
        AfxThrowMemoryException();
    void* header = std::malloc(sizeof(CSharedBlock));
    if (!header) {
        prefaulted::Free(data);
        AfxThrowMemoryException();
    }
    return ::new (header) CSharedBlock(data);
}

void CSharedBlock::ReleaseShare() {
    if (m_nShares.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    prefaulted::Free(m_pData);
    this->~CSharedBlock();
    std::free(this);
}

void* LeaveSharedBlock(CSharedBlock* block, const void* data, INT_PTR count, INT_PTR capacity,
                       size_t elementSize) {
    assert(count >= 0 && count <= capacity);
    void* own = Reallocate(nullptr, capacity, elementSize);
    if (count > 0)
        std::memcpy(own, data, static_cast<size_t>(count) * elementSize);
    block->ReleaseShare();
    return own;
}

INT_PTR GrownCapacity(INT_PTR size, INT_PTR capacity, INT_PTR growBy, INT_PTR needed) {
    if (capacity == 0)
        return std::max(needed, growBy);
    // Without a step of the caller's, the array grows by a quarter of its
    // size: filling it one element at a time then moves each element a
    // bounded number of times on average, at most a quarter of it unused.
    if (growBy == 0)
        growBy = std::max<INT_PTR>(size / 4, 4);
    return std::max(needed, capacity + growBy);
}

} // namespace array_storage
