// A line-segment scan: its points in one grid row that every block of scan
// points extends. Shown as a polyline.
#pragma once

#include "model/objects/SingleRowObject.h"

class C3DLineObject : public C3DSingleRowObject {
public:
    C3DLineObject() : C3DSingleRowObject(false) {}

    const char* GetTypeName() const override { return "LINE"; }
    // With line mode 1 and a first point off the area's x1, the line is sorted
    // by raw x and rotated to start at the first point on x1; then the points
    // off the pitch are dropped (with bDropOff) and copies appended to the row.
    void AddScanLine(CVertexPtrArray& list, BOOL bDropOff) override;
    // One polyline of every valid point (bridging invalid ones) when there are
    // at least two.
    BOOL BuildDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bAsLines,
                      BOOL bKeepBottomFacets) override;
    // The row's runs of valid points as polylines.
    BOOL AddLastRowToDisplay(IGLViewVertexBufferCtrl* pCtrl) override;
};
