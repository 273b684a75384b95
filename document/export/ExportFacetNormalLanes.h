// The facet normal rule (as CFacet::GetNormal applies it) over blocks of
// facets, several facets side by side in the lanes of vector registers.
// Every value is a float widened to double; each step is rounded back to
// float where the scalar rule stores a float, and the operations keep the
// scalar rule's order, so every lane gives the bits of the scalar code.
//
// The rule is written once over a lanes type L that provides, as static
// functions on L::Type (L::WIDTH doubles): Load, Store, Set, Add, Sub, Mul,
// Div, Sqrt, RoundToFloat, LessOrEqual and Equal (all-ones masks), And,
// AndNot (~mask & value) and Or. Each instruction set defines its lanes type
// in its own source file, so that the instantiations stay apart.
//
// This header must stay free of inline functions that are not templates: it
// is compiled for several instruction sets.
#pragma once

#include "platform/geometry/Tolerance.h"

#include <cstddef>

// Lanes are filled in groups of this many facets, a multiple of every lane
// width; a block holds a whole number of groups.
constexpr size_t NORMAL_LANE_GROUP = 16;
constexpr size_t NORMAL_BLOCK_SIZE = 4 * NORMAL_LANE_GROUP;

// A block of facets with CORNERS corners each: the corners' coordinates in,
// the finite unit normals out, component by component.
template <int CORNERS> struct TNormalBlock {
    alignas(64) double corners[CORNERS][3][NORMAL_BLOCK_SIZE];
    alignas(64) double normals[3][NORMAL_BLOCK_SIZE];
};

// The normals of the block's first count facets (a multiple of
// NORMAL_LANE_GROUP), with SSE2 lanes, or on a processor that has them with
// AVX lanes or AVX-512 (F and DQ) lanes.
#if defined(__SSE2__)
#define EXPORT_NORMALS_WITH_SSE2 1
void ComputeBlockNormalsSse2(TNormalBlock<3>& block, size_t count);
void ComputeBlockNormalsSse2(TNormalBlock<4>& block, size_t count);
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define EXPORT_NORMALS_WITH_AVX_FAMILY 1
void ComputeBlockNormalsAvx(TNormalBlock<3>& block, size_t count);
void ComputeBlockNormalsAvx(TNormalBlock<4>& block, size_t count);
void ComputeBlockNormalsAvx512(TNormalBlock<3>& block, size_t count);
void ComputeBlockNormalsAvx512(TNormalBlock<4>& block, size_t count);
#endif

// Two registers of lanes type L side by side as one lanes type of twice the
// width: the halves are independent, so the long divisions and square roots
// of one overlap those of the other.
template <class L> struct TLanePair {
    struct Type {
        typename L::Type low, high;
    };
    static constexpr size_t WIDTH = 2 * L::WIDTH;

    static Type Load(const double* p) { return {L::Load(p), L::Load(p + L::WIDTH)}; }
    static void Store(double* p, Type v) {
        L::Store(p, v.low);
        L::Store(p + L::WIDTH, v.high);
    }
    static Type Set(double value) { return {L::Set(value), L::Set(value)}; }
    static Type Add(Type a, Type b) { return {L::Add(a.low, b.low), L::Add(a.high, b.high)}; }
    static Type Sub(Type a, Type b) { return {L::Sub(a.low, b.low), L::Sub(a.high, b.high)}; }
    static Type Mul(Type a, Type b) { return {L::Mul(a.low, b.low), L::Mul(a.high, b.high)}; }
    static Type Div(Type a, Type b) { return {L::Div(a.low, b.low), L::Div(a.high, b.high)}; }
    static Type Sqrt(Type v) { return {L::Sqrt(v.low), L::Sqrt(v.high)}; }
    static Type RoundToFloat(Type v) { return {L::RoundToFloat(v.low), L::RoundToFloat(v.high)}; }
    static Type LessOrEqual(Type a, Type b) {
        return {L::LessOrEqual(a.low, b.low), L::LessOrEqual(a.high, b.high)};
    }
    static Type Equal(Type a, Type b) { return {L::Equal(a.low, b.low), L::Equal(a.high, b.high)}; }
    static Type And(Type a, Type b) { return {L::And(a.low, b.low), L::And(a.high, b.high)}; }
    static Type AndNot(Type mask, Type v) {
        return {L::AndNot(mask.low, v.low), L::AndNot(mask.high, v.high)};
    }
    static Type Or(Type a, Type b) { return {L::Or(a.low, b.low), L::Or(a.high, b.high)}; }
};

template <class L> struct TLaneVector { typename L::Type x, y, z; };

// All ones where the value counts as zero by the tolerance (|v| - EPS <= EPS).
template <class L> typename L::Type ZeroMask(typename L::Type v) {
    const typename L::Type magnitude = L::AndNot(L::Set(-0.0), v);
    return L::LessOrEqual(L::Sub(magnitude, L::Set(EPS)), L::Set(EPS));
}

