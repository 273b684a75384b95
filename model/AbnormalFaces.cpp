// Deletion of facets that face away from the sensor or span too far, and of
// the thin bands such deletions leave on the mesh boundary.
#include "model/AbnormalFaces.h"

#include "model/AbnormalFacetTest.h"
#include "model/Progress.h"
#include "model/RectObject.h"

#include <vector>

namespace {

// Marks of facet corners in their ridge index while the boundary bands are
// found: no boundary edge ends at the corner, one does, or the corner lost a
// facet.
constexpr int32_t RIDGE_NONE = -1;
constexpr int32_t RIDGE_ON_BOUNDARY = 0;
constexpr int32_t RIDGE_LOST_FACET = -2;

} // namespace

void C3DRectObject::DropFacets(const std::vector<char>& drop) {
    // The kept facets are linked under their new numbers while the dropped
    // ones are still in place, so that the compaction can check each dropped
    // facet's corners for facets left. The ridge indexes are cleared in the
    // same sweep, for the boundary pass to mark.
    auto clear = [](CVertex& v) {
        v.ClearFacets();
        v.m_nRidge = RIDGE_NONE;
    };
    ForEachGridVertex(clear);
    ForEachBorderVertex(clear);
    CFacet* facets = m_facets.GetData();
    const INT_PTR count = m_facets.GetSize();
    DWORD number = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        if (!drop[static_cast<size_t>(i)]) {
            facets[i].LinkToCorners(number++);
        }
    }
    CompactFacets(drop, nullptr);
}

void C3DRectObject::CompactFacets(const std::vector<char>& drop, CBoundaryEdges* pEdges) {
    CFacet* facets = m_facets.GetData();
    const INT_PTR count = m_facets.GetSize();
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        const CFacet& facet = facets[i];
        if (drop[static_cast<size_t>(i)]) {
            for (int k = 0; k < facet.GetCornerCount(); ++k) {
                CVertex* corner = facet.m_pVertex[k];
                if (corner != nullptr && corner->m_arFacets.IsEmpty()) {
                    corner->SetFlag(VERTEX_VALID, FALSE);
                }
            }
            continue;
        }
        CFacet& moved = facets[kept];
        if (kept != i) {
            moved = facet;
        }
        // Corners past the count are empty, as in a freshly made facet.
        for (int k = moved.GetCornerCount(); k < FACET_MAX_CORNERS; ++k) {
            moved.m_pVertex[k] = nullptr;
        }
        moved.m_nNumber = static_cast<int32_t>(kept);
        if (pEdges != nullptr) {
            (*pEdges)[static_cast<size_t>(kept)] = (*pEdges)[static_cast<size_t>(i)];
        }
        ++kept;
    }
    if (kept < count) {
        m_facets.RemoveAt(kept, count - kept);
    }
    if (pEdges != nullptr) {
        pEdges->resize(static_cast<size_t>(kept));
    }
}

void C3DRectObject::RenumberFacetLinks(const std::vector<char>& drop) {
    std::vector<int32_t> newNumber(drop.size());
    int32_t next = 0;
    for (size_t i = 0; i < drop.size(); ++i) {
        newNumber[i] = drop[i] ? -1 : next++;
    }
    auto renumber = [&newNumber](CVertex& v) {
        DWORD* numbers = v.m_arFacets.GetData();
        const INT_PTR size = v.m_arFacets.GetSize();
        INT_PTR kept = 0;
        for (INT_PTR i = 0; i < size; ++i) {
            const int32_t number = newNumber[numbers[i]];
            numbers[kept] = static_cast<DWORD>(number);
            kept += number >= 0 ? 1 : 0;
        }
        if (kept < size) {
            v.m_arFacets.RemoveAt(kept, size - kept);
        }
    };
    ForEachGridVertex(renumber);
    ForEachBorderVertex(renumber);
}

