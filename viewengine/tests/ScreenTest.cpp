// Screens and the screen control: fitting, resizing, engine changes, picking of
// screens, zoom to fit and the caption and gizmo overlay.
#include "FakeEngine.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/VertexBuffer.h"
#include "viewengine/buffers/VertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/screen/Screen.h"
#include "viewengine/screen/ScreenCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Every test starts from this state: the soft engine over a fake engine, screen 0 with a 640 x 480
// viewport, and the camera fitted to the cube from -1 to 1. The transform pointer is taken after
// fitting. EngineChangeKeepsTheCamera shows that it is replaced when the engine changes.
struct ScreenFixture {
    CFakeEngine engine;
    CGLViewScreenCtrl ctrl;
    IGLViewScreen* screen = nullptr;
    C3DTransform* t = nullptr;

    ScreenFixture() {
        ctrl.Initialize(nullptr, GLVIEW_ENGINE_SOFT, &engine);
        screen = ctrl.GetScreen(0);
        const RECT rect{0, 0, 640, 480};
        ctrl.SetViewport(&rect);
        const float min[3] = {-1, -1, -1}, max[3] = {1, 1, 1};
        ctrl.FitCamera(&rect, min, max);
        t = screen->GetTransform();
    }
};

// A grid of points in the plane z = 0.
IGLViewVertexBuffer* Grid(IGLViewVertexBufferCtrl& ctrl, int n, float spacing) {
    // The buffer is sized for all n x n vertices and no indices. For example, n = 5 with spacing 1
    // puts x in 0..4 and y in 0..2, because rows are spaced half as far.
    IGLViewVertexBuffer* b = ctrl.CreateBuffer(GLVIEW_PRIM_POINTS, n * n, 0);
    for (int i = 0; i < n * n; ++i) {
        const float p[3] = {(i % n) * spacing, (i / n) * spacing * 0.5f, 0.0f};
        b->SetVertex(i, p, nullptr);
    }
    ctrl.Insert(b, nullptr);
    return b;
}

} // namespace

// The control starts with exactly one screen, so indices 1 and -1 both return null. Initialising
// also realises two fonts through the engine, and the second is described with face "System".
TEST(ScreenCtrl, InitializeMakesOneActiveVisibleScreen) {
    ScreenFixture f;
    ASSERT_EQ(f.ctrl.GetScreenCount(), 1);
    EXPECT_EQ(f.ctrl.GetScreen(1), nullptr);
    EXPECT_EQ(f.ctrl.GetScreen(-1), nullptr);
    EXPECT_EQ(f.screen->GetIndex(), 0);
    EXPECT_TRUE(f.screen->IsActive());
    EXPECT_TRUE(f.screen->IsVisible());
    EXPECT_EQ(f.ctrl.GetActiveScreen(), f.screen);
    EXPECT_EQ(f.screen->GetRenderMode(), GLVIEW_RENDER_WIREFRAME);
    EXPECT_EQ(f.screen->GetProjectionType(), 1);
    tagGLVIEW_SCREEN_SETTINGS s;
    f.screen->GetSettings(&s);
    EXPECT_EQ(s.gizmoMode, GLVIEW_GIZMO_CORNER);
    EXPECT_EQ(s.caption[0], '\0');
    tagGLVIEW_VIEW_STATE state;
    f.ctrl.GetViewState(&state);
    EXPECT_EQ(f.engine.createdFonts, 2);
    EXPECT_NE(state.font1.font, nullptr);
    EXPECT_STREQ(state.font2Desc.faceName, "System");
}

