// Vertex buffers and their control: creation, indices, flags, matrices, bounds.
#include "viewengine/buffers/VertexBuffer.h"
#include "platform/geometry/Matrix4.h"
#include "viewengine/buffers/VertexBufferCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Creates a buffer of `n` vertices along x (x = 0, 1, 2, ...) at height z.
IGLViewVertexBuffer* LineOfPoints(IGLViewVertexBufferCtrl& ctrl, int type, int n, float z = 0) {
    // The buffer is created with no indices. Vertex i is placed at (i, 0, z).
    IGLViewVertexBuffer* b = ctrl.CreateBuffer(type, n, 0);
    for (int i = 0; i < n; ++i) {
        const float p[3] = {static_cast<float>(i), 0.0f, z};
        b->SetVertex(i, p, nullptr);
    }
    return b;
}

} // namespace

// IsVisible returns the raw flag bit, 2, rather than TRUE, so callers must test it for non-zero.
// Create sets depth testing by type: on for type 5, off for type 2.
TEST(VertexBuffer, ConstructionDefaults) {
    CGLViewVertexBuffer b;
    EXPECT_EQ(b.GetType(), 3);
    EXPECT_EQ(b.GetDisplayList(), -1);
    EXPECT_TRUE(b.IsActive());
    EXPECT_TRUE(b.IsVisible());
    EXPECT_TRUE(b.IsPickable());
    EXPECT_FALSE(b.HasMarkers());
    EXPECT_EQ(b.IsVisible(), 2); // the bit itself
    COLORREF colour;
    float alpha;
    b.GetColour(&colour, &alpha);
    EXPECT_EQ(colour, 0u);
    EXPECT_EQ(alpha, 1.0f);
    const tagGLVIEW_MATERIAL* m = b.GetMaterialPtr();
    EXPECT_NEAR(m->diffuse[1], 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(m->shininess, 50.0f);
    b.Create(5, 0, 0);
    EXPECT_TRUE(b.IsDepthTest());
    b.Create(2, 0, 0);
    EXPECT_FALSE(b.IsDepthTest());
}

// Inserting a type 1 buffer of five vertices pairs them as (0, 1) and (2, 3), giving two indices.
// The odd fifth vertex gets no segment but still carries its number 4.
TEST(VertexBuffer, SegmentsPairConsecutiveVertices) {
    CGLViewVertexBufferCtrl ctrl;
    IGLViewVertexBuffer* b = LineOfPoints(ctrl, 1, 5);
    ctrl.Insert(b, nullptr);
    CGLViewIndexArray* indices = b->GetIndexArray();
    ASSERT_EQ(indices->GetCount(), 2);
    auto* buffer = static_cast<CGLViewVertexBuffer*>(b);
    EXPECT_EQ(indices->GetAt(0)->GetVertex(0), buffer->VertexAt(0));
    EXPECT_EQ(indices->GetAt(0)->GetVertex(1), buffer->VertexAt(1));
    EXPECT_EQ(indices->GetAt(1)->GetVertex(0), buffer->VertexAt(2));
    EXPECT_EQ(indices->GetAt(1)->GetVertex(1), buffer->VertexAt(3));
    EXPECT_EQ(buffer->VertexAt(4)->GetIndex(), 4);
}

// A type 2 buffer gets one open index holding all six vertices in order.
TEST(VertexBuffer, PolylineHoldsAllVerticesOpen) {
    CGLViewVertexBufferCtrl ctrl;
    IGLViewVertexBuffer* b = LineOfPoints(ctrl, 2, 6);
    ctrl.Insert(b, nullptr);
    ASSERT_EQ(b->GetIndexArray()->GetCount(), 1);
    EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetCount(), 6);
    EXPECT_FALSE(b->GetIndexArray()->GetAt(0)->IsClosed());
}

// Create(3, 3, 1) gives three vertices and one index. Vertex numbers 3 and -1 are out of range,
// and so are index slot 1 and corner numbers 3 and -1. Each refusal returns null and leaves slot 0
// empty.
TEST(VertexBuffer, SetVertexAndSetIndexRefuseBadNumbers) {
    CGLViewVertexBuffer b;
    b.Create(3, 3, 1);
    const float p[3] = {1, 2, 3};
    EXPECT_EQ(b.SetVertex(3, p, nullptr), nullptr);
    EXPECT_EQ(b.SetVertex(-1, p, nullptr), nullptr);
    int user = 0;
    CGLViewVertex* v = b.SetVertex(2, p, &user);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetUserData(), &user);
    const int good[3] = {0, 1, 2}, bad[3] = {0, 1, 3}, negative[3] = {0, -1, 2};
    EXPECT_EQ(b.SetIndex(1, good, 3, TRUE, nullptr), nullptr);
    EXPECT_EQ(b.SetIndex(0, bad, 3, TRUE, nullptr), nullptr);
    EXPECT_EQ(b.SetIndex(0, negative, 3, TRUE, nullptr), nullptr);
    EXPECT_EQ(b.IndexAt(0)->GetCount(), 0); // unchanged
    CGLViewIndex* polygon = b.SetIndex(0, good, 3, TRUE, &user);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->GetVertex(2), v);
    EXPECT_EQ(polygon->GetUserData(), &user);
}

