// Meshing of a surface's grid: strips between consecutive rows, the whole
// object at once or only the newest strip while a scan runs.
#include "model/Progress.h"
#include "model/mesh/StripTriangulation.h"
#include "model/objects/RectObject.h"

#include "platform/geometry/Tolerance.h"

#include <algorithm>
#include <vector>

namespace {

// The most items (facets, display vertices or polygons) reserved ahead for
// the lines a running scan has still to send. A reserve is made present in
// the background as soon as it is made (large blocks come from the
// prefaulted pool): it holds what the whole scan will fill, and is given
// back when the scan's end builds the facets and the display again. The
// bound (scans of up to two million points are reserved whole) keeps a
// scan area of very many lines, stopped early, from making gigabytes
// present: 4M facets, display vertices and polygons take about 1.2 GB.
constexpr INT_PTR MAX_RESERVED_ITEMS = INT_PTR{1} << 22;

} // namespace

INT_PTR C3DRectObject::ReserveForScanLines(INT_PTR perLine) const {
    const tagSCAN_AREA* area = GetAreaParam();
    const INT_PTR linesLeft = area != nullptr ? area->nLines - m_grid.GetSize() + 1 : 1;
    if (linesLeft <= 1) {
        return perLine;
    }
    const INT_PTR reserve = perLine > MAX_RESERVED_ITEMS / linesLeft
                                ? MAX_RESERVED_ITEMS
                                : std::min(perLine * linesLeft, MAX_RESERVED_ITEMS);
    return std::max(perLine, reserve);
}

std::optional<int32_t> C3DRectObject::BaseZ() const {
    const tagSCAN_AREA* area = GetAreaParam();
    if (area == nullptr) {
        return std::nullopt;
    }
    return area->z1;
}

void C3DRectObject::TriangulateStrip(CVertexPtrArray& rowA, CVertexPtrArray& rowB,
                                     CFacetArray& facets, int* pCounter, BOOL /*bWrap*/,
                                     BOOL bTriangles) {
    TriangulateOpenStrip(rowA, rowB, facets, pCounter, bTriangles, BaseZ());
}

INT_PTR C3DRectObject::StripFacetBound(INT_PTR a, INT_PTR b, BOOL /*bWrap*/) const {
    return OpenStripFacetBound(a, b);
}

BOOL C3DRectObject::IsFullTurn() {
    RefreshWorkCoordSys(m_header);
    const tagSCAN_AREA* area = GetAreaParam();
    const int32_t resolution = m_header.Resolution[0];
    if (m_header.nWorkCoordSys[0] != COORDSYS_CIRCUMFERENTIAL || area == nullptr ||
        resolution == 0) {
        return FALSE;
    }
    const double s = 360.0 / resolution;
    return TolIsZero(area->x1 * s) && TolIsZero(360.0 - area->x2 * s) ? TRUE : FALSE;
}