// For the cube -1..1 the diagonal is sqrt(12), about 3.46, and the unrotated eye sits on the z
// axis at five diagonals, about 17.32. The far plane is twice that distance and the near plane a
// fifth of it. fovy is the angle the unit half size subtends, 2 atan(1 / 17.32).
TEST(ScreenCtrl, FitCameraOnUnitCube) {
    ScreenFixture f;
    unsigned char block[C3DTRANSFORM_STATE_DWORDS * 4];
    f.screen->SaveState(block);
    float baseEye[3];
    // The saved state is read as raw bytes. The three floats at byte 12 hold the eye before the
    // fitted rotation is applied.
    std::memcpy(baseEye, block + 12, sizeof(baseEye));
    const float eyeZ = 5.0f * std::sqrt(12.0f);
    EXPECT_NEAR(baseEye[2], eyeZ, 1e-4f);
    const tagGLVIEW_CAMERA* c = f.t->GetCamera();
    EXPECT_NEAR(c->zFar, 2 * eyeZ, 1e-4f);
    EXPECT_NEAR(c->zNear, 0.2f * eyeZ, 1e-4f);
    EXPECT_NEAR(c->fovy, 2 * std::atan2(1.0f, eyeZ), 1e-6f);
    EXPECT_NEAR(c->aspect, 640.0f / 480.0f, 1e-6f);
    float angles[3];
    f.screen->GetRotation(angles);
    EXPECT_EQ(angles[0], 60.0f);
    EXPECT_EQ(angles[1], 0.0f);
    EXPECT_EQ(angles[2], -30.0f);
    // The eye has been turned about the target but keeps its distance.
    EXPECT_NEAR(std::sqrt(c->eye[0] * c->eye[0] + c->eye[1] * c->eye[1] + c->eye[2] * c->eye[2]),
                eyeZ, 1e-4f);
    EXPECT_NEAR(c->eye[2], eyeZ * 0.5f, 1e-4f); // cos 60
    // The orthographic box takes the viewport's shape (641 x 481 pixels).
    EXPECT_NEAR((c->orthoRight - c->orthoLeft) / (c->orthoTop - c->orthoBottom), 641.0f / 481.0f,
                1e-5f);
}

// With a height of 0 the aspect is set to 0 instead of width / height, and the projection matrix
// built from it still holds only finite numbers.
TEST(ScreenCtrl, FitCameraWithZeroHeightRectangleDoesNotDivideByZero) {
    ScreenFixture f;
    const RECT flat{0, 0, 640, 0};
    const float min[3] = {-1, -1, -1}, max[3] = {1, 1, 1};
    f.ctrl.FitCamera(&flat, min, max);
    EXPECT_EQ(f.t->GetCamera()->aspect, 0.0f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(std::isfinite(f.t->GetProjectionMatrix()[i]));
    }
}

// Resizing keeps the ortho box's height and centre and widens the box to the new aspect: with
// height h, an 800 x 300 rectangle gives width h x 800 / 300. A zero-height rectangle sets the
// aspect to 0 and leaves the box height alone.
TEST(Screen, SetScreenRectKeepsOrthoHeight) {
    ScreenFixture f;
    const RECT small{0, 0, 400, 300};
    f.screen->SetScreenRect(&small);
    tagGLVIEW_CAMERA* c = f.t->GetCamera();
    const float height = c->orthoTop - c->orthoBottom;
    const float centreX = (c->orthoLeft + c->orthoRight) / 2;
    const RECT wide{0, 0, 800, 300};
    // The flag is cleared first, so the check after the resize shows that SetScreenRect raised it.
    f.t->SetViewportChanged(FALSE);
    f.screen->SetScreenRect(&wide);
    EXPECT_NEAR(c->orthoTop - c->orthoBottom, height, 1e-5f);
    EXPECT_NEAR(c->orthoRight - c->orthoLeft, height * 800 / 300, 1e-4f);
    EXPECT_NEAR((c->orthoLeft + c->orthoRight) / 2, centreX, 1e-5f);
    EXPECT_NEAR(c->aspect, 800.0f / 300.0f, 1e-6f);
    EXPECT_TRUE(f.t->IsViewportChanged());
    EXPECT_EQ(f.screen->GetScreenRect()->right, 800);
    const RECT none{0, 0, 800, 0};
    f.screen->SetScreenRect(&none);
    EXPECT_EQ(c->aspect, 0.0f);
    EXPECT_NEAR(c->orthoTop - c->orthoBottom, height, 1e-5f);
}

