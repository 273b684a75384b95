#include "model/CornerNeighbours.h"

#include "model/Facet.h"
#include "model/Vertex.h"

#include <algorithm>
#include <bit>

namespace {

// Slots of the ring at least and at most: the largest ring spans a row of
// some 30000 quadrilaterals and takes 8 MB.
constexpr size_t MIN_RING = 64;
constexpr size_t MAX_RING = size_t{1} << 16;
// Facets whose corners are looked at to size the ring.
constexpr INT_PTR RING_SAMPLES = 256;

// Other corners a vertex of four quadrilaterals lists.
constexpr uint32_t QUAD_CORNERS_LISTED = 12;

// Moves the first occurrence of each of the listed vertices to the front, in
// order; returns their number. Whether a vertex repeats an earlier one is hard
// to predict, so every pair is compared without a branch.
uint32_t KeepFirstOccurrences(CVertex** listed, uint32_t count) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i) {
        CVertex* corner = listed[i];
        bool repeated = false;
        for (uint32_t j = 0; j < i; ++j) {
            repeated |= listed[j] == corner;
        }
        // The kept vertices are a part of those before i: what they overwrite
        // is no longer needed.
        listed[kept] = corner;
        kept += repeated ? 0 : 1;
    }
    return kept;
}

// The same for at most N vertices in a fixed sequence of comparisons: the
// loops are unrolled and no branch depends on the count.
template <uint32_t N> uint32_t KeepFirstOccurrences(CVertex** listed, uint32_t count) {
    CVertex* in[N];
    for (uint32_t i = 0; i < N; ++i) {
        in[i] = i < count ? listed[i] : nullptr;
    }
    uint32_t kept = 0;
    for (uint32_t i = 0; i < N; ++i) {
        bool repeated = i >= count;
        for (uint32_t j = 0; j < i; ++j) {
            repeated |= in[j] == in[i];
        }
        listed[kept] = in[i];
        kept += repeated ? 0 : 1;
    }
    return kept;
}

} // namespace

CCornerNeighbours::CCornerNeighbours(const CFacetArray& facets)
    : m_facets(facets), m_slots(RingSize(facets)), m_mask(m_slots.size() - 1) {}

size_t CCornerNeighbours::RingSize(const CFacetArray& facets) {
    // How far a vertex's facet numbers lie from its first one: in a grid
    // about one row of facets.
    int64_t spread = 0;
    const INT_PTR count = facets.GetSize();
    const INT_PTR step = std::max<INT_PTR>(1, count / RING_SAMPLES);
    for (INT_PTR f = 0; f < count; f += step) {
        const CFacet& facet = facets.GetData()[f];
        for (int k = 0; k < facet.GetCornerCount(); ++k) {
            const CVertex* corner = facet.m_pVertex[k];
            if (corner == nullptr || corner->m_arFacets.IsEmpty()) {
                continue;
            }
            const int64_t first = corner->m_arFacets.GetData()[0];
            for (const DWORD number : corner->m_arFacets) {
                spread = std::max(spread, std::abs(static_cast<int64_t>(number) - first));
            }
        }
    }
    const auto wanted = static_cast<size_t>(std::min<int64_t>(2 * spread + 2, MAX_RING));
    return std::clamp(std::bit_ceil(wanted), MIN_RING, MAX_RING);
}

size_t CCornerNeighbours::GatherBound(const CVertex& v) {
    const size_t listed = FACET_MAX_CORNERS * static_cast<size_t>(v.m_arFacets.GetSize());
    return 1 + std::max<size_t>(listed, QUAD_CORNERS_LISTED);
}

uint32_t CCornerNeighbours::Gather(CVertex* v, CVertex** out) const {
    const CFacet* all = m_facets.GetData();
    const auto facetCount = static_cast<DWORD>(m_facets.GetSize());
    CVertex** others = out + 1;
    uint32_t listed = 0;
    for (const DWORD number : v->m_arFacets) {
        if (number < facetCount) {
            const CFacet& facet = all[number];
            const int n = facet.GetCornerCount();
            for (int k = 0; k < n; ++k) {
                CVertex* corner = facet.m_pVertex[k];
                others[listed] = corner;
                listed += corner != v && corner != nullptr ? 1 : 0;
            }
        }
    }
    out[0] = v;
    if (listed <= QUAD_CORNERS_LISTED) {
        return 1 + KeepFirstOccurrences<QUAD_CORNERS_LISTED>(others, listed);
    }
    return 1 + KeepFirstOccurrences(others, listed);
}

std::span<CVertex* const> CCornerNeighbours::GatherToScratch(CVertex* v) {
    m_scratch.resize(std::max(m_scratch.size(), GatherBound(*v)));
    return {m_scratch.data(), Gather(v, m_scratch.data())};
}

std::span<CVertex* const> CCornerNeighbours::Gathered(CVertex* v) {
    const INT_PTR facetCount = v->m_arFacets.GetSize();
    if (facetCount == 0 || facetCount > STACK_FACETS) {
        return GatherToScratch(v);
    }
    // Gathered beside the slot first: a vertex whose facets hold more
    // neighbours than the slot does not take it.
    CVertex* gathered[1 + FACET_MAX_CORNERS * STACK_FACETS];
    const uint32_t n = Gather(v, gathered);
    if (n > SLOT_CAPACITY) {
        m_scratch.assign(gathered, gathered + n);
        return {m_scratch.data(), n};
    }
    Slot& slot = m_slots[v->m_arFacets.GetData()[0] & m_mask];
    std::copy(gathered, gathered + n, slot.neighbours);
    slot.count = n;
    slot.owner = v;
    return {slot.neighbours, slot.count};
}