// SetSize(1000) moves the packed array. Vertex 1 must then point at packed + 3, and its y of 2
// must sit at packed[4].
TEST(VertexBuffer, ResizingTheVertexArrayKeepsPositionsAttached) {
    CGLViewVertexBuffer b;
    b.Create(0, 2, 0);
    const float p[3] = {1, 2, 3};
    b.SetVertex(1, p, nullptr);
    IGLViewVertexArray* vertices = b.GetVertexArray();
    vertices->SetSize(1000); // the packed array moves
    int count = 0;
    const float* packed = vertices->GetPositions(&count);
    EXPECT_EQ(count, 1000);
    EXPECT_EQ(vertices->GetAt(1)->GetPosition(), packed + 3);
    EXPECT_EQ(packed[4], 2.0f);
}

// Sizes in turn, each with its own fill: the positions kept through a
// resize hold their values, those that come (back) into use are zero, and
// the attached vertices point into the packed array wherever it moved.
TEST(VertexBuffer, ResizedVertexArrayKeepsPositionsAndZeroesNewOnes) {
    // Vertex i is written with x = i + 1, so a zero x marks a position that was never written or
    // was dropped by a shrink. For example, going from 3 to 1 keeps x = 1 at 0, and growing on to
    // 5 gives zeros at 1..4. The inner loop then fills only the new tail, from min(size, n).
    CGLViewVertexBuffer b;
    b.Create(0, 0, 0);
    IGLViewVertexArray* vertices = b.GetVertexArray();
    int size = 0;
    for (int n : {3, 1, 5, 5, 1000, 2, 40000, 0, 7}) {
        vertices->SetSize(n);
        int count = 0;
        const float* packed = vertices->GetPositions(&count);
        ASSERT_EQ(count, n);
        for (int i = 0; i < n; ++i) {
            const float expected = i < size ? static_cast<float>(i + 1) : 0.0f;
            ASSERT_EQ(packed[3 * i], expected) << n << " " << i;
            ASSERT_EQ(packed[3 * i + 2], 0.0f) << n << " " << i;
            if (i < size) {
                ASSERT_EQ(vertices->GetAt(i)->GetPosition(), packed + 3 * i) << n << " " << i;
            }
        }
        for (int i = std::min(size, n); i < n; ++i) {
            const float p[3] = {static_cast<float>(i + 1), 0, 0};
            b.SetVertex(i, p, nullptr);
        }
        size = n;
    }
}

// The first ApplyModelMatrices applies what Insert left pending, and a second call finds nothing
// pending. A hidden buffer's new matrix, a y translation of 5, waits until the buffer is shown
// again, and then vertex 1's transformed y becomes 5.
TEST(VertexBuffer, HiddenBufferKeepsItsMatrixPending) {
    CGLViewVertexBufferCtrl ctrl;
    IGLViewVertexBuffer* b = LineOfPoints(ctrl, 0, 2);
    ctrl.Insert(b, nullptr);
    EXPECT_TRUE(ctrl.ApplyModelMatrices());
    EXPECT_FALSE(ctrl.ApplyModelMatrices());
    b->SetVisible(FALSE);
    float m[16];
    MakeIdentity(m);
    m[13] = 5;
    b->SetModelMatrix(m);
    EXPECT_FALSE(ctrl.ApplyModelMatrices());
    b->SetVisible(TRUE);
    EXPECT_TRUE(ctrl.ApplyModelMatrices());
    EXPECT_EQ(static_cast<CGLViewVertexBuffer*>(b)->VertexAt(1)->GetTransformed()[1], 5.0f);
}

// All three colour bytes, including the low 1, and the alpha must come back exactly as set.
TEST(VertexBuffer, ColourBytesRoundTrip) {
    CGLViewVertexBuffer b;
    b.SetColour(RGB(255, 128, 1), 0.5f);
    COLORREF c;
    float alpha;
    b.GetColour(&c, &alpha);
    EXPECT_EQ(c, RGB(255, 128, 1));
    EXPECT_EQ(alpha, 0.5f);
}