int C3DRectObject::CreatePolyMesh(BOOL bTriangles, CProgress* pProgress, int* pPos) {
    m_facets.RemoveAll();
    ClearFacetLinks();
    const INT_PTR rows = m_grid.GetSize();
    const BOOL bWrap = IsFullTurn();
    // Room for what each strip can make, no more: the array is made present
    // before it is trimmed to the facets made.
    INT_PTR bound = 0;
    for (INT_PTR k = 1; k < rows; ++k) {
        bound += StripFacetBound(m_grid[k - 1]->GetSize(), m_grid[k]->GetSize(), bWrap);
    }
    if (rows == 0 || bound <= 0) {
        return 1;
    }
    try {
        m_facets.SetSize(bound);
        int counter = 0;
        CVertexPtrArray rowA, rowB;
        for (INT_PTR k = 1; k < rows; ++k) {
            if (pProgress != nullptr && pPos != nullptr) {
                pProgress->SetPos((*pPos)++);
            }
            rowA.SetFromArray(*m_grid[k - 1]);
            rowB.SetFromArray(*m_grid[k]);
            TriangulateStrip(rowA, rowB, m_facets, &counter, bWrap, bTriangles);
        }
        m_facets.SetSize(counter);
        m_facets.FreeExtra();
    } catch (...) {
        // The progress belongs to the caller, who ends it.
        m_facets.RemoveAll();
        throw;
    }
    if (m_facets.GetSize() > 0 && m_pParent != nullptr) {
        BuildStitchBorders(m_pParent);
        StitchBorders(bTriangles);
    }
    CVertexPtrArray all;
    CollectVertices(&all, FALSE, FALSE);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        all[i]->m_nNumber = static_cast<int32_t>(i);
    }
    LinkAllFacets();
    // A grid that made no facet at all (a single line, say) keeps its
    // measured points: they are shown and saved as points. Otherwise the
    // points no facet uses are left out of the surface.
    if (m_facets.GetSize() > 0) {
        DropUnusedVertices();
    }

    for (C3DRectObject* child : m_subScans) {
        child->CreatePolyMesh(bTriangles, pProgress, pPos);
    }
    // A sub-scan that yields no facet has nothing to show or stitch: it goes.
    for (size_t i = 0; i < m_subScans.size();) {
        if (m_subScans[i]->m_facets.GetSize() == 0) {
            delete m_subScans[i]; // leaves the list itself
        } else {
            ++i;
        }
    }
    std::vector<CLRect> areas;
    areas.reserve(m_subScans.size());
    for (const C3DRectObject* child : m_subScans) {
        areas.push_back(child->GetAreaRect());
    }
    CutChildAreas(areas);
    BuildRidges();
    m_bRebuild = 1;
    return 1;
}

void C3DRectObject::UpdateLastRows(BOOL bTriangles, CFacetArray& facets, int* pCounter) {
    const INT_PTR rows = m_grid.GetSize();
    if (rows < 2) {
        return;
    }
    const BOOL bWrap = IsFullTurn();
    CVertexArray& last = *m_grid[rows - 1];
    CVertexArray& previous = *m_grid[rows - 2];
    const INT_PTR strip = StripFacetBound(previous.GetSize(), last.GetSize(), bWrap);
    if (strip < 1) {
        return;
    }
    try {
        // Grown by at least its own size, so that a running scan appends in
        // amortised constant time per facet, and by room for the strips of
        // the lines the scan has still to send: a large array that grows
        // copies every facet into fresh memory, which page faults make slow.
        facets.SetSize(*pCounter + strip,
                       std::max<INT_PTR>({*pCounter, 1024, ReserveForScanLines(strip)}));
        CVertexPtrArray rowA, rowB;
        rowA.SetFromArray(previous);
        rowB.SetFromArray(last);
        TriangulateStrip(rowA, rowB, facets, pCounter, bWrap, bTriangles);
        facets.SetSize(*pCounter);
    } catch (...) {
        facets.RemoveAll();
        *pCounter = 0;
        throw;
    }
}

void C3DRectObject::TrimGridEdges() {
    if (m_grid.GetSize() > 2) {
        delete m_grid[0];
        m_grid.RemoveAt(0);
        delete m_grid[m_grid.GetSize() - 1];
        m_grid.RemoveAt(m_grid.GetSize() - 1);
    }
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        CVertexArray* row = m_grid[r];
        if (row->GetSize() > 2) {
            row->RemoveAt(row->GetSize() - 1);
            row->RemoveAt(0);
        }
    }
    // The remaining vertices moved: pointers into the old rows are stale, and
    // the display must be built anew.
    for (CVertexPtrArray& boundary : m_boundaries) {
        boundary.RemoveAll();
    }
    ClearVertexViews();
    m_bRebuild = 1;
}

void C3DRectObject::DropUnusedVertices() {
    ForEachGridVertex([](CVertex& v) {
        if (v.m_arFacets.GetSize() == 0) {
            v.SetFlag(VERTEX_VALID, FALSE);
        }
    });
}
