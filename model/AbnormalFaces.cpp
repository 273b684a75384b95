// Deletion of facets that face away from the sensor or span too far, and of
// the thin bands such deletions leave on the mesh boundary.
//
// A scan's mesh is far larger than the caches, and fresh memory costs a page
// fault per page: the work is done in two sweeps over the facets without a
// side list per facet or vertex. The first tests the facets and links the
// kept ones under their new numbers; the second compacts them, finds their
// boundary edges and, as soon as no later facet can add a boundary edge at
// its corners, decides whether a facet is a band. Only when bands are found
// are the facet lists renumbered and the facets moved once more.
#include "model/AbnormalFaces.h"

#include "model/AbnormalFacetTest.h"
#include "model/FacetRenumbering.h"
#include "model/Progress.h"
#include "model/RectObject.h"

#include <deque>
#include <vector>

namespace {

// Marks of vertices in their ridge index while the boundary bands are found:
// no boundary edge ends at the vertex, or one does.
constexpr int32_t RIDGE_NONE = -1;
constexpr int32_t RIDGE_ON_BOUNDARY = 0;

// The number a deleted facet carries until the facets are compacted.
constexpr int32_t DELETED_FACET = -1;

// A flag beside the boundary edges of a facet: it shares a corner with a
// band and its boundary edges must be found again.
constexpr std::uint8_t EDGES_STALE = 0x80;

// Moves facet index from down to index to (to <= from) and numbers it; the
// corners past its count are emptied, as in a freshly made facet.
void MoveFacet(CFacet* facets, INT_PTR from, INT_PTR to) {
    CFacet& moved = facets[to];
    if (to != from) {
        moved = facets[from];
    }
    for (int k = moved.GetCornerCount(); k < FACET_MAX_CORNERS; ++k) {
        moved.m_pVertex[k] = nullptr;
    }
    moved.m_nNumber = static_cast<int32_t>(to);
}

// Adds the number to each corner's facet list, as CFacet::LinkToCorners
// does, when the facets are linked in ascending order: a corner can only
// list the number already when it is its last entry (a facet that has the
// corner twice).
void LinkInOrder(const CFacet& facet, DWORD number) {
    for (int k = 0; k < facet.GetCornerCount(); ++k) {
        CFacetNumberList* list =
            facet.m_pVertex[k] != nullptr ? &facet.m_pVertex[k]->m_arFacets : nullptr;
        if (list != nullptr && (list->IsEmpty() || (*list)[list->GetSize() - 1] != number)) {
            list->Add(number);
        }
    }
}

// Clears the valid flag of each corner of the facet that is left without facets.
void InvalidateOrphans(const CFacet& facet) {
    for (int k = 0; k < facet.GetCornerCount(); ++k) {
        CVertex* corner = facet.m_pVertex[k];
        if (corner != nullptr && corner->m_arFacets.IsEmpty()) {
            corner->SetFlag(VERTEX_VALID, FALSE);
        }
    }
}

// Visits every vertex of the grid and the border rows.
template <typename F> void ForEachMeshVertex(C3DRectObject& surface, F&& visit) {
    auto visitRow = [&visit](CVertexArray& row) {
        CVertex* vertices = row.GetData();
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            visit(vertices[i]);
        }
    };
    for (INT_PTR r = 0; r < surface.m_grid.GetSize(); ++r) {
        visitRow(*surface.m_grid[r]);
    }
    for (CVertexArray& row : surface.m_borderRows) {
        visitRow(row);
    }
}

// The facet deletion of one surface: its facets, the vertices they use (grid
// and border rows) and its ridges.
class CFacetSweep {
public:
    explicit CFacetSweep(C3DRectObject& surface) : m_surface(surface) {}