template <class L>
typename L::Type Select(typename L::Type mask, typename L::Type ifSet, typename L::Type ifClear) {
    return L::Or(L::And(mask, ifSet), L::AndNot(mask, ifClear));
}

template <class L> TLaneVector<L> Difference(const TLaneVector<L>& a, const TLaneVector<L>& b) {
    return {L::RoundToFloat(L::Sub(a.x, b.x)), L::RoundToFloat(L::Sub(a.y, b.y)),
            L::RoundToFloat(L::Sub(a.z, b.z))};
}

// Divided by the length unless the length counts as zero.
template <class L> TLaneVector<L> Normalized(const TLaneVector<L>& v) {
    const typename L::Type length =
        L::Sqrt(L::Add(L::Add(L::Mul(v.x, v.x), L::Mul(v.y, v.y)), L::Mul(v.z, v.z)));
    const typename L::Type keep = ZeroMask<L>(length);
    return {Select<L>(keep, v.x, L::RoundToFloat(L::Div(v.x, length))),
            Select<L>(keep, v.y, L::RoundToFloat(L::Div(v.y, length))),
            Select<L>(keep, v.z, L::RoundToFloat(L::Div(v.z, length)))};
}

// a x b.
template <class L> TLaneVector<L> Cross(const TLaneVector<L>& a, const TLaneVector<L>& b) {
    return {L::RoundToFloat(L::Sub(L::Mul(a.y, b.z), L::Mul(b.y, a.z))),
            L::RoundToFloat(L::Sub(L::Mul(b.x, a.z), L::Mul(a.x, b.z))),
            L::RoundToFloat(L::Sub(L::Mul(b.y, a.x), L::Mul(b.x, a.y)))};
}

// sum + c, except where c counts as zero.
template <class L>
TLaneVector<L> AddUnlessZero(const TLaneVector<L>& sum, const TLaneVector<L>& c) {
    const typename L::Type zero =
        L::And(L::And(ZeroMask<L>(c.x), ZeroMask<L>(c.y)), ZeroMask<L>(c.z));
    return {Select<L>(zero, sum.x, L::RoundToFloat(L::Add(sum.x, c.x))),
            Select<L>(zero, sum.y, L::RoundToFloat(L::Add(sum.y, c.y))),
            Select<L>(zero, sum.z, L::RoundToFloat(L::Add(sum.z, c.z)))};
}

// Zero in every lane with a component that is not finite (v - v is not 0).
template <class L> TLaneVector<L> ZeroUnlessFinite(const TLaneVector<L>& v) {
    const typename L::Type zero = L::Set(0.0);
    const typename L::Type finite =
        L::And(L::And(L::Equal(L::Sub(v.x, v.x), zero), L::Equal(L::Sub(v.y, v.y), zero)),
               L::Equal(L::Sub(v.z, v.z), zero));
    return {L::And(finite, v.x), L::And(finite, v.y), L::And(finite, v.z)};
}

// The normalised edges into each corner, the normalised cross product of
// each edge with the next one summed where it is not zero, the sum
// normalised; zero where not finite.
template <class L, int CORNERS>
TLaneVector<L> FinitePolygonNormal(const TLaneVector<L> (&corners)[CORNERS]) {
    TLaneVector<L> edges[CORNERS];
    for (int i = 0; i < CORNERS; ++i)
        edges[i] = Normalized<L>(Difference<L>(corners[i], corners[(i + CORNERS - 1) % CORNERS]));
    const typename L::Type zero = L::Set(0.0);
    TLaneVector<L> sum{zero, zero, zero};
    for (int i = 0; i < CORNERS; ++i) {
        const TLaneVector<L> c =
            Normalized<L>(Cross<L>(edges[(i + CORNERS - 1) % CORNERS], edges[i]));
        sum = AddUnlessZero<L>(sum, c);
    }
    return ZeroUnlessFinite<L>(Normalized<L>(sum));
}

// The normals of the block's first count facets; count is a multiple of
// NORMAL_LANE_GROUP.
template <class L, int CORNERS>
void ComputeBlockNormals(TNormalBlock<CORNERS>& block, size_t count) {
    for (size_t i = 0; i < count; i += L::WIDTH) {
        TLaneVector<L> corners[CORNERS];
        for (int k = 0; k < CORNERS; ++k) {
            corners[k] = {L::Load(&block.corners[k][0][i]), L::Load(&block.corners[k][1][i]),
                          L::Load(&block.corners[k][2][i])};
        }
        const TLaneVector<L> normal = FinitePolygonNormal<L, CORNERS>(corners);
        L::Store(&block.normals[0][i], normal.x);
        L::Store(&block.normals[1][i], normal.y);
        L::Store(&block.normals[2][i], normal.z);
    }
}
