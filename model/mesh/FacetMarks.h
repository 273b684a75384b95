// What a sweep over a surface's facets in number order knows about one
// facet, packed into one word that lives in the facet's own number field
// while the sweep runs: no side table per facet, and the marks arrive in the
// cache with the facet.
#pragma once

#include "model/mesh/Facet.h"

#include <cstdint>

class CFacetMarks {
public:
    CFacetMarks() = default;

    // The marks held in, and stored into, a facet's number field.
    static CFacetMarks In(const CFacet& facet) {
        return CFacetMarks(static_cast<std::uint32_t>(facet.m_nNumber));
    }
    void StoreIn(CFacet& facet) const { facet.m_nNumber = static_cast<int32_t>(m_word); }

    // Bit j: the edge from corner j to the next one is a boundary edge.
    unsigned BoundaryEdges() const { return m_word & EDGE_BITS; }
    void SetBoundaryEdges(unsigned edges) { m_word = (m_word & ~EDGE_BITS) | (edges & EDGE_BITS); }

    // Failed the test.
    bool IsDeleted() const { return Has(DELETED); }
    void SetDeleted() { m_word |= DELETED; }
    // Left as a thin band on the boundary.
    bool IsBand() const { return Has(BAND); }
    void SetBand() { m_word |= BAND; }
    // Deleted or a band: the facet goes.
    bool Goes() const { return Has(DELETED | BAND); }
    // The boundary edges must be found again once the bands are gone.
    bool IsStale() const { return Has(STALE); }
    void SetStale() { m_word |= STALE; }

private:
    explicit CFacetMarks(std::uint32_t word) : m_word(word) {}
    bool Has(std::uint32_t flags) const { return (m_word & flags) != 0; }

    static constexpr std::uint32_t EDGE_BITS = (1u << FACET_MAX_CORNERS) - 1;
    static constexpr std::uint32_t DELETED = EDGE_BITS + 1;
    static constexpr std::uint32_t BAND = DELETED << 1;
    static constexpr std::uint32_t STALE = BAND << 1;

    std::uint32_t m_word = 0;
};
