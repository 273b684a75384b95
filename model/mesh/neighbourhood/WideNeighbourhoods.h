// The heights around the vertices whose facet lists are long, such as the
// centre of a fan of facets: smoothing visits such a vertex once per facet it
// is a corner of, and gathering and ordering its many neighbours at every
// visit would cost the square of its facets.
//
// A wide vertex's neighbourhood (the vertex and every other corner of the
// facets in its list, each once) is summarised at its first visit (see
// CHeightSummary) and kept until its height is set after its last visit,
// counted ahead from its facet list. Every kept summary that holds a vertex
// follows that vertex's height changes, so a summary always holds the heights
// a gather would find. A visit the count did not foresee (a facet that holds
// the vertex but is missing from its list) only summarises it again.
#pragma once

#include "model/mesh/Vertex.h"
#include "model/mesh/neighbourhood/HeightSummary.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CFacetArray;

class CWideNeighbourhoods {
public:
    // Long facet lists (LONG_FACET_LIST) are summarised; a grid vertex has at
    // most eight facets, and a summary costs some tens of gathers to make.

    explicit CWideNeighbourhoods(const CFacetArray& facets) : m_facets(facets) {}

    static bool IsWide(const CVertex& v) { return v.m_arFacets.GetSize() > LONG_FACET_LIST; }

    // The heights around the wide vertex v at its visit as corner `corner` of
    // facet number `facet`. Valid until the next call or height change.
    const CHeightSummary& Around(const CVertex* v, INT_PTR facet, int corner);

    // The height of v changes from `from` to z (v just visited, if wide).
    void HeightChanged(const CVertex* v, int32_t from, int32_t z) {
        if (!m_holders.empty()) {
            Follow(v, from, z);
        }
    }

private:
    struct Summary {
        CHeightSummary heights;
        std::vector<const CVertex*> members; // its vertex first
        size_t visitsLeft = 0;               // after the one under way
    };

    // Summarises v's neighbourhood at its visit as corner `corner` of facet
    // number `facet`.
    Summary& Summarise(const CVertex* v, INT_PTR facet, int corner);
    // Brings every summary holding v up to its new height, and drops v's own
    // when its visits are over.
    void Follow(const CVertex* v, int32_t from, int32_t z);
    void Drop(const CVertex* v);

    const CFacetArray& m_facets;
    std::unordered_map<const CVertex*, Summary> m_kept;
    // Per vertex the kept summaries that hold it (one entry each); element
    // addresses of m_kept stay valid while it grows.
    std::unordered_multimap<const CVertex*, Summary*> m_holders;
};
