// CArray: a growable array with the element life cycle the system relies on.
//
// - Growing the array default-constructs exactly the new elements (their
//   bytes zeroed first, so plain structs start as zeros; AddDefault alone
//   leaves that to the constructor); shrinking or removing destroys exactly
//   the elements that go.
// - When the storage moves (growth, insertion, removal, FreeExtra) elements
//   are relocated bitwise: no copy or move constructor and no destructor
//   runs, so elements that register their own address elsewhere stay valid
//   once their owners update them, and elements that unlink themselves in
//   their destructor are not unlinked by a relocation.
// - Allocation failure throws CMemoryException (by pointer).
// - An array may take elements that live in a block shared with other arrays
//   (AdoptShared): it keeps them there until its storage has to move, then
//   copies them (bitwise) to storage of its own.
#pragma once

#include "platform/core/Types.h"

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>

namespace array_storage {

// realloc that moves the bytes as they are; size 0 frees and returns null.
// Throws CMemoryException* when the memory is not available.
void* Reallocate(void* data, INT_PTR count, size_t elementSize);

// The capacity to allocate when `needed` elements do not fit in `capacity`.
// growBy 0 grows by a quarter of the current size (at least 4), so that
// appending n elements one by one costs time in proportion to n.
INT_PTR GrownCapacity(INT_PTR size, INT_PTR capacity, INT_PTR growBy, INT_PTR needed);

// One allocation that several arrays keep their elements in, such as the rows
// of a scan grid read from a file or scanned one after the other: one large
// block takes far fewer first-touch page faults than a block per row, and
// its pages are made present ahead of the filling in the background
// (prefaulted blocks). The block is freed when its last share is given back.
class CSharedBlock {
public:
    // A block of at least `bytes` for elements of any alignment; the caller
    // holds its first share. Throws CMemoryException* when no memory is left.
    static CSharedBlock* Create(size_t bytes);
    CSharedBlock(const CSharedBlock&) = delete;
    CSharedBlock& operator=(const CSharedBlock&) = delete;

    void* GetData() { return m_pData; }
    void AddShare() { m_nShares.fetch_add(1, std::memory_order_relaxed); }
    // Gives one share back; the last one frees the block.
    void ReleaseShare();

private:
    CSharedBlock(void* data) : m_pData(data) {}
    ~CSharedBlock() = default;

