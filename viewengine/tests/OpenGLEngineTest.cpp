// The OpenGL engine drawing into an off-screen context: background, lit and
// emissive polygons, depth test, render modes, points and segments, scissor
// and snapshot.
#include "OpenGLEngineSupport.h"

#include "platform/ui/gdi/BitmapInfo.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// A square of half-size h around (cx, cy) at depth z, counter-clockwise on the window.
std::vector<float> Square(float cx, float cy, float h, float z) {
    return {cx - h, cy - h, z, cx + h, cy - h, z, cx + h, cy + h, z, cx - h, cy + h, z};
}

// Window column and row of world x, y (the identity camera).
int Column(float x) {
    return static_cast<int>((x + 1.0f) * 0.5f * OpenGLEngineTest::W);
}
int Row(float y) {
    return static_cast<int>((1.0f - y) * 0.5f * OpenGLEngineTest::H);
}

TEST_F(OpenGLEngineTest, EqualBackgroundColoursClearTheWholeWindow) {
    Paint(0x102030, 0x102030);
    EXPECT_EQ(CountDiffering(0, 0, W - 1, H - 1, Rgb{0x30, 0x20, 0x10}), 0);
    EXPECT_EQ(view.overlays, 1);
}

TEST_F(OpenGLEngineTest, DifferentBackgroundColoursGiveAVerticalGradient) {
    Paint(RGB(0, 0, 0), RGB(0, 200, 0));
    EXPECT_LE(At(10, 0).g, 5);                 // the first row is the top colour
    EXPECT_GE(At(10, H - 1).g, 195);           // the last row is the bottom colour
    EXPECT_EQ(At(0, H - 1), At(W - 1, H - 1)); // every column of a row alike, last one included
    for (int y = 1; y < H; ++y) {
        EXPECT_GE(At(5, y).g, At(5, y - 1).g) << "row " << y;
    }
}

TEST_F(OpenGLEngineTest, LitTriangleFacingTheLightShowsItsDiffuseColour) {
    IGLViewVertexBuffer* b =
        AddBuffer(GLVIEW_PRIM_POLYGONS, {-0.8f, -0.8f, 0, 0.8f, -0.8f, 0, 0, 0.8f, 0}, {3}, 0);
    tagGLVIEW_MATERIAL m{};
    m.colour[3] = m.diffuse[3] = m.ambient[3] = m.specular[3] = m.emission[3] = 1;
    m.diffuse[0] = 1.0f; // red diffuse only
    b->SetMaterial(&m);
    // Light 0: white, straight in front of the triangle. Light 1: green but switched off.
    std::vector<int32_t> block((4 + 2 * 80) / 4, 0);
    auto* lights = reinterpret_cast<tagGLVIEW_LIGHTS*>(block.data());
    lights->size = 4 + 2 * 80;
    tagGLVIEW_LIGHT& white = GLViewLightArray(lights)[0];
    white.enabled = 1;
    white.diffuse[0] = white.diffuse[1] = white.diffuse[2] = white.diffuse[3] = 1;
    white.position[2] = 100; // on the side the triangle's normal points to
    white.direction[2] = -1;
    tagGLVIEW_LIGHT& green = GLViewLightArray(lights)[1];
    green.enabled = 0;
    green.diffuse[1] = green.diffuse[3] = 1;
    green.position[2] = 100;
    ASSERT_EQ(device->SetLights(lights), lights->size);
    SetRenderMode(GLVIEW_RENDER_SHADED);
    Paint();
    const Rgb centre = At(W / 2, H / 2 + 4);
    EXPECT_GE(centre.r, 200) << centre;
    EXPECT_LE(centre.g, 5) << centre;
    EXPECT_LE(centre.b, 5) << centre;
    EXPECT_EQ(At(2, 2), kGrey); // outside the triangle
}

