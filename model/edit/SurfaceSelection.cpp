// Vertex selection on the polygon mesh (its vertex list) and on surface scans
// (grid and border rows, then the sub-scans).
#include "model/objects/RectObject.h"

namespace {

// Runs one row selection on the grid and the border rows, then on every
// sub-scan through the same virtual call. The rows are told to take only
// vertices that belong to a facet, unless the surface has no facet at all:
// its valid points are then shown as points, and taken as such.
template <typename RowSelect, typename ChildSelect>
void SelectOnSurface(C3DRectObject& surface, RowSelect selectRow, ChildSelect selectChild) {
    const BOOL bOnlyWithFacets = surface.m_facets.GetSize() > 0 ? TRUE : FALSE;
    for (INT_PTR r = 0; r < surface.m_grid.GetSize(); ++r) {
        selectRow(*surface.m_grid[r], bOnlyWithFacets);
    }
    for (CVertexArray& row : surface.m_borderRows) {
        selectRow(row, bOnlyWithFacets);
    }
    for (C3DRectObject* child : surface.m_subScans) {
        selectChild(*child);
    }
}

} // namespace

void C3DPolyMeshObject::SelectInScreenRect(const CLRect& rect, BOOL bReplace, int screen) {
    m_vertices.SelectInScreenRect(rect, bReplace, FALSE, screen);
}

void C3DPolyMeshObject::SelectInRegion(const IPixelRegion& region, BOOL bReplace, int screen) {
    m_vertices.SelectInRegion(region, bReplace, FALSE, screen);
}

void C3DPolyMeshObject::SelectInPolygon(const POINT* pPoints, int nPoints, BOOL bReplace,
                                        int screen) {
    m_vertices.SelectInPolygon(pPoints, nPoints, bReplace, FALSE, screen);
}

void C3DPolyMeshObject::ClearSelection() {
    m_vertices.ClearSelection();
}

void C3DRectObject::SelectInScreenRect(const CLRect& rect, BOOL bReplace, int screen) {
    SelectOnSurface(
        *this,
        [&](CVertexArray& row, BOOL bWithFacets) {
            row.SelectInScreenRect(rect, bReplace, bWithFacets, screen);
        },
        [&](C3DRectObject& child) { child.SelectInScreenRect(rect, bReplace, screen); });
}

void C3DRectObject::SelectInRegion(const IPixelRegion& region, BOOL bReplace, int screen) {
    SelectOnSurface(
        *this,
        [&](CVertexArray& row, BOOL bWithFacets) {
            row.SelectInRegion(region, bReplace, bWithFacets, screen);
        },
        [&](C3DRectObject& child) { child.SelectInRegion(region, bReplace, screen); });
}

void C3DRectObject::SelectInPolygon(const POINT* pPoints, int nPoints, BOOL bReplace, int screen) {
    SelectOnSurface(
        *this,
        [&](CVertexArray& row, BOOL bWithFacets) {
            row.SelectInPolygon(pPoints, nPoints, bReplace, bWithFacets, screen);
        },
        [&](C3DRectObject& child) { child.SelectInPolygon(pPoints, nPoints, bReplace, screen); });
}

void C3DRectObject::ClearSelection() {
    SelectOnSurface(
        *this, [](CVertexArray& row, BOOL) { row.ClearSelection(); },
        [](C3DRectObject& child) { child.ClearSelection(); });
}
