// The common part of line and point scans: their points stand in one grid row
// that every block of scan points extends. They are never meshed and have no
// header defaults; their areas are the plane default (line) or the point
// default (point).
#pragma once

#include "model/objects/3DObject.h"

class C3DSingleRowObject : public C3DObject {
public:
    // Turns the block's points (16 bytes each) into vertices numbered from the
    // next vertex number, valid or not, and passes them to AddScanLine; with a
    // log, a row begins before the first row and every point left after
    // AddScanLine is logged. A block shorter than one point is accepted and
    // changes nothing. A point scan refuses (FALSE) a block without a valid
    // point, which changes nothing but the next vertex number.
    BOOL AddScanData(const tagSCAN_POINT* pPoints, int nBytes, BOOL bDropOff,
                     IScanLog* pLog) override;
    // The header is filled by the object's maker.
    void SetDefaultHeader() override {}
    void SetDefaultAreaParam() override;
    void TriangulateStrip(CVertexPtrArray& rowA, CVertexPtrArray& rowB, CFacetArray& facets,
                          int* pCounter, BOOL bWrap, BOOL bTriangles) override;
    void MaskArea(const CLRect& rect) override;
    // The area's (x1, x2, y1, y2); a point scan's is (x1, x1, y1, y1).
    CLRect GetAreaRect() const override;

protected:
    explicit C3DSingleRowObject(bool bPointScan) : m_bPointScan(bPointScan) {}

    // Drops the points off the pitch (with bDropOff), then appends copies of
    // the listed vertices to the row, made when the grid is empty. When the
    // row's storage moves, the display vertices of the vertices already shown
    // are pointed at the vertices' new places.
    void AppendToRow(CVertexPtrArray& list, BOOL bDropOff);
    // Shows the row's valid points as one buffer of the type when there are at
    // least nMinVertices of them; nothing unless the rebuild flag is set.
    // FALSE when the buffer cannot be made.
    BOOL BuildRowBuffer(IGLViewVertexBufferCtrl* pCtrl, int type, int nMinVertices);

private:
    const bool m_bPointScan;
};
