// A rotary scan around the turntable axis: a surface whose lines run around
// the turn, may wrap past its end and, over a full turn, close into rings.
#pragma once

#include "model/objects/RectObject.h"

class C3DRotaryObject : public C3DRectObject {
public:
    const char* GetTypeName() const override { return "ROTARY"; }
    void SetDefaultHeader() override;
    void SetDefaultAreaParam() override;
    void RawToWorld(const tagPOINT3D* pRaw, VECTORF* pOut, const float rot[3]) const override;
    // Closed rings when bWrap, else the plane strip.
    void TriangulateStrip(CVertexPtrArray& rowA, CVertexPtrArray& rowB, CFacetArray& facets,
                          int* pCounter, BOOL bWrap, BOOL bTriangles) override;
    INT_PTR StripFacetBound(INT_PTR a, INT_PTR b, BOOL bWrap) const override;
    // As the plane version; a rectangle that wraps past the end of the turn
    // (right < left, or bottom < top) masks on both sides of it.
    void MaskArea(const CLRect& rect) override;
    // Sorts the line, puts the part of a wrapping area after the end of the
    // turn behind the part before it (a line with points outside both parts is
    // dropped whole), removes repeats and reverses negative-depth runs; no gap
    // filling. A line starting at x1 (y1) is taken unchanged.
    void AddScanLine(CVertexPtrArray& list, BOOL bDropOff) override;
    BOOL CheckFacetDirection(const CFacet* pFacet) const override;
    void GetScanDirection(double out[3]) const override;
};
