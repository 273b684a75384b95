#include "document/ExportFacetNormals.h"

#include "document/Export.h"
#include "model/Facet.h"
#include "model/Vertex.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsFinite(const VECTORF& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

VECTORF FiniteFacetNormal(const CFacet& facet) {
    if (ExportCornerCount(facet) == 0)
        return VECTORF();
    const VECTORF normal = facet.GetNormal();
    return IsFinite(normal) ? normal : VECTORF();
}

#if defined(__SSE2__)

namespace {

// One double per facet; every value is a float widened to double, and each
// step of the normal rule is rounded back to float where that rule stores a
// float, so that the lanes give the bits of the scalar code.
using Lanes = __m128d;
constexpr int LANE_COUNT = 2;

struct LaneVector {
    Lanes x, y, z;
};

Lanes RoundToFloat(Lanes v) {
    return _mm_cvtps_pd(_mm_cvtpd_ps(v));
}

// Bits set where the value counts as zero by the tolerance (|v| - EPS <= EPS).
Lanes ZeroMask(Lanes v) {
    const Lanes magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
    const Lanes eps = _mm_set1_pd(EPS);
    return _mm_cmple_pd(_mm_sub_pd(magnitude, eps), eps);
}

Lanes Select(Lanes mask, Lanes ifSet, Lanes ifClear) {
    return _mm_or_pd(_mm_and_pd(mask, ifSet), _mm_andnot_pd(mask, ifClear));
}

LaneVector Difference(const LaneVector& a, const LaneVector& b) {
    return {RoundToFloat(_mm_sub_pd(a.x, b.x)), RoundToFloat(_mm_sub_pd(a.y, b.y)),
            RoundToFloat(_mm_sub_pd(a.z, b.z))};
}

// Divided by the length unless the length counts as zero.
LaneVector Normalized(const LaneVector& v) {
    const Lanes squares =
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(v.x, v.x), _mm_mul_pd(v.y, v.y)), _mm_mul_pd(v.z, v.z));
    const Lanes length = _mm_sqrt_pd(squares);
    const Lanes keep = ZeroMask(length);
    return {Select(keep, v.x, RoundToFloat(_mm_div_pd(v.x, length))),
            Select(keep, v.y, RoundToFloat(_mm_div_pd(v.y, length))),
            Select(keep, v.z, RoundToFloat(_mm_div_pd(v.z, length)))};
}

// a x b.
LaneVector Cross(const LaneVector& a, const LaneVector& b) {
    return {RoundToFloat(_mm_sub_pd(_mm_mul_pd(a.y, b.z), _mm_mul_pd(b.y, a.z))),
            RoundToFloat(_mm_sub_pd(_mm_mul_pd(b.x, a.z), _mm_mul_pd(a.x, b.z))),
            RoundToFloat(_mm_sub_pd(_mm_mul_pd(b.y, a.x), _mm_mul_pd(b.x, a.y)))};
}

// sum + c, except where c counts as zero.
LaneVector AddUnlessZero(const LaneVector& sum, const LaneVector& c) {
    const Lanes zero = _mm_and_pd(_mm_and_pd(ZeroMask(c.x), ZeroMask(c.y)), ZeroMask(c.z));
    return {Select(zero, sum.x, RoundToFloat(_mm_add_pd(sum.x, c.x))),
            Select(zero, sum.y, RoundToFloat(_mm_add_pd(sum.y, c.y))),
            Select(zero, sum.z, RoundToFloat(_mm_add_pd(sum.z, c.z)))};
}

// Zero in every lane with a component that is not finite.
LaneVector ZeroUnlessFinite(const LaneVector& v) {
    const Lanes zero = _mm_setzero_pd();
    const Lanes finite = _mm_and_pd(_mm_and_pd(_mm_cmpeq_pd(_mm_sub_pd(v.x, v.x), zero),
                                               _mm_cmpeq_pd(_mm_sub_pd(v.y, v.y), zero)),
                                    _mm_cmpeq_pd(_mm_sub_pd(v.z, v.z), zero));
    return {_mm_and_pd(finite, v.x), _mm_and_pd(finite, v.y), _mm_and_pd(finite, v.z)};
}

