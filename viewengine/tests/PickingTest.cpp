// Picking on vertex buffers: nearest vertex and edge, polygon under a pixel and
// lasso selection, with the tie rules.
#include "viewengine/GLViewConst.h"
#include "viewengine/GLViewScreen.h"
#include "viewengine/GLViewVertexBuffer.h"
#include "viewengine/GLViewVertexBufferCtrl.h"
#include "viewengine/transform/3DTransform.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

class PickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.Initialize(0, GLVIEW_ENGINE_SOFT);
        screen.GetTransform()->GetCamera()->viewport = RECT{0, 0, 99, 99}; // 100 x 100 pixels
    }
    // A buffer of the type with vertices at the pixels, NDC z as given.
    IGLViewVertexBuffer* AtPixels(int type, std::vector<POINT> pixels, float z = 0.5f,
                                  int nIndices = 0) {
        IGLViewVertexBuffer* b = ctrl.CreateBuffer(type, static_cast<int>(pixels.size()), nIndices);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const float p[3] = {0, 0, 0};
            CGLViewVertex* v = b->SetVertex(static_cast<int>(i), p, nullptr);
            *v->GetPixel(0) = pixels[i];
            float* ndc = v->GetNDC(0);
            screen.GetTransform()->PixelToNDC(&pixels[i], z, ndc);
        }
        return b;
    }
    CGLViewScreen screen;
    CGLViewVertexBufferCtrl ctrl;
};

} // namespace

TEST_F(PickingTest, NearestVertexKeepsTheFirstOnTies) {
    // Distances 5 (trunc 5.0), 5.39 (trunc 5) and 5: the first wins.
    IGLViewVertexBuffer* a = AtPixels(GLVIEW_PRIM_POINTS, {{55, 50}, {55, 52}, {50, 45}});
    IGLViewVertexBuffer* b = AtPixels(GLVIEW_PRIM_POINTS, {{45, 50}});
    ctrl.Insert(a, nullptr);
    ctrl.Insert(b, nullptr);
    const POINT pt{50, 50};
    int distance = 0;
    IGLViewVertexBuffer* found = nullptr;
    CGLViewVertex* v = ctrl.NearestVertex(&screen, &pt, &distance, &found, FALSE);
    EXPECT_EQ(v, static_cast<CGLViewVertexBuffer*>(a)->VertexAt(0));
    EXPECT_EQ(found, a);
    EXPECT_EQ(distance, 5);
    a->SetActive(FALSE);
    v = ctrl.NearestVertex(&screen, &pt, &distance, &found, TRUE);
    EXPECT_EQ(found, b);
    CGLViewVertexBufferCtrl empty;
    EXPECT_EQ(empty.NearestVertex(&screen, &pt, &distance, &found, FALSE), nullptr);
    EXPECT_EQ(distance, INT_MAX);
}

TEST_F(PickingTest, NearestEdgeCountsOnlyEdgesSeenUnderAnObtuseAngle) {
    // A closed square around the point and, farther, a segment beside it.
    IGLViewVertexBuffer* square =
        AtPixels(GLVIEW_PRIM_POLYLINES, {{40, 40}, {60, 40}, {60, 60}, {40, 60}});
    ctrl.Insert(square, nullptr);
    square->GetIndexArray()->GetAt(0)->SetClosed(TRUE);
    const POINT pt{43, 50};
    CGLViewVertex* a = nullptr;
    CGLViewVertex* b = nullptr;
    int distance = 0;
    ASSERT_TRUE(ctrl.NearestEdge(&screen, &pt, &a, &b, &distance, nullptr, FALSE));
    EXPECT_EQ(distance, 3);
    auto* sq = static_cast<CGLViewVertexBuffer*>(square);
    EXPECT_EQ(a, sq->VertexAt(3)); // the closing edge, last to first
    EXPECT_EQ(b, sq->VertexAt(0));
    // Beyond the end of a segment the edge does not count.
    CGLViewVertexBufferCtrl other;
    IGLViewVertexBuffer* segment = other.CreateBuffer(GLVIEW_PRIM_SEGMENTS, 2, 0);
    const float p[3] = {0, 0, 0};
    *segment->SetVertex(0, p, nullptr)->GetPixel(0) = POINT{10, 10};
    *segment->SetVertex(1, p, nullptr)->GetPixel(0) = POINT{20, 10};
    other.Insert(segment, nullptr);
    const POINT beyond{30, 12};
    distance = 9;
    EXPECT_FALSE(other.NearestEdge(&screen, &beyond, &a, &b, &distance, nullptr, FALSE));
    const POINT atEnd{20, 10};
    EXPECT_FALSE(other.NearestEdge(&screen, &atEnd, &a, &b, &distance, nullptr, FALSE));
}

