#include "model/mesh/neighbourhood/CornerNeighbours.h"

#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

// Entries of the window at least and at most. The window spans the four
// rows in use of a grid of any row length: rows too long for it would make
// the lists fail and be gathered again at almost every visit. It is bounded
// by the power of two above twice the facets, so that it takes memory in
// proportion to the mesh (some 84 bytes an entry), and by what the entries'
// positions can hold.
constexpr size_t MIN_WINDOW = 256;
constexpr size_t MAX_WINDOW = size_t{1} << 31;
// Facets whose corners are looked at to size the window.
constexpr INT_PTR WINDOW_SAMPLES = 256;

} // namespace

CCornerNeighbours::CCornerNeighbours(const CFacetArray& facets)
    : m_facets(facets), m_owners(WindowSize(facets), nullptr), m_listed(m_owners.size(), 0),
      m_z(m_owners.size(), 0), m_lists(m_owners.size()),
      m_mask(static_cast<uint32_t>(m_owners.size() - 1)), m_heights(LIST_CAPACITY),
      m_positions(LIST_CAPACITY), m_wide(facets) {}

size_t CCornerNeighbours::WindowSize(const CFacetArray& facets) {
    // How far apart the numbers of a vertex and its neighbours lie: in a grid
    // about one row. The vertices in use at once, from the first gather that
    // lists a vertex to the last visit of a vertex listing it, span some four
    // rows. Wide vertices are not gathered through the window and are left
    // out: a fan's centre is a corner of every sampled facet of its fan, and
    // its list would be read at every sample. They are left out as
    // neighbours too: a fan's centre is one entry whatever its number, and
    // its distance to the rim's numbers says nothing of the rows in use.
    int64_t spread = 0;
    const CFacet* all = facets.GetData();
    const INT_PTR count = facets.GetSize();
    const INT_PTR step = std::max<INT_PTR>(1, count / WINDOW_SAMPLES);
    for (INT_PTR f = 0; f < count; f += step) {
        for (int k = 0; k < all[f].GetCornerCount(); ++k) {
            const CVertex* corner = all[f].m_pVertex[k];
            if (corner == nullptr || CWideNeighbourhoods::IsWide(*corner)) {
                continue;
            }
            for (const DWORD number : corner->m_arFacets) {
                if (number >= static_cast<DWORD>(count)) {
                    continue;
                }
                const CFacet& facet = all[number];
                for (int j = 0; j < facet.GetCornerCount(); ++j) {
                    const CVertex* neighbour = facet.m_pVertex[j];
                    if (neighbour != nullptr && !CWideNeighbourhoods::IsWide(*neighbour)) {
                        spread = std::max(
                            spread, std::abs(int64_t{neighbour->m_nNumber} - corner->m_nNumber));
                    }
                }
            }
        }
    }
    const int64_t wanted = std::min<int64_t>(4 * spread + 64, MAX_WINDOW);
    const size_t bound = std::bit_ceil(static_cast<size_t>(2 * count) + 1);
    return std::clamp(std::min(std::bit_ceil(static_cast<size_t>(wanted)), bound), MIN_WINDOW,
                      MAX_WINDOW);
}

void CCornerNeighbours::TakeOver(uint32_t p, const CVertex* v) {
    m_lastOutListed = std::max(m_lastOutListed, m_listed[p]);
    m_owners[p] = v;
    m_listed[p] = 0;
    m_z[p] = v->m_ptRaw.z;
}

size_t CCornerNeighbours::NeighbourBound(const CVertex& v) {
    return 1 + FACET_MAX_CORNERS * static_cast<size_t>(v.m_arFacets.GetSize());
}

std::span<int32_t> CCornerNeighbours::Gathered(const CVertex* v, uint32_t p) {
    const size_t bound = NeighbourBound(*v);
    if (m_positions.size() < bound) {
        m_positions.resize(bound);
    }
    if (m_heights.size() < bound) {
        m_heights.resize(bound);
    }
    // Held in locals: the stores to the lists could otherwise alias them.
    const CVertex** owners = m_owners.data();
    uint64_t* listed = m_listed.data();
    const int32_t* z = m_z.data();
    uint32_t* positions = m_positions.data();
    int32_t* heights = m_heights.data();
    const uint32_t mask = m_mask;
    const uint64_t gather = ++m_clock;
    listed[p] = gather;
    positions[0] = p;
    heights[0] = z[p];
    uint32_t count = 1;
    bool collided = false;
    const CFacet* all = m_facets.GetData();
    const auto facetCount = static_cast<DWORD>(m_facets.GetSize());
    for (const DWORD number : v->m_arFacets) {
        if (number >= facetCount) {
            continue;
        }
        const CFacet& facet = all[number];
        const int corners = facet.GetCornerCount();
        for (int k = 0; k < corners; ++k) {
            const CVertex* corner = facet.m_pVertex[k];
            if (corner == nullptr) {
                continue;
            }
            const uint32_t q = static_cast<uint32_t>(corner->m_nNumber) & mask;
            if (owners[q] != corner) {
                // Taking over an entry already listed here loses a neighbour.
                collided |= listed[q] == gather;
                TakeOver(q, corner);
            }
            // Appended at once and kept when not listed before: whether a
            // corner repeats is hard to predict.
            positions[count] = q;
            heights[count] = z[q];
            count += listed[q] != gather ? 1 : 0;
            listed[q] = gather;
        }
    }
    if (collided) {
        return GatheredByPointer(v);
    }
    if (count <= LIST_CAPACITY) {
        List& list = m_lists[p];
        list.gathered = gather;
        list.count = count;
        // The whole capacity, a copy of fixed length, not a call.
        std::copy_n(positions, LIST_CAPACITY, list.positions);
    }
    return {heights, count};
}

std::span<int32_t> CCornerNeighbours::GatheredByPointer(const CVertex* v) {
    m_corners.assign(1, v);
    const auto facetCount = static_cast<DWORD>(m_facets.GetSize());
    for (const DWORD number : v->m_arFacets) {
        if (number >= facetCount) {
            continue;
        }
        const CFacet& facet = m_facets.GetData()[number];
        for (int k = 0; k < facet.GetCornerCount(); ++k) {
            const CVertex* corner = facet.m_pVertex[k];
            if (corner != nullptr &&
                std::find(m_corners.begin(), m_corners.end(), corner) == m_corners.end()) {
                m_corners.push_back(corner);
            }
        }
    }
    for (size_t i = 0; i < m_corners.size(); ++i) {
        m_heights[i] = m_corners[i]->m_ptRaw.z;
    }
    return {m_heights.data(), m_corners.size()};
}
