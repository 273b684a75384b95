// Deletion of facets that face away from the sensor or span too far, and of
// the thin bands such deletions leave on the mesh boundary.
//
// A scan's mesh is far larger than the caches, and fresh memory costs a page
// fault per page: the work is done in three sweeps over the facets in number
// order, and what is known about each facet lives in its own number field
// until the last sweep (CFacetMarks). The first tests the facets and links
// the passing ones under their present numbers. The second finds their
// boundary edges, marks the edges' ends and, as soon as no later facet can
// add a boundary edge at a facet's corners, decides whether it is a band; the
// facets next to a band are marked to have their edges found again. The
// third renumbers each vertex's facet list at its first facet, moves the
// facets that stay down to their new numbers and writes the ridges.
#include "model/edit/AbnormalFaces.h"

#include "model/Progress.h"
#include "model/edit/AbnormalFacetCheck.h"
#include "model/mesh/BandNeighbours.h"
#include "model/mesh/BitCount.h"
#include "model/mesh/FacetLinking.h"
#include "model/mesh/FacetRenumbering.h"
#include "model/objects/RectObject.h"

#include <deque>

namespace {

// Marks of vertices in their ridge index until the ridges are written: not a
// corner of a linked facet, a corner of one (the facet list still to be
// renumbered) at which no boundary edge ends, or one at which one does.
constexpr int32_t RIDGE_NONE = -1;
constexpr int32_t RIDGE_LINKED = -2;
constexpr int32_t RIDGE_ON_BOUNDARY = -3;

// Moves facet index from down to index to (to <= from) and numbers it; the
// corners past its count are emptied, as in a freshly made facet.
void MoveFacet(CFacet* facets, INT_PTR from, INT_PTR to) {
    const CFacet& facet = facets[from];
    CFacet& moved = facets[to];
    const int n = facet.GetCornerCount();
    moved.m_nColor = facet.m_nColor;
    moved.m_nCount = facet.m_nCount;
    for (int k = 0; k < FACET_MAX_CORNERS; ++k) {
        moved.m_pVertex[k] = k < n ? facet.m_pVertex[k] : nullptr;
    }
    moved.m_nNumber = static_cast<int32_t>(to);
}

// True when two neighbouring corners are the same vertex.
bool HasEdgeToItself(const CFacet& facet) {
    const int n = facet.GetCornerCount();
    for (int j = 0; j < n; ++j) {
        const CVertex* corner = facet.m_pVertex[j];
        if (corner != nullptr && corner == facet.m_pVertex[j + 1 == n ? 0 : j + 1]) {
            return true;
        }
    }
    return false;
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
    explicit CFacetSweep(C3DRectObject& surface)
        : m_surface(surface), m_facets(surface.m_facets.GetData()),
          m_count(surface.m_facets.GetSize()), m_renumbering(m_count) {}

    // Links the facets the test passes into their corners' facet lists under
    // their present numbers, which then hold exactly these, and marks the
    // others deleted. Every ridge index becomes -1.
    void LinkPassingFacets(const CAbnormalFacetTest& test);
    // Finds the boundary edges and marks their ends; with bFindBands also
    // the facets whose every corner lies on a boundary edge as bands.
    void FindBands(bool bFindBands);
    // Removes the deleted facets and the bands (a corner left without facets
    // loses its valid flag), numbers the rest by their index and replaces the
    // ridges with their boundary edges; the ridges' ends take the ridges'
    // indexes, every other vertex's ridge index is -1.
    void CompactAndStoreRidges();

private:
    // A facet that may be a band, and the last facet that can still add a
    // boundary edge at one of its corners.
    struct Pending {
        DWORD facet;
        DWORD settled;
    };
    // Marks the facet's corners linked and the ends of its boundary edges.
    static void MarkCorners(const CFacet& facet, unsigned edges);
    // Queues facet f when it may be a band, then decides every queued facet
    // whose corners have all their boundary edges marked.
    void QueueBandCandidate(DWORD f);
    void DecidePending(DWORD done);
    // True when every corner lies on a boundary edge (vacuously without corners).
    static bool IsBand(const CFacet& facet);
    // Renumbers the facet list of each corner the sweep has not reached
    // before and clears its mark: once per vertex, at its first linked
    // facet, before any ridge reaches it.
    void RenumberFirstUses(const CFacet& facet) const;

    C3DRectObject& m_surface;
    CFacet* m_facets;
    INT_PTR m_count;
    CFacetRenumbering m_renumbering;
    std::deque<Pending> m_pending;
    CBandNeighbours m_bandNeighbours;
    INT_PTR m_ridgeBound = 0; // no fewer than the ridges the last sweep finds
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
    CInOrderFacetLinker linker(m_surface.m_facets, 0, m_count);
    for (INT_PTR i = 0; i < m_count; ++i) {
        CFacet& facet = m_facets[i];
        CFacetMarks marks;
        if (test.Fails(facet)) {
            marks.SetDeleted();
            m_renumbering.Remove(static_cast<DWORD>(i));
        } else {
            linker.Link(facet, static_cast<DWORD>(i));
        }
        marks.StoreIn(facet);
    }
}

void CFacetSweep::FindBands(bool bFindBands) {
    for (INT_PTR f = 0; f < m_count; ++f) {
        CFacetMarks marks = CFacetMarks::In(m_facets[f]);
        if (marks.IsDeleted()) {
            continue;
        }
        // The lists hold the facets under their present numbers: exact.
        const unsigned edges = FacetBoundaryEdges(m_surface.m_facets, f, FacetLinks::Exact);
        marks.SetBoundaryEdges(edges);
        // An edge from a vertex to itself is shared by any other facet at the
        // vertex: a band there may turn it into a boundary edge.
        if (HasEdgeToItself(m_facets[f])) {
            marks.SetStale();
        }
        marks.StoreIn(m_facets[f]);
        m_ridgeBound += marks.IsStale() ? FACET_MAX_CORNERS : BitCount(edges);
        MarkCorners(m_facets[f], edges);
        if (bFindBands) {
            QueueBandCandidate(static_cast<DWORD>(f));
        }
    }
    DecidePending(static_cast<DWORD>(m_count));
}

void CFacetSweep::MarkCorners(const CFacet& facet, unsigned edges) {
    const int n = facet.GetCornerCount();
    for (int k = 0; k < n; ++k) {
        CVertex* corner = facet.m_pVertex[k];
        if (corner != nullptr && corner->m_nRidge == RIDGE_NONE) {
            corner->m_nRidge = RIDGE_LINKED;
        }
    }
    for (int j = 0; edges != 0 && j < n; ++j, edges >>= 1) {
        if ((edges & 1u) != 0) {
            facet.m_pVertex[j]->m_nRidge = RIDGE_ON_BOUNDARY;
            facet.m_pVertex[j + 1 == n ? 0 : j + 1]->m_nRidge = RIDGE_ON_BOUNDARY;
        }
    }
}

void CFacetSweep::QueueBandCandidate(DWORD f) {
    // The facet lists hold their facets in order and are complete: a corner
    // gains no boundary edge after its last facet has been swept.
    const CFacet& facet = m_facets[f];
    DWORD settled = f;
    bool candidate = true;
    for (int k = 0; k < facet.GetCornerCount() && candidate; ++k) {
        const CVertex* corner = facet.m_pVertex[k];
        if (corner == nullptr) {
            candidate = false;
        } else if (corner->m_nRidge != RIDGE_ON_BOUNDARY) {
            const DWORD last = corner->m_arFacets[corner->m_arFacets.GetSize() - 1];
            candidate = last > f;
            settled = std::max(settled, last);
        }
    }
    if (candidate) {
        m_pending.push_back(Pending{f, settled});
    }
    DecidePending(f + 1);
}

void CFacetSweep::DecidePending(DWORD done) {
    while (!m_pending.empty() && m_pending.front().settled < done) {
        const DWORD f = m_pending.front().facet;
        m_pending.pop_front();
        if (IsBand(m_facets[f])) {
            CFacetMarks marks = CFacetMarks::In(m_facets[f]);
            marks.SetBand();
            marks.StoreIn(m_facets[f]);
            m_renumbering.Remove(f);
            // A facet next to a band may gain any edge.
            m_ridgeBound += FACET_MAX_CORNERS * m_bandNeighbours.MarkStale(m_facets, f);
        }
    }
}

bool CFacetSweep::IsBand(const CFacet& facet) {
    for (int k = 0; k < facet.GetCornerCount(); ++k) {
        if (facet.m_pVertex[k] == nullptr || facet.m_pVertex[k]->m_nRidge != RIDGE_ON_BOUNDARY) {
            return false;
        }
    }
    return true;
}

void CFacetSweep::RenumberFirstUses(const CFacet& facet) const {
    const int n = facet.GetCornerCount();
    for (int k = 0; k < n; ++k) {
        CVertex* corner = facet.m_pVertex[k];
        if (corner != nullptr && corner->m_nRidge < RIDGE_NONE) {
            corner->m_nRidge = RIDGE_NONE;
            m_renumbering.Apply(corner->m_arFacets);
        }
    }
}

void CFacetSweep::CompactAndStoreRidges() {
    m_renumbering.CountRemoved();
    INT_PTR kept = 0;
    {
        CRidgeWriter ridges(m_surface.m_ridges, m_ridgeBound);
        for (INT_PTR f = 0; f < m_count; ++f) {
            const CFacet& facet = m_facets[f];
            const CFacetMarks marks = CFacetMarks::In(facet);
            // A list is renumbered at its first facet: it holds no lower number.
            m_renumbering.MoveWindow(static_cast<DWORD>(f));
            if (!marks.IsDeleted()) {
                RenumberFirstUses(facet);
            }
            if (marks.Goes()) {
                InvalidateOrphans(facet);
                continue;
            }
            MoveFacet(m_facets, f, kept);
            const unsigned edges =
                marks.IsStale() ? FacetBoundaryEdges(m_surface.m_facets, kept, FacetLinks::Exact)
                                : marks.BoundaryEdges();
            ridges.Add(m_facets[kept], edges);
            ++kept;
        }
    }
    if (kept < m_count) {
        m_surface.m_facets.RemoveAt(kept, m_count - kept);
    }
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
    sweep.FindBands(bFindBands);
    sweep.CompactAndStoreRidges();
    m_bRebuild = 1;
    for (C3DRectObject* child : m_subScans) {
        if (child->DeleteAbnormalFaces(pOptions, pProgress) == 0) {
            return 0;
        }
    }
    return 1;
}
