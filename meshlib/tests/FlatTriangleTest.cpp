// The quick flatness test of triangles must answer exactly as the zero test
// of their normal, also at the edge of the tolerances: tiny sides, nearly
// straight corners, coordinates far from the origin.
#include "meshlib/polymesh/PolyMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

VECTORF Scaled(const VECTORF& v, float f) {
    return {v.x * f, v.y * f, v.z * f};
}

TEST(FlatTriangleTest, AgreesWithTheNormalOnTrianglesNearTheTolerances) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-7, 1);
    int nFlat = 0;
    int nNotFlat = 0;
    for (int n = 0; n < 200000; ++n) {
        const float fOffset = n % 2 == 0 ? 0.0f : 400.0f;
        const float fSize = std::pow(10.0f, static_cast<float>(exponent(random)));
        const VECTORF a(fOffset + unit(random), fOffset + unit(random), fOffset + unit(random));
        const VECTORF u(unit(random), unit(random), unit(random));
        VECTORF b = a + Scaled(u, fSize);
        // The third corner near the line through a and b, off it by a
        // random small share of the size.
        const float fAlong = 2.0f * unit(random);
        const float fOff = fSize * std::pow(10.0f, static_cast<float>(exponent(random) - 1));
        VECTORF c = a + Scaled(u, fSize * fAlong) +
                    Scaled(VECTORF(unit(random), unit(random), unit(random)), fOff);
        if (n % 7 == 0)
            c = b; // two corners in one place
        const VECTORF aCorners[3] = {a, b, c};
        const bool bFlat = CPolyMesh::PolygonNormal(aCorners, 3).IsZero();
        ASSERT_EQ(CPolyMesh::IsFlatTriangle(aCorners), bFlat) << "triangle " << n;
        ++(bFlat ? nFlat : nNotFlat);
    }
    // Both answers were tested, many times.
    EXPECT_GT(nFlat, 10000);
    EXPECT_GT(nNotFlat, 10000);
}

} // namespace
