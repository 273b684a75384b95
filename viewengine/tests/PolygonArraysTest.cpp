// The vertex arrays the OpenGL engine draws polygon buffers from: every drawn
// corner at its vertex's position, every polygon's normal on its last corner
// (the one flat shading lights it by), copies only where a vertex ends
// polygons of different normals.
#include "viewengine/buffers/PolygonArrays.h"
#include "viewengine/buffers/VertexBuffer.h"
#include "viewengine/buffers/VertexBufferCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

bool Same3(const float* a, const float* b) {
    return std::memcmp(a, b, 3 * sizeof(float)) == 0;
}

// A buffer of the given vertices and polygons (vertex numbers), inserted or not.
IGLViewVertexBuffer* MakeBuffer(CGLViewVertexBufferCtrl& ctrl,
                                const std::vector<std::vector<float>>& points,
                                const std::vector<std::vector<int>>& polygons, bool insert = true) {
    IGLViewVertexBuffer* b = ctrl.CreateBuffer(GLVIEW_PRIM_SURFACE, static_cast<int>(points.size()),
                                               static_cast<int>(polygons.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        b->SetVertex(static_cast<int>(i), points[i].data(), nullptr);
    }
    for (size_t p = 0; p < polygons.size(); ++p) {
        b->SetIndex(static_cast<int>(p), polygons[p].data(), static_cast<int>(polygons[p].size()),
                    TRUE, nullptr);
    }
    if (insert) {
        ctrl.Insert(b, nullptr);
    }
    return b;
}

// side x side vertices on a wavy surface, its cells as quadrilaterals.
IGLViewVertexBuffer* WavyGrid(CGLViewVertexBufferCtrl& ctrl, int side, bool insert = true) {
    std::vector<std::vector<float>> points;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            points.push_back({static_cast<float>(i), static_cast<float>(j),
                              0.4f * std::sin(1.3f * i) * std::cos(0.9f * j)});
        }
    }
    std::vector<std::vector<int>> quads;
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            const int a = j * side + i;
            quads.push_back({a, a + 1, a + side + 1, a + side});
        }
    }
    return MakeBuffer(ctrl, points, quads, insert);
}

// Six triangles around a centre that each of them ends on, at the given height.
IGLViewVertexBuffer* Fan(CGLViewVertexBufferCtrl& ctrl, float centreHeight) {
    std::vector<std::vector<float>> points;
    std::vector<std::vector<int>> triangles;
    for (int k = 0; k < 6; ++k) {
        const float angle = 1.0471976f * static_cast<float>(k);
        points.push_back({std::cos(angle), std::sin(angle), 0.0f});
        triangles.push_back({k, (k + 1) % 6, 6});
    }
    points.push_back({0.0f, 0.0f, centreHeight});
    return MakeBuffer(ctrl, points, triangles);
}

// The drawn polygons whose outlines the arrays hold: the triangles', then
// the quadrilaterals'.
struct Outlines {
    std::vector<CGLViewIndex*> triangles;
    std::vector<CGLViewIndex*> quads;
    std::vector<CGLViewIndex*> InDrawingOrder() const {
        std::vector<CGLViewIndex*> all = triangles;
        all.insert(all.end(), quads.begin(), quads.end());
        return all;
    }
};

