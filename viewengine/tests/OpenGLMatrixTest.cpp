// The software transform's matrices against those OpenGL itself builds, in an
// off-screen context (skipped where no OpenGL context can be made).
#include "platform/geometry/3DSoftTransform.h"
#include "platform/geometry/ZeroTest.h"
#include "platform/ui/gl/GlContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

namespace {

// Compares two 4 x 4 matrices element by element within 1e-5 and names the failing index.
// glGetFloatv returns OpenGL's column-major order, so the software matrices must use the same
// layout to pass.
void ExpectNear16(const float* a, const float* b) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-5f) << "element " << i;
    }
}

} // namespace

TEST(OpenGLMatrices, SoftwareMatricesEqualOpenGLs) {
    std::unique_ptr<CGLContext> context = CreateOffscreenGLContext(64, 64);
    // Every gl and glu call below needs a current context, so the test is skipped when none can be
    // made or made current.
    if (!context || !context->MakeCurrent()) {
        GTEST_SKIP() << "no off-screen OpenGL context on this machine";
    }
    tagGLVIEW_CAMERA c{};
    Set3(c.eye, 3, -4, 7);
    Set3(c.target, 0.5f, 1, -1);
    Set3(c.up, 0.2f, 1, 0.1f);
    c.zNear = 1.0f;
    c.zFar = 30.0f;
    c.viewport = RECT{0, 0, 639, 479};
    c.projection = 1;
    c.fovy = 0.8f;
    c.aspect = 640.0f / 480.0f;
    c.orthoLeft = -4;
    c.orthoRight = 5;
    c.orthoTop = 3;
    c.orthoBottom = -2;
    C3DSoftTransform soft;
    soft.Setup(&c, 25, -15, 40);
    const float move[3] = {0.3f, -0.2f, 0.1f};
    soft.SetTranslation(move);
    // The camera after Setup is what gluLookAt receives, so the view check covers the look-at and
    // translation rather than how Setup moves the camera.
    const tagGLVIEW_CAMERA& turned = *soft.GetCamera();

    float gl[16];
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The expected matrix is translation times look-at, so the software view matrix must apply the
    // move after the look-at, in eye space.
    glTranslatef(move[0], move[1], move[2]);
    gluLookAt(turned.eye[0], turned.eye[1], turned.eye[2], turned.target[0], turned.target[1],
              turned.target[2], turned.up[0], turned.up[1], turned.up[2]);
    glGetFloatv(GL_MODELVIEW_MATRIX, gl);
    ExpectNear16(soft.GetViewMatrix(), gl);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // fovy is in radians and gluPerspective wants degrees: 0.8 × 57.295776 ≈ 45.8.
    gluPerspective(c.fovy * 57.295776, c.aspect, c.zNear, c.zFar);
    glGetFloatv(GL_PROJECTION_MATRIX, gl);
    ExpectNear16(soft.GetProjectionMatrix(), gl);

    float ortho[16];
    ASSERT_TRUE(soft.BuildOrthographic(ortho, &c));
    glLoadIdentity();
    // glOrtho takes bottom before top, so the camera's fields are passed in that order.
    glOrtho(c.orthoLeft, c.orthoRight, c.orthoBottom, c.orthoTop, c.zNear, c.zFar);
    glGetFloatv(GL_PROJECTION_MATRIX, gl);
    ExpectNear16(ortho, gl);
    context->DoneCurrent();
}