TEST_F(OpenGLEngineTest, NearerPolygonWinsAndABufferWithoutDepthTestDrawsOverAll) {
    SetRenderMode(GLVIEW_RENDER_SHADED);
    IGLViewVertexBuffer* nearRed =
        AddBuffer(GLVIEW_PRIM_POLYGONS, Square(-0.2f, 0, 0.5f, -0.5f), {4}, 0);
    Emissive(nearRed, 1, 0, 0);
    IGLViewVertexBuffer* farGreen =
        AddBuffer(GLVIEW_PRIM_POLYGONS, Square(0.2f, 0, 0.5f, 0.5f), {4}, 0);
    Emissive(farGreen, 0, 1, 0);
    IGLViewVertexBuffer* blue =
        AddBuffer(GLVIEW_PRIM_POLYGONS, Square(0.6f, 0.6f, 0.2f, 0.9f), {4}, 0);
    Emissive(blue, 0, 0, 1);
    blue->SetDepthTest(FALSE);
    Paint();
    const Rgb red{255, 0, 0};
    const Rgb green{0, 255, 0};
    EXPECT_EQ(At(Column(0.0f), Row(0.0f)), red);   // overlap: the nearer red quad
    EXPECT_EQ(At(Column(0.6f), Row(0.0f)), green); // green alone
    EXPECT_EQ(At(Column(-0.6f), Row(0.0f)), red);  // red alone
    // Blue is farthest but ignores depth: it covers green where they overlap.
    EXPECT_EQ(At(Column(0.6f), Row(0.45f)), (Rgb{0, 0, 255}));
}

TEST_F(OpenGLEngineTest, TrianglesAndQuadsAreDrawnPentagonsAreNot) {
    SetRenderMode(GLVIEW_RENDER_SHADED);
    std::vector<float> xyz = {-0.9f, -0.3f, 0, -0.5f, -0.3f, 0, -0.7f, 0.3f, 0}; // triangle
    const std::vector<float> quad = Square(0, 0, 0.2f, 0);
    xyz.insert(xyz.end(), quad.begin(), quad.end());
    const float pentagon[] = {0.5f, -0.2f, 0,    0.8f, -0.2f, 0,    0.9f, 0.1f,
                              0,    0.65f, 0.3f, 0,    0.4f,  0.1f, 0};
    xyz.insert(xyz.end(), std::begin(pentagon), std::end(pentagon));
    IGLViewVertexBuffer* b = AddBuffer(GLVIEW_PRIM_SURFACE, xyz, {3, 4, 5}, 0);
    Emissive(b, 1, 1, 0);
    Paint();
    const Rgb yellow{255, 255, 0};
    EXPECT_EQ(At(Column(-0.7f), Row(-0.1f)), yellow);
    EXPECT_EQ(At(Column(0.0f), Row(0.0f)), yellow);
    EXPECT_EQ(CountDiffering(Column(0.4f), Row(0.3f), Column(0.9f), Row(-0.2f), kGrey), 0);
}

TEST_F(OpenGLEngineTest, HiddenLineModeShowsOnlyTheEdgesOfFrontFaces) {
    SetRenderMode(GLVIEW_RENDER_HIDDENLINE);
    std::vector<float> xyz = Square(-0.5f, 0, 0.3f, 0); // counter-clockwise: front
    std::vector<float> back = Square(0.5f, 0, 0.3f, 0);
    // Reverse the second square's corners: clockwise on the window, a back face.
    for (int i = 3; i >= 0; --i) {
        xyz.insert(xyz.end(), back.begin() + 3 * i, back.begin() + 3 * i + 3);
    }
    AddBuffer(GLVIEW_PRIM_POLYGONS, xyz, {4, 4}, RGB(255, 255, 255));
    Paint();
    const int frontEdges =
        CountDiffering(Column(-0.9f), Row(0.4f), Column(-0.1f), Row(-0.4f), kGrey);
    EXPECT_GT(frontEdges, 40);                      // the outline of the front square
    EXPECT_EQ(At(Column(-0.5f), Row(0.0f)), kGrey); // not filled
    EXPECT_EQ(CountDiffering(Column(0.1f), Row(0.4f), Column(0.9f), Row(-0.4f), kGrey), 0);
}

