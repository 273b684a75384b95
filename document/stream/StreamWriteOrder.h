// The order in which both stream variants write an object's vertices and
// facets, and the numbering that ties them: every written vertex gets the
// running number of its record within the block, from 0 (grid rows first,
// then a surface's four border rows, each row written even when empty); with
// selectedOnly only selected vertices are written, and only facets whose
// corners are all selected.
#pragma once

#include "document/stream/StreamObjects.h"
#include "model/objects/3DObject.h"
#include "model/objects/RectObject.h"

// Calls startRow() per row and vertex(const CVertex&) per written vertex
// (after numbering it); stops with FALSE as soon as vertex returns FALSE.
template <typename StartRow, typename VisitVertex>
BOOL ForEachWrittenVertex(C3DObject& object, BOOL selectedOnly, StartRow startRow,
                          VisitVertex vertex) {
    int32_t number = 0;
    auto writeRow = [&](CVertexArray& row) {
        startRow();
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            CVertex& v = row.ElementAt(i);
            if (selectedOnly && !v.IsSelected())
                continue;
            v.m_nNumber = number++;
            if (!vertex(static_cast<const CVertex&>(v)))
                return FALSE;
        }
        return TRUE;
    };
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
        if (!writeRow(*object.m_grid[r]))
            return FALSE;
    }
    if (C3DRectObject* surface = AsSurface(&object)) {
        for (CVertexArray& row : surface->m_borderRows) {
            if (!writeRow(row))
                return FALSE;
        }
    }
    return TRUE;
}

// A facet goes into the stream when it has 3 or 4 corners and, with
// selectedOnly, all of them are selected.
bool IsWrittenFacet(const CFacet& facet, BOOL selectedOnly);
// The number of facets written.
int CountWrittenFacets(const CFacetArray& facets, BOOL selectedOnly);

// Calls color(int32_t) before each written facet whose colour differs from
// the previous one written, and facet(const CFacet&) per written facet; stops
// with FALSE as soon as facet returns FALSE. The first facet's colour counts
// as written already (it heads the block).
template <typename ColorChange, typename VisitFacet>
BOOL ForEachWrittenFacet(const CFacetArray& facets, BOOL selectedOnly, ColorChange color,
                         VisitFacet facet) {
    int32_t current = facets.GetSize() > 0 ? facets[0].m_nColor : 0;
    for (INT_PTR i = 0; i < facets.GetSize(); ++i) {
        const CFacet& f = facets[i];
        if (!IsWrittenFacet(f, selectedOnly))
            continue;
        if (f.m_nColor != current) {
            current = f.m_nColor;
            color(current);
        }
        if (!facet(f))
            return FALSE;
    }
    return TRUE;
}

// The colour heading a facet block.
inline int32_t FirstFacetColor(const CFacetArray& facets) {
    return facets.GetSize() > 0 ? facets[0].m_nColor : 0;
}

// The variant of a stream being written.
enum class StreamVariant { Text, Binary };

// Whether an object gets a block in a stream of the variant (its sub-scans
// follow it only then). A surface does when its grid holds a point, meshed
// or not: a surface of one row has points and no facet (every point of it
// without a facet is marked invalid), and its row is scanned data. A line
// or point scan does in the binary variant always, in the text variant when
// one of its points is valid.
bool IsWrittenObject(const C3DObject& object, StreamVariant variant);
