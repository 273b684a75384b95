// The heights around facet corners: the raw heights of a vertex and of every
// other corner of the facets in its facet list, each vertex once.
//
// Smoothing visits a vertex once for every facet it is a corner of (a grid
// vertex up to four quadrilaterals or eight triangles) and reads some nine
// heights each time, while the facets stay as they are. The vertices near the
// facets being visited are kept in a window: a ring of entries chosen by the
// vertex's running number, each holding a copy of its vertex's height. A
// vertex's neighbours are gathered at its first visit and kept as entry
// positions for its later visits, so that a visit reads nine heights from a
// few cache lines of the ring instead of nine vertices. Repeated corners are
// found by marking entries instead of comparing every pair.
//
// The window is only a cache. An entry is taken over when a vertex of another
// number at the same position is met; the kept lists that may still point at
// the vertex put out (those gathered no later than it was last listed) are
// then gathered anew. Two vertices of one neighbourhood at the same position
// (numbers that repeat or lie far apart) are gathered through their pointers.
//
// A vertex whose facet list is long (a fan's centre) is not gathered at all:
// its heights are summarised once and kept up to date (CWideNeighbourhoods).
#pragma once

#include "model/mesh/Vertex.h"
#include "model/mesh/neighbourhood/WideNeighbourhoods.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <span>
#include <vector>

class CFacetArray;

class CCornerNeighbours {
public:
    explicit CCornerNeighbours(const CFacetArray& facets);

    // The raw heights of v and its neighbours, v's first; the caller may
    // reorder them. Valid until the next call. None when v's facet list is
    // long: SummaryAround gives them then. (Such a vertex is never gathered,
    // so it has no kept list, and is told apart once a list misses.)
    std::span<int32_t> HeightsAround(const CVertex* v) {
        const uint32_t p = PositionOf(v);
        if (m_owners[p] != v) {
            TakeOver(p, v);
        }
        const std::span<int32_t> kept = HeightsFromList(p);
        if (!kept.empty()) {
            return kept;
        }
        return CWideNeighbourhoods::IsWide(*v) ? std::span<int32_t>() : Gathered(v, p);
    }
    // The heights around v, whose facet list is long, at its visit as corner
    // `corner` of facet number `facet`. Valid until the next height change.
    const CHeightSummary& SummaryAround(const CVertex* v, INT_PTR facet, int corner) {
        return m_wide.Around(v, facet, corner);
    }
    // Gives v the raw height z, and its kept copies and summaries with it.
    void SetHeight(CVertex* v, int32_t z) {
        m_wide.HeightChanged(v, v->m_ptRaw.z, z);
        v->m_ptRaw.z = z;
        const uint32_t p = PositionOf(v);
        if (m_owners[p] == v) {
            m_z[p] = z;
        }
    }

private:
    // Positions a kept list holds at most, so that a list fills one cache
    // line; a vertex with more neighbours is gathered at every visit. A grid
    // vertex has at most nine.
    static constexpr uint32_t LIST_CAPACITY = 13;

    // The neighbour positions of the owner of the entry at the same position,
    // its own first.
    struct List {
        uint64_t gathered = 0; // when; 0 for none
        uint32_t count = 0;
        uint32_t positions[LIST_CAPACITY];
    };

    uint32_t PositionOf(const CVertex* v) const {
        return static_cast<uint32_t>(v->m_nNumber) & m_mask;
    }
    // Makes v the owner of the entry at position p.
    void TakeOver(uint32_t p, const CVertex* v);
    // The heights of v's neighbours through its kept list; empty when there is
    // no list or it may point at an entry taken over since.
    std::span<int32_t> HeightsFromList(uint32_t p) {
        // A list gathered by an earlier owner of the entry is as old as that
        // owner's own listing, which its putting out made suspect.
        const List& list = m_lists[p];
        if (list.gathered <= m_lastOutListed) {
            return {};
        }
        const uint32_t count = list.count;
        const int32_t* z = m_z.data();
        int32_t* heights = m_heights.data();
        for (uint32_t i = 0; i < count; ++i) {
            heights[i] = z[list.positions[i]];
        }
        return {heights, count};
    }
    // The heights of v's neighbours gathered anew into the window, and the list
    // kept when it fits.
    std::span<int32_t> Gathered(const CVertex* v, uint32_t p);
    // The heights of v's neighbours gathered through their pointers.
    std::span<int32_t> GatheredByPointer(const CVertex* v);
    // The most neighbours v can have.
    static size_t NeighbourBound(const CVertex& v);
    // The number of entries that keeps the vertices near the visited facets,
    // judged from the number spread around a sample of the facets.
    static size_t WindowSize(const CFacetArray& facets);

    const CFacetArray& m_facets;
    // The window: per position the vertex, the last gather that listed it and
    // its raw height.
    std::vector<const CVertex*> m_owners;
    std::vector<uint64_t> m_listed;
    std::vector<int32_t> m_z;
    std::vector<List> m_lists;
    uint32_t m_mask = 0;
    uint64_t m_clock = 0; // ticks at every gather
    // The latest gather that listed a vertex since put out of the window:
    // lists gathered up to then may point at its entry.
    uint64_t m_lastOutListed = 0;
    std::vector<int32_t> m_heights;        // the heights handed out
    std::vector<uint32_t> m_positions;     // a list being gathered
    std::vector<const CVertex*> m_corners; // a list gathered by pointer
    CWideNeighbourhoods m_wide;
};
