// The normal test of facets decides as the full normal rule does, for
// triangles of every shape (near-degenerate ones, tiny and huge ones, ones
// at the edge of what counts as zero) and for quadrilaterals.
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

bool RuleHasNormal(const VECTORF* p, int n) {
    return !PolygonNormal(p, n).IsZero();
}

// Counts disagreements over the polygon and its rotations and reversal.
int Disagreements(std::vector<VECTORF> p) {
    int wrong = 0;
    const int n = static_cast<int>(p.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = 0; r < n; ++r) {
            std::vector<VECTORF> q(p.begin() + r, p.end());
            q.insert(q.end(), p.begin(), p.begin() + r);
            wrong += PolygonHasNormal(q.data(), n) != RuleHasNormal(q.data(), n) ? 1 : 0;
        }
        std::reverse(p.begin(), p.end());
    }
    return wrong;
}

TEST(FacetHasNormal, TrianglesOfEveryShapeDecideAsTheFullRule) {
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    int wrong = 0, withNormal = 0, without = 0;
    for (int i = 0; i < 60000; ++i) {
        const double scale = std::ldexp(1.0, exponent(random));
        const VECTORF a(float(unit(random) * 1000), float(unit(random) * 1000),
                        float(unit(random) * 1000));
        const VECTORF d(float(unit(random) * scale), float(unit(random) * scale),
                        float(unit(random) * scale));
        VECTORF b(a.x + d.x, a.y + d.y, a.z + d.z);
        // The third corner on the line a-b, moved off it by a distance near
        // the tolerance in some cases and anywhere in others.
        const double t = unit(random) * 2.0;
        const double off = (i % 4 == 0) ? unit(random) * scale : unit(random) * 4e-5 * scale;
        VECTORF c(float(a.x + t * d.x + off), float(a.y + t * d.y - off), float(a.z + t * d.z));
        if (i % 50 == 0) {
            c = a; // coincident corners
        }
        if (i % 70 == 0) {
            b = VECTORF(a.x + 1.5e-5f, a.y, a.z); // an edge at the zero bound
        }
        const std::vector<VECTORF> triangle{a, b, c};
        wrong += Disagreements(triangle);
        (RuleHasNormal(triangle.data(), 3) ? withNormal : without) += 1;
    }
    EXPECT_EQ(wrong, 0);
    // Both outcomes occur often, so the table tests the decision.
    EXPECT_GT(withNormal, 5000);
    EXPECT_GT(without, 5000);
}

TEST(FacetHasNormal, QuadrilateralsOfEveryShapeDecideAsTheFullRule) {
    // Scan-grid cells (planar and warped), bow ties, folded and flat ones,
    // repeated corners and corners at the zero bound, at every scale.
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-14, 14);
    int wrong = 0, withNormal = 0, without = 0;
    for (int i = 0; i < 40000; ++i) {
        const double scale = std::ldexp(1.0, exponent(random));
        const VECTORF a(float(unit(random) * 1000), float(unit(random) * 1000),
                        float(unit(random) * 1000));
        const double warp = (i % 3 == 0) ? unit(random) * scale : unit(random) * 4e-5 * scale;
        std::vector<VECTORF> quad{
            a, VECTORF(float(a.x + scale), a.y, a.z),
            VECTORF(float(a.x + scale), float(a.y + scale), float(a.z + warp)),
            VECTORF(a.x, float(a.y + scale), a.z)};
        switch (i % 7) {
        case 1: // a bow tie, or nearly one
            std::swap(quad[1], quad[2]);
            break;
        case 2: // flat: the cell squeezed onto a line, nearly
            for (VECTORF& c : quad) {
                c.y = float(a.y + (c.y - a.y) * 1e-6 + unit(random) * 2e-5 * scale);
            }
            break;
        case 3: // two corners at one point
            quad[2] = quad[1];
            break;
        case 4: // a corner moved anywhere
            quad[3] = VECTORF(float(a.x + unit(random) * 2 * scale),
                              float(a.y + unit(random) * 2 * scale),
                              float(a.z + unit(random) * 2 * scale));
            break;
        case 5: // an edge at the zero bound
            quad[1] = VECTORF(a.x + 1.5e-5f, a.y, a.z);
            break;
        default:
            break;
        }
        wrong += Disagreements(quad);
        (RuleHasNormal(quad.data(), 4) ? withNormal : without) += 1;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(withNormal, 5000);
    EXPECT_GT(without, 3000);
}

TEST(FacetHasNormal, FixedCasesAndQuadrilaterals) {
    struct Case {
        std::vector<VECTORF> corners;
        bool hasNormal;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false},            // collinear
        {{{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, false},            // one point
        {{{0, 0, 0}, {1e-5f, 0, 0}, {0, 1e-5f, 0}}, false},    // below the tolerance
        {{{0, 0, 0}, {1e6f, 0, 0}, {2e6f, 100, 0}}, true},     // long and thin
        {{{0, 0, 0}, {1e6f, 0, 0}, {2e6f, 1, 0}}, false},      // thinner than the tolerance
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true},  // square
        {{{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, false}, // bow tie: terms cancel
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false}, // flat quadrilateral
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, -1}}, true}, // warped
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.corners.size());
        EXPECT_EQ(RuleHasNormal(c.corners.data(), n), c.hasNormal) << n;
        EXPECT_EQ(PolygonHasNormal(c.corners.data(), n), c.hasNormal) << n;
    }
}

TEST(FacetHasNormal, FacetWithAMissingCornerHasNone) {
    CVertex v[3];
    v[1].m_vWorld = VECTORF(1, 0, 0);
    v[2].m_vWorld = VECTORF(0, 1, 0);
    CFacet facet;
    facet.m_nCount = 3;
    for (int k = 0; k < 3; ++k) {
        facet.m_pVertex[k] = &v[k];
    }
    EXPECT_TRUE(facet.HasNormal());
    facet.m_pVertex[1] = nullptr;
    EXPECT_FALSE(facet.HasNormal());
    EXPECT_TRUE(facet.GetNormal().IsZero());
}

} // namespace
