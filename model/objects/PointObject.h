// A point scan: its points in one grid row that every block of scan points
// extends; a block without a valid point is refused. Shown as points.
#pragma once

#include "model/objects/SingleRowObject.h"

class C3DPointObject : public C3DSingleRowObject {
public:
    C3DPointObject() : C3DSingleRowObject(true) {}

    const char* GetTypeName() const override { return "POINT"; }
    // Drops the points off the pitch (with bDropOff) and appends copies to the row.
    void AddScanLine(CVertexPtrArray& list, BOOL bDropOff) override;
    // One point buffer of every valid point, when there is one.
    BOOL BuildDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bAsLines,
                      BOOL bKeepBottomFacets) override;
};
