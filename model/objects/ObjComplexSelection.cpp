// The container's vertex selections: the view's shapes (rectangle, ellipse,
// polygon), raw rectangles, sectors about the Z and X axes, and clearing.
#include "model/display/DisplayVertex.h"
#include "model/edit/PixelRegion.h"
#include "model/edit/SelectionAreas.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"

#include <algorithm>

namespace {

// The ellipse inscribed in a pixel rectangle: a pixel belongs to it when its
// centre does; the right and bottom edges lie outside.
class CEllipseRegion : public IPixelRegion {
public:
    explicit CEllipseRegion(const CLRect& ordered)
        : m_left(ordered.left), m_top(ordered.top), m_right(ordered.right),
          m_bottom(ordered.bottom), m_cx((ordered.left + ordered.right) / 2.0),
          m_cy((ordered.top + ordered.bottom) / 2.0), m_rx((ordered.right - ordered.left) / 2.0),
          m_ry((ordered.bottom - ordered.top) / 2.0) {}

    BOOL PtInRegion(int x, int y) const override {
        if (x < m_left || x >= m_right || y < m_top || y >= m_bottom) {
            return FALSE;
        }
        const double dx = (x + 0.5 - m_cx) / m_rx, dy = (y + 0.5 - m_cy) / m_ry;
        return dx * dx + dy * dy <= 1.0;
    }

private:
    int64_t m_left, m_top, m_right, m_bottom;
    double m_cx, m_cy, m_rx, m_ry;
};

CLRect OrderedRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return CLRect(std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2));
}

// Tests every valid, unmasked grid vertex of the top-level objects: one
// inside is selected (a vertex without a display vertex loses it again at
// once), one outside loses its selection with bReplace. Display vertices are
// told the new state.
template <typename Inside>
void SelectGridWhere(C3DObjComplex& objects, BOOL bReplace, Inside inside) {
    for (INT_PTR o = 0; o < objects.GetSize(); ++o) {
        C3DObject* object = objects[o];
        for (INT_PTR r = 0; r < object->m_grid.GetSize(); ++r) {
            CVertexArray& row = *object->m_grid[r];
            for (INT_PTR i = 0; i < row.GetSize(); ++i) {
                CVertex& v = row.ElementAt(i);
                if (!v.IsValid() || v.IsMasked()) {
                    continue;
                }
                const bool in = inside(v);
                if (!in && !bReplace) {
                    continue;
                }
                const BOOL selected = in && v.m_pViewVertex != nullptr;
                v.SetFlag(VERTEX_SELECTED, selected);
                if (v.m_pViewVertex != nullptr) {
                    DisplayVertexSetSelected(v.m_pViewVertex, selected);
                }
            }
        }
    }
}

// The shape selection on the polygon-mesh object in mesh mode, else on every
// top-level object.
template <typename Select> void SelectOnShown(C3DObjComplex& objects, Select select) {
    if (objects.m_bPolyMeshMode) {
        if (objects.m_pPolyMesh != nullptr) {
            select(*objects.m_pPolyMesh);
        }
        return;
    }
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        select(*objects[i]);
    }
}

} // namespace

void C3DObjComplex::SelectInScreenRect(const CLRect& rect, BOOL bReplace, int screen) {
    SelectOnShown(*this,
                  [&](C3DObject& object) { object.SelectInScreenRect(rect, bReplace, screen); });
}

void C3DObjComplex::SelectInEllipse(const CLRect& rect, BOOL bReplace, int screen) {
    const CLRect ordered = OrderedRect(rect.left, rect.top, rect.right, rect.bottom);
    if (ordered.left == ordered.right || ordered.top == ordered.bottom) {
        return;
    }
    const CEllipseRegion region(ordered);
    SelectOnShown(*this,
                  [&](C3DObject& object) { object.SelectInRegion(region, bReplace, screen); });
}

void C3DObjComplex::SelectInPolygon(const POINT* pPoints, int nPoints, BOOL bReplace, int screen) {
    SelectOnShown(*this, [&](C3DObject& object) {
        object.SelectInPolygon(pPoints, nPoints, bReplace, screen);
    });
}

void C3DObjComplex::ClearSelection() {
    SelectOnShown(*this, [](C3DObject& object) { object.ClearSelection(); });
}

void C3DObjComplex::SelectByRawRect(const POINT& p1, const POINT& p2, BOOL bReplace) {
    if (m_bPolyMeshMode) {
        return;
    }
    const CRawArea area(p1.x, p1.y, p2.x, p2.y);
    SelectGridWhere(*this, bReplace, [&](const CVertex& v) { return area.Contains(v.m_ptRaw); });
}

void C3DObjComplex::AddSelectionInScreenRect(int screen, const POINT& p1, const POINT& p2) {
    if (m_bPolyMeshMode) {
        return;
    }
    const CLRect rect = OrderedRect(p1.x, p1.y, p2.x, p2.y);
    for (INT_PTR o = 0; o < GetSize(); ++o) {
        C3DObject* object = GetAt(o);
        for (INT_PTR r = 0; r < object->m_grid.GetSize(); ++r) {
            object->m_grid[r]->SelectInScreenRect(rect, FALSE, FALSE, screen);
        }
    }
}

void C3DObjComplex::SelectInZSector(const VECTORF& p1, const VECTORF& p2, BOOL bReplace) {
    if (m_bPolyMeshMode) {
        return;
    }
    const CAxisSector sector = CAxisSector::AboutZ(p1, p2);
    SelectGridWhere(*this, bReplace, [&](const CVertex& v) { return sector.Contains(v.m_vWorld); });
}

void C3DObjComplex::SelectInXSector(const VECTORF& p1, const VECTORF& p2, BOOL bReplace) {
    if (m_bPolyMeshMode) {
        return;
    }
    const CAxisSector sector = CAxisSector::AboutX(p1, p2);
    SelectGridWhere(*this, bReplace, [&](const CVertex& v) { return sector.Contains(v.m_vWorld); });
}