TEST_F(PickingTest, PolygonAtFindsTheNearestPolygonOfTypeThree) {
    IGLViewVertexBuffer* back = AtPixels(3, {{10, 10}, {90, 10}, {90, 90}, {10, 90}}, 0.8f, 1);
    IGLViewVertexBuffer* front = AtPixels(3, {{20, 20}, {80, 20}, {80, 80}}, 0.2f, 1);
    const int quad[4] = {0, 1, 2, 3}, tri[3] = {0, 1, 2};
    back->SetIndex(0, quad, 4, TRUE, nullptr);
    front->SetIndex(0, tri, 3, TRUE, nullptr);
    ctrl.Insert(back, nullptr);
    ctrl.Insert(front, nullptr);
    const POINT pt{70, 30};
    IGLViewVertexBuffer* found = nullptr;
    CGLViewIndex* polygon = ctrl.PolygonAt(&screen, &pt, &found, FALSE);
    EXPECT_EQ(found, front);
    EXPECT_EQ(polygon, front->GetIndexArray()->GetAt(0));
    const POINT outsideFront{15, 85};
    EXPECT_EQ(ctrl.PolygonAt(&screen, &outsideFront, &found, FALSE),
              back->GetIndexArray()->GetAt(0));
    // A surface (type 5) is never picked.
    CGLViewVertexBufferCtrl surfaces;
    IGLViewVertexBuffer* sphere = surfaces.CreateBuffer(GLVIEW_PRIM_SURFACE, 3, 1);
    const float p[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        sphere->SetVertex(i, p, nullptr);
    }
    sphere->SetIndex(0, tri, 3, TRUE, nullptr);
    surfaces.Insert(sphere, nullptr);
    EXPECT_EQ(surfaces.PolygonAt(&screen, &pt, &found, FALSE), nullptr);
}

TEST_F(PickingTest, SelectInPolygonParityCases) {
    struct Case {
        const char* what;
        std::vector<POINT> lasso;
        POINT vertex;
        bool inside;
    } cases[] = {
        {"middle", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, {15, 15}, true},
        {"right of it", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, {25, 15}, false},
        {"on a lasso point", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, {20, 20}, true},
        {"left edge", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, {10, 15}, true},
        {"right edge", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, {20, 15}, false},
        {"ray through a side corner", {{10, 0}, {20, 10}, {10, 20}, {0, 10}}, {5, 10}, true},
        {"beyond a side corner", {{10, 0}, {20, 10}, {10, 20}, {0, 10}}, {25, 10}, false},
        {"ray grazing the top corner", {{0, 0}, {10, 10}, {20, 0}}, {5, 10}, false},
        {"very tall lasso", {{10, 0}, {20, 0}, {20, 200000}, {10, 200000}}, {15, 150000}, true},
        {"very tall lasso, outside",
         {{10, 0}, {20, 0}, {20, 200000}, {10, 200000}},
         {25, 10},
         false},
    };
    for (const Case& c : cases) {
        CGLViewVertexBufferCtrl one;
        IGLViewVertexBuffer* b = one.CreateBuffer(GLVIEW_PRIM_POINTS, 1, 0);
        const float p[3] = {0, 0, 0};
        *b->SetVertex(0, p, nullptr)->GetPixel(0) = c.vertex;
        one.Insert(b, nullptr);
        one.SelectInPolygon(&screen, c.lasso.data(), static_cast<int>(c.lasso.size()), TRUE, FALSE,
                            FALSE);
        EXPECT_EQ(static_cast<CGLViewVertexBuffer*>(b)->VertexAt(0)->IsSelected(), c.inside)
            << c.what;
    }
}

TEST_F(PickingTest, SelectInPolygonSetOutsideInvertsTheRest) {
    IGLViewVertexBuffer* b = AtPixels(GLVIEW_PRIM_POINTS, {{15, 15}, {50, 50}});
    ctrl.Insert(b, nullptr);
    auto* buffer = static_cast<CGLViewVertexBuffer*>(b);
    const POINT lasso[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    ctrl.SelectInPolygon(&screen, lasso, 4, FALSE, TRUE, FALSE);
    EXPECT_FALSE(buffer->VertexAt(0)->IsSelected());
    EXPECT_TRUE(buffer->VertexAt(1)->IsSelected());
    ctrl.SelectInPolygon(&screen, lasso, 4, TRUE, FALSE, FALSE);
    EXPECT_TRUE(buffer->VertexAt(0)->IsSelected());
    EXPECT_TRUE(buffer->VertexAt(1)->IsSelected()); // left alone
}
