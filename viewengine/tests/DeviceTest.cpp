// The device: initialisation with registered engines, fitting and lights,
// engine changes, fonts, and the picking it forwards.
#include "FakeEngine.h"

#include "viewengine/buffers/VertexBuffer.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/Device.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/engine/EngineFactory.h"
#include "viewengine/screen/IScreen.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

// Registered below as the factory for both engine types, so every engine the device creates in
// these tests is a fresh CFakeEngine whose counters start at zero.
IGLViewDrawEngine* MakeFakeEngine() {
    return new CFakeEngine;
}

class DeviceTest : public ::testing::Test {
protected:
    // Both engines are registered before Initialize, which fails when none is registered (see the
    // test below). The 640x480 resize is what later tests rely on, for example a viewport right of
    // 640 and x = 700 lying off screen.
    void SetUp() override {
        GLViewRegisterEngine(GLVIEW_ENGINE_SOFT, MakeFakeEngine);
        GLViewRegisterEngine(GLVIEW_ENGINE_OPENGL, MakeFakeEngine);
        ASSERT_TRUE(device.Initialize(nullptr, nullptr));
        const RECT rect{0, 0, 640, 480};
        device.Resize(&rect);
    }
    // The registry is process-wide, so clearing both entries keeps this fixture's factories from
    // reaching tests that expect no engine.
    void TearDown() override {
        GLViewRegisterEngine(GLVIEW_ENGINE_SOFT, nullptr);
        GLViewRegisterEngine(GLVIEW_ENGINE_OPENGL, nullptr);
    }
    // The cast holds only because both registered factories build CFakeEngine. It yields null
    // after an engine selection fails.
    CFakeEngine* Engine() { return static_cast<CFakeEngine*>(device.GetEngine()); }
    IGLViewVertexBufferCtrl* Buffers() { return device.GetVertexBufferCtrl(); }

    // A buffer whose vertices sit at the given pixels (caches set directly).
    IGLViewVertexBuffer* AtPixels(int type, std::vector<POINT> pixels) {
        // Every world position is the origin. Only the pixel cache at index 0 matters to the
        // picking tests, which read these pixels without any projection.
        IGLViewVertexBuffer* b = Buffers()->CreateBuffer(type, static_cast<int>(pixels.size()), 0);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const float p[3] = {0, 0, 0};
            *b->SetVertex(static_cast<int>(i), p, nullptr)->GetPixel(0) = pixels[i];
        }
        Buffers()->Insert(b, nullptr);
        return b;
    }

    CGLViewDevice device;
};

} // namespace

// After a failed Initialize, each call below must return a neutral value and leave its
// out-parameters alone.
TEST(DeviceWithoutEngine, FailedInitializeLeavesASafeDevice) {
    // No engine registered (a view registers both, and the registry is the
    // process's: an earlier test may have left them).
    GLViewRegisterEngine(GLVIEW_ENGINE_SOFT, nullptr);
    GLViewRegisterEngine(GLVIEW_ENGINE_OPENGL, nullptr);
    CGLViewDevice device;
    EXPECT_FALSE(device.Initialize(nullptr, nullptr));
    const RECT rect{0, 0, 100, 100};
    device.FitView(&rect);
    device.Resize(&rect);
    const POINT pt{5, 5};
    // Seeded with 77 so that any write by HitVertex would show.
    int distance = 77;
    EXPECT_EQ(device.HitVertex(&pt, &distance, nullptr, FALSE), nullptr);
    EXPECT_EQ(distance, 77);
    EXPECT_EQ(device.FindBufferAt(&pt), nullptr);
    EXPECT_EQ(device.SelectInPolygon(&pt, 1, TRUE, FALSE, FALSE), 0);
    CDrawThreadCtrl ctrl;
    EXPECT_EQ(device.Render(&ctrl), 0);
    EXPECT_EQ(device.ZoomToFit(nullptr), 0);
    // Still 0 even after Resize to 100x100, so without an engine the viewport is not recorded.
    EXPECT_EQ(device.GetViewport()->right, 0);
    const float delta[3] = {1, 0, 0};
    device.MoveSelectedVertices(delta);
}

