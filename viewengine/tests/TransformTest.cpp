// Camera and projection transform: matrices, conversions and camera manipulation.
#include "platform/geometry/3DOpenGLTransform.h"
#include "platform/geometry/3DSoftTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Camera at (0, 0, 10) looking at the zero-initialised target, the origin, with y up. The near and
// far planes are 1 and 20. The 640/480 aspect matches the 8 by 6 ortho box, so both projections
// see the same shape. The viewport's right and bottom are inclusive: 0..639 is 640 pixels wide.
tagGLVIEW_CAMERA MakeCamera(int projection = 1) {
    tagGLVIEW_CAMERA c{};
    c.eye[2] = 10.0f;
    c.up[1] = 1.0f;
    c.zNear = 1.0f;
    c.zFar = 20.0f;
    c.viewport = RECT{0, 0, 639, 479};
    c.projection = projection;
    c.fovy = 0.8f;
    c.aspect = 640.0f / 480.0f;
    c.orthoLeft = -4.0f;
    c.orthoRight = 4.0f;
    c.orthoTop = 3.0f;
    c.orthoBottom = -3.0f;
    return c;
}

// Element-by-element check that keeps going after a mismatch and reports the index of each failing
// element.
void ExpectMatrixNear(const float* a, const float* b, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
    }
}

// Exact byte comparison, so any rounding, or a -0.0 where the identity holds 0.0, counts as not
// identity.
bool IsIdentity(const float* m) {
    float id[16];
    MakeIdentity(id);
    return std::memcmp(m, id, sizeof(id)) == 0;
}

} // namespace

// The axis (0, 0.6, 0.8) is of unit length. The translation and the doubled m[0] make the matrix
// non-orthogonal, so the transpose is not its inverse and the general inversion path is exercised.
TEST(Matrix4, InvertTimesOriginalIsIdentity) {
    float m[16], inv[16];
    MakeRotationAxis(m, (const float[3]){0.0f, 0.6f, 0.8f}, 0.7f);
    m[12] = 3.0f;
    m[13] = -2.0f;
    m[0] *= 2.0f;
    CopyMatrix(inv, m);
    EXPECT_NE(InvertMatrix(inv), 0.0f);
    MultiplyMatrix(inv, m); // m * inv
    float id[16];
    MakeIdentity(id);
    ExpectMatrixNear(inv, id, 1e-5f);
}

// Row two is twice row one, so the matrix is singular. A zero return must leave the input
// untouched, and an all-zero matrix must also give zero.
TEST(Matrix4, SingularMatrixGivesZeroAndStaysUnchanged) {
    float m[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 1};
    float copy[16];
    CopyMatrix(copy, m);
    EXPECT_EQ(InvertMatrix(m), 0.0f);
    EXPECT_EQ(std::memcmp(m, copy, sizeof(copy)), 0);
    float zeroRow[16] = {};
    EXPECT_EQ(InvertMatrix(zeroRow), 0.0f);
}

// Quarter turns under the right-hand rule: X takes y to z, Y takes z to x and x to -z, and Z takes
// x to y.
TEST(Matrix4, RotationsAreRightHanded) {
    struct Case {
        void (*make)(float*, float);
        float in[3];
        float expected[3];
    } cases[] = {
        {MakeRotationX, {0, 1, 0}, {0, 0, 1}},
        {MakeRotationY, {0, 0, 1}, {1, 0, 0}},
        {MakeRotationY, {1, 0, 0}, {0, 0, -1}},
        {MakeRotationZ, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        float m[16], out[3];
        c.make(m, static_cast<float>(M_PI / 2));
        TransformPoint(m, c.in, out);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[i], c.expected[i], 1e-6f);
        }
    }
}

// Before Setup, Update, Zoom and ZoomDrag must leave both matrices at identity. The default camera
// has a 640-wide viewport and projection 1.
TEST(Transform, BeforeSetupMatricesStayIdentity) {
    C3DSoftTransform t;
    t.Update();
    t.Zoom(2.0f);
    POINT a{10, 10}, b{10, 50};
    t.ZoomDrag(&a, &b);
    EXPECT_TRUE(IsIdentity(t.GetViewMatrix()));
    EXPECT_TRUE(IsIdentity(t.GetProjectionMatrix()));
    EXPECT_EQ(t.GetCamera()->viewport.right, 640);
    EXPECT_EQ(t.GetCamera()->projection, 1);
}