// Every drawn polygon of the buffer, in order, appears in the arrays with
// its corners' positions, its normal on its last corner and its outline
// (closing edge first); the buffer's vertices lead the arrays in their order.
void ExpectArraysHoldTheBuffer(IGLViewVertexBuffer* buffer, const CGLViewPolygonArrays& arrays) {
    const float* positions = arrays.GetPositions();
    const float* normals = arrays.GetNormals();
    CGLViewIndexArray* polygons = buffer->GetIndexArray();
    int triangles = 0, quads = 0;
    Outlines outlines;
    const uint32_t* edge = arrays.GetEdges();
    for (int p = 0; p < polygons->GetCount(); ++p) {
        CGLViewIndex* polygon = polygons->GetAt(p);
        const int n = polygon->GetCount();
        const uint32_t* corners = nullptr;
        if (n == 3 && triangles < arrays.GetTriangleCount()) {
            corners = arrays.GetTriangles() + 3 * triangles++;
        } else if (n == 4 && quads < arrays.GetQuadCount()) {
            corners = arrays.GetQuads() + 4 * quads++;
        } else {
            continue;
        }
        for (int k = 0; k < n; ++k) {
            ASSERT_LT(corners[k], static_cast<uint32_t>(arrays.GetVertexCount())) << p;
            EXPECT_TRUE(Same3(&positions[3 * corners[k]], polygon->GetVertex(k)->GetPosition()))
                << "polygon " << p << " corner " << k;
        }
        float normal[3] = {0.0f, 0.0f, 1.0f};
        polygon->ComputeNormal(normal);
        EXPECT_TRUE(Same3(&normals[3 * corners[n - 1]], normal)) << "polygon " << p;
        (n == 3 ? outlines.triangles : outlines.quads).push_back(polygon);
    }
    for (CGLViewIndex* polygon : outlines.InDrawingOrder()) {
        const int n = polygon->GetCount();
        for (int k = 0; k < n; ++k, edge += 2) {
            ASSERT_LT(edge, arrays.GetEdges() + 2 * arrays.GetEdgeCount());
            const int from = k == 0 ? n - 1 : k - 1;
            EXPECT_TRUE(Same3(&positions[3 * edge[0]], polygon->GetVertex(from)->GetPosition()));
            EXPECT_TRUE(Same3(&positions[3 * edge[1]], polygon->GetVertex(k)->GetPosition()));
        }
    }
    EXPECT_EQ(edge, arrays.GetEdges() + 2 * arrays.GetEdgeCount());
    EXPECT_EQ(arrays.GetTriangleCount(), triangles);
    EXPECT_EQ(arrays.GetQuadCount(), quads);
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    ASSERT_GE(arrays.GetVertexCount(), vertices->GetCount());
    for (int i = 0; i < vertices->GetCount(); ++i) {
        EXPECT_TRUE(Same3(&positions[3 * i], vertices->GetAt(i)->GetPosition())) << i;
    }
}

struct Case {
    std::string name;
    std::function<IGLViewVertexBuffer*(CGLViewVertexBufferCtrl&)> build;
    int triangles;
    int quads;
    int extraVertices; // beyond the buffer's own
};

TEST(PolygonArrays, HoldEveryDrawnPolygonWithItsNormalOnItsLastCorner) {
    const std::vector<Case> cases = {
        // No vertex ends two quadrilaterals: nothing is copied.
        {"wavy grid", [](auto& c) { return WavyGrid(c, 6); }, 0, 25, 0},
        // The raised centre ends six triangles of six normals: five copies.
        {"raised fan", [](auto& c) { return Fan(c, 0.7f); }, 6, 0, 5},
        // A flat fan's triangles share their normal: the centre is not copied.
        {"flat fan", [](auto& c) { return Fan(c, 0.0f); }, 6, 0, 0},
        // Only triangles and quadrilaterals are drawn; vertex 2 ends the
        // triangle and the last quadrilateral, whose normals differ.
        {"mixed sizes",
         [](auto& c) {
             return MakeBuffer(c, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}, {-1, 0.5f, 0}},
                               {{0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3, 4}, {0, 1}, {4, 0, 3, 2}});
         },
         1, 2, 1},
        // Vertices not numbered yet (the buffer was never inserted) are found all the same.
        {"unnumbered vertices", [](auto& c) { return WavyGrid(c, 5, false); }, 0, 16, 0},
        // A corner that is no vertex of the buffer is added at the end.
        {"corner of another buffer",
         [](auto& c) {
             IGLViewVertexBuffer* other = Fan(c, 0.3f);
             IGLViewVertexBuffer* b = WavyGrid(c, 3);
             b->GetIndexArray()->GetAt(2)->SetVertex(1, other->GetVertexArray()->GetAt(6));
             return b;
         },
         0, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGLViewVertexBufferCtrl ctrl;
        IGLViewVertexBuffer* buffer = c.build(ctrl);
        const CGLViewPolygonArrays arrays(buffer);
        EXPECT_EQ(arrays.GetTriangleCount(), c.triangles);
        EXPECT_EQ(arrays.GetQuadCount(), c.quads);
        EXPECT_EQ(arrays.GetVertexCount(), buffer->GetVertexArray()->GetCount() + c.extraVertices);
        ExpectArraysHoldTheBuffer(buffer, arrays);
        if (std::find(ctrl.Begin(), ctrl.End(), buffer) == ctrl.End()) {
            delete buffer; // never inserted: still the maker's
        }
    }
}

} // namespace
