// Picking on vertex buffers: nearest vertex and edge, polygon under a pixel and
// lasso selection, with the tie rules.
#include "platform/geometry/3DTransform.h"
#include "viewengine/buffers/VertexBuffer.h"
#include "viewengine/buffers/VertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/screen/Screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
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

namespace {

// The squared distance from p to the edge ab as the exact fraction num / den,
// or den 0 when p does not see the edge under an obtuse angle.
struct SquaredDistance {
    int64_t num = 0;
    int64_t den = 0;
    bool operator<(const SquaredDistance& o) const { return num * o.den < o.num * den; }
    bool operator==(const SquaredDistance& o) const { return num * o.den == o.num * den; }
};

SquaredDistance EdgeSquaredDistance(const POINT& a, const POINT& b, const POINT& p) {
    const int64_t ax = a.x - p.x, ay = a.y - p.y, bx = b.x - p.x, by = b.y - p.y;
    if (ax * bx + ay * by >= 0) {
        return {};
    }
    const int64_t cross = ax * by - ay * bx;
    const int64_t ux = b.x - a.x, uy = b.y - a.y;
    return {cross * cross, ux * ux + uy * uy};
}

// The nearest edge distance over every edge of the buffer, by brute force.
SquaredDistance NearestEdgeByBruteForce(CGLViewVertexBuffer* buffer, const POINT& p) {
    SquaredDistance best;
    for (int k = 0; k < buffer->GetIndexCount(); ++k) {
        const CGLViewIndex* polygon = buffer->IndexAt(k);
        const int n = polygon->Count();
        for (int e = 0; e < (polygon->IsClosed() ? n : n - 1); ++e) {
            const SquaredDistance d = EdgeSquaredDistance(
                polygon->VertexAt(e)->Pixel(), polygon->VertexAt((e + 1) % n)->Pixel(), p);
            if (d.den != 0 && (best.den == 0 || d < best)) {
                best = d;
            }
        }
    }
    return best;
}

class NearestEdgeTest : public PickingTest {
protected:
    // Polygons of very different sizes on the 100 x 100 screen: a grid of
    // 2-pixel quads, a large triangle over part of it, a long thin sliver, a
    // long edge and an open polyline, so that reaches of every size take part.
    CGLViewVertexBuffer* Scene() {
        std::vector<POINT> pixels;
        std::vector<std::vector<int>> polygons;
        const int side = 20; // grid vertices per side, 2 pixels apart, from (10, 10)
        for (int j = 0; j < side; ++j) {
            for (int i = 0; i < side; ++i) {
                pixels.push_back(POINT{10 + 2 * i, 10 + 2 * j});
            }
        }
        for (int j = 0; j + 1 < side; ++j) {
            for (int i = 0; i + 1 < side; ++i) {
                const int a = j * side + i;
                polygons.push_back({a, a + 1, a + side + 1, a + side});
            }
        }
        const auto add = [&](std::vector<POINT> corners) {
            std::vector<int> numbers;
            for (const POINT& c : corners) {
                numbers.push_back(static_cast<int>(pixels.size()));
                pixels.push_back(c);
            }
            polygons.push_back(numbers);
        };
        add({{30, 5}, {95, 60}, {20, 90}});
        add({{2, 97}, {98, 93}, {97, 94}});
        add({{-100, 150}, {200, 150}});               // seen from far below the screen
        add({{60, 10}, {70, 30}, {90, 15}, {85, 5}}); // left open below
        auto* b = static_cast<CGLViewVertexBuffer*>(ctrl.CreateBuffer(
            3, static_cast<int>(pixels.size()), static_cast<int>(polygons.size())));
        for (size_t i = 0; i < pixels.size(); ++i) {
            const float p[3] = {0, 0, 0};
            CGLViewVertex* v = b->SetVertex(static_cast<int>(i), p, nullptr);
            screen.GetTransform()->PixelToNDC(&pixels[i], 0.5f, v->GetNDC(0));
            v->ToPixel(screen.GetTransform(), 0);
        }
        for (size_t k = 0; k < polygons.size(); ++k) {
            b->SetIndex(static_cast<int>(k), polygons[k].data(),
                        static_cast<int>(polygons[k].size()), k + 1 < polygons.size(), nullptr);
        }
        ctrl.Insert(b, nullptr);
        return b;
    }

    // Every eleventh pixel of the screen, a margin around it and a band far
    // below: the edge found is one of the nearest and its distance is theirs,
    // truncated.
    void ExpectNearestEverywhere(CGLViewVertexBuffer* b) {
        for (LONG y = -20; y < 300; y += 11) {
            for (LONG x = -20; x < 120; x += 11) {
                const POINT pt{x, y};
                const SquaredDistance expected = NearestEdgeByBruteForce(b, pt);
                CGLViewVertex* first = nullptr;
                CGLViewVertex* second = nullptr;
                int distance = -1;
                const BOOL found = b->NearestEdge(&screen, &pt, &first, &second, &distance);
                ASSERT_EQ(found != FALSE, expected.den != 0) << x << "," << y;
                if (!found) {
                    continue;
                }
                const SquaredDistance got =
                    EdgeSquaredDistance(first->Pixel(), second->Pixel(), pt);
                ASSERT_TRUE(got == expected) << x << "," << y;
                const double exact = std::sqrt(static_cast<double>(expected.num) / expected.den);
                EXPECT_LE(distance, exact + 1e-9) << x << "," << y;
                EXPECT_GT(distance, exact - 1.0 - 1e-9) << x << "," << y;
            }
        }
    }
};

} // namespace

TEST_F(NearestEdgeTest, FindsTheNearestEdgeAmongPolygonsOfEverySize) {
    ExpectNearestEverywhere(Scene());
}

// The edge search keeps per-polygon pixel boxes between queries: they must
// follow every change of the pixels and of the polygons.
TEST_F(NearestEdgeTest, FollowsPixelsAndPolygonsChangedAfterAQuery) {
    CGLViewVertexBuffer* b = Scene();
    ExpectNearestEverywhere(b);

    // One vertex projected again: the sliver's far corner moves to the top left.
    const int sliverCorner = 20 * 20 + 3 + 1;
    const POINT moved{5, 5};
    CGLViewVertex* v = b->VertexAt(sliverCorner);
    screen.GetTransform()->PixelToNDC(&moved, 0.5f, v->GetNDC(0));
    v->ToPixel(screen.GetTransform(), 0);
    ASSERT_EQ(v->Pixel().x, 5);
    ExpectNearestEverywhere(b);

    // Every vertex projected into a viewport half the size.
    screen.GetTransform()->GetCamera()->viewport = RECT{0, 0, 49, 49};
    b->ProjectToPixels(screen.GetTransform(), 0, TRUE);
    ExpectNearestEverywhere(b);

    // A polygon given other corners.
    const int corners[3] = {0, 399, 380};
    ASSERT_NE(b->SetIndex(0, corners, 3, TRUE, nullptr), nullptr);
    ExpectNearestEverywhere(b);
}