    // Links the facets the test passes into their corners' facet lists under
    // their numbers after the deletion, which then hold exactly these, and
    // marks the others deleted. Every ridge index becomes -1.
    void LinkPassingFacets(const CAbnormalFacetTest& test);
    // Removes the deleted facets (a corner left without facets loses its
    // valid flag), numbers the rest by their index and finds their boundary
    // edges; with bFindBands also the facets whose every corner lies on a
    // boundary edge.
    void CompactFacets(bool bFindBands);
    // Deletes the bands found and brings the boundary edges up to date.
    void DropBands();
    // Replaces the ridges with the boundary edges; their ends take the
    // ridges' indexes, every other vertex's ridge index is -1.
    void StoreRidges();

private:
    // A facet that may be a band, and the last facet that can still add a
    // boundary edge at one of its corners.
    struct Pending {
        INT_PTR facet;
        DWORD settled;
    };
    // Marks the ends of the facet's boundary edges.
    void MarkBoundaryEnds(const CFacet& facet, unsigned edges) const;
    // Queues the facet at index f when it may be a band, then decides every
    // queued facet whose corners have all their boundary edges found.
    void QueueBandCandidate(INT_PTR f);
    void DecidePending(INT_PTR done);
    // True when every corner lies on a boundary edge (vacuously without corners).
    bool IsBand(const CFacet& facet) const;

    C3DRectObject& m_surface;
    CBoundaryEdges m_edges;
    std::deque<Pending> m_pending;
    std::vector<DWORD> m_bands; // ascending
};

void CFacetSweep::LinkPassingFacets(const CAbnormalFacetTest& test) {
    ForEachMeshVertex(m_surface, [](CVertex& v) {
        v.ClearFacets();
        v.m_nRidge = RIDGE_NONE;
    });
    CVertexArray& listed = m_surface.m_vertices;
    for (INT_PTR i = 0; i < listed.GetSize(); ++i) {
        listed.ElementAt(i).m_nRidge = RIDGE_NONE;
    }
    CFacet* facets = m_surface.m_facets.GetData();
    const INT_PTR count = m_surface.m_facets.GetSize();
    DWORD kept = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        CFacet& facet = facets[i];
        if (test.Fails(facet)) {
            facet.m_nNumber = DELETED_FACET;
        } else {
            LinkInOrder(facet, kept);
            facet.m_nNumber = static_cast<int32_t>(kept++);
        }
    }
}

void CFacetSweep::CompactFacets(bool bFindBands) {
    CFacetArray& all = m_surface.m_facets;
    CFacet* facets = all.GetData();
    const INT_PTR count = all.GetSize();
    m_edges.resize(static_cast<size_t>(count));
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        if (facets[i].m_nNumber == DELETED_FACET) {
            InvalidateOrphans(facets[i]);
            continue;
        }
        MoveFacet(facets, i, kept);
        const std::uint8_t edges = FacetBoundaryEdges(all, kept, FacetLinks::Exact);
        m_edges[static_cast<size_t>(kept)] = edges;
        MarkBoundaryEnds(facets[kept], edges);
        if (bFindBands) {
            QueueBandCandidate(kept);
        }
        ++kept;
    }
    if (kept < count) {
        all.RemoveAt(kept, count - kept);
    }
    m_edges.resize(static_cast<size_t>(kept));
    DecidePending(kept);
}

void CFacetSweep::MarkBoundaryEnds(const CFacet& facet, unsigned edges) const {
    const int n = facet.GetCornerCount();
    for (int j = 0; edges != 0 && j < n; ++j, edges >>= 1) {
        if ((edges & 1u) != 0) {
            facet.m_pVertex[j]->m_nRidge = RIDGE_ON_BOUNDARY;
            facet.m_pVertex[(j + 1) % n]->m_nRidge = RIDGE_ON_BOUNDARY;
        }
    }
}