// The screen rectangle is half-open: 639, 479 is inside, but column 640 and row 480 are not. A
// hidden screen is not returned.
TEST(ScreenCtrl, ScreenFromPointExcludesRightAndBottomEdge) {
    ScreenFixture f;
    const POINT inside{639, 479}, right{640, 10}, bottom{10, 480};
    EXPECT_EQ(f.ctrl.ScreenFromPoint(&inside), f.screen);
    EXPECT_EQ(f.ctrl.ScreenFromPoint(&right), nullptr);
    EXPECT_EQ(f.ctrl.ScreenFromPoint(&bottom), nullptr);
    f.screen->SetVisible(FALSE);
    EXPECT_EQ(f.ctrl.ScreenFromPoint(&inside), nullptr);
}

// Swapping engines rebuilds the transform object but copies its matrices and camera bit for bit.
// The fonts move with it: two are released on the old engine and two are created on the new one.
TEST(ScreenCtrl, EngineChangeKeepsTheCamera) {
    CFakeEngine other; // outlives the control, which releases its fonts on it
    ScreenFixture f;
    // This adds 12 to the fitted 60 degrees about x, giving the 72 checked after the switch.
    f.screen->RotateX(12.0f);
    const POINT a{100, 100}, b{130, 90};
    f.screen->Pan(&a, &b);
    float view[16], proj[16], angles[3];
    std::memcpy(view, f.t->GetViewMatrix(), sizeof(view));
    std::memcpy(proj, f.t->GetProjectionMatrix(), sizeof(proj));
    const tagGLVIEW_CAMERA camera = *f.t->GetCamera();
    f.ctrl.SetEngine(nullptr, GLVIEW_ENGINE_SOFT, nullptr);
    EXPECT_EQ(f.engine.deletedFonts, 2);
    f.ctrl.SetEngine(nullptr, GLVIEW_ENGINE_OPENGL, &other);
    C3DTransform* t = f.screen->GetTransform();
    EXPECT_NE(t, f.t);
    EXPECT_EQ(std::memcmp(view, t->GetViewMatrix(), sizeof(view)), 0);
    EXPECT_EQ(std::memcmp(proj, t->GetProjectionMatrix(), sizeof(proj)), 0);
    EXPECT_EQ(std::memcmp(&camera, t->GetCamera(), sizeof(camera)), 0);
    f.screen->GetRotation(angles);
    EXPECT_EQ(angles[0], 72.0f);
    EXPECT_EQ(other.createdFonts, 2);
}

// Applying a view state deletes both current fonts and creates two from the record's descriptions.
// The counts go from 2 created to 2 deleted and 4 created, while plain fields such as the x axis
// colour are kept.
TEST(ScreenCtrl, SetViewStateReleasesTheOldFonts) {
    ScreenFixture f;
    tagGLVIEW_VIEW_STATE state;
    f.ctrl.GetViewState(&state);
    state.axisColourX = 0x123456;
    state.font1.font = nullptr; // a record that does not carry the realised fonts
    state.font2.font = nullptr;
    f.ctrl.SetViewState(nullptr, &state);
    EXPECT_EQ(f.engine.deletedFonts, 2);
    EXPECT_EQ(f.engine.createdFonts, 4);
    f.ctrl.GetViewState(&state);
    EXPECT_EQ(state.axisColourX, 0x123456u);
}

// After ZoomToFit the projected grid lies within NDC -1..1, with 1e-4 of slack, and its widest
// extent passes 0.98, so the fit is tight. Margins of 10 pixels then make both the perspective
// angle and the orthographic box larger.
TEST(Screen, ZoomToFitFramesTheVerticesAndMarginsWiden) {
    ScreenFixture f;
    CGLViewVertexBufferCtrl buffers;
    Grid(buffers, 5, 1.0f);
    f.screen->ZoomToFit(&buffers, nullptr);
    const float tight = f.t->GetCamera()->fovy;
    const float tightBox = f.t->GetCamera()->orthoTop - f.t->GetCamera()->orthoBottom;
    buffers.ProjectAll(f.t, 0, TRUE);
    float min[3], max[3];
    ASSERT_TRUE(buffers.GetNDCBounds(f.t, 0, min, max, nullptr, nullptr, nullptr, nullptr));
    // Fitted: everything inside, and the tighter direction reaches the border.
    EXPECT_GE(min[0], -1.0001f);
    EXPECT_LE(max[0], 1.0001f);
    EXPECT_GE(min[1], -1.0001f);
    EXPECT_LE(max[1], 1.0001f);
    EXPECT_GT(std::max({-min[0], max[0], -min[1], max[1]}), 0.98f);
    const int margins[2] = {10, 10};
    f.screen->ZoomToFit(&buffers, margins);
    EXPECT_GT(f.t->GetCamera()->fovy, tight);
    EXPECT_GT(f.t->GetCamera()->orthoTop - f.t->GetCamera()->orthoBottom, tightBox);
}

