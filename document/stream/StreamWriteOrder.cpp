/*
 * Decides what the stream writers put out: whether a facet qualifies, how many facets do, and
 * whether an object gets a block at all.
 */
#include "document/stream/StreamWriteOrder.h"

bool IsWrittenFacet(const CFacet& facet, BOOL selectedOnly) {
    if (facet.m_nCount != 3 && facet.m_nCount != 4)
        return false;
    return !selectedOnly || facet.AllCornersSelected();
}

// Counts with the same test that ForEachWrittenFacet applies, so the count matches the facets it
// visits.
int CountWrittenFacets(const CFacetArray& facets, BOOL selectedOnly) {
    int count = 0;
    for (INT_PTR i = 0; i < facets.GetSize(); ++i) {
        if (IsWrittenFacet(facets[i], selectedOnly))
            ++count;
    }
    return count;
}

namespace {

// True when some grid vertex is valid.
bool HasValidVertex(const C3DObject& object) {
    // Walks the rows in order and stops at the first valid vertex; an empty grid gives false.
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
        const CVertexArray& row = *object.m_grid.GetAt(r);
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            if (row.GetAt(i).IsValid())
                return true;
        }
    }
    return false;
}

} // namespace

bool IsWrittenObject(const C3DObject& object, StreamVariant variant) {
    if (AsSurface(&object) != nullptr)
        return object.m_grid.GetVertexCount() > 0;
    return variant == StreamVariant::Binary || HasValidVertex(object);
}
