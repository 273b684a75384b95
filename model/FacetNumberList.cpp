/*
 * Keeps up to INLINE_COUNT numbers in m_words and larger lists in a heap block whose address sits
 * in those same words, so the size alone tells which storage is live. Every size change goes
 * through Resize, which moves the numbers when the capacity changes.
 */
#include "model/FacetNumberList.h"

#include "platform/core/Array.h"

#include <algorithm>
#include <bit>

// Example: sizes 0 to 8 give 8, 9 gives 16 and 17 gives 32, so a heap list is reallocated only
// when its size crosses a power of two.
INT_PTR CFacetNumberList::Capacity(INT_PTR size) {
    if (size <= INLINE_COUNT) {
        return INLINE_COUNT;
    }
    return static_cast<INT_PTR>(std::bit_ceil(static_cast<uint64_t>(size)));
}

void CFacetNumberList::Resize(INT_PTR newSize) {
    const INT_PTR oldCapacity = Capacity(m_nSize);
    const INT_PTR newCapacity = Capacity(newSize);
    if (newCapacity != oldCapacity) {
        const size_t kept = static_cast<size_t>(std::min<INT_PTR>(m_nSize, newSize));
        if (oldCapacity == INLINE_COUNT) {
            DWORD* heap =
                static_cast<DWORD*>(array_storage::Reallocate(nullptr, newCapacity, sizeof(DWORD)));
            // The numbers are copied out before SetHeapData overwrites the same words with the
            // block's address.
            std::memcpy(heap, m_words, kept * sizeof(DWORD));
            SetHeapData(heap);
        } else if (newCapacity == INLINE_COUNT) {
            // The address is read before the memcpy below overwrites the words that hold it.
            DWORD* heap = HeapData();
            std::memcpy(m_words, heap, kept * sizeof(DWORD));
            array_storage::Reallocate(heap, 0, sizeof(DWORD));
        } else {
            SetHeapData(static_cast<DWORD*>(
                array_storage::Reallocate(HeapData(), newCapacity, sizeof(DWORD))));
        }
    }
    // Set last, because GetData and HeapData choose the storage from the old size during the moves
    // above.
    m_nSize = static_cast<uint32_t>(newSize);
}

INT_PTR CFacetNumberList::Add(DWORD number) {
    const INT_PTR index = m_nSize;
    Resize(index + 1);
    GetData()[index] = number;
    return index;
}

void CFacetNumberList::RemoveAt(INT_PTR index, INT_PTR count) {
    assert(index >= 0 && count >= 0 && index + count <= m_nSize);
    if (index < 0 || count <= 0 || index + count > m_nSize) {
        return;
    }
    DWORD* data = GetData();
    // The gap is closed before shrinking, because a shrink into inline storage copies only the
    // first numbers.
    std::memmove(data + index, data + index + count,
                 static_cast<size_t>(m_nSize - index - count) * sizeof(DWORD));
    Resize(m_nSize - count);
}

void CFacetNumberList::Copy(const CFacetNumberList& src) {
    // memcpy must not be given the same block as source and destination.
    if (this == &src) {
        return;
    }
    Resize(src.m_nSize);
    std::memcpy(GetData(), src.GetData(), static_cast<size_t>(m_nSize) * sizeof(DWORD));
}