void C3DRectObject::DropBoundaryBands(CBoundaryEdges& edges) {
    // Which corners lie on a boundary edge (DropFacets cleared the marks).
    CFacet* facets = m_facets.GetData();
    const INT_PTR count = m_facets.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        const int n = facets[i].GetCornerCount();
        for (int j = 0; j < n; ++j) {
            if ((edges[static_cast<size_t>(i)] & (1u << j)) != 0) {
                facets[i].m_pVertex[j]->m_nRidge = RIDGE_ON_BOUNDARY;
                facets[i].m_pVertex[(j + 1) % n]->m_nRidge = RIDGE_ON_BOUNDARY;
            }
        }
    }
    // Facets whose every corner lies on a boundary edge are thin bands.
    std::vector<char> drop(static_cast<size_t>(count));
    bool any = false;
    for (INT_PTR i = 0; i < count; ++i) {
        const CFacet& facet = facets[i];
        bool allOnBoundary = true;
        for (int k = 0; k < facet.GetCornerCount() && allOnBoundary; ++k) {
            allOnBoundary =
                facet.m_pVertex[k] != nullptr && facet.m_pVertex[k]->m_nRidge != RIDGE_NONE;
        }
        drop[static_cast<size_t>(i)] = allOnBoundary ? 1 : 0;
        any = any || allOnBoundary;
    }
    if (!any) {
        return;
    }
    // The lists hold the facets in order since the first pass relinked them:
    // renumbering them in place gives what relinking would. Only an edge
    // whose start lost a facet can have become a boundary edge.
    for (INT_PTR i = 0; i < count; ++i) {
        if (drop[static_cast<size_t>(i)]) {
            for (int k = 0; k < facets[i].GetCornerCount(); ++k) {
                if (facets[i].m_pVertex[k] != nullptr) {
                    facets[i].m_pVertex[k]->m_nRidge = RIDGE_LOST_FACET;
                }
            }
        }
    }
    RenumberFacetLinks(drop);
    CompactFacets(drop, &edges);
    facets = m_facets.GetData();
    for (INT_PTR i = 0; i < m_facets.GetSize(); ++i) {
        for (int k = 0; k < facets[i].GetCornerCount(); ++k) {
            if (facets[i].m_pVertex[k] != nullptr &&
                facets[i].m_pVertex[k]->m_nRidge == RIDGE_LOST_FACET) {
                edges[static_cast<size_t>(i)] = FacetBoundaryEdges(m_facets, i, FacetLinks::Exact);
                break;
            }
        }
    }
}

int C3DRectObject::DeleteAbnormalFaces(const tagDEL_ABNORMAL_OPT* pOptions, CProgress* pProgress) {
    if (!m_bVisible || pOptions == nullptr) {
        return 1;
    }
    if (pProgress != nullptr) {
        pProgress->StepIt(TRUE);
        if (pProgress->CheckCancel()) {
            return 0;
        }
    }
    RefreshWorkCoordSys(m_header);
    const CAbnormalFacetTest test(*this, *pOptions);
    std::vector<char> drop(static_cast<size_t>(m_facets.GetSize()));
    for (INT_PTR i = 0; i < m_facets.GetSize(); ++i) {
        drop[static_cast<size_t>(i)] = test.Fails(m_facets[i]) ? 1 : 0;
    }
    DropFacets(drop);
    if (pOptions->bAngle || pOptions->bEdge) {
        // DropFacets relinked every facet: the lists hold exactly their facets.
        CBoundaryEdges edges = FindBoundaryEdges(m_facets, FacetLinks::Exact);
        DropBoundaryBands(edges);
        ClearRidgeIndexes();
        StoreRidges(m_facets, edges, m_ridges);
    } else {
        BuildRidges();
    }
    m_bRebuild = 1;
    for (C3DRectObject* child : m_subScans) {
        if (child->DeleteAbnormalFaces(pOptions, pProgress) == 0) {
            return 0;
        }
    }
    return 1;
}
