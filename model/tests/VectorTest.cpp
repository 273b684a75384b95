// Tolerance tests, vector operations, rotations and the point-in-polygon test.
#include "platform/geometry/Vector.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Offsets up to 2e-5 count as zero and 2.5e-5 does not, so the tolerance lies between the two.
// TolGreater needs a lead beyond the tolerance. TolGreaterOrEqual also accepts values up to the
// tolerance below.
TEST(Tolerance, BoundaryBetweenZeroAndNonZero) {
    for (double v : {1.5e-5, -1.5e-5, 0.0, 2e-5}) {
        EXPECT_TRUE(TolIsZero(v)) << v;
        EXPECT_TRUE(VECTORF(static_cast<float>(v), 0, 0).IsZero()) << v;
        EXPECT_TRUE(TolEqual(1.0 + v, 1.0)) << v;
        EXPECT_FALSE(TolGreater(1.0 + v, 1.0)) << v;
    }
    for (double v : {2.5e-5, -2.5e-5}) {
        EXPECT_FALSE(TolIsZero(v)) << v;
        EXPECT_FALSE(VECTORF(0, 0, static_cast<float>(v)).IsZero()) << v;
        EXPECT_FALSE(TolEqual(1.0 + v, 1.0)) << v;
    }
    EXPECT_TRUE(TolGreater(1.0 + 2.5e-5, 1.0));
    EXPECT_TRUE(TolGreaterOrEqual(1.0 + 1.5e-5, 1.0));
    EXPECT_TRUE(TolGreaterOrEqual(1.0 - 1.5e-5, 1.0));
    EXPECT_FALSE(TolGreaterOrEqual(1.0 - 2.5e-5, 1.0));
}

// A vector whose length is within tolerance of zero is left exactly as it was rather than divided
// by its length. (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
TEST(Vector, NormalizeLeavesTinyVectorsAlone) {
    VECTORF tiny(0, 0, 1.5e-5f);
    tiny.Normalize();
    EXPECT_EQ(tiny.z, 1.5e-5f);

    VECTORF v(3, 0, 4);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    EXPECT_FLOAT_EQ(v.Length(), 1.0f);
}

TEST(Vector, CrossProductFollowsTheRightHand) {
    const VECTORF x(1, 0, 0), y(0, 1, 0);
    VECTORF out;
    x.Cross(y, out);
    EXPECT_EQ(out.z, 1.0f);
    // Between two vectors, operator* is the cross product. Here y×x = -z, and (1,2,3)×(4,5,6) =
    // (2·6−3·5, 3·4−1·6, 1·5−2·4) = (−3, 6, −3).
    EXPECT_EQ((y * x).z, -1.0f);
    const VECTORD a(1, 2, 3), b(4, 5, 6);
    const VECTORD c = a * b;
    EXPECT_DOUBLE_EQ(c.x, -3);
    EXPECT_DOUBLE_EQ(c.y, 6);
    EXPECT_DOUBLE_EQ(c.z, -3);
}

// AngleTo gives degrees, with 90, 180 and 0 matched exactly. A zero vector, or one as short as
// 1e-6, yields 0 rather than an undefined angle.
TEST(Vector, AngleToIsExactAtTheSpecialCosines) {
    struct Case {
        VECTORF a, b;
        float degrees;
    };
    const Case exact[] = {
        {{1, 0, 0}, {0, 1, 0}, 90.0f},    {{1, 0, 0}, {-1, 0, 0}, 180.0f},
        {{1, 0, 0}, {2, 0, 0}, 0.0f},     {{0, 0, 0}, {1, 0, 0}, 0.0f},
        {{1, 2, 3}, {0, 0, 1e-6f}, 0.0f}, {{0, 0, 5}, {0, 3, 0}, 90.0f},
    };
    for (const Case& c : exact) {
        EXPECT_EQ(c.a.AngleTo(c.b), c.degrees) << c.a.x << "," << c.a.y << "," << c.a.z;
    }
    EXPECT_NEAR(VECTORF(1, 0, 0).AngleTo(VECTORF(1, 1, 0)), 45.0f, 1e-3f);
    EXPECT_NEAR(VECTORF(1, 0, 0).AngleTo(VECTORF(-1, 1, 0)), 135.0f, 1e-3f);
}

TEST(Vector, PerpendicularAndEquality) {
    EXPECT_TRUE(VECTORD(1, 0, 0).IsPerpendicular(VECTORD(0, 7, 0)));
    EXPECT_FALSE(VECTORD(1, 0, 0).IsPerpendicular(VECTORD(1, 7, 0)));
    // Equality is tolerant: a difference of 1e-5 in x passes, but 1e-4 does not.
    EXPECT_TRUE(VECTORF(1, 2, 3) == VECTORF(1.00001f, 2, 3));
    EXPECT_FALSE(VECTORF(1, 2, 3) == VECTORF(1.0001f, 2, 3));
}

