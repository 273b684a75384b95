// The facet normal rule in AVX lanes (four facets side by side), compiled
// for AVX in this file only; called only on processors with AVX.
//
// The whole file, the rule's templates included, is compiled for AVX, set
// before any header. Nothing here calls an inline function that other files
// could share (the rule's templates are instantiated with this file's own
// lanes type), so no AVX code can stand in for theirs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC target("avx")
#endif

#include "document/export/ExportFacetNormalLanes.h"

#if defined(EXPORT_NORMALS_WITH_AVX_FAMILY)

#include <immintrin.h>

namespace {

// Four facets side by side in one register.
struct CAvxRegister {
    using Type = __m256d;
    static constexpr size_t WIDTH = 4;

    static Type Load(const double* p) { return _mm256_load_pd(p); }
    static void Store(double* p, Type v) { _mm256_store_pd(p, v); }
    static Type Set(double value) { return _mm256_set1_pd(value); }
    static Type Add(Type a, Type b) { return _mm256_add_pd(a, b); }
    static Type Sub(Type a, Type b) { return _mm256_sub_pd(a, b); }
    static Type Mul(Type a, Type b) { return _mm256_mul_pd(a, b); }
    static Type Div(Type a, Type b) { return _mm256_div_pd(a, b); }
    static Type Sqrt(Type v) { return _mm256_sqrt_pd(v); }
    static Type RoundToFloat(Type v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }
    static Type LessOrEqual(Type a, Type b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static Type Equal(Type a, Type b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static Type And(Type a, Type b) { return _mm256_and_pd(a, b); }
    static Type AndNot(Type mask, Type v) { return _mm256_andnot_pd(mask, v); }
    static Type Or(Type a, Type b) { return _mm256_or_pd(a, b); }
};

using CAvxLanes = TLanePair<CAvxRegister>;

} // namespace

void ComputeBlockNormalsAvx(TNormalBlock<3>& block, size_t count) {
    ComputeBlockNormals<CAvxLanes, 3>(block, count);
}

void ComputeBlockNormalsAvx(TNormalBlock<4>& block, size_t count) {
    ComputeBlockNormals<CAvxLanes, 4>(block, count);
}

#endif
