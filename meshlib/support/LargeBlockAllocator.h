// An allocator for the meshing steps' large work arrays.
//
// The steps fill arrays of megabytes once, front to back. Every first touch
// of a small page is a fault, and on virtual machines a fault costs
// microseconds: filling the arrays then takes longer than the work written
// into them. Blocks of more than one huge page are therefore taken in whole
// huge pages, aligned to them and advised to be backed by huge pages (one
// fault per 2 MB; the rest of the last huge page is never used). Smaller
// blocks come from the heap as usual.
#pragma once

#include "platform/core/system/HugePages.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace large_block {

// Bytes taken for a block of nBytes: whole huge pages for large blocks.
inline std::size_t BlockBytes(std::size_t nBytes) {
    constexpr std::size_t nPage = huge_pages::HUGE_PAGE_BYTES;
    if (nBytes <= nPage)
        return nBytes;
    return (nBytes + nPage - 1) / nPage * nPage;
}

// A block from the C heap, aligned to nAlign (a power of two); large ones
// are advised whole for huge pages. malloc aligns for the standard types
// only: a stricter alignment (records aligned to cache lines) takes an
// aligned block.
inline void* Allocate(std::size_t nBytes, std::size_t nAlign = alignof(std::max_align_t)) {
    if (nBytes > static_cast<std::size_t>(-1) - huge_pages::HUGE_PAGE_BYTES)
        throw std::bad_alloc();
    const std::size_t nBlock = BlockBytes(nBytes);
    void* pBlock = nullptr;
    if (nAlign > alignof(std::max_align_t)) {
        pBlock = std::aligned_alloc(nAlign, (std::max(nBlock, std::size_t{1}) + nAlign - 1) /
                                                nAlign * nAlign);
        huge_pages::AdviseHeapBlock(pBlock);
    } else {
        pBlock = huge_pages::Allocate(nBlock);
    }
    if (pBlock == nullptr)
        throw std::bad_alloc();
    return pBlock;
}

inline void Free(void* pBlock) noexcept {
    std::free(pBlock);
}

// Asks for huge pages behind the spare capacity of a vector that has just
// been reserved and not yet filled (for vectors with the standard allocator).
template <typename Vector> void AdviseCapacity(Vector& v) {
    huge_pages::Advise(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(*v.data()));
}

} // namespace large_block

template <typename T> class CLargeBlockAllocator {
public:
    using value_type = T;

    CLargeBlockAllocator() noexcept = default;
    template <typename U> CLargeBlockAllocator(const CLargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(large_block::Allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { large_block::Free(p); }

    template <typename U> bool operator==(const CLargeBlockAllocator<U>&) const noexcept {
        return true;
    }
};

// A vector for the large work arrays of the meshing steps.
template <typename T> using CLargeVector = std::vector<T, CLargeBlockAllocator<T>>;

// The same blocks for arrays that are written in full before they are read.
// Growing one leaves the new elements uninitialised instead of zeroing them
// first: no serial pass over memory about to be overwritten, and the pages
// are first touched by the threads that write them.
template <typename T> class CLargeBufferAllocator : public CLargeBlockAllocator<T> {
    static_assert(std::is_trivially_default_constructible_v<T>, "elements are left uninitialised");

public:
    template <typename U> struct rebind { using other = CLargeBufferAllocator<U>; };

    CLargeBufferAllocator() noexcept = default;
    template <typename U> CLargeBufferAllocator(const CLargeBufferAllocator<U>&) noexcept {}

    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A large work array whose new elements are left uninitialised.
template <typename T> using CLargeBuffer = std::vector<T, CLargeBufferAllocator<T>>;
