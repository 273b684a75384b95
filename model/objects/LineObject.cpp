#include "model/objects/LineObject.h"

namespace {

// Sorts the list by raw x and rotates it to start at the first point on x1.
void StartAtX1(CVertexPtrArray& list, int32_t x1) {
    list.SortByX(TRUE);
    INT_PTR start = 0;
    while (start < list.GetSize() && list[start]->m_ptRaw.x != x1) {
        ++start;
    }
    if (start == 0 || start == list.GetSize()) {
        return;
    }
    CVertexPtrArray rotated;
    rotated.SetSize(list.GetSize());
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        rotated[i] = list[(start + i) % list.GetSize()];
    }
    list.Copy(rotated);
}

} // namespace

void C3DLineObject::AddScanLine(CVertexPtrArray& list, BOOL bDropOff) {
    if (list.GetSize() == 0) {
        return;
    }
    const tagSCAN_AREA* area = GetAreaParam();
    if (area != nullptr && area->nLineMode == 1 && list[0]->m_ptRaw.x != area->x1) {
        StartAtX1(list, area->x1);
    }
    AppendToRow(list, bDropOff);
}
