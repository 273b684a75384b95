/*
 * Checks that facet normals used by the STL writers match, bit for bit, the polygon normal with
 * any non-finite result replaced by zero, and zero for facets the writers skip. FiniteFacetNormals
 * over an array and FiniteFacetNormal for one facet are both compared with ExpectedNormal. Each
 * compiled-in SIMD block kernel (SSE2, AVX, AVX-512) is compared lane by lane with the scalar
 * normal. FacetSet builds facets over vertices it owns, and TestPolygons supplies seeded random
 * triangles and quads followed by degenerate cases.
 */
#include "document/export/ExportFacetNormals.h"
#include "document/export/ExportFacetNormalLanes.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <random>
#include <vector>

namespace {

// Facets over their own corner vertices.
class FacetSet {
public:
    // A facet with these corners; count is the facet's corner count, which
    // may differ from the positions given.
    void Add(std::vector<VECTORF> positions, int count) {
        CFacet facet;
        // The count is set independently of the positions given, so a facet can claim more or
        // fewer corners than it has vertices.
        facet.m_nCount = count;
        for (size_t k = 0; k < positions.size(); ++k) {
            // A deque keeps earlier elements in place when growing, so the corner pointers stored
            // in facets stay valid; a vector could reallocate and leave them dangling.
            CVertex& vertex = m_vertices.emplace_back();
            vertex.m_vWorld = positions[k];
            facet.m_pVertex[k] = &vertex;
        }
        m_facets.push_back(facet);
    }
    void Add(std::vector<VECTORF> positions) {
        const int count = static_cast<int>(positions.size());
        Add(std::move(positions), count);
    }
    // A facet whose second corner is missing.
    void AddWithoutSecondCorner() {
        Add({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        // Added as a full triangle first, then the second corner pointer is cleared.
        m_facets.back().m_pVertex[1] = nullptr;
    }

    std::vector<const CFacet*> Pointers() const {
        std::vector<const CFacet*> pointers;
        for (const CFacet& facet : m_facets)
            pointers.push_back(&facet);
        return pointers;
    }

private:
    std::deque<CVertex> m_vertices; // stable addresses
    std::deque<CFacet> m_facets;
};

// What the STL writers have always written: the polygon normal, zero when
// a component is not finite.
VECTORF FinitePolygonNormal(const VECTORF* positions, int count) {
    const VECTORF n = PolygonNormal(positions, count);
    // Any NaN or infinite component zeroes the whole normal, not just that component.
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
        return VECTORF();
    return n;
}

// The same for a facet; zero for one the writers skip.
VECTORF ExpectedNormal(const CFacet& facet) {
    VECTORF positions[FACET_MAX_CORNERS];
    // A null corner among the counted corners gives zero before the corner count is checked.
    for (int k = 0; k < facet.GetCornerCount(); ++k) {
        if (facet.m_pVertex[k] == nullptr)
            return VECTORF();
        positions[k] = facet.m_pVertex[k]->m_vWorld;
    }
    // Fewer than three corners have no normal, so zero.
    if (facet.GetCornerCount() < 3)
        return VECTORF();
    return FinitePolygonNormal(positions, facet.GetCornerCount());
}

// Compares bit patterns, so +0 and -0 differ and any rounding difference fails; ASSERT leaves this
// helper at the first mismatch.
void ExpectSameBits(const VECTORF& actual, const VECTORF& expected, size_t index) {
    ASSERT_EQ(std::bit_cast<std::uint32_t>(actual.x), std::bit_cast<std::uint32_t>(expected.x))
        << "polygon " << index;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(actual.y), std::bit_cast<std::uint32_t>(expected.y))
        << "polygon " << index;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(actual.z), std::bit_cast<std::uint32_t>(expected.z))
        << "polygon " << index;
}

// Triangles and quads: random ones of every scale, in random order, then
// degenerate ones.
std::vector<std::vector<VECTORF>> TestPolygons() {
    std::vector<std::vector<VECTORF>> polygons;
    // A fixed seed on std::mt19937, whose sequence the standard defines, gives the same polygons
    // on every run.
    std::mt19937 random(20261215);
    const float scales[] = {1e-6f, 1e-3f, 1.0f, 50.0f, 1e4f};
    // Scales cycle with i % 5, so each of the five scales covers about 800 polygons; a random draw
    // picks a triangle or a quad.
    for (int i = 0; i < 4001; ++i) {
        std::uniform_real_distribution<float> coordinate(-scales[i % 5], scales[i % 5]);
        std::vector<VECTORF>& corners = polygons.emplace_back(random() % 2 == 0 ? 3 : 4);
        for (VECTORF& p : corners)
            p = VECTORF(coordinate(random), coordinate(random), coordinate(random));
    }
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<VECTORF>> degenerate = {
        {{1, 2, 3}, {1, 2, 3}, {4, 0, 1}},                // zero-length edge
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},                // one point
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}},                // collinear
        {{0, 0, 0}, {1, 0, 0}, {2, 1e-7f, 0}},            // nearly collinear
        {{0, 0, 0}, {1e-5f, 0, 0}, {0, 1e-5f, 0}},        // edges shorter than the tolerance
        {{5, 5, 5}, {5, 5, 5}, {6, 5, 5}, {6, 5, 5}},     // quad of two points
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}},     // quad with a repeated corner
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1e-9f}}, // nearly flat quad
        {{-3e38f, 0, 0}, {3e38f, 0, 0}, {0, 3e38f, 0}},   // differences overflow
        {{0, 0, 0}, {inf, 0, 0}, {0, 1, 0}},              // infinite corner
        {{0, 0, 0}, {1, nan, 0}, {0, 1, 0}},              // NaN corner
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},                // plain triangle
    };
    // Degenerate cases come after the random ones, so kernel blocks see them together with
    // ordinary data.
    polygons.insert(polygons.end(), degenerate.begin(), degenerate.end());
    return polygons;
}