TEST_F(OpenGLEngineTest, PointModeDrawsAPolygonBufferAsItsVertices) {
    SetRenderMode(GLVIEW_RENDER_POINTS);
    // Corners on pixel centres: columns 16 and 47, rows 12 and 35.
    const float x = 1 - 16.5f / W * 2;
    const float y = 1 - 12.5f / H * 2;
    IGLViewVertexBuffer* b = AddBuffer(
        GLVIEW_PRIM_POLYGONS, {-x, -y, 0, x, -y, 0, x, y, 0, -x, y, 0}, {4}, RGB(255, 0, 255));
    b->SetLineWidthAndPointSize(1, 3);
    Paint();
    EXPECT_EQ(At(Column(0.0f), Row(0.0f)), kGrey); // the inside stays empty
    // Each corner shows as a 3 x 3 dot: 4 x 9 pixels of the colour.
    int magenta = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            magenta += At(x, y) == (Rgb{255, 0, 255}) ? 1 : 0;
        }
    }
    EXPECT_EQ(magenta, 36);
}

TEST_F(OpenGLEngineTest, PointsAndSegmentsComeFromTheVertexArrays) {
    SetRenderMode(GLVIEW_RENDER_WIREFRAME);
    // One point at the centre of pixel (16, 12), size 1.
    const float px = (16.5f / W) * 2 - 1;
    const float py = 1 - (12.5f / H) * 2;
    IGLViewVertexBuffer* point = AddBuffer(GLVIEW_PRIM_POINTS, {px, py, 0}, {}, RGB(0, 255, 0));
    point->SetLineWidthAndPointSize(1, 1);
    // A horizontal segment through the middle of row 30.
    const float sy = 1 - (30.5f / H) * 2;
    AddBuffer(GLVIEW_PRIM_SEGMENTS, {-0.5f, sy, 0, 0.5f, sy, 0}, {}, RGB(0, 0, 255));
    Paint();
    EXPECT_EQ(At(16, 12), (Rgb{0, 255, 0}));
    EXPECT_EQ(CountDiffering(10, 7, 22, 17, kGrey), 1); // exactly one pixel
    EXPECT_EQ(At(W / 2, 30), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(W / 2, 29), kGrey);
    EXPECT_EQ(At(W / 2, 31), kGrey);
}

TEST_F(OpenGLEngineTest, ClipCoversTheRectanglesLastRowAndColumn) {
    Paint();
    const RECT clip{10, 8, 20, 16};
    Engine()->SetClip(&clip);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Engine()->SetClip(nullptr);
    ReadBack();
    const Rgb white{255, 255, 255};
    EXPECT_EQ(At(10, 8), white);
    EXPECT_EQ(At(20, 16), white);
    EXPECT_EQ(At(9, 8), kGrey);
    EXPECT_EQ(At(21, 16), kGrey);
    EXPECT_EQ(At(20, 17), kGrey);
    EXPECT_EQ(CountDiffering(0, 0, W - 1, H - 1, kGrey), 11 * 9);
}

TEST_F(OpenGLEngineTest, SnapshotIsA24BitBitmapOfTheScene) {
    Paint(RGB(10, 20, 30), RGB(10, 20, 30));
    // The drawing buffer after the paint no longer matters: the snapshot draws again.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    void* image = nullptr;
    const int size = device->Snapshot(dc.get(), &image);
    ASSERT_NE(image, nullptr);
    const int width = W - 1;
    const int height = H - 1;
    const int stride = static_cast<int>(DibStride(width, 24));
    EXPECT_EQ(size, 54 + stride * height);
    const auto* bytes = static_cast<const unsigned char*>(image);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    std::memcpy(&file, bytes, sizeof(file));
    std::memcpy(&info, bytes + 14, sizeof(info));
    const WORD magic = file.bfType; // copies: the packed header's fields are unaligned
    const DWORD fileSize = file.bfSize;
    const DWORD offset = file.bfOffBits;
    EXPECT_EQ(magic, 0x4D42);
    EXPECT_EQ(fileSize, static_cast<DWORD>(size));
    EXPECT_EQ(offset, 54u);
    EXPECT_EQ(info.biSize, 40u);
    EXPECT_EQ(info.biWidth, width);
    EXPECT_EQ(info.biHeight, height);
    EXPECT_EQ(info.biBitCount, 24);
    // Blue, green, red of the first and the last pixel.
    const unsigned char* first = bytes + 54;
    const unsigned char* last = bytes + 54 + stride * (height - 1) + 3 * (width - 1);
    for (const unsigned char* p : {first, last}) {
        EXPECT_EQ(p[0], 30);
        EXPECT_EQ(p[1], 20);
        EXPECT_EQ(p[2], 10);
    }
    std::free(image);
}

} // namespace

