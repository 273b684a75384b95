// Shape generators of vertex buffers: arcs, spheres and arrows.
#include "viewengine/buffers/ShapeGenerator.h"
#include "viewengine/buffers/VertexBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Starting at (1, 0, 0) and turning about the z axis keeps every point on the unit circle in the
// xy plane, where AngleOf reads its angle in degrees.
tagGLVIEW_ARC Arc(float sweep, float step) {
    tagGLVIEW_ARC arc{};
    arc.start[0] = 1.0f;
    arc.axis[2] = 1.0f;
    arc.sweep = sweep;
    arc.step = step;
    return arc;
}

float AngleOf(const std::vector<float>& p, int i) {
    return static_cast<float>(std::atan2(p[3 * i + 1], p[3 * i]) * 180.0 / M_PI);
}

} // namespace

TEST(Shapes, ArcPointCounts) {
    struct {
        float sweep, step;
        int count;
        float last;
    } cases[] = {{90, 30, 4, 90}, {100, 30, 5, 100}, {0, 30, 1, 0}, {90, 0, 2, 90}, {0, 0, 1, 0}};
    for (const auto& c : cases) {
        const tagGLVIEW_ARC arc = Arc(c.sweep, c.step);
        const std::vector<float> p = GenerateArcPoints(&arc);
        ASSERT_EQ(static_cast<int>(p.size() / 3), c.count) << c.sweep << "/" << c.step;
        EXPECT_NEAR(p[0], 1.0f, 1e-6f); // starts at the start point
        EXPECT_NEAR(AngleOf(p, c.count - 1), c.last, 1e-4f);
    }
}

// Turning (0, 2, 0) about x by 0, 45 and 90 degrees keeps x at 0 and the distance from the axis at
// 2.
TEST(Shapes, ArcAboutATiltedAxisStartsAtTheStartPoint) {
    tagGLVIEW_ARC arc{};
    arc.start[1] = 2.0f; // radius 2, in the plane perpendicular to x
    arc.axis[0] = 1.0f;
    arc.sweep = 90;
    arc.step = 45;
    const std::vector<float> p = GenerateArcPoints(&arc);
    ASSERT_EQ(p.size(), 9u);
    EXPECT_NEAR(p[0], 0.0f, 1e-5f);
    EXPECT_NEAR(p[1], 2.0f, 1e-5f);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(p[3 * i], 0.0f, 1e-5f); // stays in the plane x = 0
        EXPECT_NEAR(std::hypot(p[3 * i + 1], p[3 * i + 2]), 2.0f, 1e-5f);
    }
}

// 360 / 30 = 12 longitude steps and 180 / 30 = 6 latitude steps give 84 = 12 x 7 vertices and 72 =
// 12 x 6 faces. Vertex 0 is the north pole and vertex 6 the south pole. Every face is closed and
// non-empty, and every vertex lies on the unit sphere.
TEST(Shapes, SphereOfThirtyDegreeSteps) {
    CGLViewVertexBuffer b;
    tagGLVIEW_SPHERE s{};
    s.radius = 1.0f;
    s.axis[2] = 1.0f;
    s.longitudeStep = 30;
    s.latitudeStep = 30;
    b.MakeSphere(&s);
    EXPECT_EQ(b.GetType(), GLVIEW_PRIM_SURFACE);
    ASSERT_EQ(b.GetVertexCount(), 84);
    ASSERT_EQ(b.GetIndexCount(), 72);
    const float* north = b.VertexAt(0)->GetPosition();
    EXPECT_NEAR(north[2], 1.0f, 1e-5f);
    EXPECT_NEAR(b.VertexAt(6)->GetPosition()[2], -1.0f, 1e-5f);
    int triangles = 0;
    for (int i = 0; i < 72; ++i) {
        CGLViewIndex* polygon = b.IndexAt(i);
        ASSERT_GT(polygon->GetCount(), 0) << "polygon " << i;
        triangles += polygon->GetCount() == 3;
        EXPECT_TRUE(polygon->IsClosed());
    }
    EXPECT_EQ(triangles, 24); // one at each pole per band
    for (int i = 0; i < 84; ++i) {
        const float* p = b.VertexAt(i)->GetPosition();
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0f, 1e-5f);
    }
}

// A zero longitude step makes MakeSphere leave the buffer as it was, so it keeps the 2 vertices it
// was created with.
TEST(Shapes, SphereWithZeroStepIsNotBuilt) {
    CGLViewVertexBuffer b;
    b.Create(0, 2, 0);
    tagGLVIEW_SPHERE s{};
    s.radius = 1.0f;
    s.longitudeStep = 0;
    s.latitudeStep = 30;
    b.MakeSphere(&s);
    EXPECT_EQ(b.GetVertexCount(), 2);
}

TEST(Shapes, ArrowWithBothHeads) {
    // The block is a 4-byte size followed by one arrow record, and the size counts the whole
    // block.
    std::vector<unsigned char> storage(4 + sizeof(tagGLVIEW_ARROW), 0);
    auto* arrows = reinterpret_cast<tagGLVIEW_ARROWS*>(storage.data());
    arrows->size = static_cast<int32_t>(storage.size());
    tagGLVIEW_ARROW& a = arrows->arrows[0];
    a.flags = 3;
    a.end[0] = 10.0f;
    a.headAxis[2] = 1.0f;
    a.headAngle = 30.0f;
    a.headLength = 5.0f;
    CGLViewVertexBuffer b;
    b.Create(GLVIEW_PRIM_SEGMENTS2, 0, 0);
    b.MakeArrows(arrows);
    // Flags 3 gives a head at both ends. The 10 vertices, taken in pairs, make 5 segments: the
    // shaft and two per head.
    ASSERT_EQ(b.GetVertexCount(), 10);
    b.BuildIndices();
    EXPECT_EQ(b.GetIndexCount(), 5);
    // Each barb is headLength long and leans 15 degrees, half the 30-degree head angle, away from
    // the shaft.
    const float* head = b.VertexAt(3)->GetPosition(); // start head, +15 degrees
    EXPECT_NEAR(std::hypot(head[0], head[1]), 5.0f, 1e-5f);
    EXPECT_NEAR(std::atan2(head[1], head[0]) * 180 / M_PI, 15.0, 1e-3);
}
