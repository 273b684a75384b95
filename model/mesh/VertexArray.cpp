/*
 * Converts row vertices to world positions and manages the grid's owned rows: DeleteRows frees
 * each row before emptying the pointer array, and the facet-link and counting helpers walk every
 * row in order.
 */
#include "model/mesh/VertexArray.h"

#include "model/objects/3DObject.h"

void CVertexArray::UpdateWorldCoords(const C3DObject& owner, const float rot[3], INT_PTR first) {
    for (INT_PTR i = first; i < GetSize(); ++i) {
        CVertex& v = ElementAt(i);
        tagPOINT3D raw = v.m_ptRaw;
        // Only the copy's z is zeroed, so the stored raw point stays as measured.
        if (!v.IsValid()) {
            raw.z = 0;
        }
        owner.RawToWorld(&raw, &v.m_vWorld, rot);
    }
}

void CVertex2DArray::DeleteRows() {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        delete GetAt(i);
    }
    RemoveAll();
}

void CVertex2DArray::ClearFacetLinks() {
    for (INT_PTR r = 0; r < GetSize(); ++r) {
        CVertexArray* row = GetAt(r);
        for (INT_PTR i = 0; i < row->GetSize(); ++i) {
            row->ElementAt(i).ClearFacets();
        }
    }
}

CVertexArray* CVertex2DArray::GetLastRow() const {
    return GetSize() == 0 ? nullptr : GetAt(GetSize() - 1);
}

INT_PTR CVertex2DArray::GetVertexCount() const {
    INT_PTR n = 0;
    for (INT_PTR r = 0; r < GetSize(); ++r) {
        n += GetAt(r)->GetSize();
    }
    return n;
}
