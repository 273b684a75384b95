// A view whose data changed after its camera was placed: a long thin scan
// fitted, then only a small piece of it near one end left (as Delete
// Abnormal Faces leaves of a fan). The view tells that nothing of it shows,
// and Fit to Screen puts it in the middle of the screen, filling it, turned
// as the camera was.
#include "FakeEngine.h"

#include "platform/core/ScriptedMessageBox.h"
#include "platform/geometry/3DTransform.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/GuiThread.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/3DGLView.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/Device.h"
#include "viewengine/engine/EngineFactory.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

IGLViewDrawEngine* MakeFakeEngine() {
    return new CFakeEngine;
}

// A view that shows one buffer of points, whichever the test gives it.
class CPointsView : public C3DGLView {
public:
    std::vector<float> points;
    void BuildBuffers(IGLViewVertexBufferCtrl* buffers) override {
        const int count = static_cast<int>(points.size() / 3);
        IGLViewVertexBuffer* buffer = buffers->CreateBuffer(GLVIEW_PRIM_POINTS, count, 0);
        for (int i = 0; i < count; ++i)
            buffer->SetVertex(i, &points[3 * static_cast<size_t>(i)], nullptr);
        buffers->Insert(buffer, nullptr);
    }
};

// Points of a rectangle in the plane z = 0, n by n of them.
std::vector<float> Grid(float x0, float y0, float width, float height, int n) {
    std::vector<float> points;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            points.insert(points.end(),
                          {x0 + width * i / (n - 1), y0 + height * j / (n - 1), 0.0f});
        }
    }
    return points;
}

class FitChangedData : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        GLViewRegisterEngine(GLVIEW_ENGINE_SOFT, MakeFakeEngine);
        ASSERT_TRUE(view.Create("view", 0, CRect(0, 0, 401, 301), nullptr));
        // A scan 16 m long and 0.4 m wide, fitted as a document is when it opens.
        view.points = Grid(0.0f, 0.0f, 16000.0f, 400.0f, 30);
        view.OnInitialUpdate();
        ASSERT_NE(view.GetDevice(), nullptr);
    }
    void TearDown() override {
        view.DestroyWindow();
        PumpPendingMessages();
        GLViewRegisterEngine(GLVIEW_ENGINE_SOFT, nullptr);
    }

    IGLViewScreen* Screen() { return view.GetDevice()->GetScreenCtrl()->GetScreen(0); }
    C3DTransform* Transform() { return Screen()->GetTransform(); }
    // The pixel bounds of the data as the screen's camera sees it.
    RECT PixelBounds() {
        POINT lo{}, hi{};
        EXPECT_TRUE(
            view.GetDevice()->GetVertexBufferCtrl()->GetPixelBounds(Transform(), 0, &lo, &hi));
        return RECT{lo.x, lo.y, hi.x, hi.y};
    }
    // The view matrix's turn (its upper 3 x 3), which a fit must keep.
    std::vector<float> Turn() {
        const float* m = Transform()->GetViewMatrix();
        return {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
    }

    ScriptedMessageBox boxes;
    CPointsView view;
};

TEST_F(FitChangedData, WhatIsLeftOfTheDataIsFittedInTheMiddle) {
    EXPECT_FALSE(view.IsDataOutOfSight()) << "the whole scan shows";
    // The user turned the view.
    const float angles[3] = {35.0f, 10.0f, -75.0f};
    Screen()->SetRotation(angles);
    const std::vector<float> turn = Turn();

    // All but a piece 3 mm wide at one end goes, as an edit does it.
    view.points = Grid(1.0f, 100.0f, 3.0f, 2.0f, 4);
    view.OnUpdate(nullptr, GLVIEW_UPDATE_OBJECTS, nullptr);
    EXPECT_TRUE(view.IsDataOutOfSight()) << "a speck of 3 mm in 16 m";

    view.ZoomToFit();
    const RECT shown = PixelBounds();
    const RECT& screen = *Transform()->GetViewport();
    const double middleX = (screen.left + screen.right) / 2.0;
    const double middleY = (screen.top + screen.bottom) / 2.0;
    EXPECT_NEAR((shown.left + shown.right) / 2.0, middleX, 3.0);
    EXPECT_NEAR((shown.top + shown.bottom) / 2.0, middleY, 3.0);
    // It fills the screen within the margins one way or the other.
    const double width = shown.right - shown.left, height = shown.bottom - shown.top;
    EXPECT_GT(std::max(width / (screen.right - screen.left), height / (screen.bottom - screen.top)),
              0.8);
    EXPECT_GE(shown.left, screen.left);
    EXPECT_LE(shown.right, screen.right);
    EXPECT_GE(shown.top, screen.top);
    EXPECT_LE(shown.bottom, screen.bottom);
    EXPECT_FALSE(view.IsDataOutOfSight());
    const std::vector<float> after = Turn();
    for (size_t k = 0; k < turn.size(); ++k)
        EXPECT_NEAR(after[k], turn[k], 1e-5) << "the camera is turned as it was";
}

TEST_F(FitChangedData, DataBesideTheScreenIsOutOfSightAndAViewWithoutDataIsNot) {
    // The whole scan moved far off to one side.
    view.points = Grid(1.0e6f, 0.0f, 16000.0f, 400.0f, 30);
    view.OnUpdate(nullptr, GLVIEW_UPDATE_OBJECTS, nullptr);
    EXPECT_TRUE(view.IsDataOutOfSight());
    view.ZoomToFit();
    EXPECT_FALSE(view.IsDataOutOfSight());

    view.points.clear();
    view.OnUpdate(nullptr, GLVIEW_UPDATE_OBJECTS, nullptr);
    EXPECT_FALSE(view.IsDataOutOfSight()) << "nothing to show is not out of sight";
}

} // namespace
