// A scan row (or a mesh's vertex list) held by value, and the scan grid of rows.
#pragma once

#include "model/edit/PixelRegion.h"
#include "model/mesh/Vertex.h"
#include "model/scan/LRect.h"
#include "platform/core/collections/Array.h"
#include "platform/core/collections/PtrArray.h"

class C3DObject;
class CArchive;

class CVertexArray : public CArray<CVertex, const CVertex&> {
public:
    // World position of every vertex from first on, from its raw steps
    // through the owner's conversion; an invalid vertex is converted with raw
    // z taken as 0.
    void UpdateWorldCoords(const C3DObject& owner, const float rot[3], INT_PTR first = 0);
    // Selection tests on the row's valid, unmasked vertices (with bOnlyWithFacets
    // only those used by a facet), at their pixel positions on the screen: inside
    // selects; outside unselects with bReplace. The rectangle includes its edges.
    // A vertex without a display vertex has no pixel: the rectangle leaves it
    // alone, the region and the polygon unselect it.
    void SelectInScreenRect(const CLRect& rect, BOOL bReplace, BOOL bOnlyWithFacets, int screen);
    void SelectInRegion(const IPixelRegion& region, BOOL bReplace, BOOL bOnlyWithFacets,
                        int screen);
    void SelectInPolygon(const POINT* pPoints, int nPoints, BOOL bReplace, BOOL bOnlyWithFacets,
                         int screen);
    // Clears the selected flag of every vertex and tells the display vertices of
    // the valid, unmasked ones.
    void ClearSelection();

    // int32 count, then the vertices; loading replaces the contents.
    void Serialize(CArchive& ar);
};

// True when the pixel is a polygon point or inside the polygon by the crossing
// count (integer arithmetic).
bool PixelInPolygon(const POINT& pixel, const POINT* pPoints, int nPoints);

// The scan grid: owned rows in scan order.
class CVertex2DArray : public CTypedPtrArray<CPtrArray, CVertexArray*> {
public:
    CVertex2DArray() = default;
    ~CVertex2DArray() { DeleteRows(); }

    // Deletes every row and empties the grid.
    void DeleteRows();
    // Empties the facet list of every vertex of every row.
    void ClearFacetLinks();
    // The last row, or null when the grid is empty.
    CVertexArray* GetLastRow() const;
    // The sum of the row sizes.
    INT_PTR GetVertexCount() const;
    // int32 row count, then each row; loading deletes the existing rows first.
    void Serialize(CArchive& ar);
};