// With the eye moved onto the target, at the origin, there is no view direction. The second Setup
// must keep the earlier matrices and not raise the projection-changed flag, which is cleared first
// so a fresh set would show.
TEST(Transform, EyeEqualTargetKeepsMatrices) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = MakeCamera();
    t.Setup(&c, 0, 0, 0);
    float view[16], proj[16];
    CopyMatrix(view, t.GetViewMatrix());
    CopyMatrix(proj, t.GetProjectionMatrix());
    t.SetProjectionChanged(FALSE);
    c.eye[2] = 0.0f;
    t.Setup(&c, 0, 0, 0);
    EXPECT_EQ(std::memcmp(view, t.GetViewMatrix(), sizeof(view)), 0);
    EXPECT_EQ(std::memcmp(proj, t.GetProjectionMatrix(), sizeof(proj)), 0);
    EXPECT_FALSE(t.IsProjectionChanged());
}

// Each degenerate camera must be refused: zero aspect, a zero-depth near/far range (for both
// projections), and a zero-height ortho box.
TEST(Transform, DegenerateProjectionsFail) {
    C3DSoftTransform t;
    float m[16];
    tagGLVIEW_CAMERA c = MakeCamera();
    c.aspect = 0.0f;
    EXPECT_FALSE(t.BuildPerspective(m, &c));
    c = MakeCamera();
    c.zFar = c.zNear;
    EXPECT_FALSE(t.BuildPerspective(m, &c));
    EXPECT_FALSE(t.BuildOrthographic(m, &c));
    c = MakeCamera();
    c.orthoTop = c.orthoBottom;
    EXPECT_FALSE(t.BuildOrthographic(m, &c));
}

TEST(Transform, UpParallelToViewFallsBack) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = MakeCamera();
    Set3(c.up, 0, 0, 1); // parallel to eye - target: falls back to (0, 1, 0)
    float m[16];
    ASSERT_TRUE(t.BuildViewMatrix(m, &c));
    EXPECT_NEAR(m[5], 1.0f, 1e-6f); // u = y
    // With the eye on the y axis, both the given up and the first fallback (0, 1, 0) are parallel
    // to the view, so the second fallback is used.
    Set3(c.eye, 0, 10, 0);
    Set3(c.up, 0, 1, 0); // parallel again, (0, 1, 0) too: falls back to (0, 0, 1)
    ASSERT_TRUE(t.BuildViewMatrix(m, &c));
    EXPECT_NEAR(m[9], 1.0f, 1e-6f); // u = z
}

// The viewport 10..109 by 20..69 is 100 by 50 pixels. NDC (-1, 1) maps to its top-left pixel (10,
// 20), and (1, -1) maps one past the far corner, to 10 + 100 = 110 and 20 + 50 = 70.
TEST(Transform, NDCAndPixelCorners) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = MakeCamera();
    c.viewport = RECT{10, 20, 109, 69};
    t.Setup(&c, 0, 0, 0);
    POINT p;
    const float topLeft[3] = {-1, 1, 0}, bottomRight[3] = {1, -1, 0};
    t.NDCToPixel(topLeft, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    t.NDCToPixel(bottomRight, &p);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 70);
    float ndc[3];
    POINT corner{10, 20};
    // PixelToNDC inverts the corner mapping and passes the given depth through unchanged as the
    // NDC z.
    t.PixelToNDC(&corner, 0.5f, ndc);
    EXPECT_FLOAT_EQ(ndc[0], -1.0f);
    EXPECT_FLOAT_EQ(ndc[1], 1.0f);
    EXPECT_FLOAT_EQ(ndc[2], 0.5f);
    const float infinite[3] = {INFINITY, NAN, 0};
    t.NDCToPixel(infinite, &p); // clamped, no overflow
    EXPECT_GT(p.x, 1000000);
}