TEST(FiniteFacetNormals, FacetsGetTheirOwnNormalBitForBit) {
    FacetSet set;
    for (const std::vector<VECTORF>& polygon : TestPolygons())
        set.Add(polygon);
    // Checks a count of 5 against four given corners; the expectation follows GetCornerCount, not
    // m_nCount.
    set.Add({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 5); // count above four
    set.Add({{0, 0, 0}, {1, 0, 0}}, 2);                       // too few corners
    set.AddWithoutSecondCorner();
    set.Add({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}});

    const std::vector<const CFacet*> facets = set.Pointers();
    // Pre-filled with 7s, so a slot the batch call fails to write cannot pass as a zero.
    std::vector<VECTORF> normals(facets.size(), VECTORF(7.0f, 7.0f, 7.0f));
    FiniteFacetNormals(facets.data(), facets.size(), normals.data());
    for (size_t i = 0; i < facets.size(); ++i) {
        const VECTORF expected = ExpectedNormal(*facets[i]);
        ExpectSameBits(normals[i], expected, i);
        // The single-facet form must agree with the batch form for every facet.
        ExpectSameBits(FiniteFacetNormal(*facets[i]), expected, i);
    }
}

// Each instruction set's lanes over full blocks and a last partial one.
template <int CORNERS>
void ExpectBlockKernelMatches(void (*kernel)(TNormalBlock<CORNERS>&, size_t)) {
    std::vector<std::vector<VECTORF>> polygons;
    // Only polygons with this kernel's corner count; the others go to the other instantiation.
    for (std::vector<VECTORF>& polygon : TestPolygons()) {
        if (polygon.size() == CORNERS)
            polygons.push_back(std::move(polygon));
    }
    // Zeroed once only: in a last partial block, lanes past count keep the previous block's data
    // and are computed but not checked.
    TNormalBlock<CORNERS> block{};
    for (size_t first = 0; first < polygons.size(); first += NORMAL_BLOCK_SIZE) {
        const size_t count = std::min(NORMAL_BLOCK_SIZE, polygons.size() - first);
        for (size_t i = 0; i < count; ++i) {
            for (int k = 0; k < CORNERS; ++k) {
                block.corners[k][0][i] = polygons[first + i][k].x;
                block.corners[k][1][i] = polygons[first + i][k].y;
                block.corners[k][2][i] = polygons[first + i][k].z;
            }
        }
        // The lane count rounds up to a whole lane group: with a group of 4, a count of 5 becomes
        // 8.
        kernel(block, (count + NORMAL_LANE_GROUP - 1) / NORMAL_LANE_GROUP * NORMAL_LANE_GROUP);
        for (size_t i = 0; i < count; ++i) {
            // The block's normals are converted to float before the bitwise comparison with the
            // scalar result.
            const VECTORF actual(static_cast<float>(block.normals[0][i]),
                                 static_cast<float>(block.normals[1][i]),
                                 static_cast<float>(block.normals[2][i]));
            ExpectSameBits(actual, FinitePolygonNormal(polygons[first + i].data(), CORNERS),
                           first + i);
        }
    }
}

#if defined(EXPORT_NORMALS_WITH_SSE2)
TEST(FiniteFacetNormals, Sse2LanesGiveThePolygonNormalBitForBit) {
    // SSE2 is checked whenever compiled in, with no runtime test of the processor.
    ExpectBlockKernelMatches<3>(ComputeBlockNormalsSse2);
    ExpectBlockKernelMatches<4>(ComputeBlockNormalsSse2);
}
#endif

#if defined(EXPORT_NORMALS_WITH_AVX_FAMILY)
TEST(FiniteFacetNormals, AvxLanesGiveThePolygonNormalBitForBit) {
    // Compiled-in AVX code still needs a processor that supports it, so the test asks the CPU at
    // run time and skips otherwise.
    if (!__builtin_cpu_supports("avx"))
        GTEST_SKIP() << "this processor has no AVX";
    ExpectBlockKernelMatches<3>(ComputeBlockNormalsAvx);
    ExpectBlockKernelMatches<4>(ComputeBlockNormalsAvx);
}

TEST(FiniteFacetNormals, Avx512LanesGiveThePolygonNormalBitForBit) {
    // The AVX-512 kernel needs both the F and DQ extensions.
    if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512dq"))
        GTEST_SKIP() << "this processor has no AVX-512 F and DQ";
    ExpectBlockKernelMatches<3>(ComputeBlockNormalsAvx512);
    ExpectBlockKernelMatches<4>(ComputeBlockNormalsAvx512);
}
#endif

} // namespace
