// Vertices and polygons: normals, shading, scan preparation, depth order, moves, markers.
#include "platform/geometry/Matrix4.h"
#include "viewengine/buffers/VertexBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A buffer of one polygon through the given corners.
struct PolygonFixture {
    CGLViewVertexBuffer buffer;
    CGLViewIndex* polygon = nullptr;

    // Builds one polygon over all the given corners, in the order given, so that order sets the
    // winding. BuildIndices and ApplyModelMatrixIfDirty then run so the tests see positions as the
    // model matrix places them.
    explicit PolygonFixture(std::initializer_list<std::array<float, 3>> corners) {
        const int n = static_cast<int>(corners.size());
        // Room for n vertices and the one polygon at index 0.
        buffer.Create(3, n, 1);
        std::vector<int> numbers;
        int i = 0;
        for (const auto& c : corners) {
            buffer.SetVertex(i, c.data(), nullptr);
            numbers.push_back(i++);
        }
        // Keeps the returned polygon; the tests call ComputeNormal, Shade, PrepareScan, HitTestNDC
        // and CompareDepth on it.
        polygon = buffer.SetIndex(0, numbers.data(), n, TRUE, nullptr);
        buffer.BuildIndices();
        buffer.ApplyModelMatrixIfDirty();
    }
    // NDC = transformed position (no camera needed for the NDC tests).
    void UsePositionsAsNDC() {
        // Copies each stored position, not the transformed one, into NDC slot 0. The corners' x
        // and y then act directly as screen coordinates, and z as depth, for the calls below that
        // pass 0.
        for (int i = 0; i < buffer.GetVertexCount(); ++i) {
            float* ndc = buffer.VertexAt(i)->GetNDC(0);
            const float* p = buffer.VertexAt(i)->GetPosition();
            ndc[0] = p[0];
            ndc[1] = p[1];
            ndc[2] = p[2];
        }
    }
};

// Absolute tolerance of 1e-6 per component, enough for unit normals such as (0, 0, 1) built from
// integer corners.
void ExpectVector(const float* v, float x, float y, float z) {
    EXPECT_NEAR(v[0], x, 1e-6f);
    EXPECT_NEAR(v[1], y, 1e-6f);
    EXPECT_NEAR(v[2], z, 1e-6f);
}

// Returns a pointer into storage, so the block is usable only while the caller's vector lives and
// is not reassigned. The bytes start zeroed, so every light field not set here stays zero.
tagGLVIEW_LIGHTS* TwoFitLights(std::vector<unsigned char>& storage) {
    storage.assign(164, 0);
    auto* block = reinterpret_cast<tagGLVIEW_LIGHTS*>(storage.data());
    block->size = 164;
    // s = 1/sqrt(6) makes (s, s, -2s) unit length: s² + s² + 4s² = 6s² = 1. The second light
    // points exactly the opposite way.
    const float s = 1.0f / std::sqrt(6.0f);
    const float dirs[2][3] = {{s, s, -2 * s}, {-s, -s, 2 * s}};
    for (int i = 0; i < 2; ++i) {
        tagGLVIEW_LIGHT& l = GLViewLightArray(block)[i];
        l.enabled = 1;
        l.kind = 2;
        for (int c = 0; c < 4; ++c) {
            l.diffuse[c] = l.specular[c] = 1.0f;
            // Ambient is 0.1 for red, green and blue with alpha 1, while diffuse and specular are
            // full white.
            l.ambient[c] = c < 3 ? 0.1f : 1.0f;
        }
        for (int c = 0; c < 3; ++c) {
            l.direction[c] = dirs[i][c];
        }
    }
    return block;
}

} // namespace