// The w returned by WorldToNDC is what NDCToWorld needs to undo the perspective divide. The camera
// target, the origin, lands at the NDC centre whatever the angles.
TEST(Transform, WorldToNDCRoundTrip) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = MakeCamera();
    t.Setup(&c, 30, 10, -20);
    const float world[3] = {0.5f, -0.3f, 1.2f};
    float ndc[3], back[3], w;
    t.WorldToNDC(world, ndc, &w);
    t.NDCToWorld(ndc, w, back);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(back[i], world[i], 1e-4f);
    }
    const float target[3] = {0, 0, 0};
    t.WorldToNDC(target, ndc, nullptr);
    EXPECT_NEAR(ndc[0], 0.0f, 1e-6f);
    EXPECT_NEAR(ndc[1], 0.0f, 1e-6f);
}

// The OpenGL engine's transform builds its view matrix the way OpenGL's utility
// library does; for a well-formed camera both give the same matrices.
TEST(Transform, SoftwareAndOpenGLFormsAgree) {
    // Both projection modes are checked with an oblique eye, target and up, plus a translation set
    // after Setup, so the two transforms must agree on the full composition.
    for (int projection : {0, 1}) {
        tagGLVIEW_CAMERA c = MakeCamera(projection);
        Set3(c.eye, 3, -4, 7);
        Set3(c.target, 0.5f, 1, -1);
        Set3(c.up, 0.2f, 1, 0.1f);
        C3DSoftTransform soft;
        C3DOpenGLTransform gl;
        soft.Setup(&c, 25, -15, 40);
        gl.Setup(&c, 25, -15, 40);
        const float move[3] = {0.3f, -0.2f, 0.1f};
        soft.SetTranslation(move);
        gl.SetTranslation(move);
        ExpectMatrixNear(soft.GetViewMatrix(), gl.GetViewMatrix(), 1e-5f);
        ExpectMatrixNear(soft.GetProjectionMatrix(), gl.GetProjectionMatrix(), 1e-5f);
    }
}

// A zero-length drag changes neither fovy nor the 6-unit box height. A huge upward drag clamps
// fovy at 0.1 degree in radians, and two drags back clamp it at 179 degrees.
TEST(Transform, ZoomDragClampsFieldOfView) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = MakeCamera();
    t.Setup(&c, 0, 0, 0);
    POINT a{320, 240}, b{320, 240};
    t.ZoomDrag(&a, &b);
    EXPECT_NEAR(t.GetCamera()->fovy, 0.8f, 1e-6f);
    EXPECT_NEAR(t.GetCamera()->orthoTop - t.GetCamera()->orthoBottom, 6.0f, 1e-6f);
    POINT far{320, -100000};
    t.ZoomDrag(&a, &far);
    EXPECT_FLOAT_EQ(t.GetCamera()->fovy, 0.0017453294f);
    t.ZoomDrag(&far, &a);
    t.ZoomDrag(&far, &a);
    EXPECT_FLOAT_EQ(t.GetCamera()->fovy, 3.1241395f);
}

// Zoom(2) halves the ortho box (3 becomes 1.5, 4 becomes 2) and halves tan(fovy / 2), so the
// half-angle goes from atan(tan 0.4) to atan(tan 0.4 / 2). A factor of zero leaves every camera
// byte as it was.
TEST(Transform, ZoomHalvesTheBoxAndNarrowsTheView) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = MakeCamera();
    t.Setup(&c, 0, 0, 0);
    t.Zoom(2.0f);
    EXPECT_NEAR(t.GetCamera()->orthoTop, 1.5f, 1e-6f);
    EXPECT_NEAR(t.GetCamera()->orthoRight, 2.0f, 1e-6f);
    EXPECT_NEAR(std::tan(t.GetCamera()->fovy / 2), std::tan(0.4) / 2, 1e-6);
    const tagGLVIEW_CAMERA before = *t.GetCamera();
    t.Zoom(0.0f); // ignored
    EXPECT_EQ(std::memcmp(&before, t.GetCamera(), sizeof(before)), 0);
}

