#include "document/FacetEdgeMarks.h"

#include "model/mesh/AscendingLists.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Ridge.h"
#include "model/mesh/Vertex.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <set>
#include <utility>

namespace {

// Bit j for every edge j of a facet of n corners (3 or 4) from a corner at
// the positions of from to a corner at the positions of to (edge j joins
// corner j to the next one).
unsigned EdgesFromTo(unsigned from, unsigned to, int n) {
    const unsigned nextTo = (to >> 1) | ((to & 1u) << (n - 1));
    return from & nextTo;
}

// Bit j for every edge j of a facet of n corners whose two ends are both at
// positions of the mask.
unsigned EdgesWithin(unsigned positions, int n) {
    return EdgesFromTo(positions, positions, n);
}

// Bit j for every corner j of the facet (3 or 4 corners) that is the vertex.
// All four slots are compared, without a loop, and the fourth counts only in
// a quadrilateral.
unsigned CornersAt(const CFacet& facet, const CVertex* vertex) {
    CVertex* const* p = facet.m_pVertex;
    const unsigned fourth = static_cast<unsigned>(p[3] == vertex && facet.m_nCount == 4);
    return static_cast<unsigned>(p[0] == vertex) | (static_cast<unsigned>(p[1] == vertex) << 1) |
           (static_cast<unsigned>(p[2] == vertex) << 2) | (fourth << 3);
}

// Bit j for every edge j of the facet that joins u and v, either way round.
unsigned EdgesBetween(const CFacet& facet, const CVertex* u, const CVertex* v) {
    const int n = facet.m_nCount;
    const unsigned atU = CornersAt(facet, u);
    const unsigned atV = CornersAt(facet, v);
    return EdgesFromTo(atU, atV, n) | EdgesFromTo(atV, atU, n);
}

// Bit j for every edge j of the facet whose two ends are both among the
// corners at the positions of the mask (three or more positions: out of line,
// so that the usual case below stays inline).
[[gnu::noinline]] unsigned EdgesAmongMany(const CFacet& facet, CVertex* const* corners,
                                          unsigned positions) {
    const auto among = [&](const CVertex* vertex) {
        bool found = false;
        for (unsigned left = positions; left != 0; left &= left - 1)
            found |= corners[std::countr_zero(left)] == vertex;
        return found;
    };
    const int n = facet.m_nCount;
    unsigned edges = 0;
    for (int j = 0; j < n; ++j) {
        const bool inside =
            among(facet.m_pVertex[j]) && among(facet.m_pVertex[j + 1 == n ? 0 : j + 1]);
        edges |= static_cast<unsigned>(inside) << j;
    }
    return edges;
}

// The same for any positions.
inline unsigned EdgesAmong(const CFacet& facet, CVertex* const* corners, unsigned positions) {
    const unsigned rest = positions & (positions - 1);
    if ((rest & (rest - 1)) != 0)
        return EdgesAmongMany(facet, corners, positions);
    // One or two corners: the usual case. The edges between them either way
    // round and those from either to itself: a facet that repeats a corner
    // shares that edge with every other facet holding the vertex.
    const CVertex* u = corners[std::countr_zero(positions)];
    const CVertex* v = rest == 0 ? u : corners[std::countr_zero(rest)];
    return EdgesWithin(CornersAt(facet, u) | CornersAt(facet, v), facet.m_nCount);
}

// Bit j for every position j of the mask whose corner the facet holds.
unsigned PositionsHeldBy(const CFacet& facet, CVertex* const* corners, unsigned positions) {
    unsigned held = 0;
    for (unsigned left = positions; left != 0; left &= left - 1) {
        const int j = std::countr_zero(left);
        held |= CornersAt(facet, corners[j]) != 0 ? 1u << j : 0u;
    }
    return held;
}

// How many different vertices stand at the positions of the mask.
int DistinctCornerCount(CVertex* const* corners, unsigned positions) {
    int distinct = 0;
    for (unsigned left = positions; left != 0; left &= left - 1) {
        const int j = std::countr_zero(left);
        bool seen = false;
        for (unsigned before = positions & ((1u << j) - 1); before != 0; before &= before - 1)
            seen |= corners[std::countr_zero(before)] == corners[j];
        distinct += seen ? 0 : 1;
    }
    return distinct;
}

} // namespace

void CFacetEdgeMarks::LinkAndAdd(CFacet* facets) {
    // The corner count fixed at compile time lets every loop over the
    // corners unroll.
    if (facets[m_marks.size()].m_nCount == 4)
        LinkAndAddOf<4>(facets);
    else
        LinkAndAddOf<3>(facets);
}

