// How line and point scans show themselves: one buffer of the row's valid
// points (a polyline bridging invalid points, or points); while scanning, a
// line's row is added as polylines of its runs of valid points.
#include "model/display/DisplayHandOver.h"
#include "model/objects/LineObject.h"
#include "model/objects/PointObject.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"

BOOL C3DSingleRowObject::BuildRowBuffer(IGLViewVertexBufferCtrl* pCtrl, int type,
                                        int nMinVertices) {
    if (!BeginDisplayRebuild(*this) || m_grid.GetSize() == 0) {
        return TRUE;
    }
    CVertexArray& row = *m_grid.GetAt(0);
    CVertexPtrArray valid;
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        if (row.ElementAt(i).IsValid()) {
            valid.Add(&row.ElementAt(i));
        }
    }
    if (valid.GetSize() < nMinVertices) {
        return TRUE;
    }
    IGLViewVertexBuffer* pBuffer = pCtrl->CreateBuffer(type, static_cast<int>(valid.GetSize()), 0);
    if (pBuffer == nullptr) {
        return FALSE;
    }
    m_pBuffer = pBuffer;
    HandOverVertices(pBuffer, valid);
    InsertObjectBuffer(pCtrl, pBuffer, *this, m_bActive, FALSE);
    return TRUE;
}

BOOL C3DLineObject::BuildDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL /*bAsLines*/,
                                 BOOL /*bKeepBottomFacets*/) {
    return BuildRowBuffer(pCtrl, DISPLAY_POLYLINE, 2);
}

BOOL C3DLineObject::AddLastRowToDisplay(IGLViewVertexBufferCtrl* pCtrl) {
    if (m_grid.GetSize() > 0) {
        ShowValidRuns(pCtrl, *m_grid.GetAt(0), *this, FALSE);
    }
    return TRUE;
}

BOOL C3DPointObject::BuildDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL /*bAsLines*/,
                                  BOOL /*bKeepBottomFacets*/) {
    return BuildRowBuffer(pCtrl, DISPLAY_POINTS, 1);
}