TEST(Rotate, RotatesInPlaceAndCopiesOut) {
    const float quarter = static_cast<float>(std::numbers::pi / 2);
    VECTORF v(1, 0, 0), out(9, 9, 9);
    // RotateZ returns the out pointer and also rotates the input vector in place. A quarter turn
    // takes x to y about Z, y to z about X, and z to x about Y.
    EXPECT_EQ(RotateZ(&out, &v, quarter), &out);
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 1, 1e-6);
    EXPECT_NEAR(out.x, 0, 1e-6);
    EXPECT_NEAR(out.y, 1, 1e-6);

    VECTORF w(0, 1, 0);
    RotateX(&out, &w, quarter);
    EXPECT_NEAR(out.z, 1, 1e-6);
    VECTORF u(0, 0, 1);
    RotateY(&out, &u, quarter);
    EXPECT_NEAR(out.x, 1, 1e-6);
    EXPECT_NEAR(out.z, 0, 1e-6);
}

class InsidePolygonTest : public ::testing::Test {
protected:
    // A unit square tilted so that its height is z = x.
    const VECTORF square[4] = {{0, 0, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 0}};
};

TEST_F(InsidePolygonTest, VertexEdgeInsideOutside) {
    float z = -1;
    // A vertex match compares only x and y (z = 55 is ignored), returns 7 and writes no height. A
    // point inside or on an edge returns 1 with the plane's height: z = x gives 4 at (4, 4). A
    // point outside returns 0, and a null height pointer is allowed.
    EXPECT_EQ(VECTORF(10, 10, 55).InsidePolygon(square, 4, &z), 7);
    EXPECT_EQ(z, -1) << "a vertex hit writes no height";

    EXPECT_EQ(VECTORF(4, 4, 0).InsidePolygon(square, 4, &z), 1);
    EXPECT_NEAR(z, 4, 1e-4);

    EXPECT_EQ(VECTORF(0, 5, 0).InsidePolygon(square, 4, &z), 1) << "on the left edge";
    EXPECT_EQ(VECTORF(5, 0, 5).InsidePolygon(square, 4, &z), 1) << "on the bottom edge";

    EXPECT_EQ(VECTORF(11, 5, 0).InsidePolygon(square, 4, &z), 0);
    EXPECT_EQ(VECTORF(-1, 5, 0).InsidePolygon(square, 4, &z), 0);
    EXPECT_EQ(VECTORF(5, 10.5f, 0).InsidePolygon(square, 4, nullptr), 0);
}

TEST_F(InsidePolygonTest, RayAlongAHorizontalEdgeIsDecidedVertically) {
    // A notch: the ray from (2, 5) along +x runs along the edge (4,5)-(8,5).
    const VECTORF notch[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {8, 10, 0},
                             {8, 5, 0}, {4, 5, 0},  {4, 10, 0},  {0, 10, 0}};
    // Both points lie level with a horizontal edge that the ray runs along. The expected results
    // follow the real shapes: inside the notched square, and outside the shape whose left side
    // slopes from (4, 5) down to the origin.
    EXPECT_EQ(VECTORF(2, 5, 0).InsidePolygon(notch, 8, nullptr), 1);
    const VECTORF below[] = {{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {8, 3, 0}, {8, 5, 0}, {4, 5, 0}};
    EXPECT_EQ(VECTORF(2, 5.0f, 0).InsidePolygon(below, 6, nullptr), 0);
}

TEST_F(InsidePolygonTest, DegenerateInputIsOutside) {
    float z = -1;
    // Fewer than three corners, a zero count or a null corner array all give 0 and leave the
    // height unwritten.
    EXPECT_EQ(VECTORF(0, 0, 0).InsidePolygon(square, 2, &z), 0);
    EXPECT_EQ(VECTORF(5, 0, 0).InsidePolygon(square, 2, &z), 0);
    EXPECT_EQ(VECTORF(5, 0, 0).InsidePolygon(square, 0, &z), 0);
    EXPECT_EQ(VECTORF(5, 0, 0).InsidePolygon(nullptr, 4, &z), 0);
    EXPECT_EQ(z, -1);
}

// On a wall, the height written back is the point's own z: 0, then 10.
TEST_F(InsidePolygonTest, VerticalPlaneGivesThePointsOwnHeight) {
    // The plane x = 0 is vertical: its height is undefined, the point keeps its own.
    const VECTORF wall[] = {{0, 0, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 10}};
    float z = -1;
    // The point on a wall edge in 3D is inside; its height must be finite.
    const VECTORF onEdge(0, 5, 0);
    EXPECT_EQ(onEdge.InsidePolygon(wall, 4, &z), 1);
    EXPECT_EQ(z, 0.0f);
    const VECTORF onUpperEdge(0, 5, 10);
    EXPECT_EQ(onUpperEdge.InsidePolygon(wall, 4, &z), 1);
    EXPECT_EQ(z, 10.0f);
}

} // namespace
