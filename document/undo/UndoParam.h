// The records of undo steps: which objects a step deletes, re-inserts or
// renames. Records name objects by their index in the flat object list (every
// top-level object followed by its sub-scans, depth first), never by address:
// restoring a snapshot makes new objects, and a record that kept an address
// would then write into freed memory.
#pragma once

#include "model/objects/3DObject.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/Exceptions.h"
#include "platform/core/collections/Array.h"
#include "platform/core/strings/String.h"

#include <cstring>

class CUndoParam {
public:
    CUndoParam() = default;
    CUndoParam(const CUndoParam&) = delete;
    CUndoParam& operator=(const CUndoParam&) = delete;
    virtual ~CUndoParam() = default;
};

// A record that is an array of T.
template <class T> class TUndoParam : public CUndoParam, public CArray<T, const T&> {
public:
    virtual BOOL IsEqual(const T& a, const T& b) const = 0;
    // A copy of the element at the index.
    T GetAt(INT_PTR index) const { return CArray<T, const T&>::GetAt(index); }
};

// One object of a step that re-inserts deleted objects.
struct tagInsData {
    int nIndex = -1;   // index in the current list, or -1: the next object of the undo file
    int nPosition = 0; // position in the restored list
    CString strGroup;  // group name the object gets back
};

// One object of a step that deletes added objects.
struct tagDelData {
    int nIndex = 0;      // index in the flat object list
    BOOL bDelete = TRUE; // 1: destroy the object; 0: only restore its group name
    CString strGroup;
};

// Names of one object before a rename. The caller names the object by
// pObject; the step keeps its flat index nIndex (filled when it is pushed).
struct tagChangeNameData {
    C3DObject* pObject = nullptr;
    int nIndex = -1;
    char szName[OBJECT_NAME_SIZE] = {};
    char szGroup[OBJECT_NAME_SIZE] = {};
};

class CUndoParam_InsScan : public TUndoParam<tagInsData> {
public:
    BOOL IsEqual(const tagInsData& a, const tagInsData& b) const override {
        return a.nIndex == b.nIndex && a.nPosition == b.nPosition;
    }
};

class CUndoParam_DelScan : public TUndoParam<tagDelData> {
public:
    BOOL IsEqual(const tagDelData& a, const tagDelData& b) const override {
        return a.nIndex == b.nIndex && a.bDelete == b.bDelete && a.strGroup == b.strGroup;
    }
};

class CUndoParam_ChangeObjName : public TUndoParam<tagChangeNameData> {
public:
    BOOL IsEqual(const tagChangeNameData& a, const tagChangeNameData& b) const override {
        return std::strcmp(a.szName, b.szName) == 0 && std::strcmp(a.szGroup, b.szGroup) == 0;
    }
};

// One element: 1 when the container held a polygon mesh when the step was pushed.
class CUndoParam_ReplacePolyMesh : public TUndoParam<int> {
public:
    BOOL IsEqual(const int& a, const int& b) const override { return a == b; }
};

// The object a record names by its flat index; a bad-index archive error when
// the list has no such object.
inline C3DObject* UndoObjectAt(const C3DObjArray& list, int index) {
    if (index < 0 || index >= list.GetSize()) {
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    return list[index];
}