void CFacetSweep::QueueBandCandidate(INT_PTR f) {
    // The facet lists hold their facets in order and are complete: a corner
    // gains no boundary edge after its last facet has been compacted.
    const CFacet& facet = m_surface.m_facets.GetData()[f];
    DWORD settled = static_cast<DWORD>(f);
    bool candidate = true;
    for (int k = 0; k < facet.GetCornerCount() && candidate; ++k) {
        const CVertex* corner = facet.m_pVertex[k];
        if (corner == nullptr) {
            candidate = false;
        } else if (corner->m_nRidge == RIDGE_NONE) {
            const DWORD last = corner->m_arFacets[corner->m_arFacets.GetSize() - 1];
            candidate = last > static_cast<DWORD>(f);
            settled = std::max(settled, last);
        }
    }
    if (candidate) {
        m_pending.push_back(Pending{f, settled});
    }
    DecidePending(f + 1);
}

void CFacetSweep::DecidePending(INT_PTR done) {
    const CFacet* facets = m_surface.m_facets.GetData();
    while (!m_pending.empty() && static_cast<INT_PTR>(m_pending.front().settled) < done) {
        const INT_PTR f = m_pending.front().facet;
        m_pending.pop_front();
        if (IsBand(facets[f])) {
            m_bands.push_back(static_cast<DWORD>(f));
        }
    }
}

bool CFacetSweep::IsBand(const CFacet& facet) const {
    for (int k = 0; k < facet.GetCornerCount(); ++k) {
        if (facet.m_pVertex[k] == nullptr || facet.m_pVertex[k]->m_nRidge == RIDGE_NONE) {
            return false;
        }
    }
    return true;
}

void CFacetSweep::DropBands() {
    if (m_bands.empty()) {
        return;
    }
    CFacetArray& all = m_surface.m_facets;
    CFacet* facets = all.GetData();
    // The facets sharing a corner with a band, while the lists hold the old numbers.
    INT_PTR firstChange = static_cast<INT_PTR>(m_bands.front());
    for (const DWORD band : m_bands) {
        for (int k = 0; k < facets[band].GetCornerCount(); ++k) {
            for (const DWORD other : facets[band].m_pVertex[k]->m_arFacets) {
                m_edges[other] |= EDGES_STALE;
                firstChange = std::min(firstChange, static_cast<INT_PTR>(other));
            }
        }
    }
    // The lists hold their facets in order, so that renumbering them in place
    // gives what relinking would. The boundary marks go in the same sweep.
    const CFacetRenumbering renumbering(all.GetSize(), m_bands);
    ForEachMeshVertex(m_surface, [&renumbering](CVertex& v) {
        renumbering.Apply(v.m_arFacets);
        if (v.m_nRidge != RIDGE_NONE) {
            v.m_nRidge = RIDGE_NONE;
        }
    });
    for (const DWORD band : m_bands) {
        InvalidateOrphans(facets[band]);
    }
    const INT_PTR count = all.GetSize();
    auto band = m_bands.begin();
    INT_PTR kept = firstChange;
    for (INT_PTR f = firstChange; f < count; ++f) {
        if (band != m_bands.end() && static_cast<INT_PTR>(*band) == f) {
            ++band;
            continue;
        }
        MoveFacet(facets, f, kept);
        std::uint8_t edges = m_edges[static_cast<size_t>(f)];
        if ((edges & EDGES_STALE) != 0) {
            edges = FacetBoundaryEdges(all, kept, FacetLinks::Exact);
        }
        m_edges[static_cast<size_t>(kept)] = edges;
        ++kept;
    }
    all.RemoveAt(kept, count - kept);
    m_edges.resize(static_cast<size_t>(kept));
}

void CFacetSweep::StoreRidges() {
    ::StoreRidges(m_surface.m_facets, m_edges, m_surface.m_ridges);
}

} // namespace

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
    // The boundary bands are looked for only after a test.
    const bool bFindBands = pOptions->bAngle || pOptions->bEdge;
    CFacetSweep sweep(*this);
    sweep.LinkPassingFacets(CAbnormalFacetTest(*this, *pOptions));
    sweep.CompactFacets(bFindBands);
    sweep.DropBands();
    sweep.StoreRidges();
    m_bRebuild = 1;
    for (C3DRectObject* child : m_subScans) {
        if (child->DeleteAbnormalFaces(pOptions, pProgress) == 0) {
            return 0;
        }
    }
    return 1;
}