// The polygon normal rule for CORNERS corners: the normalised edges into
// each corner, the normalised cross product of each edge with the next one
// summed where it is not zero, the sum normalised.
template <int CORNERS> LaneVector PolygonNormalLanes(const LaneVector (&corners)[CORNERS]) {
    LaneVector edges[CORNERS];
    for (int i = 0; i < CORNERS; ++i)
        edges[i] = Normalized(Difference(corners[i], corners[(i + CORNERS - 1) % CORNERS]));
    const Lanes zero = _mm_setzero_pd();
    LaneVector sum{zero, zero, zero};
    for (int i = 0; i < CORNERS; ++i)
        sum = AddUnlessZero(sum, Normalized(Cross(edges[(i + CORNERS - 1) % CORNERS], edges[i])));
    return ZeroUnlessFinite(Normalized(sum));
}

// Facets of one corner count waiting for a full set of lanes.
template <int CORNERS> class CPendingFacets {
public:
    void Add(size_t index, const CFacet* const* facets, VECTORF* normals) {
        m_indices[m_nUsed++] = index;
        if (m_nUsed == LANE_COUNT)
            Compute(facets, normals);
    }
    // Computes the facets still waiting, the free lanes repeating the last one.
    void Finish(const CFacet* const* facets, VECTORF* normals) {
        if (m_nUsed == 0)
            return;
        while (m_nUsed < LANE_COUNT) {
            m_indices[m_nUsed] = m_indices[m_nUsed - 1];
            ++m_nUsed;
        }
        Compute(facets, normals);
    }

private:
    void Compute(const CFacet* const* facets, VECTORF* normals) {
        alignas(16) double coordinates[3][CORNERS][LANE_COUNT];
        for (int lane = 0; lane < LANE_COUNT; ++lane) {
            const CFacet& facet = *facets[m_indices[lane]];
            for (int k = 0; k < CORNERS; ++k) {
                const VECTORF& p = facet.m_pVertex[k]->m_vWorld;
                coordinates[0][k][lane] = p.x;
                coordinates[1][k][lane] = p.y;
                coordinates[2][k][lane] = p.z;
            }
        }
        LaneVector corners[CORNERS];
        for (int k = 0; k < CORNERS; ++k) {
            corners[k] = {_mm_load_pd(coordinates[0][k]), _mm_load_pd(coordinates[1][k]),
                          _mm_load_pd(coordinates[2][k])};
        }
        const LaneVector normal = PolygonNormalLanes<CORNERS>(corners);
        alignas(16) double result[3][LANE_COUNT];
        _mm_store_pd(result[0], normal.x);
        _mm_store_pd(result[1], normal.y);
        _mm_store_pd(result[2], normal.z);
        for (int lane = 0; lane < LANE_COUNT; ++lane) {
            normals[m_indices[lane]] =
                VECTORF(static_cast<float>(result[0][lane]), static_cast<float>(result[1][lane]),
                        static_cast<float>(result[2][lane]));
        }
        m_nUsed = 0;
    }

    size_t m_indices[LANE_COUNT] = {};
    int m_nUsed = 0;
};

} // namespace

void FiniteFacetNormals(const CFacet* const* facets, size_t count, VECTORF* normals) {
    CPendingFacets<3> triangles;
    CPendingFacets<4> quads;
    for (size_t i = 0; i < count; ++i) {
        switch (ExportCornerCount(*facets[i])) {
        case 3:
            triangles.Add(i, facets, normals);
            break;
        case 4:
            quads.Add(i, facets, normals);
            break;
        default:
            normals[i] = VECTORF();
        }
    }
    triangles.Finish(facets, normals);
    quads.Finish(facets, normals);
}

#else

void FiniteFacetNormals(const CFacet* const* facets, size_t count, VECTORF* normals) {
    for (size_t i = 0; i < count; ++i)
        normals[i] = FiniteFacetNormal(*facets[i]);
}

#endif
