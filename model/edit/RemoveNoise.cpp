// Median and mean smoothing of the raw heights of a facet list's corners.
#include "model/Progress.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"
#include "model/mesh/neighbourhood/CornerNeighbours.h"
#include "model/mesh/neighbourhood/HeightSummary.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {

// Heights a median sorts by insertion at most.
constexpr size_t SHORT_HEIGHTS = 16;
// Heights the fixed sorting network orders: a grid vertex has at most nine
// neighbours.
constexpr size_t NETWORK_HEIGHTS = 9;

void CompareExchange(int32_t& a, int32_t& b) {
    const int32_t lower = std::min(a, b);
    b = std::max(a, b);
    a = lower;
}

// Sorts nine heights ascending by a fixed network of 25 compare-exchanges:
// fewer comparisons, and better predicted, than an insertion sort's.
void SortNine(int32_t* h) {
    CompareExchange(h[0], h[3]), CompareExchange(h[1], h[7]), CompareExchange(h[2], h[5]);
    CompareExchange(h[4], h[8]), CompareExchange(h[0], h[7]), CompareExchange(h[2], h[4]);
    CompareExchange(h[3], h[8]), CompareExchange(h[5], h[6]), CompareExchange(h[0], h[2]);
    CompareExchange(h[1], h[3]), CompareExchange(h[4], h[5]), CompareExchange(h[7], h[8]);
    CompareExchange(h[1], h[4]), CompareExchange(h[3], h[6]), CompareExchange(h[5], h[7]);
    CompareExchange(h[0], h[1]), CompareExchange(h[2], h[4]), CompareExchange(h[3], h[5]);
    CompareExchange(h[6], h[8]), CompareExchange(h[2], h[3]), CompareExchange(h[4], h[5]);
    CompareExchange(h[6], h[7]), CompareExchange(h[1], h[2]), CompareExchange(h[3], h[4]);
    CompareExchange(h[5], h[6]);
}

// The middle of nine heights by a network of 19 compare-exchanges that only
// brings the middle one into place.
int32_t MiddleOfNine(const int32_t* in) {
    // Loaded one by one into a local array that lives in registers: the
    // exchanges whose loser is not used again cost nothing, and no wide load
    // meets heights just stored one by one.
    int32_t h[NETWORK_HEIGHTS] = {in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7], in[8]};
    CompareExchange(h[1], h[2]), CompareExchange(h[4], h[5]), CompareExchange(h[7], h[8]);
    CompareExchange(h[0], h[1]), CompareExchange(h[3], h[4]), CompareExchange(h[6], h[7]);
    CompareExchange(h[1], h[2]), CompareExchange(h[4], h[5]), CompareExchange(h[7], h[8]);
    CompareExchange(h[0], h[3]), CompareExchange(h[5], h[8]), CompareExchange(h[4], h[7]);
    CompareExchange(h[3], h[6]), CompareExchange(h[1], h[4]), CompareExchange(h[2], h[5]);
    CompareExchange(h[4], h[7]), CompareExchange(h[4], h[2]), CompareExchange(h[6], h[4]);
    CompareExchange(h[4], h[2]);
    return h[4];
}

// Sorts the short list ascending by insertion.
void SortShort(int32_t* heights, size_t n) {
    for (size_t i = 1; i < n; ++i) {
        const int32_t z = heights[i];
        size_t j = i;
        while (j > 0 && heights[j - 1] > z) {
            heights[j] = heights[j - 1];
            --j;
        }
        heights[j] = z;
    }
}

// Of an even count's middle pair the one nearer to the own height, the upper
// one on a tie.
int32_t NearerOfMiddlePair(int32_t lowerZ, int32_t upperZ, int32_t ownZ) {
    const int64_t lower = lowerZ, upper = upperZ, own = ownZ;
    const int64_t lowerGap = own > lower ? own - lower : lower - own;
    const int64_t upperGap = own > upper ? own - upper : upper - own;
    return lowerGap < upperGap ? lowerZ : upperZ;
}