template <int N> void CFacetEdgeMarks::LinkAndAddOf(CFacet* facets) {
    const auto self = static_cast<DWORD>(m_marks.size());
    CVertex* const* corners = facets[self].m_pVertex;
    std::uint16_t* marks = m_marks.data();
    unsigned validCorners = 0;
    unsigned degenerate = 0;
    // The corners are read first, all of them before any branch: a corner
    // is often not in the cache yet, and its fetch overlaps the others' only
    // while no mispredicted branch intervenes.
    for (int j = 0; j < N; ++j) {
        const CVertex* a = corners[j];
        validCorners |= static_cast<unsigned>(a->IsValid()) << j;
        degenerate |= static_cast<unsigned>(a == corners[j + 1 == N ? 0 : j + 1]) << j;
    }
    // The number of earlier facets in each corner's list: the whole list
    // before this facet joins it. Each of them collects the positions of the
    // corners it holds in its own mark; no step waits for the one before, as
    // a merge of the lists would. Long lists are not walked.
    INT_PTR earlier[N];
    unsigned walked = 0;
    for (int j = 0; j < N; ++j) {
        CFacetNumberList& list = corners[j]->m_arFacets;
        const INT_PTR count = list.GetSize();
        const DWORD* numbers = list.GetData();
        // A corner repeated in this facet already names it, last.
        const bool repeated = count > 0 && numbers[count - 1] == self;
        earlier[j] = count - static_cast<INT_PTR>(repeated);
        if (earlier[j] <= LONG_FACET_LIST) {
            walked |= 1u << j;
            for (INT_PTR k = 0; k < earlier[j]; ++k)
                marks[numbers[k]] |= static_cast<std::uint16_t>(1u << (POSITIONS_SHIFT + j));
        } else {
            earlier[j] = 0;
        }
        if (!repeated)
            list.Add(self);
    }
    const unsigned unwalked = ((1u << N) - 1) & ~walked;
    // An edge from a corner of a long list to itself is shared: earlier
    // facets hold the corner.
    unsigned shared = degenerate & unwalked;
    if (unwalked != 0 && DistinctCornerCount(corners, unwalked) > 1)
        m_noted.push_back(self);
    // Then each earlier facet is met once: at its first entry, which takes
    // the positions away again; the corners of long lists it holds join them.
    for (int j = 0; j < N; ++j) {
        const DWORD* numbers = corners[j]->m_arFacets.GetData();
        for (INT_PTR k = 0; k < earlier[j]; ++k) {
            const DWORD other = numbers[k];
            const unsigned mark = marks[other];
            unsigned positions = mark >> POSITIONS_SHIFT;
            if (positions == 0)
                continue;
            unsigned kept = mark & ~(EDGE_BITS << POSITIONS_SHIFT);
            if (unwalked != 0)
                positions |= PositionsHeldBy(facets[other], corners, unwalked);
            // One corner in common only matters to an edge from it to itself.
            const bool oneCorner = (positions & (positions - 1)) == 0;
            if (!oneCorner || ((mark >> DEGENERATE_SHIFT) & EDGE_BITS) != 0) {
                shared |= EdgesWithin(positions, N);
                kept |= EdgesAmong(facets[other], corners, positions) << SHARED_SHIFT;
            }
            marks[other] = static_cast<std::uint16_t>(kept);
        }
    }
    const unsigned valid = EdgesWithin(validCorners, N);
    m_marks.push_back(static_cast<std::uint16_t>(
        (shared << SHARED_SHIFT) | (degenerate << DEGENERATE_SHIFT) | (valid << VALID_SHIFT)));
}

void CFacetEdgeMarks::SettlePair(const CFacet* facets, const CVertex* u, const CVertex* v) {
    const CFacetNumberList& a = u->m_arFacets;
    const CFacetNumberList& b = v->m_arFacets;
    std::vector<DWORD> common;
    ForEachCommon(a.GetData(), a.GetData() + a.GetSize(), b.GetData(), b.GetData() + b.GetSize(),
                  [&](DWORD f) {
                      common.push_back(f);
                      return true;
                  });
    if (common.size() < 2)
        return;
    for (const DWORD f : common)
        m_marks[f] |= static_cast<std::uint16_t>(EdgesBetween(facets[f], u, v) << SHARED_SHIFT);
}

void CFacetEdgeMarks::SettleNotedPairs(const CFacet* facets) {
    std::set<std::pair<const CVertex*, const CVertex*>> settled;
    for (const DWORD f : m_noted) {
        const CFacet& facet = facets[f];
        const int n = facet.m_nCount;
        for (int i = 0; i < n; ++i) {
            for (int k = i + 1; k < n; ++k) {
                const CVertex* u = facet.m_pVertex[i];
                const CVertex* v = facet.m_pVertex[k];
                if (u == v || u->m_arFacets.GetSize() <= LONG_FACET_LIST ||
                    v->m_arFacets.GetSize() <= LONG_FACET_LIST)
                    continue;
                if (settled.insert(std::minmax(u, v)).second)
                    SettlePair(facets, u, v);
            }
        }
    }
    m_noted.clear();
}

void CFacetEdgeMarks::StoreRidges(const CFacetArray& facets, CRidgeArray& ridges) {
    assert(facets.GetSize() == Count()); // the marks are made for exactly these facets
    SettleNotedPairs(facets.GetData());
    CBoundaryEdges edges(m_marks.size());
    for (size_t f = 0; f < m_marks.size(); ++f) {
        const unsigned marks = m_marks[f];
        edges[f] = static_cast<std::uint8_t>((marks >> VALID_SHIFT) & ~(marks >> SHARED_SHIFT) &
                                             EDGE_BITS);
    }
    ::StoreRidges(facets, edges, ridges);
}