// A zero-width rectangle is ignored. A rectangle as wide as the 640 by 480 viewport, half as high
// and centred, is expected to give a factor of one, so fovy and the box come back as they were.
TEST(Transform, ZoomToRectEmptyDoesNothingAndHalfHeightGivesFactorOne) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = MakeCamera();
    c.viewport = RECT{0, 0, 640, 480};
    t.Setup(&c, 0, 0, 0);
    const tagGLVIEW_CAMERA before = *t.GetCamera();
    RECT empty{100, 100, 100, 200};
    t.ZoomToRect(&empty, nullptr);
    EXPECT_EQ(std::memcmp(&before, t.GetCamera(), sizeof(before)), 0);
    RECT wide{0, 120, 640, 360}; // as wide as the screen, half as high, centred
    t.ZoomToRect(&wide, nullptr);
    EXPECT_NEAR(t.GetCamera()->fovy, before.fovy, 1e-5f);
    EXPECT_NEAR(t.GetCamera()->orthoTop, before.orthoTop, 1e-5f);
}

// A mouse move of +40, -30 pixels must carry the projected origin by the same amount, to within a
// pixel of rounding.
TEST(Transform, PanMovesTheSceneWithTheMouse) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = MakeCamera();
    t.Setup(&c, 20, 0, 30);
    const float origin[3] = {0, 0, 0};
    float ndc[3];
    POINT before, after;
    t.WorldToNDC(origin, ndc, nullptr);
    t.NDCToPixel(ndc, &before);
    POINT from{100, 100}, to{140, 70};
    t.Pan(&from, &to);
    t.WorldToNDC(origin, ndc, nullptr);
    t.NDCToPixel(ndc, &after);
    EXPECT_NEAR(after.x - before.x, 40, 1);
    EXPECT_NEAR(after.y - before.y, -30, 1);
}

// The box height of 6 is kept in the new 800 by 300 viewport, and the width is rescaled to 6 × 800
// / 300 = 16. The viewport itself is not taken from the block, and the z angle of 30 is restored.
TEST(Transform, RestoreStateKeepsBoxHeightInNewViewport) {
    C3DSoftTransform t;
    tagGLVIEW_CAMERA c = MakeCamera(0);
    c.viewport = RECT{0, 0, 400, 300};
    t.Setup(&c, 10, 20, 30);
    unsigned char block[C3DTRANSFORM_STATE_DWORDS * 4];
    t.SaveState(block);
    C3DSoftTransform other;
    other.GetCamera()->viewport = RECT{0, 0, 800, 300};
    other.RestoreState(block);
    // Camera-set is not part of the block: a restored transform is set up again by
    // its owner; the camera fields are restored.
    EXPECT_NEAR(other.GetCamera()->orthoTop - other.GetCamera()->orthoBottom, 6.0f, 1e-6f);
    EXPECT_NEAR(other.GetCamera()->orthoRight - other.GetCamera()->orthoLeft, 16.0f, 1e-5f);
    EXPECT_EQ(other.GetCamera()->viewport.right, 800);
    float angles[3];
    other.GetAngles(angles);
    EXPECT_FLOAT_EQ(angles[2], 30.0f);
}

// All three transforms get identical Setups. UpdateFromAngles with the identity extra rotation
// must reproduce the plain view. Two 3-degree X rotations must equal one 6-degree rotation, both
// in the view and in the accumulated extra matrix. Resetting the extra rotation and updating
// returns to the plain view.
TEST(Transform, ExtraRotationComposesAfterTheAngles) {
    tagGLVIEW_CAMERA c = MakeCamera();
    C3DSoftTransform plain, twice, once;
    plain.Setup(&c, 10, 0, -30);
    twice.Setup(&c, 10, 0, -30);
    once.Setup(&c, 10, 0, -30);
    twice.UpdateFromAngles();
    ExpectMatrixNear(plain.GetViewMatrix(), twice.GetViewMatrix(), 1e-6f); // identity extra
    float r3[16], r6[16];
    MakeRotationX(r3, 3 * GLVIEW_DEG_TO_RAD);
    MakeRotationX(r6, 6 * GLVIEW_DEG_TO_RAD);
    twice.ApplyRotation(r3);
    twice.ApplyRotation(r3);
    once.ApplyRotation(r6);
    ExpectMatrixNear(twice.GetViewMatrix(), once.GetViewMatrix(), 1e-5f);
    ExpectMatrixNear(twice.GetExtraRotation(), r6, 1e-6f);

    twice.ResetExtraRotation();
    twice.UpdateFromAngles();
    ExpectMatrixNear(twice.GetViewMatrix(), plain.GetViewMatrix(), 1e-5f);
}
