#include "document/FacetEdgeMarks.h"

#include "model/Facet.h"
#include "model/Ridge.h"
#include "model/Vertex.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace {

// Bit j for every edge j of a facet of n corners whose two ends are both at
// positions of the mask.
unsigned EdgesWithin(unsigned positions, int n) {
    const unsigned nextOnes = (positions >> 1) | ((positions & 1u) << (n - 1));
    return positions & nextOnes;
}

// Bit j for every edge j of the facet that joins u and v, either way round.
unsigned EdgesBetween(const CFacet& facet, const CVertex* u, const CVertex* v) {
    const int n = facet.m_nCount;
    unsigned edges = 0;
    for (int j = 0; j < n; ++j) {
        const CVertex* a = facet.m_pVertex[j];
        const CVertex* b = facet.m_pVertex[j + 1 == n ? 0 : j + 1];
        edges |= static_cast<unsigned>((a == u && b == v) || (a == v && b == u)) << j;
    }
    return edges;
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
    // One or two corners: the usual case.
    const CVertex* u = corners[std::countr_zero(positions)];
    const CVertex* v = rest == 0 ? u : corners[std::countr_zero(rest)];
    return EdgesBetween(facet, u, v);
}

} // namespace

void CFacetEdgeMarks::Add(const CFacet* facets) {
    // The corner count fixed at compile time lets every loop over the
    // corners unroll.
    if (facets[m_marks.size()].m_nCount == 4)
        AddOf<4>(facets);
    else
        AddOf<3>(facets);
}

template <int N> void CFacetEdgeMarks::AddOf(const CFacet* facets) {
    const auto self = static_cast<DWORD>(m_marks.size());
    const CFacet& facet = facets[self];
    CVertex* const* corners = facet.m_pVertex;
    unsigned degenerate = 0;
    unsigned valid = 0;
    // Each corner's facets in number order; this facet, the newest, ends
    // every list and stops the merge below.
    const DWORD* next[N];
    for (int j = 0; j < N; ++j) {
        const CVertex* a = corners[j];
        const CVertex* b = corners[j + 1 == N ? 0 : j + 1];
        degenerate |= static_cast<unsigned>(a == b) << j;
        valid |= static_cast<unsigned>(a->IsValid() && b->IsValid()) << j;
        next[j] = a->m_arFacets.begin();
    }
    // Merges the lists: each earlier facet once, with the positions of the
    // corners it holds.
    unsigned shared = 0;
    for (;;) {
        DWORD other = *next[0];
        for (int j = 1; j < N; ++j)
            other = std::min(other, *next[j]);
        if (other == self)
            break;
        unsigned positions = 0;
        for (int j = 0; j < N; ++j) {
            const bool holds = *next[j] == other;
            positions |= static_cast<unsigned>(holds) << j;
            next[j] += holds;
        }
        // One corner in common only matters to an edge from it to itself.
        const bool oneCorner = (positions & (positions - 1)) == 0;
        if (oneCorner && ((m_marks[other] >> DEGENERATE_SHIFT) & EDGE_BITS) == 0)
            continue;
        shared |= EdgesWithin(positions, N);
        m_marks[other] |= static_cast<std::uint16_t>(EdgesAmong(facets[other], corners, positions)
                                                     << SHARED_SHIFT);
    }
    m_marks.push_back(static_cast<std::uint16_t>(
        (shared << SHARED_SHIFT) | (degenerate << DEGENERATE_SHIFT) | (valid << VALID_SHIFT)));
}

void CFacetEdgeMarks::StoreRidges(const CFacetArray& facets, CRidgeArray& ridges) const {
    assert(facets.GetSize() == Count()); // the marks are made for exactly these facets
    CBoundaryEdges edges(m_marks.size());
    for (size_t f = 0; f < m_marks.size(); ++f) {
        const unsigned marks = m_marks[f];
        edges[f] = static_cast<std::uint8_t>((marks >> VALID_SHIFT) & ~(marks >> SHARED_SHIFT) &
                                             EDGE_BITS);
    }
    ::StoreRidges(facets, edges, ridges);
}
