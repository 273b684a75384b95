#include "model/mesh/Ridge.h"

#include "model/mesh/AscendingLists.h"
#include "model/mesh/BitCount.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// True when one of the facet's corners is the vertex. On a perforated mesh
// whether an edge is shared is hard to predict, so the corners are compared
// without a branch each.
bool HoldsVertex(const CFacet& facet, const CVertex* vertex) {
    const int n = facet.GetCornerCount();
    bool holds = false;
    for (int k = 0; k < FACET_MAX_CORNERS; ++k) {
        holds |= (k < n) & (facet.m_pVertex[k] == vertex);
    }
    return holds;
}

// True when a facet other than the one at index self, listed by the start
// vertex, also holds the end vertex.
bool EdgeIsShared(const CFacetArray& facets, INT_PTR self, const CVertex& start,
                  const CVertex* end) {
    const CFacet* all = facets.GetData();
    const INT_PTR count = facets.GetSize();
    bool shared = false;
    for (const DWORD number : start.m_arFacets) {
        const auto other = static_cast<INT_PTR>(number);
        if (other != self && other < count) {
            shared |= HoldsVertex(all[other], end);
        }
    }
    return shared;
}

// How many numbers two ascending lists of distinct numbers have in common,
// counted up to two.
int SharedCount(const DWORD* a, INT_PTR na, const DWORD* b, INT_PTR nb) {
    int common = 0;
    ForEachCommon(a, a + na, b, b + nb, [&](DWORD) { return ++common < 2; });
    return common;
}

// The boundary edges of a facet when every facet list holds exactly the
// facets that have the vertex as a corner, each once and in ascending order
// (as linking the facets in order makes them): the facet itself is in
// the lists of both ends of each of its edges, and another facet holds both
// ends when it is in both lists too. The two lists are compared and no other
// facet is read; each corner's list is fetched once.
unsigned BoundaryEdgesByLinks(const CFacet& facet) {
    const int n = facet.GetCornerCount();
    const DWORD* lists[FACET_MAX_CORNERS] = {};
    INT_PTR sizes[FACET_MAX_CORNERS] = {};
    unsigned valid = 0;
    for (int k = 0; k < n; ++k) {
        const CVertex* corner = facet.m_pVertex[k];
        if (corner != nullptr && corner->IsValid()) {
            lists[k] = corner->m_arFacets.GetData();
            sizes[k] = corner->m_arFacets.GetSize();
            valid |= 1u << k;
        }
    }
    unsigned edges = 0;
    for (int j = 0; j < n; ++j) {
        const int next = j + 1 == n ? 0 : j + 1;
        if ((valid >> j & valid >> next & 1u) == 0) {
            continue;
        }
        edges |= SharedCount(lists[j], sizes[j], lists[next], sizes[next]) < 2 ? 1u << j : 0u;
    }
    return edges;
}

// The edges of a facet between valid ends that isShared(start, end) finds
// shared with no other facet, as bits by corner.
template <typename IsShared> unsigned BoundaryEdgesBy(const CFacet& facet, IsShared isShared) {
    const int n = facet.GetCornerCount();
    unsigned edges = 0;
    for (int j = 0; j < n; ++j) {
        const CVertex* start = facet.m_pVertex[j];
        const CVertex* end = facet.m_pVertex[(j + 1) % n];
        if (start == nullptr || end == nullptr || !start->IsValid() || !end->IsValid()) {
            continue;
        }
        if (!isShared(*start, end)) {
            edges |= 1u << j;
        }
    }
    return edges;
}

} // namespace

std::uint8_t FacetBoundaryEdges(const CFacetArray& facets, INT_PTR f, FacetLinks links) {
    const CFacet& facet = facets.GetData()[f];
    if (links == FacetLinks::Exact) {
        return static_cast<std::uint8_t>(BoundaryEdgesByLinks(facet));
    }
    return static_cast<std::uint8_t>(
        BoundaryEdgesBy(facet, [&](const CVertex& start, const CVertex* end) {
            return EdgeIsShared(facets, f, start, end);
        }));
}