TEST_F(DeviceTest, FitViewWithoutBuffersFitsTheDefaultCube) {
    const RECT rect{0, 0, 640, 480};
    device.FitView(&rect);
    const tagGLVIEW_LIGHTS* lights = device.GetLights();
    ASSERT_NE(lights, nullptr);
    // 164 bytes is a 4-byte size field plus two 80-byte lights. The 80-byte light size follows
    // from the next test, where three lights take 244 bytes.
    EXPECT_EQ(lights->size, 164);
    // sqrt(3) * 1000 is the diagonal of a box whose extent is 1000 on each axis.
    const float d = static_cast<float>(std::sqrt(3.0) * 1000.0);
    const tagGLVIEW_LIGHT& l0 = GLViewLightArray(lights)[0];
    EXPECT_NEAR(l0.position[0], -d, 1e-2f);
    EXPECT_NEAR(l0.position[2], 2 * d, 1e-2f);
    // 0.408248 and 0.816497 are 1/sqrt(6) and 2/sqrt(6). The x and z components are proportional
    // to (1, -2), pointing from light 0 at (-d, ., 2d) back towards the centre. Light 1 mirrors it
    // on z.
    EXPECT_NEAR(l0.direction[0], 0.408248f, 1e-6f);
    EXPECT_NEAR(l0.direction[2], -0.816497f, 1e-6f);
    EXPECT_NEAR(GLViewLightArray(lights)[1].direction[2], 0.816497f, 1e-6f);
    EXPECT_EQ(l0.ambient[0], 0.1f);
    EXPECT_EQ(Engine()->viewport.right, 640);
}

// The points span 30 x 40 x 0. The zero z extent is replaced by 1000, so d is about 1001.25, and
// light 1 sits at x = 15 + d, z = 7 - 2d.
TEST_F(DeviceTest, FitViewOnFlatObjectWidensOnlyZ) {
    IGLViewVertexBuffer* b = Buffers()->CreateBuffer(GLVIEW_PRIM_POINTS, 2, 0);
    const float a[3] = {0, 0, 7}, c[3] = {30, 40, 7};
    b->SetVertex(0, a, nullptr);
    b->SetVertex(1, c, nullptr);
    Buffers()->Insert(b, nullptr);
    const RECT rect{0, 0, 640, 480};
    device.FitView(&rect);
    // Diagonal of (30, 40, 1000), centre (15, 20, 7).
    const float d = std::sqrt(30.0f * 30 + 40 * 40 + 1000 * 1000);
    const tagGLVIEW_LIGHT& l1 = GLViewLightArray(device.GetLights())[1];
    EXPECT_NEAR(l1.position[0], 15 + d, 1e-2f);
    EXPECT_NEAR(l1.position[2], 7 - 2 * d, 1e-2f);
}

TEST_F(DeviceTest, SetLightsTakesOnlyWellFormedBlocks) {
    std::vector<int32_t> block(1 + 3 * 20, 0);
    auto* lights = reinterpret_cast<tagGLVIEW_LIGHTS*>(block.data());
    // The block holds 61 int32 values (244 bytes), which is exactly the size field plus three
    // 80-byte lights.
    lights->size = 4 + 3 * 80;
    EXPECT_EQ(device.SetLights(lights), 244);
    EXPECT_EQ(device.GetLights()->size, 244);
    // A size of 246 leaves 2 bytes that form no whole light, so SetLights returns 0.
    lights->size = 4 + 3 * 80 + 2; // not a whole light
    EXPECT_EQ(device.SetLights(lights), 0);
    lights->size = 1 << 30; // far beyond the block
    EXPECT_EQ(device.SetLights(lights), 0);
    // Neither rejected call replaced the three lights accepted first.
    EXPECT_EQ(device.GetLights()->size, 244);
}

TEST_F(DeviceTest, UnknownEngineTypeLeavesNoEngine) {
    // Only the soft and OpenGL types are registered (OpenGL reads back as 1 below). Type 2 is
    // still recorded, but no engine is created.
    EXPECT_FALSE(device.SelectDrawEngine(2, nullptr));
    EXPECT_EQ(device.GetEngineType(), 2);
    EXPECT_EQ(device.GetEngine(), nullptr);
    const POINT pt{10, 10};
    // With no engine, picking and buffer preparation fall back to null and 0.
    EXPECT_EQ(device.PickBuffer(&pt, TRUE, TRUE), nullptr);
    EXPECT_EQ(device.PrepareBuffers(), 0);
    EXPECT_TRUE(device.SelectDrawEngine(GLVIEW_ENGINE_SOFT, nullptr));
}

TEST_F(DeviceTest, FontsSurviveAnEngineChange) {
    tagGLVIEW_FONT_INFO description{};
    description.size = 120;
    tagGLVIEW_FONT_INFO* font = device.AddFont(&description);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->size, 120);
    tagGLVIEW_FONT_INFO stranger{};
    device.RemoveFont(&stranger); // never added: nothing happens
    EXPECT_EQ(device.GetFontCount(), 1);
    // Engine() now returns the newly created fake, so the counts below cover only the work done
    // for the switch.
    ASSERT_TRUE(device.SelectDrawEngine(GLVIEW_ENGINE_OPENGL, nullptr));
    EXPECT_EQ(device.GetEngineType(), 1);
    EXPECT_EQ(Engine()->viewport.right, 640); // viewport carried over
    EXPECT_NE(font->font, nullptr);           // realised again, same record
    EXPECT_EQ(Engine()->createdFonts, 3);     // view-state fonts and this one
    // The vertex buffers are prepared exactly once on the new engine.
    EXPECT_EQ(Engine()->prepared, 1);
    device.RemoveFont(font);
    EXPECT_EQ(device.GetFontCount(), 0);
    // CreateFont then returns FALSE, so AddFont gives null and stores no record.
    Engine()->failFonts = TRUE;
    EXPECT_EQ(device.AddFont(&description), nullptr);
    EXPECT_EQ(device.GetFontCount(), 0);
}

