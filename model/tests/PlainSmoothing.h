// Median and mean smoothing done the plain way, as the reference the noise
// filter's results are compared with: facet by facet, corner by corner, each
// corner's neighbours gathered through its facet list, deduplicated by a
// search and sorted.
#pragma once

#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The vertex and the other corners of its facets, each once, by the plain rule.
inline std::vector<int32_t> PlainNeighbourHeights(const CFacetArray& facets, const CVertex* v) {
    std::vector<const CVertex*> list{v};
    for (const DWORD number : v->m_arFacets) {
        const CFacet* facet = facets.GetAtOrNull(static_cast<INT_PTR>(number));
        for (int k = 0; facet != nullptr && k < facet->GetCornerCount(); ++k) {
            const CVertex* corner = facet->m_pVertex[k];
            if (corner != nullptr && std::find(list.begin(), list.end(), corner) == list.end()) {
                list.push_back(corner);
            }
        }
    }
    std::vector<int32_t> heights;
    for (const CVertex* n : list) {
        heights.push_back(n->m_ptRaw.z);
    }
    return heights;
}

// Both smoothings of every corner (every selected one with selectedOnly).
inline void SmoothPlainly(CFacetArray& facets, bool median, bool selectedOnly = false) {
    for (INT_PTR i = 0; i < facets.GetSize(); ++i) {
        for (int k = 0; k < facets[i].GetCornerCount(); ++k) {
            CVertex* v = facets[i].m_pVertex[k];
            if (v == nullptr || (selectedOnly && !v->IsSelected())) {
                continue;
            }
            std::vector<int32_t> z = PlainNeighbourHeights(facets, v);
            const auto m = static_cast<int64_t>(z.size());
            int64_t sum = 0;
            for (const int32_t h : z) {
                sum += h;
            }
            std::sort(z.begin(), z.end());
            const int32_t lower = z[static_cast<size_t>((m - 1) / 2)];
            const int32_t upper = z[static_cast<size_t>(m / 2)];
            const int32_t own = v->m_ptRaw.z;
            const int32_t middle =
                std::abs(int64_t{own} - lower) < std::abs(int64_t{own} - upper) ? lower : upper;
            v->m_ptRaw.z = median ? middle : static_cast<int32_t>(sum / m);
        }
    }
}
