// How plane and rotary scans show themselves: as lines (each grid row's runs
// of valid points) or as one polygon buffer of their facets (a grid without
// any facet, as one buffer of its valid points); while scanning, only the
// newest row is added, as lines, or the newest vertices and facets are
// appended to the buffer (the newest points to a buffer of points, which is
// made again as the polygon buffer when the first facets come).
#include "model/display/DisplayHandOver.h"
#include "model/objects/RectObject.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// A facet left out of the display: all corners at the area's z1.
bool IsBottomFacet(const CFacet& facet, const tagSCAN_AREA* pArea, BOOL bKeepBottomFacets) {
    return !bKeepBottomFacets && pArea != nullptr && facet.AllCornersAtZ(pArea->z1);
}

// Whether the control holds the buffer. A running scan's buffer is among
// the newest: the search starts at the end.
bool ControlHolds(IGLViewVertexBufferCtrl* pCtrl, const IGLViewVertexBuffer* pBuffer) {
    const std::reverse_iterator<IGLViewVertexBuffer**> first(pCtrl->End()), last(pCtrl->Begin());
    return std::find(first, last, pBuffer) != last;
}

} // namespace

BOOL C3DRectObject::BuildDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bAsLines,
                                 BOOL bKeepBottomFacets) {
    if (!BeginDisplayRebuild(*this) || m_grid.GetSize() == 0) {
        return TRUE;
    }
    if (bAsLines) {
        for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
            ShowValidRuns(pCtrl, *m_grid.GetAt(r), *this, TRUE);
        }
    } else if (!BuildFacetDisplay(pCtrl, bKeepBottomFacets)) {
        return FALSE;
    }
    for (C3DRectObject* child : m_subScans) {
        child->BuildDisplay(pCtrl, bAsLines, bKeepBottomFacets);
    }
    return TRUE;
}

BOOL C3DRectObject::BuildFacetDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bKeepBottomFacets) {
    const tagSCAN_AREA* pArea = GetAreaParam();
    int kept = 0;
    for (INT_PTR i = 0; i < m_facets.GetSize(); ++i) {
        if (!IsBottomFacet(m_facets.ElementAt(i), pArea, bKeepBottomFacets)) {
            ++kept;
        }
    }
    CVertexPtrArray list;
    CollectVertices(&list, TRUE, FALSE);
    if (list.GetSize() == 0) {
        return TRUE;
    }
    // A grid that made no facet (a single line, say) shows its measured
    // points as points.
    const bool asPoints = m_facets.GetSize() == 0;
    IGLViewVertexBuffer* pBuffer = pCtrl->CreateBuffer(asPoints ? DISPLAY_POINTS : DISPLAY_POLYGONS,
                                                       static_cast<int>(list.GetSize()), kept);
    if (pBuffer == nullptr) {
        return FALSE;
    }
    if (m_pBuffer != nullptr) {
        pCtrl->Remove(m_pBuffer);
    }
    m_pBuffer = pBuffer;
    HandOverVertices(pBuffer, list);
    int index = 0;
    for (INT_PTR i = 0; i < m_facets.GetSize(); ++i) {
        CFacet& facet = m_facets.ElementAt(i);
        if (IsBottomFacet(facet, pArea, bKeepBottomFacets)) {
            continue;
        }
        SetFacetIndex(pBuffer, index, facet);
        facet.m_nNumber = index++;
    }
    InsertObjectBuffer(pCtrl, pBuffer, *this, m_bActive, TRUE);
    m_shown = ShownFacets{
        m_grid.GetSize(), m_facets.GetSize(), static_cast<int>(list.GetSize()), index, false,
        asPoints};
    return TRUE;
}

bool C3DRectObject::HasBorderVertices() const {
    return std::any_of(std::begin(m_borderRows), std::end(m_borderRows),
                       [](const CVertexArray& row) { return row.GetSize() > 0; });
}

BOOL C3DRectObject::ExtendFacetDisplay(IGLViewVertexBufferCtrl* pCtrl, BOOL bKeepBottomFacets) {
    if (m_pBuffer == nullptr || m_bRebuild != 0 || !m_subScans.empty() || HasBorderVertices() ||
        m_shown.rows > m_grid.GetSize() || m_shown.facets > m_facets.GetSize() ||
        !ControlHolds(pCtrl, m_pBuffer)) {
        return FALSE;
    }
    if (m_shown.points && m_facets.GetSize() > 0) {
        // The grid's first facets: its buffer of points gives way to the
        // polygon buffer, made for this object alone.
        return BuildFacetDisplay(pCtrl, bKeepBottomFacets);
    }
    // The rows after those shown hold the new vertices, in the order of
    // CollectVertices, which numbers them after the shown ones.
    CVertexPtrArray added;
    for (INT_PTR r = m_shown.rows; r < m_grid.GetSize(); ++r) {
        CVertexArray& row = *m_grid[r];
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            if (row.ElementAt(i).IsValid()) {
                added.Add(&row.ElementAt(i));
            }
        }
    }
    const tagSCAN_AREA* pArea = GetAreaParam();
    int polygons = m_shown.polygons;
    for (INT_PTR i = m_shown.facets; i < m_facets.GetSize(); ++i) {
        if (!IsBottomFacet(m_facets.ElementAt(i), pArea, bKeepBottomFacets)) {
            ++polygons;
        }
    }
    const int vertices = m_shown.vertices + static_cast<int>(added.GetSize());
    if (!m_shown.reserved) {
        ReserveScanDisplay(vertices, polygons);
    }
    m_pBuffer->Grow(vertices, polygons);
    for (INT_PTR k = 0; k < added.GetSize(); ++k) {
        HandOverVertex(m_pBuffer, m_shown.vertices + static_cast<int>(k), *added[k]);
    }
    int index = m_shown.polygons;
    for (INT_PTR i = m_shown.facets; i < m_facets.GetSize(); ++i) {
        CFacet& facet = m_facets.ElementAt(i);
        if (IsBottomFacet(facet, pArea, bKeepBottomFacets)) {
            continue;
        }
        SetFacetIndex(m_pBuffer, index, facet);
        facet.m_nNumber = index++;
    }
    m_shown =
        ShownFacets{m_grid.GetSize(), m_facets.GetSize(), vertices, index, true, m_shown.points};
    return TRUE;
}

// Once per buffer, at its first extension: the buffer then grows to the
// scan's end without moving its positions or allocating vertices and
// polygons a doubling at a time, and the pages of the room are made present
// in the background ahead of the rows that fill them.
void C3DRectObject::ReserveScanDisplay(int vertices, int polygons) {
    const INT_PTR rows = m_grid.GetSize();
    if (rows < 2) {
        return;
    }
    // A line more than the scan has still to send: rows a little longer
    // than the average so far still fit.
    const auto room = [this](int shown, INT_PTR perLine) {
        return static_cast<int>(std::min<INT_PTR>(INT_MAX, shown + ReserveForScanLines(perLine)));
    };
    const INT_PTR verticesPerRow = (vertices + rows - 1) / rows;
    const INT_PTR polygonsPerStrip = (polygons + rows - 2) / (rows - 1);
    m_pBuffer->Reserve(room(vertices, verticesPerRow), room(polygons, polygonsPerStrip));
}

BOOL C3DRectObject::AddLastRowToDisplay(IGLViewVertexBufferCtrl* pCtrl) {
    if (CVertexArray* pRow = m_grid.GetLastRow()) {
        ShowValidRuns(pCtrl, *pRow, *this, FALSE);
        m_bRebuild = 1;
    }
    return TRUE;
}
