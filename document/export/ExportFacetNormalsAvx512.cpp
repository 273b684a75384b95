// The facet normal rule in AVX-512 lanes (sixteen facets side by side in two
// registers), compiled for AVX-512 in this file only; called only on
// processors with AVX-512 F and DQ.
//
// The whole file, the rule's templates included, is compiled for AVX-512,
// set before any header. Nothing here calls an inline function that other
// files could share (the rule's templates are instantiated with this file's
// own lanes type), so no AVX-512 code can stand in for theirs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC target("avx512f,avx512dq")
#endif

#include "document/export/ExportFacetNormalLanes.h"

#if defined(EXPORT_NORMALS_WITH_AVX_FAMILY)

#include <immintrin.h>

namespace {

// Eight facets side by side in one register; comparisons give masks of all
// ones as the other lane types do.
//
// The square root and the conversions are the zero-masked forms with every
// lane selected, which are the plain ones: the plain ones start from an
// undefined register, which GCC's uninitialised-value check reports once
// they are inlined here.
struct CAvx512Register {
    using Type = __m512d;
    static constexpr size_t WIDTH = 8;

    static Type Load(const double* p) { return _mm512_load_pd(p); }
    static void Store(double* p, Type v) { _mm512_store_pd(p, v); }
    static Type Set(double value) { return _mm512_set1_pd(value); }
    static Type Add(Type a, Type b) { return _mm512_add_pd(a, b); }
    static Type Sub(Type a, Type b) { return _mm512_sub_pd(a, b); }
    static Type Mul(Type a, Type b) { return _mm512_mul_pd(a, b); }
    static Type Div(Type a, Type b) { return _mm512_div_pd(a, b); }
    static Type Sqrt(Type v) { return _mm512_maskz_sqrt_pd(0xFF, v); }
    static Type RoundToFloat(Type v) {
        return _mm512_maskz_cvtps_pd(0xFF, _mm512_maskz_cvtpd_ps(0xFF, v));
    }
    static Type LessOrEqual(Type a, Type b) { return Mask(_mm512_cmp_pd_mask(a, b, _CMP_LE_OQ)); }
    static Type Equal(Type a, Type b) { return Mask(_mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ)); }
    static Type And(Type a, Type b) { return _mm512_and_pd(a, b); }
    static Type AndNot(Type mask, Type v) { return _mm512_andnot_pd(mask, v); }
    static Type Or(Type a, Type b) { return _mm512_or_pd(a, b); }

private:
    static Type Mask(__mmask8 bits) { return _mm512_castsi512_pd(_mm512_movm_epi64(bits)); }
};

using CAvx512Lanes = TLanePair<CAvx512Register>;

} // namespace

void ComputeBlockNormalsAvx512(TNormalBlock<3>& block, size_t count) {
    ComputeBlockNormals<CAvx512Lanes, 3>(block, count);
}

void ComputeBlockNormalsAvx512(TNormalBlock<4>& block, size_t count) {
    ComputeBlockNormals<CAvx512Lanes, 4>(block, count);
}

#endif