// Counter-clockwise corners give (1,0,0) × (0,1,0) = (0,0,1). Swapping the last two corners flips
// the normal to (0,0,-1).
TEST(Polygon, NormalFollowsWindingOrder) {
    PolygonFixture ccw({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    PolygonFixture cw({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    float n[3];
    ASSERT_TRUE(ccw.polygon->ComputeNormal(n));
    ExpectVector(n, 0, 0, 1);
    ASSERT_TRUE(cw.polygon->ComputeNormal(n));
    ExpectVector(n, 0, 0, -1);
}

// A repeated corner is tolerated and still gives +z. Three equal corners give the zero vector yet
// report success. Only the two-corner case fails, and it leaves the output untouched, as the
// sentinel 7 shows.
TEST(Polygon, DegenerateCornersStillGiveANormal) {
    PolygonFixture doubled({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    float n[3];
    ASSERT_TRUE(doubled.polygon->ComputeNormal(n));
    ExpectVector(n, 0, 0, 1);
    PolygonFixture collapsed({{2, 2, 2}, {2, 2, 2}, {2, 2, 2}});
    ASSERT_TRUE(collapsed.polygon->ComputeNormal(n));
    ExpectVector(n, 0, 0, 0);
    PolygonFixture line({{0, 0, 0}, {1, 0, 0}});
    n[0] = 7;
    EXPECT_FALSE(line.polygon->ComputeNormal(n));
    EXPECT_EQ(n[0], 7);
}

TEST(Polygon, ShadeWithDefaultMaterialAndFitLights) {
    std::vector<unsigned char> storage;
    tagGLVIEW_LIGHTS* lights = TwoFitLights(storage);
    const tagGLVIEW_MATERIAL material = GLViewDefaultMaterial();
    PolygonFixture facing({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    float n[3];
    // Shade reads the normal stored on the polygon (the next test writes it through GetNormal), so
    // it is computed here first.
    facing.polygon->ComputeTransformedNormal(n);
    const float view[3] = {0, 0, -1};
    // Shade both returns the colour and stores it on the polygon, as the GetColour check shows.
    const COLORREF colour = facing.polygon->Shade(view, &material, lights, 3);
    EXPECT_GE(GetRValue(colour), 52);
    EXPECT_GE(GetGValue(colour), 52);
    EXPECT_GE(GetBValue(colour), 52);
    EXPECT_EQ(GetRValue(colour), 52); // no diffuse red, specular negligible
    EXPECT_EQ(facing.polygon->GetColour(), colour);
}

TEST(Polygon, RenderModeFourCullsBackFaces) {
    std::vector<unsigned char> storage;
    tagGLVIEW_LIGHTS* lights = TwoFitLights(storage);
    const tagGLVIEW_MATERIAL material = GLViewDefaultMaterial();
    PolygonFixture p({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const float view[3] = {0, 0, -1};
    float* normal = p.polygon->GetNormal();
    // Only z is overwritten. With view direction (0,0,-1), mode 4 culls this face while mode 3
    // still shades it, and with z = 1 the face is kept in mode 4.
    normal[2] = -0.5f;
    EXPECT_EQ(p.polygon->Shade(view, &material, lights, 4), GLVIEW_COLOUR_CULLED);
    EXPECT_NE(p.polygon->Shade(view, &material, lights, 3), GLVIEW_COLOUR_CULLED);
    normal[2] = 1.0f;
    EXPECT_NE(p.polygon->Shade(view, &material, lights, 4), GLVIEW_COLOUR_CULLED);
}

TEST(Polygon, NoEnabledLightGivesBlack) {
    std::vector<unsigned char> storage;
    tagGLVIEW_LIGHTS* lights = TwoFitLights(storage);
    GLViewLightArray(lights)[0].enabled = 0;
    GLViewLightArray(lights)[1].enabled = 0;
    const tagGLVIEW_MATERIAL material = GLViewDefaultMaterial();
    const float n[3] = {0, 0, 1}, v[3] = {0, 0, -1};
    // With both lights disabled the result is 0, black, for this normal and view.
    EXPECT_EQ(ShadeWithLights(n, v, &material, lights), 0u);
}

TEST(Polygon, PrepareScanStartsAtTheFirstTopVertex) {
    PolygonFixture quad({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    quad.UsePositionsAsNDC();
    // Corners 2 at (1,1) and 3 at (0,1) share the top y. The list starts at 2, the first of them
    // in order, follows the winding 2, 3, 0, 1 and closes on 2 again, so four corners give five
    // entries.
    EXPECT_TRUE(quad.polygon->PrepareScan(0));
    CGLViewVertexList* edges = quad.polygon->GetEdgeList();
    ASSERT_EQ(edges->GetCount(), 5);
    EXPECT_EQ(edges->GetAt(0), quad.buffer.VertexAt(2));
    EXPECT_EQ(edges->GetAt(1), quad.buffer.VertexAt(3));
    EXPECT_EQ(edges->GetAt(2), quad.buffer.VertexAt(0));
    EXPECT_EQ(edges->GetAt(4), quad.buffer.VertexAt(2));
    const tagGLVIEW_BOUNDS* b = quad.polygon->GetBounds();
    EXPECT_EQ(b->valid, 1);
    EXPECT_EQ(b->max[0], 1.0f);
    EXPECT_EQ(quad.polygon->GetBoundsMax()[1], 1.0f);
}

TEST(Polygon, HitTestNDCReportsInsideEdgeAndVertex) {
    PolygonFixture quad({{0, 0, 0.5f}, {1, 0, 0.5f}, {1, 1, 0.5f}, {0, 1, 0.5f}});
    quad.UsePositionsAsNDC();
    struct {
        float p[3];
        int expected;
    } cases[] = {{{0.5f, 0.5f, 0}, 1}, {{1.0f, 0.5f, 0}, 1}, {{1, 1, 0}, 7}, {{2, 0.5f, 0}, 0}};
    for (const auto& c : cases) {
        float z = -9;
        EXPECT_EQ(quad.polygon->HitTestNDC(c.p, &z, 0), c.expected);
        if (c.expected == 1) {
            EXPECT_NEAR(z, 0.5f, 1e-6f);
        }
    }
}

TEST(Polygon, CompareDepthOrdersOverlappingAndSeparatePolygons) {
    PolygonFixture farQuad({{0, 0, 0.8f}, {1, 0, 0.8f}, {1, 1, 0.8f}, {0, 1, 0.8f}});
    PolygonFixture nearQuad({{0.2f, 0.2f, 0.1f}, {0.6f, 0.2f, 0.1f}, {0.6f, 0.6f, 0.1f}});
    PolygonFixture tilted({{0, 0, 0.0f}, {1, 0, 0.0f}, {1, 1, 0.9f}, {0, 1, 0.9f}});
    PolygonFixture inner({{0.2f, 0.2f, 0.5f}, {0.4f, 0.2f, 0.5f}, {0.3f, 0.4f, 0.5f}});
    PolygonFixture innerCw({{0.2f, 0.2f, 0.5f}, {0.3f, 0.4f, 0.5f}, {0.4f, 0.2f, 0.5f}});
    // CompareDepth works on NDC, so every fixture needs it filled first.
    for (auto* f : {&farQuad, &nearQuad, &tilted, &inner, &innerCw}) {
        f->UsePositionsAsNDC();
    }
    // Depth ranges apart: decided without looking at x and y.
    EXPECT_EQ(farQuad.polygon->CompareDepth(nearQuad.polygon, 0), 1);
    // Swapping the arguments flips the sign: 1 when the caller lies behind the other polygon, -1
    // when in front.
    EXPECT_EQ(nearQuad.polygon->CompareDepth(farQuad.polygon, 0), -1);
    // Overlapping depth ranges: the inner triangle's corners lie behind the tilted
    // quad's plane (its z there is below 0.5), so the quad is in front of it.
    EXPECT_EQ(inner.polygon->CompareDepth(tilted.polygon, 0), 1);
    // Seen from the quad, no corner or crossing decides; its plane does, whichever
    // way the polygons wind.
    EXPECT_EQ(tilted.polygon->CompareDepth(inner.polygon, 0), -1);
    EXPECT_EQ(tilted.polygon->CompareDepth(innerCw.polygon, 0), -1);
}

TEST(Vertex, MoveByZeroKeepsTheVertexUnderATranslation) {
    CGLViewVertexBuffer buffer;
    buffer.Create(0, 1, 0);
    const float p[3] = {1, 2, 3};
    CGLViewVertex* v = buffer.SetVertex(0, p, nullptr);
    float m[16];
    MakeIdentity(m);
    // Indices 12 and 13 hold the translation, so the matrix moves by (10, 20, 0) and position (1,
    // 2, 3) maps to (11, 22, 3).
    m[12] = 10;
    m[13] = 20;
    buffer.SetModelMatrix(m);
    buffer.ApplyModelMatrixIfDirty();
    const float zero[3] = {0, 0, 0};
    // MoveBy shifts the stored position, and the transformed one follows through the matrix. A
    // zero move must leave both unchanged.
    v->MoveBy(zero);
    ExpectVector(v->GetPosition(), 1, 2, 3);
    ExpectVector(v->GetTransformed(), 11, 22, 3);
    const float delta[3] = {1, 0, 0};
    v->MoveBy(delta);
    ExpectVector(v->GetTransformed(), 12, 22, 3);
    const float world[3] = {0, 0, 0};
    // SetWorldPosition undoes the translation: world (0,0,0) gives the stored position (0-10,
    // 0-20, 0) = (-10, -20, 0).
    v->SetWorldPosition(world);
    ExpectVector(v->GetPosition(), -10, -20, 0);
    ExpectVector(v->GetTransformed(), 0, 0, 0);
    // The position stays in the buffer's packed array.
    int count = 0;
    // Vertex 0's x is the first float of the packed positions, so the change shows there rather
    // than in a copy.
    EXPECT_EQ(buffer.GetVertexArray()->GetPositions(&count)[0], -10.0f);
}

TEST(Vertex, SecondMarkerReplacesTheFirstInOneBlock) {
    CGLViewVertex v;
    tagGLVIEW_MARKER a{}, b{};
    a.kind = GLVIEW_MARKER_SQUARE;
    a.size = 5;
    b.kind = GLVIEW_MARKER_CROSS;
    b.size = 9;
    v.SetMarker(&a);
    const tagGLVIEW_MARKER* block = v.GetMarker();
    // The second marker is written into the block the first one got, so a pointer taken earlier
    // stays valid and sees the new kind and size.
    v.SetMarker(&b);
    EXPECT_EQ(v.GetMarker(), block);
    EXPECT_EQ(v.GetMarker()->kind, GLVIEW_MARKER_CROSS);
    EXPECT_EQ(v.GetMarker()->size, 9);
}

// A vertex made on its own has no position storage until SetPosition gives it one. Selected and
// tagged are separate flags.
TEST(Vertex, FlagsAndOwnPosition) {
    CGLViewVertex v;
    EXPECT_EQ(v.GetPosition(), nullptr);
    v.SetSelected(TRUE);
    v.SetTagged(TRUE);
    v.SetSelected(FALSE);
    EXPECT_FALSE(v.IsSelected());
    EXPECT_TRUE(v.IsTagged());
    int user = 0;
    const float p[3] = {4, 5, 6};
    v.SetPosition(p, &user);
    ExpectVector(v.GetPosition(), 4, 5, 6);
    EXPECT_EQ(v.GetUserData(), &user);
    float attached[3] = {7, 8, 9};
    // AttachPosition makes the vertex use the caller's array itself, so that array must outlive
    // every use of the vertex's position.
    v.AttachPosition(attached, nullptr);
    EXPECT_EQ(v.GetPosition(), attached);
}