namespace {

TEST_F(OpenGLEngineTest, APrinterDcReceivesTheSceneAsAnImage) {
    SetRenderMode(GLVIEW_RENDER_SHADED);
    IGLViewVertexBuffer* b = AddBuffer(GLVIEW_PRIM_POLYGONS, Square(0, 0, 0.5f, 0), {4}, 0);
    Emissive(b, 1, 0, 0);
    CDC printer;
    ASSERT_TRUE(printer.CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = W;
    info.bmiHeader.biHeight = H;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    CBitmap page;
    void* bits = nullptr;
    ASSERT_TRUE(page.CreateDIBSection(&info, &bits));
    printer.SelectObject(&page);
    printer.FillSolidRect(0, 0, W, H, RGB(255, 255, 255));
    printer.SetPrinting(TRUE);
    view.top = view.bottom = RGB(10, 20, 30);
    device->PrepareBuffers();
    EXPECT_TRUE(device->Present(&printer, &view, nullptr));
    EXPECT_EQ(printer.GetPixel(2, 2), RGB(10, 20, 30));
    EXPECT_EQ(printer.GetPixel(W / 2, H / 2), RGB(255, 0, 0));
    EXPECT_EQ(printer.GetPixel(W - 1, H - 1), RGB(255, 255, 255)); // the image is (W-1) x (H-1)
}

} // namespace

namespace {

// A wavy surface over most of the window: cells of a grid, most of them
// quadrilaterals and every third one two triangles, all counter-clockwise.
struct WavySurface {
    static constexpr int N = 12; // cells per side
    std::vector<float> points;   // (N + 1)^2 vertices, row by row
    std::vector<std::vector<int>> polygons;

    WavySurface() {
        for (int j = 0; j <= N; ++j) {
            for (int i = 0; i <= N; ++i) {
                const float x = -0.9f + 1.8f * i / N;
                const float y = -0.9f + 1.8f * j / N;
                points.insert(points.end(), {x, y, 0.3f * std::sin(4 * x) * std::cos(3 * y)});
            }
        }
        for (int j = 0; j < N; ++j) {
            for (int i = 0; i < N; ++i) {
                const int a = j * (N + 1) + i;
                const int b = a + 1, c = a + N + 2, d = a + N + 1;
                if ((i + j) % 3 == 0) {
                    polygons.push_back({a, b, c});
                    polygons.push_back({a, c, d});
                } else {
                    polygons.push_back({a, b, c, d});
                }
            }
        }
    }

    const float* Point(int v) const { return &points[3 * static_cast<size_t>(v)]; }