// The three points lie on the x axis, so seen with no rotation the data has no height. The fit
// with margins must still give a finite angle and finite box edges.
TEST(Screen, ZoomToFitOnLineDataStaysFinite) {
    ScreenFixture f;
    CGLViewVertexBufferCtrl buffers;
    IGLViewVertexBuffer* b = buffers.CreateBuffer(GLVIEW_PRIM_POINTS, 3, 0);
    for (int i = 0; i < 3; ++i) {
        const float p[3] = {static_cast<float>(i), 0.0f, 0.0f};
        b->SetVertex(i, p, nullptr);
    }
    buffers.Insert(b, nullptr);
    float angles[3] = {0, 0, 0};
    f.screen->SetRotation(angles); // looking straight at a horizontal line
    const int margins[2] = {10, 10};
    f.screen->ZoomToFit(&buffers, margins);
    const tagGLVIEW_CAMERA* c = f.t->GetCamera();
    EXPECT_TRUE(std::isfinite(c->fovy));
    EXPECT_TRUE(std::isfinite(c->orthoLeft));
    EXPECT_TRUE(std::isfinite(c->orthoTop));
}

// With no buffers there are no bounds to fit, so the field of view stays exactly as fitted.
TEST(ScreenCtrl, ZoomToFitWithoutBuffersKeepsTheFraming) {
    ScreenFixture f;
    CGLViewVertexBufferCtrl buffers;
    const float fov = f.t->GetCamera()->fovy;
    f.ctrl.ZoomToFit(&buffers, nullptr);
    EXPECT_EQ(f.t->GetCamera()->fovy, fov);
}

// The caption is drawn with one space of padding each side, in opaque mode, with text colour 0.
// Its back colour is 0x00FFFF on the active screen and 0xC0C0C0 on an inactive one, and the
// drawer's own back colour is put back afterwards. The gizmo is switched off so that the caption
// is the only text.
TEST(Screen, CaptionColoursFollowTheActiveFlag) {
    ScreenFixture f;
    tagGLVIEW_SCREEN_SETTINGS s;
    f.screen->GetSettings(&s);
    s.gizmoMode = GLVIEW_GIZMO_NONE;
    std::strcpy(s.caption, "Top");
    f.screen->SetSettings(&s);
    tagGLVIEW_VIEW_STATE state;
    f.ctrl.GetViewState(&state);
    CRecordingDrawer active;
    f.screen->Draw2D(&active, nullptr, &state);
    ASSERT_EQ(active.texts.size(), 1u);
    EXPECT_EQ(active.texts[0].text, " Top ");
    EXPECT_EQ(active.texts[0].style.textColour, 0u);
    EXPECT_EQ(active.texts[0].style.backColour, 0x00FFFFu);
    EXPECT_EQ(active.texts[0].style.backMode, GLVIEW_BK_OPAQUE);
    EXPECT_EQ(active.style.backColour, 0xA0A0A0u); // restored
    f.screen->SetActive(FALSE);
    CRecordingDrawer inactive;
    f.screen->Draw2D(&inactive, nullptr, &state);
    EXPECT_EQ(inactive.texts[0].style.backColour, 0xC0C0C0u);
}