// The middle of the ascending heights (see NearerOfMiddlePair).
int32_t MiddleOfSorted(const int32_t* heights, size_t m, int32_t ownZ) {
    if (m % 2 == 1) {
        return heights[m / 2];
    }
    return NearerOfMiddlePair(heights[m / 2 - 1], heights[m / 2], ownZ);
}

// The median of the heights around a vertex, its own first (see
// MiddleOfSorted); the heights are reordered.
int32_t MedianHeight(std::span<int32_t> around) {
    const size_t m = around.size();
    const int32_t ownZ = around[0];
    if (m == NETWORK_HEIGHTS) {
        // The common case: a grid vertex with its eight neighbours.
        return MiddleOfNine(around.data());
    }
    if (m < NETWORK_HEIGHTS) {
        // Padding above every height keeps the real ones in front.
        int32_t padded[NETWORK_HEIGHTS];
        for (size_t i = 0; i < NETWORK_HEIGHTS; ++i) {
            padded[i] = i < m ? around[i] : INT32_MAX;
        }
        SortNine(padded);
        return MiddleOfSorted(padded, m, ownZ);
    }
    if (m <= SHORT_HEIGHTS) {
        SortShort(around.data(), m);
    } else {
        std::sort(around.begin(), around.end());
    }
    return MiddleOfSorted(around.data(), m, ownZ);
}

// The mean of a sum of count heights, truncated toward zero. Exact integer
// division: a floating quotient can land just below an exact mean.
int32_t MeanOf(int64_t sum, size_t count) {
    return static_cast<int32_t>(sum / static_cast<int64_t>(count));
}

// The mean of the heights around a vertex.
int32_t MeanHeight(std::span<int32_t> around) {
    int64_t sum = 0;
    for (const int32_t z : around) {
        sum += z;
    }
    return MeanOf(sum, around.size());
}

// The two smoothings, from the gathered heights around a vertex (its own
// first) or from their summary and the own height.
struct MedianRule {
    static int32_t Of(std::span<int32_t> around) { return MedianHeight(around); }
    static int32_t Of(const CHeightSummary& around, int32_t ownZ) {
        const CHeightSummary::MiddlePair middle = around.Middle();
        return NearerOfMiddlePair(middle.lower, middle.upper, ownZ);
    }
};

struct MeanRule {
    static int32_t Of(std::span<int32_t> around) { return MeanHeight(around); }
    static int32_t Of(const CHeightSummary& around, int32_t /*ownZ*/) {
        return MeanOf(around.Sum(), around.Count());
    }
};

// Visits the facets in order, advancing *pPos on the progress (0 when it is
// cancelled), and gives every corner to be changed the height the rule finds.
template <typename Rule>
int SmoothCorners(CFacetArray& facets, BOOL bSelectedOnly, CProgress* pProgress, int* pPos) {
    CCornerNeighbours neighbours(facets);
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
            const std::span<int32_t> around = neighbours.HeightsAround(pVertex);
            const int32_t z = !around.empty() ? Rule::Of(around)
                                              : Rule::Of(neighbours.SummaryAround(pVertex, i, k),
                                                         pVertex->m_ptRaw.z);
            neighbours.SetHeight(pVertex, z);
            pVertex->SetFlag(VERTEX_VALID, TRUE);
        }
    }
    return 1;
}

} // namespace

int CFacetArray::RemoveNoiseMedian(BOOL bSelectedOnly, CProgress* pProgress, int* pPos) {
    return SmoothCorners<MedianRule>(*this, bSelectedOnly, pProgress, pPos);
}

int CFacetArray::RemoveNoiseMean(BOOL bSelectedOnly) {
    CProgress progress;
    const CString text = LoadStringResource(IDS_WORKING);
    const BOOL shown =
        progress.Begin(text.GetString(), 0, 100, 1, static_cast<int>(GetSize()), TRUE);
    int pos = 0;
    return SmoothCorners<MeanRule>(*this, bSelectedOnly, shown ? &progress : nullptr, &pos);
}