TEST_F(DeviceTest, FindBufferAtPrefersTheEdgeOnEqualDistance) {
    const POINT pt{100, 100};
    // The segment at y = 104 and the point at (104, 100) are both 4 pixels from (100, 100). On
    // this tie the edge wins.
    IGLViewVertexBuffer* edge = AtPixels(GLVIEW_PRIM_SEGMENTS, {{90, 104}, {110, 104}});
    IGLViewVertexBuffer* vertex = AtPixels(GLVIEW_PRIM_POINTS, {{104, 100}});
    EXPECT_EQ(device.FindBufferAt(&pt), edge);
    *static_cast<CGLViewVertexBuffer*>(vertex)->VertexAt(0)->GetPixel(0) = POINT{103, 100};
    // At (103, 100) the point is 3 pixels away, closer than the edge.
    EXPECT_EQ(device.FindBufferAt(&pt), vertex);
}

TEST_F(DeviceTest, HitVertexOutsideEveryScreenWritesNothing) {
    AtPixels(GLVIEW_PRIM_POINTS, {{10, 10}});
    const POINT outside{700, 10};
    int distance = 5;
    // The address of distance serves as a sentinel, so any write to the buffer out-parameter would
    // show.
    IGLViewVertexBuffer* buffer = reinterpret_cast<IGLViewVertexBuffer*>(&distance);
    EXPECT_EQ(device.HitVertex(&outside, &distance, &buffer, FALSE), nullptr);
    EXPECT_EQ(distance, 5);
    EXPECT_EQ(buffer, reinterpret_cast<IGLViewVertexBuffer*>(&distance));
    // (12, 10) is 2 pixels from the vertex at (10, 10), and that distance is written back.
    const POINT inside{12, 10};
    ASSERT_NE(device.HitVertex(&inside, &distance, &buffer, FALSE), nullptr);
    EXPECT_EQ(distance, 2);
}

TEST_F(DeviceTest, PickBufferExclusiveLeavesGuidesAlone) {
    IGLViewVertexBuffer* picked = AtPixels(GLVIEW_PRIM_POINTS, {{50, 50}});
    IGLViewVertexBuffer* other = AtPixels(GLVIEW_PRIM_POINTS, {{300, 300}});
    IGLViewVertexBuffer* guide = AtPixels(GLVIEW_PRIM_POINTS, {{400, 400}});
    IGLViewVertexBuffer* hidden = AtPixels(GLVIEW_PRIM_POINTS, {{500, 400}});
    guide->SetPickable(FALSE);
    hidden->SetVisible(FALSE);
    const POINT pt{51, 50};
    // Exclusive picking deactivates the other visible, pickable buffer. The non-pickable and the
    // hidden buffers keep the active state they had after Insert.
    EXPECT_EQ(device.PickBuffer(&pt, TRUE, TRUE), picked);
    EXPECT_TRUE(picked->IsActive());
    EXPECT_FALSE(other->IsActive());
    EXPECT_TRUE(guide->IsActive());
    EXPECT_TRUE(hidden->IsActive());
}

TEST_F(DeviceTest, RenderAppliesMatricesUnlessQuick) {
    IGLViewVertexBuffer* b = AtPixels(GLVIEW_PRIM_POINTS, {{0, 0}});
    CDrawThreadCtrl ctrl;
    // Render returns 1 and calls the engine's StartDraw once.
    EXPECT_EQ(device.Render(&ctrl), 1);
    EXPECT_EQ(Engine()->started, 1);
    EXPECT_FALSE(b->ApplyModelMatrixIfDirty()); // already applied by Render
}

TEST_F(DeviceTest, MoveVertexToReprojects) {
    const RECT rect{0, 0, 640, 480};
    device.FitView(&rect);
    IGLViewVertexBuffer* b = Buffers()->CreateBuffer(GLVIEW_PRIM_POINTS, 1, 0);
    const float p[3] = {0, 0, 0};
    CGLViewVertex* v = b->SetVertex(0, p, nullptr);
    Buffers()->Insert(b, nullptr);
    const float target[3] = {0, 0, 0};
    device.MoveVertexTo(v, target);
    // The fitted camera looks at the centre of the default cube: the centre of the screen.
    EXPECT_NEAR(v->GetPixel(0)->x, 320, 1);
    EXPECT_NEAR(v->GetPixel(0)->y, 240, 1);
    v->SetSelected(TRUE);
    const float delta[3] = {1, 2, 3};
    device.MoveSelectedVertices(delta);
    // Moving from the origin by (1, 2, 3) leaves the transformed z at 3.
    EXPECT_EQ(v->GetTransformed()[2], 3.0f);
}