// The corner gizmo draws three lines from one shared start in the lower left of the screen, each
// at most 20 pixels long, with one label per axis. The first label reads X in 0x0000FF, and the
// third is aligned bottom-centre.
TEST(Screen, GizmoDrawsThreeLabelledAxesOfFixedLength) {
    ScreenFixture f;
    tagGLVIEW_VIEW_STATE state;
    f.ctrl.GetViewState(&state);
    CRecordingDrawer drawer;
    f.screen->Draw2D(&drawer, nullptr, &state);
    ASSERT_EQ(drawer.lines.size(), 3u);
    ASSERT_EQ(drawer.texts.size(), 3u);
    EXPECT_EQ(drawer.texts[0].text, "X");
    EXPECT_EQ(drawer.texts[0].style.textColour, 0x0000FFu);
    EXPECT_EQ(drawer.texts[2].style.align, GLVIEW_TA_BOTTOM_CENTER);
    for (const auto& line : drawer.lines) {
        // Starts at the corner inset (lower left of the 640 x 480 screen).
        EXPECT_EQ(line.first.x, drawer.lines[0].first.x);
        EXPECT_LT(line.first.x, 100);
        EXPECT_GT(line.first.y, 380);
        const double l = std::hypot(line.second.x - line.first.x, line.second.y - line.first.y);
        EXPECT_LE(l, 20.0);
    }
}

// The gizmo shows the axes' directions however near the eye the data lies:
// fitted on a box of 2 units (the eye a few units from the origin) it points
// as when fitted on a box of 20,000, where the axes are short beside the
// distance to the eye.
TEST(Screen, GizmoPointsTheSameWayForDataOfAnySize) {
    // Fits the camera on a cube of the given half size, turns the view to -60, 0 and 30 degrees,
    // and returns each gizmo axis as its end minus its start in pixels.
    const auto gizmoEnds = [](float halfSize) {
        ScreenFixture f;
        const RECT rect{0, 0, 640, 480};
        const float min[3] = {-halfSize, -halfSize, -halfSize};
        const float max[3] = {halfSize, halfSize, halfSize};
        f.ctrl.FitCamera(&rect, min, max);
        float angles[3] = {-60.0f, 0.0f, 30.0f};
        f.screen->SetRotation(angles);
        tagGLVIEW_VIEW_STATE state;
        f.ctrl.GetViewState(&state);
        CRecordingDrawer drawer;
        f.screen->Draw2D(&drawer, nullptr, &state);
        std::vector<POINT> ends;
        for (const auto& line : drawer.lines) {
            ends.push_back(POINT{line.second.x - line.first.x, line.second.y - line.first.y});
        }
        return ends;
    };
    // At half size 10000 the eye is far beyond the axes, so this serves as the reference. Boxes of
    // half size 1 and 50 must put each axis within one pixel of it.
    const std::vector<POINT> far = gizmoEnds(10000.0f);
    ASSERT_EQ(far.size(), 3u);
    for (const float halfSize : {1.0f, 50.0f}) {
        const std::vector<POINT> near = gizmoEnds(halfSize);
        ASSERT_EQ(near.size(), 3u) << halfSize;
        for (size_t axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(near[axis].x, far[axis].x, 1) << "axis " << axis << ", box " << halfSize;
            EXPECT_NEAR(near[axis].y, far[axis].y, 1) << "axis " << axis << ", box " << halfSize;
        }
    }
}

