// The polygon normal must come out bit for bit as its plain definition gives
// it, on ordinary polygons and at the edge of every zero test: sides of no
// length, cross products of no length, corners of nearly 0 or 180 degrees.
#include "meshlib/polymesh/PolyMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The definition, step by step: at every corner the cross product of the
// unit side arriving there with the unit side leaving it is normalized and
// added up; a side or cross product of no length or a corner whose angle
// counts as 0 or 180 degrees makes the normal zero.
VECTORF DefinedNormal(const VECTORF* p, int n) {
    if (n < 2)
        return {};
    VECTORF sum;
    for (int i = 0; i < n; ++i) {
        const VECTORF in = p[(i + n - 1) % n] - p[(i + n - 2) % n];
        const VECTORF out = p[i] - p[(i + n - 1) % n];
        if (in.IsZero() || out.IsZero())
            return {};
        const VECTORF e = in.Normalized();
        const VECTORF d = out.Normalized();
        const VECTORF c = e * d;
        const float fAngle = e.AngleTo(d);
        if (c.IsZero() || fAngle == 0.0f || fAngle == 180.0f)
            return {};
        sum += c.Normalized();
    }
    return sum.Normalized();
}

bool SameBits(const VECTORF& a, const VECTORF& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

VECTORF Scaled(const VECTORF& v, float f) {
    return {v.x * f, v.y * f, v.z * f};
}

class PolygonNormalTest : public ::testing::Test {
protected:
    // Compares one polygon; counts zero and non-zero normals.
    void Check(const std::vector<VECTORF>& aCorners, int nCase) {
        const int n = static_cast<int>(aCorners.size());
        const VECTORF expected = DefinedNormal(aCorners.data(), n);
        const VECTORF actual = CPolyMesh::PolygonNormal(aCorners.data(), n);
        ASSERT_TRUE(SameBits(actual, expected))
            << "case " << nCase << ", " << n << " corners: (" << actual.x << ", " << actual.y
            << ", " << actual.z << ") against (" << expected.x << ", " << expected.y << ", "
            << expected.z << ")";
        ++(expected.IsZero() ? m_nZero : m_nNonZero);
    }

    std::mt19937 m_random{11};
    std::uniform_real_distribution<float> m_unit{-1.0f, 1.0f};
    int m_nZero = 0;
    int m_nNonZero = 0;
};

TEST_F(PolygonNormalTest, RandomPolygonsOfAnySizeFarFromAndNearTheOrigin) {
    std::uniform_int_distribution<int> corners(2, 20);
    for (int nCase = 0; nCase < 50000; ++nCase) {
        const float fOffset = nCase % 2 == 0 ? 0.0f : 400.0f;
        std::vector<VECTORF> aCorners(
            static_cast<std::size_t>(nCase % 3 == 0 ? 3 : corners(m_random)));
        for (VECTORF& c : aCorners)
            c = VECTORF(fOffset + m_unit(m_random), fOffset + m_unit(m_random),
                        fOffset + m_unit(m_random));
        Check(aCorners, nCase);
    }
    EXPECT_GT(m_nNonZero, 40000);
}

TEST_F(PolygonNormalTest, TrianglesAndQuadsWithNearlyStraightOrRepeatedCorners) {
    std::uniform_int_distribution<int> exponent(-7, 1);
    for (int nCase = 0; nCase < 200000; ++nCase) {
        const float fOffset = nCase % 2 == 0 ? 0.0f : 400.0f;
        const float fSize = std::pow(10.0f, static_cast<float>(exponent(m_random)));
        const VECTORF a(fOffset + m_unit(m_random), fOffset + m_unit(m_random),
                        fOffset + m_unit(m_random));
        const VECTORF u(m_unit(m_random), m_unit(m_random), m_unit(m_random));
        const VECTORF b = a + Scaled(u, fSize);
        // Further corners near the line through a and b, off it by a random
        // small share of the size.
        std::vector<VECTORF> aCorners = {a, b};
        const int nMore = nCase % 4 == 0 ? 2 : 1;
        for (int k = 0; k < nMore; ++k) {
            const float fOff = fSize * std::pow(10.0f, static_cast<float>(exponent(m_random) - 1));
            aCorners.push_back(
                a + Scaled(u, fSize * 2.0f * m_unit(m_random)) +
                Scaled(VECTORF(m_unit(m_random), m_unit(m_random), m_unit(m_random)), fOff));
        }
        if (nCase % 7 == 0)
            aCorners.back() = aCorners[static_cast<std::size_t>(nCase / 7) % 2];
        Check(aCorners, nCase);
    }
    // Both the zero and the non-zero answers were compared, many times.
    EXPECT_GT(m_nZero, 20000);
    EXPECT_GT(m_nNonZero, 20000);
}

TEST_F(PolygonNormalTest, CornersJustAroundTheStraightAngleTolerance) {
    // Unit sides turning by angles around the straight-angle tolerance
    // (a cosine within 2e-5 of 1 is a turn below about 0.0063 rad), forwards
    // and backwards.
    for (int nCase = 0; nCase < 100000; ++nCase) {
        const double dTurn = 0.02 * std::fabs(static_cast<double>(m_unit(m_random)));
        const bool bBack = nCase % 2 == 1;
        const VECTORF a(m_unit(m_random), m_unit(m_random), m_unit(m_random));
        const VECTORF b = a + VECTORF(1.0f, 0.0f, 0.0f);
        const double dAngle = bBack ? 3.14159265358979 - dTurn : dTurn;
        const VECTORF c = b + VECTORF(static_cast<float>(std::cos(dAngle)),
                                      static_cast<float>(std::sin(dAngle)), 0.0f);
        Check({a, b, c}, nCase);
    }
    EXPECT_GT(m_nZero, 20000);
    EXPECT_GT(m_nNonZero, 20000);
}

} // namespace