namespace {

// Start vertices with long facet lists (LONG_FACET_LIST) are summed up once:
// asking each of their edges anew would read the whole list for every facet
// in it, a walk that grows with the square of a fan of facets around one
// vertex.

// What a start vertex's facet list says about its edges: for every vertex,
// how many entries name a facet that holds it, and how often each facet is
// named. An edge of facet f from the start to an end is shared when more
// entries hold the end than name f itself (f always holds its own end). Both
// are kept as sorted arrays and counted by a binary search.
struct tagLIST_SUMMARY {
    std::vector<const CVertex*> holders; // per entry, each vertex its facet holds
    std::vector<DWORD> named;            // the entries in range

    tagLIST_SUMMARY(const CFacetArray& facets, const CVertex& start) {
        const CFacet* all = facets.GetData();
        const INT_PTR count = facets.GetSize();
        named.reserve(static_cast<size_t>(start.m_arFacets.GetSize()));
        holders.reserve(FACET_MAX_CORNERS * static_cast<size_t>(start.m_arFacets.GetSize()));
        const CVertex* corners[FACET_MAX_CORNERS];
        for (const DWORD number : start.m_arFacets) {
            if (static_cast<INT_PTR>(number) >= count) {
                continue;
            }
            named.push_back(number);
            // Each vertex counts once per entry, however often the facet
            // holds it.
            const CFacet& facet = all[number];
            const int n = facet.GetCornerCount();
            int distinct = 0;
            for (int k = 0; k < n; ++k) {
                const CVertex* corner = facet.m_pVertex[k];
                if (std::find(corners, corners + distinct, corner) == corners + distinct) {
                    corners[distinct++] = corner;
                    holders.push_back(corner);
                }
            }
        }
        std::sort(named.begin(), named.end());
        std::sort(holders.begin(), holders.end());
    }

    bool IsShared(DWORD self, const CVertex* end) const {
        const auto held = std::equal_range(holders.begin(), holders.end(), end);
        const auto own = std::equal_range(named.begin(), named.end(), self);
        return held.second - held.first > own.second - own.first;
    }
};

// The summaries of the long lists asked so far, each made when first needed.
class CListSummaries {
public:
    explicit CListSummaries(const CFacetArray& facets) : m_facets(facets) {}

    // Whether the edge of facet f from start to end is shared, by the
    // summary of start's list.
    bool IsShared(INT_PTR f, const CVertex& start, const CVertex* end) {
        auto found = m_summaries.find(&start);
        if (found == m_summaries.end()) {
            found = m_summaries.try_emplace(&start, m_facets, start).first;
        }
        return found->second.IsShared(static_cast<DWORD>(f), end);
    }

private:
    const CFacetArray& m_facets;
    std::unordered_map<const CVertex*, tagLIST_SUMMARY> m_summaries;
};

// The boundary edges of a facet by the rule of EdgeIsShared, with the long
// lists asked through their summaries.
std::uint8_t BoundaryEdgesSummed(const CFacetArray& facets, INT_PTR f, CListSummaries& summaries) {
    return static_cast<std::uint8_t>(BoundaryEdgesBy(facets.GetData()[f], [&](const CVertex& start,
                                                                              const CVertex* end) {
        return start.m_arFacets.GetSize() <= LONG_FACET_LIST ? EdgeIsShared(facets, f, start, end)
                                                             : summaries.IsShared(f, start, end);
    }));
}

// The same when the lists are exact (see BoundaryEdgesByLinks): which facets
// hold both ends can then be asked of either end's list, and the shorter one
// is asked, facet by facet as EdgeIsShared does; only an edge between two
// long lists asks the summary of its start. The edges from a fan's centre to
// its rim are asked of the rim's short lists.
std::uint8_t BoundaryEdgesByShorterList(const CFacetArray& facets, INT_PTR f,
                                        CListSummaries& summaries) {
    return static_cast<std::uint8_t>(
        BoundaryEdgesBy(facets.GetData()[f], [&](const CVertex& start, const CVertex* end) {
            const bool endShorter = end->m_arFacets.GetSize() < start.m_arFacets.GetSize();
            const CVertex& asked = endShorter ? *end : start;
            return asked.m_arFacets.GetSize() <= LONG_FACET_LIST
                       ? EdgeIsShared(facets, f, asked, endShorter ? &start : end)
                       : summaries.IsShared(f, start, end);
        }));
}

// True when every corner's facet list holds exactly the facets that have the
// vertex as a corner, each once and in ascending order, as linking the facets
// in order makes them. The corners' ridge indexes, -1 on entry, serve as
// each list's position meanwhile and are -1 again on return.
bool ListsAreExact(const CFacetArray& facets) {
    const CFacet* all = facets.GetData();
    const INT_PTR count = facets.GetSize();
    bool exact = true;
    for (INT_PTR f = 0; f < count && exact; ++f) {
        const auto number = static_cast<DWORD>(f);
        for (int k = 0; k < all[f].GetCornerCount() && exact; ++k) {
            CVertex* corner = all[f].m_pVertex[k];
            if (corner == nullptr) {
                continue;
            }
            const CFacetNumberList& list = corner->m_arFacets;
            const INT_PTR at = corner->m_nRidge < 0 ? 0 : corner->m_nRidge;
            if (at > 0 && list[at - 1] == number) {
                continue; // the corner again in this facet
            }
            exact = at < list.GetSize() && list[at] == number;
            corner->m_nRidge = static_cast<int32_t>(at + 1);
        }
    }
    // Every list was used up: it names no facet beyond those that hold it.
    for (INT_PTR f = 0; f < count; ++f) {
        for (int k = 0; k < all[f].GetCornerCount(); ++k) {
            CVertex* corner = all[f].m_pVertex[k];
            if (corner != nullptr && corner->m_nRidge >= 0) {
                exact = exact && corner->m_nRidge == corner->m_arFacets.GetSize();
                corner->m_nRidge = -1;
            }
        }
    }
    return exact;
}

} // namespace

