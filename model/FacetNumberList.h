// The numbers of the facets that use one vertex. A grid vertex has up to four
// quadrilaterals or eight triangles, so up to INLINE_COUNT numbers live inside
// the list itself and only longer lists take heap storage: a mesh of a
// million vertices then costs no allocation per vertex.
//
// The list holds no pointer into itself, so the arrays that relocate their
// elements bitwise may move it.
#pragma once

#include "platform/core/Types.h"

#include <cassert>
#include <cstdint>
#include <cstring>

class CFacetNumberList {
public:
    static constexpr INT_PTR INLINE_COUNT = 8;

    CFacetNumberList() = default;
    CFacetNumberList(const CFacetNumberList& other) { Copy(other); }
    CFacetNumberList& operator=(const CFacetNumberList& other) {
        Copy(other);
        return *this;
    }
    ~CFacetNumberList() { RemoveAll(); }

    INT_PTR GetSize() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }

    const DWORD* GetData() const { return IsInline() ? m_words : HeapData(); }
    DWORD* GetData() { return IsInline() ? m_words : HeapData(); }
    const DWORD* begin() const { return GetData(); }
    const DWORD* end() const { return GetData() + m_nSize; }

    const DWORD& operator[](INT_PTR index) const { return GetData()[CheckIndex(index)]; }
    DWORD& operator[](INT_PTR index) { return GetData()[CheckIndex(index)]; }

    // Appends one number; returns its index. Throws CMemoryException* when
    // the list has to grow on the heap and no memory is left.
    INT_PTR Add(DWORD number);
    // Removes count numbers from index and closes the gap.
    void RemoveAt(INT_PTR index, INT_PTR count = 1);
    void RemoveAll() { Resize(0); }
    // Makes this list a copy of src.
    void Copy(const CFacetNumberList& src);

private:
    INT_PTR CheckIndex(INT_PTR index) const {
        assert(index >= 0 && index < m_nSize);
        return index;
    }
    bool IsInline() const { return m_nSize <= INLINE_COUNT; }
    // The heap block's address, kept in the bytes of the inline numbers.
    DWORD* HeapData() const {
        DWORD* data = nullptr;
        std::memcpy(&data, m_words, sizeof data);
        return data;
    }
    void SetHeapData(DWORD* data) { std::memcpy(m_words, &data, sizeof data); }
    // The storage a list of size numbers occupies: the inline numbers, or a
    // heap block of the next power of two.
    static INT_PTR Capacity(INT_PTR size);
    // Sets the size, moving the numbers that stay between inline and heap
    // storage when the capacity changes.
    void Resize(INT_PTR newSize);

    uint32_t m_nSize = 0;
    DWORD m_words[INLINE_COUNT]{};
    static_assert(sizeof(DWORD*) <= sizeof(m_words));
};