    // A polygon buffer of the surface, its polygons on shared vertices.
    IGLViewVertexBuffer* AddTo(IGLViewVertexBufferCtrl* buffers) const {
        const int n = static_cast<int>(points.size() / 3);
        IGLViewVertexBuffer* b =
            buffers->CreateBuffer(GLVIEW_PRIM_POLYGONS, n, static_cast<int>(polygons.size()));
        for (int i = 0; i < n; ++i) {
            b->SetVertex(i, Point(i), nullptr);
        }
        for (size_t p = 0; p < polygons.size(); ++p) {
            b->SetIndex(static_cast<int>(p), polygons[p].data(),
                        static_cast<int>(polygons[p].size()), TRUE, nullptr);
        }
        buffers->Insert(b, nullptr);
        return b;
    }
};

// The surface drawn from vertices that its polygons share looks exactly as
// when every polygon has vertices of its own: each polygon is lit by its own
// normal, whichever polygons its corners also belong to.
TEST_F(OpenGLEngineTest, PolygonsSharingVerticesAreLitByTheirOwnNormals) {
    tagGLVIEW_LIGHT light{};
    light.enabled = 1;
    for (int k = 0; k < 4; ++k) {
        light.diffuse[k] = light.specular[k] = 1.0f;
    }
    // Close to the surface on the side its normals face, so that it falls unevenly.
    const float at[3] = {0.4f, 0.3f, 0.8f};
    std::memcpy(light.position, at, sizeof at);
    light.direction[2] = 1.0f;
    std::vector<int32_t> block((4 + 80) / 4, 0);
    auto* lights = reinterpret_cast<tagGLVIEW_LIGHTS*>(block.data());
    lights->size = 4 + 80;
    GLViewLightArray(lights)[0] = light;
    ASSERT_EQ(device->SetLights(lights), lights->size);

    const WavySurface surface;
    IGLViewVertexBuffer* shared = surface.AddTo(Buffers());
    std::vector<float> corners;
    std::vector<int> cornerCounts;
    for (const std::vector<int>& polygon : surface.polygons) {
        for (int v : polygon) {
            corners.insert(corners.end(), surface.Point(v), surface.Point(v) + 3);
        }
        cornerCounts.push_back(static_cast<int>(polygon.size()));
    }
    IGLViewVertexBuffer* separate = AddBuffer(GLVIEW_PRIM_POLYGONS, corners, cornerCounts, 0);
    for (IGLViewVertexBuffer* b : {shared, separate}) {
        tagGLVIEW_MATERIAL m{};
        b->GetMaterial(&m);
        m.colour[0] = 1.0f; // the lines' colour
        b->SetMaterial(&m);
    }

    for (int mode : {GLVIEW_RENDER_WIREFRAME, GLVIEW_RENDER_HIDDENLINE, GLVIEW_RENDER_SHADED,
                     GLVIEW_RENDER_SHADED_CULL}) {
        SCOPED_TRACE(mode);
        SetRenderMode(mode);
        separate->SetVisible(FALSE);
        Paint();
        const std::vector<unsigned char> fromShared = pixels;
        shared->SetVisible(FALSE);
        separate->SetVisible(TRUE);
        Paint();
        shared->SetVisible(TRUE);
        EXPECT_TRUE(fromShared == pixels);
        if (mode != GLVIEW_RENDER_SHADED) {
            continue;
        }
        // The light falls unevenly: the polygons show many shades.
        std::set<int> shades;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const Rgb c = At(x, y);
                shades.insert((c.r << 16) | (c.g << 8) | c.b);
            }
        }
        EXPECT_GE(shades.size(), 30u);
    }
}

// The wire frame shows exactly what OpenGL draws for the polygons drawn as
// lines, in an opaque colour and in a translucent one (an edge that two
// polygons share is blended twice, in the same order).
TEST_F(OpenGLEngineTest, WireFrameIsThePolygonsDrawnAsLines) {
    const WavySurface surface;
    IGLViewVertexBuffer* b = surface.AddTo(Buffers());
    SetRenderMode(GLVIEW_RENDER_WIREFRAME);
    for (float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        const float colour[4] = {1.0f, 0.5f, 0.0f, alpha};
        tagGLVIEW_MATERIAL m{};
        b->GetMaterial(&m);
        std::memcpy(m.colour, colour, sizeof colour);
        b->SetMaterial(&m);
        Engine()->SetTransparency(alpha < 1.0f ? TRUE : FALSE);
        Paint();
        const std::vector<unsigned char> wireFrame = pixels;

        // The polygons drawn as lines by OpenGL itself, as the engine sets up a buffer.
        glViewport(0, 0, W, H);
        glDisable(GL_SCISSOR_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0x40 / 255.0f, 0x40 / 255.0f, 0x40 / 255.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glLineWidth(1.0f);
        glColor4fv(colour);
        for (const auto& [mode, corners] : {std::pair{GL_TRIANGLES, 3}, std::pair{GL_QUADS, 4}}) {
            glBegin(mode);
            for (const std::vector<int>& polygon : surface.polygons) {
                if (static_cast<int>(polygon.size()) == corners) {
                    for (int v : polygon) {
                        glVertex3fv(surface.Point(v));
                    }
                }
            }
            glEnd();
        }
        ReadBack();
        EXPECT_EQ(CountDiffering(0, 0, W - 1, H - 1, kGrey) > W * H / 4, true);
        EXPECT_TRUE(wireFrame == pixels);
    }
}

} // namespace