    std::atomic<INT_PTR> m_nShares{1};
    void* m_pData;
};

// Storage of the caller's own for capacity elements, holding copies of the
// first count elements at data (inside block, count <= capacity), after which
// the caller's share of the block is given back; null for capacity 0. Throws
// CMemoryException* (the share kept) when no memory is left.
void* LeaveSharedBlock(CSharedBlock* block, const void* data, INT_PTR count, INT_PTR capacity,
                       size_t elementSize);

} // namespace array_storage

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray {
    static_assert(alignof(TYPE) <= alignof(std::max_align_t));

public:
    CArray() = default;
    ~CArray() { RemoveAll(); }
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // Sets the number of elements; growBy >= 0 also sets the growth step
    // (0: automatic).
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0); }

    const TYPE& GetAt(INT_PTR index) const { return m_pData[CheckIndex(index)]; }
    TYPE& GetAt(INT_PTR index) { return m_pData[CheckIndex(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE newElement) { m_pData[CheckIndex(index)] = newElement; }
    TYPE& ElementAt(INT_PTR index) { return m_pData[CheckIndex(index)]; }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return GetAt(index); }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // Sets element index, growing the array to index + 1 elements when needed.
    void SetAtGrow(INT_PTR index, ARG_TYPE newElement);
    // Appends one element; returns its index.
    INT_PTR Add(ARG_TYPE newElement);
    // Appends one default-constructed element and returns it. Unlike growth
    // through SetSize its bytes are not zeroed first: for classes whose
    // constructor sets every field, filled by the caller at once.
    TYPE& AddDefault();
    // Appends copies of src's elements; returns the index of the first.
    INT_PTR Append(const CArray& src);
    // Makes this array a copy of src.
    void Copy(const CArray& src);

    // The empty array takes the count elements constructed at data, inside
    // block, as its elements, and a share of the block, which it gives back
    // when its storage moves or it is destroyed.
    void AdoptShared(array_storage::CSharedBlock* block, TYPE* data, INT_PTR count);

    // Inserts count copies of newElement before index (or at index, growing
    // the array, when index is at or past the end).
    void InsertAt(INT_PTR index, ARG_TYPE newElement, INT_PTR count = 1);
    // Inserts copies of src's elements before startIndex.
    void InsertAt(INT_PTR startIndex, const CArray* src);
    // Destroys count elements from index and closes the gap.
    void RemoveAt(INT_PTR index, INT_PTR count = 1);

private:
    INT_PTR CheckIndex(INT_PTR index) const {
        assert(index >= 0 && index < m_nSize);
        return index;
    }
    bool InStorage(const void* p) const {
        return std::greater_equal<const void*>()(p, m_pData) &&
               std::less<const void*>()(p, m_pData + m_nMaxSize);
    }
    void Reserve(INT_PTR needed);
    void Relocate(INT_PTR capacity);
    static void Construct(TYPE* first, INT_PTR count);
    static void Destroy(TYPE* first, INT_PTR count);

    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    INT_PTR m_nGrowBy = 0;
    array_storage::CSharedBlock* m_pSharedBlock = nullptr; // where m_pData lies, when shared
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Construct(TYPE* first, INT_PTR count) {
    std::memset(static_cast<void*>(first), 0, static_cast<size_t>(count) * sizeof(TYPE));
    for (INT_PTR i = 0; i < count; ++i)
        ::new (static_cast<void*>(first + i)) TYPE;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Destroy(TYPE* first, INT_PTR count) {
    for (INT_PTR i = 0; i < count; ++i)
        first[i].~TYPE();
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Relocate(INT_PTR capacity) {
    if (m_pSharedBlock) {
        m_pData = static_cast<TYPE*>(array_storage::LeaveSharedBlock(
            m_pSharedBlock, m_pData, m_nSize, capacity, sizeof(TYPE)));
        m_pSharedBlock = nullptr;
    } else {
        m_pData = static_cast<TYPE*>(array_storage::Reallocate(m_pData, capacity, sizeof(TYPE)));
    }
    m_nMaxSize = capacity;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Reserve(INT_PTR needed) {
    if (needed > m_nMaxSize)
        Relocate(array_storage::GrownCapacity(m_nSize, m_nMaxSize, m_nGrowBy, needed));
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR newSize, INT_PTR growBy) {
    assert(newSize >= 0);
    if (newSize < 0)
        newSize = 0;
    if (growBy >= 0)
        m_nGrowBy = growBy;
    if (newSize == 0) {
        Destroy(m_pData, m_nSize);
        m_nSize = 0;
        Relocate(0);
        return;
    }
    if (newSize > m_nSize) {
        Reserve(newSize);
        Construct(m_pData + m_nSize, newSize - m_nSize);
    } else {
        Destroy(m_pData + newSize, m_nSize - newSize);
    }
    m_nSize = newSize;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::FreeExtra() {
    if (m_nSize != m_nMaxSize)
        Relocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR index, ARG_TYPE newElement) {
    assert(index >= 0);
    if (index >= m_nSize) {
        if (index >= m_nMaxSize && InStorage(&newElement)) {
            TYPE copy(newElement); // the argument is an element that is about to move
            SetSize(index + 1);
            m_pData[index] = copy;
            return;
        }
        SetSize(index + 1);
    }
    m_pData[index] = newElement;
}

template <class TYPE, class ARG_TYPE> INT_PTR CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement) {
    const INT_PTR index = m_nSize;
    if constexpr (std::is_trivially_copyable_v<TYPE> &&
                  std::is_trivially_default_constructible_v<TYPE>) {
        // A plain value is copied straight into its slot: zeroing the slot
        // first would end in the same value, at the cost of a call per element.
        const TYPE value = newElement; // may be an element about to move
        Reserve(index + 1);
        m_pData[index] = value;
        ++m_nSize;
    } else {
        SetAtGrow(index, newElement);
    }
    return index;
}

template <class TYPE, class ARG_TYPE> TYPE& CArray<TYPE, ARG_TYPE>::AddDefault() {
    static_assert(!std::is_trivially_default_constructible_v<TYPE>,
                  "plain elements start as zeros only through SetSize");
    Reserve(m_nSize + 1);
    TYPE* element = ::new (static_cast<void*>(m_pData + m_nSize)) TYPE;
    ++m_nSize;
    return *element;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::AdoptShared(array_storage::CSharedBlock* block, TYPE* data,
                                         INT_PTR count) {
    assert(m_nSize == 0 && count >= 0);
    RemoveAll();
    if (count <= 0)
        return;
    block->AddShare();
    m_pSharedBlock = block;
    m_pData = data;
    m_nSize = m_nMaxSize = count;
}

template <class TYPE, class ARG_TYPE> INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
    const INT_PTR first = m_nSize;
    const INT_PTR count = src.m_nSize;
    SetSize(first + count);
    for (INT_PTR i = 0; i < count; ++i)
        m_pData[first + i] = src.m_pData[i];
    return first;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
    if (this == &src)
        return;
    SetSize(src.m_nSize);
    for (INT_PTR i = 0; i < src.m_nSize; ++i)
        m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR index, ARG_TYPE newElement, INT_PTR count) {
    assert(index >= 0 && count >= 0);
    if (count <= 0)
        return;
    if (InStorage(&newElement)) {
        TYPE copy(newElement); // the argument is an element that is about to move
        InsertAt(index, copy, count);
        return;
    }
    if (index >= m_nSize) {
        SetSize(index + count);
    } else {
        Reserve(m_nSize + count);
        std::memmove(static_cast<void*>(m_pData + index + count),
                     static_cast<const void*>(m_pData + index),
                     static_cast<size_t>(m_nSize - index) * sizeof(TYPE));
        Construct(m_pData + index, count);
        m_nSize += count;
    }
    for (INT_PTR i = 0; i < count; ++i)
        m_pData[index + i] = newElement;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR startIndex, const CArray* src) {
    assert(src != nullptr && src != this);
    if (!src || src == this || src->m_nSize == 0)
        return;
    InsertAt(startIndex, src->m_pData[0], src->m_nSize);
    for (INT_PTR i = 1; i < src->m_nSize; ++i)
        m_pData[startIndex + i] = src->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR index, INT_PTR count) {
    assert(index >= 0 && count >= 0 && index + count <= m_nSize);
    if (index < 0 || count <= 0 || index + count > m_nSize)
        return;
    Destroy(m_pData + index, count);
    std::memmove(static_cast<void*>(m_pData + index),
                 static_cast<const void*>(m_pData + index + count),
                 static_cast<size_t>(m_nSize - index - count) * sizeof(TYPE));
    m_nSize -= count;
}