CBoundaryEdges FindBoundaryEdges(const CFacetArray& facets, FacetLinks links) {
    const INT_PTR count = facets.GetSize();
    CBoundaryEdges edges(static_cast<size_t>(count));
    CListSummaries summaries(facets);
    for (INT_PTR f = 0; f < count; ++f) {
        edges[static_cast<size_t>(f)] = links == FacetLinks::Exact
                                            ? BoundaryEdgesByShorterList(facets, f, summaries)
                                            : BoundaryEdgesSummed(facets, f, summaries);
    }
    return edges;
}

CRidgeWriter::CRidgeWriter(CRidgeArray& ridges, INT_PTR bound) : m_ridges(ridges) {
    m_ridges.SetSize(0, std::max<INT_PTR>(bound, 1));
}

CRidgeWriter::~CRidgeWriter() {
    m_ridges.SetSize(m_ridges.GetSize(), 0);
    m_ridges.FreeExtra();
}

void CRidgeWriter::Add(const CFacet& facet, unsigned edges) {
    const int n = facet.GetCornerCount();
    for (int j = 0; edges != 0 && j < n; ++j, edges >>= 1) {
        if ((edges & 1u) != 0) {
            CRidge& ridge = m_ridges.AddDefault();
            ridge.m_pStart = facet.m_pVertex[j];
            ridge.m_pEnd = facet.m_pVertex[j + 1 == n ? 0 : j + 1];
            ridge.m_pStart->m_nRidge = m_nIndex;
            ridge.m_pEnd->m_nRidge = m_nIndex;
            ++m_nIndex;
        }
    }
}

void StoreRidges(const CFacetArray& facets, const CBoundaryEdges& edges, CRidgeArray& ridges) {
    const CFacet* all = facets.GetData();
    INT_PTR found = 0;
    for (const std::uint8_t marked : edges) {
        found += BitCount(marked);
    }
    CRidgeWriter writer(ridges, found);
    for (size_t f = 0; f < edges.size(); ++f) {
        if (edges[f] != 0) {
            writer.Add(all[f], edges[f]);
        }
    }
}

void FindRidges(const CFacetArray& facets, CRidgeArray& ridges) {
    const CFacet* all = facets.GetData();
    for (INT_PTR f = 0; f < facets.GetSize(); ++f) {
        for (int j = 0; j < all[f].GetCornerCount(); ++j) {
            if (all[f].m_pVertex[j] != nullptr) {
                all[f].m_pVertex[j]->m_nRidge = -1;
            }
        }
    }
    // Lists linked in order let an edge ask its ends' shorter list: no
    // summary of a long list is made for the edges from a fan's centre to
    // its rim.
    const FacetLinks links = ListsAreExact(facets) ? FacetLinks::Exact : FacetLinks::Any;
    StoreRidges(facets, FindBoundaryEdges(facets, links), ridges);
}