// A buffer that grows a few vertices at a time (a running scan): what it had
// keeps its addresses and caches, and the new vertices are transformed and
// projected with the next drawing exactly as a buffer made whole would be.
TEST(Screen, GrownBufferProjectsLikeOneMadeWhole) {
    // Two buffers receive the same grid of 40 x 25 vertices and 39 x 24 quads. One grows a row at
    // a time and is transformed and projected after every row. The other is built at full size and
    // projected once. Every vertex and polygon must then match.
    ScreenFixture f;
    CGLViewVertexBufferCtrl grown;
    CGLViewVertexBufferCtrl whole;
    constexpr int kRows = 40, kPerRow = 25;
    const auto point = [](int i, float p[3]) {
        p[0] = static_cast<float>(i % kPerRow);
        p[1] = static_cast<float>(i / kPerRow) * 0.5f;
        p[2] = static_cast<float>(i % 7) * 0.1f;
    };
    float model[16];
    MakeIdentity(model);
    model[12] = 2.0f; // the model matrix moves every vertex along x
    auto* g = static_cast<CGLViewVertexBuffer*>(grown.CreateBuffer(GLVIEW_PRIM_POLYGONS, 0, 0));
    g->SetModelMatrix(model);
    grown.Insert(g, nullptr);
    auto* w = static_cast<CGLViewVertexBuffer*>(
        whole.CreateBuffer(GLVIEW_PRIM_POLYGONS, kRows * kPerRow, (kRows - 1) * (kPerRow - 1)));
    w->SetModelMatrix(model);
    std::vector<CGLViewVertex*> addresses;
    std::vector<CGLViewIndex*> polygons;
    for (int r = 0; r < kRows; ++r) {
        const int first = r * kPerRow;
        // Grow takes the new vertex and index counts. After row r there are 25 (r + 1) vertices
        // and 24 r quads, for example 50 and 24 after row 1.
        g->Grow(first + kPerRow, r * (kPerRow - 1));
        for (int i = first; i < first + kPerRow; ++i) {
            float p[3];
            point(i, p);
            // Each returned vertex pointer is kept so the checks below can show that growing never
            // moved a vertex object.
            addresses.push_back(g->SetVertex(i, p, &addresses));
            w->SetVertex(i, p, &addresses);
        }
        for (int c = 0; r > 0 && c < kPerRow - 1; ++c) {
            // The corners run round the quad between the previous row and this one. For r = 1 and
            // c = 0 they are 0, 1, 26 and 25.
            const int corners[4] = {first + c - kPerRow, first + c - kPerRow + 1, first + c + 1,
                                    first + c};
            const int k = (r - 1) * (kPerRow - 1) + c;
            polygons.push_back(g->SetIndex(k, corners, 4, TRUE, nullptr));
            w->SetIndex(k, corners, 4, TRUE, nullptr);
        }
        // The drawing of a frame: new vertices only, the camera unchanged.
        grown.ApplyModelMatrices();
        f.ctrl.ProjectBuffers(&grown, FALSE);
    }
    // The whole buffer is inserted only once it is complete, so its single projection covers every
    // vertex.
    whole.Insert(w, nullptr);
    whole.ApplyModelMatrices();
    whole.ProjectAll(f.t, 0, TRUE);
    ASSERT_EQ(g->GetVertexCount(), kRows * kPerRow);
    ASSERT_EQ(g->GetIndexCount(), (kRows - 1) * (kPerRow - 1));
    for (int i = 0; i < g->GetVertexCount(); ++i) {
        CGLViewVertex* v = g->VertexAt(i);
        ASSERT_EQ(v, addresses[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(v->GetIndex(), i);
        EXPECT_EQ(v->GetOwner(), g);
        // After growing, the positions stay one contiguous array of three floats per vertex, and
        // each vertex points into it.
        EXPECT_EQ(v->GetPosition(), g->GetVertexArray()->GetPositions(nullptr) + 3 * i) << i;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(v->GetTransformed()[k], w->VertexAt(i)->GetTransformed()[k]) << i;
            EXPECT_EQ(v->GetNDC(0)[k], w->VertexAt(i)->GetNDC(0)[k]) << i;
        }
        EXPECT_EQ(v->Pixel().x, w->VertexAt(i)->Pixel().x) << i;
        EXPECT_EQ(v->Pixel().y, w->VertexAt(i)->Pixel().y) << i;
    }
    for (int k = 0; k < g->GetIndexCount(); ++k) {
        ASSERT_EQ(g->IndexAt(k), polygons[static_cast<size_t>(k)]) << k;
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(g->IndexAt(k)->VertexAt(c)->GetIndex(),
                      w->IndexAt(k)->VertexAt(c)->GetIndex());
        }
    }
    // A new matrix still reaches every vertex.
    model[12] = -1.0f;
    g->SetModelMatrix(model);
    EXPECT_TRUE(grown.ApplyModelMatrices());
    EXPECT_EQ(g->VertexAt(0)->GetTransformed()[0], -1.0f);
    // Vertex 0 has x = 0 and becomes -1. The last vertex, in column 24, becomes 24 - 1 = 23.
    EXPECT_EQ(g->VertexAt(kRows * kPerRow - 1)->GetTransformed()[0], kPerRow - 2.0f);
}
