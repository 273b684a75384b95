// The numbers of the facets that use one vertex. A grid vertex has up to four
// quadrilaterals or eight triangles, so up to INLINE_COUNT numbers live inside
// the list itself and only longer lists take heap storage: a mesh of a
// million vertices then costs no allocation per vertex. The interface is the
// array interface the model code uses for its number lists.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/collections/InlineList.h"

#include <cassert>

// A list longer than this belongs to a vertex that many facets share (the
// centre of a fan of facets): code that would read a list once for each of
// the vertex's facets reads a long one once in all instead (a summary, a set,
// a filter), or not at all.
constexpr INT_PTR LONG_FACET_LIST = 32;

class CFacetNumberList : private CInlineList<DWORD, 8> {
    using CList = CInlineList<DWORD, 8>;

public:
    static constexpr INT_PTR INLINE_COUNT = 8;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(size()); }
    BOOL IsEmpty() const { return empty(); }

    using CList::begin;
    using CList::end;
    const DWORD* GetData() const { return data(); }
    DWORD* GetData() { return data(); }

    const DWORD& operator[](INT_PTR index) const { return CList::operator[](Checked(index)); }
    DWORD& operator[](INT_PTR index) { return CList::operator[](Checked(index)); }

    // Appends one number; returns its index. Throws CMemoryException* when
    // the list has to grow on the heap and no memory is left.
    INT_PTR Add(DWORD number) {
        push_back(number);
        return GetSize() - 1;
    }
    // Removes count numbers from index and closes the gap.
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        assert(index >= 0 && count >= 0 && index + count <= GetSize());
        if (index < 0 || count <= 0 || index + count > GetSize())
            return;
        erase(begin() + index, begin() + index + count);
    }
    // Empties the list and gives its heap storage back.
    void RemoveAll() {
        clear();
        shrink_to_fit();
    }
    // Makes this list a copy of src.
    void Copy(const CFacetNumberList& src) { *this = src; }

private:
    size_type Checked(INT_PTR index) const {
        assert(index >= 0 && index < GetSize());
        return static_cast<size_type>(index);
    }
};
