#include "document/ExportFacetNormals.h"
#include "model/Facet.h"
#include "model/Vertex.h"

#include <gtest/gtest.h>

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
        facet.m_nCount = count;
        for (size_t k = 0; k < positions.size(); ++k) {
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

// What the STL writers have always written: the facet's own normal, zero
// when a component is not finite or the facet is skipped.
VECTORF ExpectedNormal(const CFacet& facet) {
    for (int k = 0; k < facet.GetCornerCount(); ++k) {
        if (facet.m_pVertex[k] == nullptr)
            return VECTORF();
    }
    if (facet.GetCornerCount() < 3)
        return VECTORF();
    const VECTORF n = facet.GetNormal();
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
        return VECTORF();
    return n;
}

// Every normal equals the expected one bit for bit, computed both in one
// batch and facet by facet.
void ExpectSameBits(const FacetSet& set) {
    const std::vector<const CFacet*> facets = set.Pointers();
    std::vector<VECTORF> normals(facets.size(), VECTORF(7.0f, 7.0f, 7.0f));
    FiniteFacetNormals(facets.data(), facets.size(), normals.data());
    for (size_t i = 0; i < facets.size(); ++i) {
        const VECTORF expected = ExpectedNormal(*facets[i]);
        for (const VECTORF& actual : {normals[i], FiniteFacetNormal(*facets[i])}) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(actual.x),
                      std::bit_cast<std::uint32_t>(expected.x))
                << "facet " << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(actual.y),
                      std::bit_cast<std::uint32_t>(expected.y))
                << "facet " << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(actual.z),
                      std::bit_cast<std::uint32_t>(expected.z))
                << "facet " << i;
        }
    }
}

TEST(FiniteFacetNormals, RandomTrianglesAndQuadsOfEveryScaleMatchTheFacetNormal) {
    std::mt19937 random(20261215);
    const float scales[] = {1e-6f, 1e-3f, 1.0f, 50.0f, 1e4f};
    FacetSet set;
    for (int i = 0; i < 4001; ++i) {
        std::uniform_real_distribution<float> coordinate(-scales[i % 5], scales[i % 5]);
        std::vector<VECTORF> corners(random() % 2 == 0 ? 3 : 4);
        for (VECTORF& p : corners)
            p = VECTORF(coordinate(random), coordinate(random), coordinate(random));
        set.Add(corners);
    }
    ExpectSameBits(set);
}

TEST(FiniteFacetNormals, DegenerateFacetsMatchTheFacetNormal) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    FacetSet set;
    set.Add({{1, 2, 3}, {1, 2, 3}, {4, 0, 1}});                // zero-length edge
    set.Add({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});                // one point
    set.Add({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});                // collinear
    set.Add({{0, 0, 0}, {1, 0, 0}, {2, 1e-7f, 0}});            // nearly collinear
    set.Add({{0, 0, 0}, {1e-5f, 0, 0}, {0, 1e-5f, 0}});        // edges shorter than the tolerance
    set.Add({{5, 5, 5}, {5, 5, 5}, {6, 5, 5}, {6, 5, 5}});     // quad of two points
    set.Add({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}});     // quad with a repeated corner
    set.Add({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1e-9f}}); // nearly flat quad
    set.Add({{-3e38f, 0, 0}, {3e38f, 0, 0}, {0, 3e38f, 0}});   // differences overflow
    set.Add({{0, 0, 0}, {inf, 0, 0}, {0, 1, 0}});              // infinite corner
    set.Add({{0, 0, 0}, {1, nan, 0}, {0, 1, 0}});              // NaN corner
    set.Add({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 5);  // count above four
    set.Add({{0, 0, 0}, {1, 0, 0}}, 2);                        // too few corners
    set.AddWithoutSecondCorner();
    set.Add({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}); // plain triangle last
    ExpectSameBits(set);
}

} // namespace
