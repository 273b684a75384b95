/*
 * Appends each non-empty block of scan points to the single row.
 */
#include "model/objects/PointObject.h"

void C3DPointObject::AddScanLine(CVertexPtrArray& list, BOOL bDropOff) {
    if (list.GetSize() == 0) {
        return;
    }
    AppendToRow(list, bDropOff);
}
