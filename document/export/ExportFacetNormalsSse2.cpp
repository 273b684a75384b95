// The facet normal rule in SSE2 lanes (four facets side by side in two
// registers), the instruction set every x86-64 processor has.
#include "document/export/ExportFacetNormalLanes.h"

#if defined(EXPORT_NORMALS_WITH_SSE2)

#include <emmintrin.h>

namespace {

// Two facets side by side in one register.
struct CSse2Register {
    using Type = __m128d;
    static constexpr size_t WIDTH = 2;

    static Type Load(const double* p) { return _mm_load_pd(p); }
    static void Store(double* p, Type v) { _mm_store_pd(p, v); }
    static Type Set(double value) { return _mm_set1_pd(value); }
    static Type Add(Type a, Type b) { return _mm_add_pd(a, b); }
    static Type Sub(Type a, Type b) { return _mm_sub_pd(a, b); }
    static Type Mul(Type a, Type b) { return _mm_mul_pd(a, b); }
    static Type Div(Type a, Type b) { return _mm_div_pd(a, b); }
    static Type Sqrt(Type v) { return _mm_sqrt_pd(v); }
    static Type RoundToFloat(Type v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }
    static Type LessOrEqual(Type a, Type b) { return _mm_cmple_pd(a, b); }
    static Type Equal(Type a, Type b) { return _mm_cmpeq_pd(a, b); }
    static Type And(Type a, Type b) { return _mm_and_pd(a, b); }
    static Type AndNot(Type mask, Type v) { return _mm_andnot_pd(mask, v); }
    static Type Or(Type a, Type b) { return _mm_or_pd(a, b); }
};

// Four facets side by side in two registers.
using CSse2Lanes = TLanePair<CSse2Register>;

} // namespace

void ComputeBlockNormalsSse2(TNormalBlock<3>& block, size_t count) {
    ComputeBlockNormals<CSse2Lanes, 3>(block, count);
}

void ComputeBlockNormalsSse2(TNormalBlock<4>& block, size_t count) {
    ComputeBlockNormals<CSse2Lanes, 4>(block, count);
}

#endif
