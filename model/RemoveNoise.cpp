// Median and mean smoothing of the raw heights of a facet list's corners.
#include "model/Facet.h"
#include "model/ModelStrings.h"
#include "model/Progress.h"
#include "model/Vertex.h"

#include <cstdint>
#include <vector>

namespace {

// The vertex and every other corner of the facets in its facet list, each once.
void CollectNeighbours(const CFacetArray& facets, CVertex* pVertex,
                       std::vector<CVertex*>& neighbours) {
    neighbours.clear();
    neighbours.push_back(pVertex);
    const DWORD* facetNumbers = pVertex->m_arFacets.GetData();
    const INT_PTR facetCount = pVertex->m_arFacets.GetSize();
    for (INT_PTR f = 0; f < facetCount; ++f) {
        const CFacet* pFacet = facets.GetAtOrNull(static_cast<INT_PTR>(facetNumbers[f]));
        if (pFacet == nullptr) {
            continue;
        }
        const int corners = pFacet->GetCornerCount();
        for (int k = 0; k < corners; ++k) {
            CVertex* pCorner = pFacet->m_pVertex[k];
            if (pCorner == nullptr) {
                continue;
            }
            bool known = false;
            for (const CVertex* pKnown : neighbours) {
                if (pKnown == pCorner) {
                    known = true;
                    break;
                }
            }
            if (!known) {
                neighbours.push_back(pCorner);
            }
        }
    }
}

// The median of the neighbours' heights; of an even count's middle pair the
// one nearer to the own height, the upper one on a tie.
int32_t MedianHeight(const std::vector<CVertex*>& neighbours, int32_t ownZ,
                     std::vector<int32_t>& heights) {
    heights.clear();
    for (const CVertex* pVertex : neighbours) {
        // Insertion keeps the short list sorted ascending.
        const int32_t z = pVertex->m_ptRaw.z;
        size_t i = heights.size();
        heights.push_back(z);
        while (i > 0 && heights[i - 1] > z) {
            heights[i] = heights[i - 1];
            --i;
        }
        heights[i] = z;
    }
    const size_t m = heights.size();
    if (m % 2 == 1) {
        return heights[m / 2];
    }
    const int64_t lower = heights[m / 2 - 1], upper = heights[m / 2];
    const int64_t own = ownZ;
    const int64_t lowerGap = own > lower ? own - lower : lower - own;
    const int64_t upperGap = own > upper ? own - upper : upper - own;
    return static_cast<int32_t>(lowerGap < upperGap ? lower : upper);
}

// The mean of the neighbours' heights, truncated toward zero. Exact integer
// division: a floating quotient can land just below an exact mean.
int32_t MeanHeight(const std::vector<CVertex*>& neighbours) {
    int64_t sum = 0;
    for (const CVertex* pVertex : neighbours) {
        sum += pVertex->m_ptRaw.z;
    }
    return static_cast<int32_t>(sum / static_cast<int64_t>(neighbours.size()));
}

// Visits the facets in order, advancing *pPos on the progress (0 when it is
// cancelled), and gives every corner to be changed the height newHeight finds.
template <typename NewHeight>
int SmoothCorners(CFacetArray& facets, BOOL bSelectedOnly, CProgress* pProgress, int* pPos,
                  NewHeight newHeight) {
    std::vector<CVertex*> neighbours;
    neighbours.reserve(16);
    int localPos = 0;
    int* pPosition = pPos != nullptr ? pPos : &localPos;
    for (INT_PTR i = 0; i < facets.GetSize(); ++i) {
        if (pProgress != nullptr) {
            ++*pPosition;
            if (!pProgress->SetPos(*pPosition)) {
                return 0;
            }
        }
        CFacet& facet = facets.ElementAt(i);
        const int corners = facet.GetCornerCount();
        for (int k = 0; k < corners; ++k) {
            CVertex* pVertex = facet.m_pVertex[k];
            if (pVertex == nullptr || (bSelectedOnly == TRUE && !pVertex->IsSelected())) {
                continue;
            }
            CollectNeighbours(facets, pVertex, neighbours);
            pVertex->m_ptRaw.z = newHeight(neighbours, pVertex->m_ptRaw.z);
            pVertex->SetFlag(VERTEX_VALID, TRUE);
        }
    }
    return 1;
}

} // namespace

int CFacetArray::RemoveNoiseMedian(BOOL bSelectedOnly, CProgress* pProgress, int* pPos) {
    std::vector<int32_t> heights;
    heights.reserve(16);
    return SmoothCorners(*this, bSelectedOnly, pProgress, pPos,
                         [&heights](const std::vector<CVertex*>& neighbours, int32_t ownZ) {
                             return MedianHeight(neighbours, ownZ, heights);
                         });
}

int CFacetArray::RemoveNoiseMean(BOOL bSelectedOnly) {
    CProgress progress;
    const CString text = LoadModelString(IDS_WORKING);
    const BOOL shown =
        progress.Begin(text.GetString(), 0, 100, 1, static_cast<int>(GetSize()), TRUE);
    int pos = 0;
    return SmoothCorners(
        *this, bSelectedOnly, shown ? &progress : nullptr, &pos,
        [](const std::vector<CVertex*>& neighbours, int32_t) { return MeanHeight(neighbours); });
}
