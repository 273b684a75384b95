// The neighbours of facet corners: a vertex and every other corner of the
// facets in its facet list, each vertex once.
//
// Smoothing visits a vertex once for every facet it is a corner of (a grid
// vertex up to four quadrilaterals or eight triangles) while the facets stay
// as they are, so a vertex's neighbours are gathered at its first visit and
// kept for the later ones. The lists live in a ring of slots chosen by the
// vertex's first facet number: a grid vertex's visits all fall within about
// one row of facets, and the ring is sized from the facet lists to span that.
// A slot another vertex has taken over is simply gathered again.
#pragma once

#include "model/Vertex.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <span>
#include <vector>

class CFacetArray;

class CCornerNeighbours {
public:
    explicit CCornerNeighbours(const CFacetArray& facets);

    // The neighbours of v, v first. Valid until the next call.
    std::span<CVertex* const> Of(CVertex* v) {
        const INT_PTR facetCount = v->m_arFacets.GetSize();
        if (facetCount > 0 && facetCount <= STACK_FACETS) {
            const Slot& slot = m_slots[v->m_arFacets.GetData()[0] & m_mask];
            if (slot.owner == v) {
                return {slot.neighbours, slot.count};
            }
        }
        return Gathered(v);
    }

private:
    // Neighbours a slot holds at most; a vertex with more is gathered at
    // every visit. A grid vertex has at most nine.
    static constexpr uint32_t SLOT_CAPACITY = 14;

    struct Slot {
        const CVertex* owner = nullptr;
        uint32_t count = 0;
        CVertex* neighbours[SLOT_CAPACITY];
    };

    // Facets a vertex may have to be gathered on the stack: a grid vertex
    // has at most eight.
    static constexpr INT_PTR STACK_FACETS = 8;

    // Writes v and the other corners of its facets, each once, to out (room
    // for GatherBound(v) entries); returns their number.
    uint32_t Gather(CVertex* v, CVertex** out) const;
    // The most entries Gather can write for v.
    static size_t GatherBound(const CVertex& v);
    // v's neighbours gathered anew, and kept in its slot when they fit.
    std::span<CVertex* const> Gathered(CVertex* v);
    // v's neighbours gathered into the scratch list.
    std::span<CVertex* const> GatherToScratch(CVertex* v);
    // The number of slots that keeps a vertex's list from its first visit to
    // its last one, judged from a sample of the facets.
    static size_t RingSize(const CFacetArray& facets);

    const CFacetArray& m_facets;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    std::vector<CVertex*> m_scratch; // the neighbours of a vertex too rich for a slot
};
