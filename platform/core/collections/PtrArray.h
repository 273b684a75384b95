// CPtrArray (an array of untyped pointers) and CTypedPtrArray, which gives a
// pointer array typed access: CTypedPtrArray<CPtrArray, CVertex*>.
#pragma once

#include "platform/core/collections/Array.h"

// Each element is a void* passed by value, moved bitwise with the storage like any CArray element.
class CPtrArray : public CArray<void*, void*> {};

template <class BASE_CLASS, class TYPE> class CTypedPtrArray : public BASE_CLASS {
public:
    // The accessors convert between TYPE and the stored void*; ElementAt and the non-const
    // operator[] return the stored slot itself seen as TYPE, so assigning through that reference
    // changes the array.
    TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(BASE_CLASS::GetAt(index)); }
    TYPE& ElementAt(INT_PTR index) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(index)); }
    void SetAt(INT_PTR index, TYPE ptr) { BASE_CLASS::SetAt(index, ptr); }
    TYPE operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }

    void SetAtGrow(INT_PTR index, TYPE ptr) { BASE_CLASS::SetAtGrow(index, ptr); }
    INT_PTR Add(TYPE ptr) { return BASE_CLASS::Add(ptr); }
    // Takes only an array of the same typed pointers.
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR index, TYPE ptr, INT_PTR count = 1) {
        BASE_CLASS::InsertAt(index, ptr, count);
    }
    void InsertAt(INT_PTR startIndex, const CTypedPtrArray* src) {
        BASE_CLASS::InsertAt(startIndex, src);
    }
};