// Only the visible buffer counts toward the bounds: x from 0 to 2, z = 1. The unpickable 50-point
// guide at z = -9 and the hidden 80-point buffer at z = 9 would widen them if included.
// Transformed bounds add the x translation of 100. With no buffer counting, both calls return
// false and leave min and max untouched.
TEST(VertexBufferCtrl, BoundsIgnoreHiddenAndUnpickableBuffers) {
    CGLViewVertexBufferCtrl ctrl;
    IGLViewVertexBuffer* visible = LineOfPoints(ctrl, 0, 3, 1.0f);
    IGLViewVertexBuffer* guide = LineOfPoints(ctrl, 6, 50, -9.0f);
    IGLViewVertexBuffer* hidden = LineOfPoints(ctrl, 0, 80, 9.0f);
    guide->SetPickable(FALSE);
    hidden->SetVisible(FALSE);
    ctrl.Insert(guide, nullptr);
    ctrl.Insert(visible, nullptr);
    ctrl.Insert(hidden, nullptr);
    float min[3] = {}, max[3] = {};
    ASSERT_TRUE(ctrl.GetBounds(min, max));
    EXPECT_EQ(max[0], 2.0f);
    EXPECT_EQ(min[2], 1.0f);
    EXPECT_EQ(max[2], 1.0f);
    float m[16];
    MakeIdentity(m);
    m[12] = 100;
    visible->SetModelMatrix(m);
    ASSERT_TRUE(ctrl.GetTransformedBounds(min, max));
    EXPECT_EQ(min[0], 100.0f);
    EXPECT_EQ(max[0], 102.0f);
    visible->SetVisible(FALSE);
    min[0] = 7;
    EXPECT_FALSE(ctrl.GetBounds(min, max));
    EXPECT_EQ(min[0], 7.0f); // untouched
}

// Insert places b before the position it is given, so a, c becomes a, b, c. Removing a buffer not
// in the list changes nothing, and Remove(nullptr) empties the list.
TEST(VertexBufferCtrl, InsertBeforeAndRemove) {
    CGLViewVertexBufferCtrl ctrl;
    IGLViewVertexBuffer* a = LineOfPoints(ctrl, 0, 1);
    IGLViewVertexBuffer* b = LineOfPoints(ctrl, 0, 1);
    IGLViewVertexBuffer* c = LineOfPoints(ctrl, 0, 1);
    ctrl.Insert(a, nullptr);
    ctrl.Insert(c, nullptr);
    ctrl.Insert(b, ctrl.Begin() + 1);
    ASSERT_EQ(ctrl.GetCount(), 3);
    EXPECT_EQ(ctrl.Begin()[1], b);
    EXPECT_EQ(ctrl.End() - ctrl.Begin(), 3);
    CGLViewVertexBuffer stranger;
    ctrl.Remove(&stranger); // not in the list: left alone
    EXPECT_EQ(ctrl.GetCount(), 3);
    ctrl.Remove(b);
    EXPECT_EQ(ctrl.GetCount(), 2);
    EXPECT_EQ(ctrl.GetBuffers()[1], c);
    ctrl.Remove(nullptr);
    EXPECT_EQ(ctrl.GetCount(), 0);
}

// Many buffers taken out at once: the named ones go, the others keep their
// order, a name not in the list (or named twice) changes nothing more.
TEST(VertexBufferCtrl, RemoveBuffersTakesTheNamedOnesOutAtOnce) {
    // Each entry in named is a list position, or -1 for a stranger buffer or -2 for null. The
    // entries in left are the positions expected to remain, in order.
    struct Case {
        const char* what;
        std::vector<int> named; // positions in the list; -1 a stranger, -2 null
        std::vector<int> left;
    };
    const Case cases[] = {
        {"none", {}, {0, 1, 2, 3, 4}},
        {"every second", {1, 3}, {0, 2, 4}},
        {"out of order and twice", {4, 0, 4}, {1, 2, 3}},
        {"a stranger and null", {-1, 2, -2}, {0, 1, 3, 4}},
        {"all", {3, 1, 0, 2, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGLViewVertexBufferCtrl ctrl;
        std::vector<IGLViewVertexBuffer*> buffers;
        for (int i = 0; i < 5; ++i) {
            buffers.push_back(LineOfPoints(ctrl, 0, 1));
            ctrl.Insert(buffers.back(), nullptr);
        }
        CGLViewVertexBuffer stranger;
        std::vector<IGLViewVertexBuffer*> named;
        for (const int i : c.named) {
            named.push_back(i >= 0 ? buffers[static_cast<size_t>(i)]
                                   : (i == -1 ? &stranger : nullptr));
        }
        ctrl.RemoveBuffers(named.data(), static_cast<int>(named.size()));
        std::vector<IGLViewVertexBuffer*> expected;
        for (const int i : c.left) {
            expected.push_back(buffers[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(std::vector<IGLViewVertexBuffer*>(ctrl.Begin(), ctrl.End()), expected);
    }
}

// The polygon's colour comes from the buffer colour. Its opacity comes from the material's diffuse
// alpha of 0.25, not from the 1.0 given to SetColour.
TEST(VertexBufferCtrl, ApplyShadingUsesMaterialColourAndAlpha) {
    CGLViewVertexBufferCtrl ctrl;
    IGLViewVertexBuffer* b = ctrl.CreateBuffer(3, 3, 1);
    const float p[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        b->SetVertex(i, p[i], nullptr);
    }
    const int corners[3] = {0, 1, 2};
    b->SetIndex(0, corners, 3, TRUE, nullptr);
    b->SetColour(RGB(10, 20, 30), 1.0f);
    b->GetMaterialPtr()->diffuse[3] = 0.25f;
    ctrl.Insert(b, nullptr);
    const float view[3] = {0, 0, -1};
    ctrl.GetList()->ApplyShading(FALSE, view, nullptr, 3);
    EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetColour(), RGB(10, 20, 30));
    EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetOpacity(), 0.25f);
}
