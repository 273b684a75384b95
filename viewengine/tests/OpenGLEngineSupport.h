// A device with the OpenGL engine drawing into an off-screen context, with a
// camera that maps world x and y in [-1, 1] straight onto the window (world
// z is the depth: smaller is nearer), and pixel read-back in window rows
// (row 0 at the top).
#pragma once

#include "platform/ui/QtApplication.h"
#include "platform/ui/gl/GlContext.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/3DGLView.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/Device.h"
#include "viewengine/opengl/OpenGLDC.h"
#include "viewengine/opengl/OpenGLDrawEngine.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"
#include "viewengine/screen/ScreenRecords.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The clear colour of the scenes.
inline const Rgb kGrey{0x40, 0x40, 0x40};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A view (never made a window) that gives the background colours and counts overlay passes.
class CBackgroundView : public C3DGLView {
public:
    COLORREF top = 0x404040;
    COLORREF bottom = 0x404040;
    int overlays = 0;
    void GetBackgroundColours(COLORREF* t, COLORREF* b) override {
        *t = top;
        *b = bottom;
    }
    void Draw2DOverlay(IGLViewDrawEngine2D*) override { ++overlays; }
};

class OpenGLEngineTest : public ::testing::Test {
public:
    static constexpr int W = 64;
    static constexpr int H = 48;
    static constexpr COLORREF GREY = 0x404040;

protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        context = CreateOffscreenGLContext(W, H);
        if (!context || !context->MakeCurrent()) {
            GTEST_SKIP() << "no off-screen OpenGL context on this machine";
        }
        dc = std::make_unique<CGLViewOpenGLDC>(context.get());
        GLViewRegisterOpenGLEngine();
        device = std::make_unique<CGLViewDevice>();
        ASSERT_TRUE(device->SelectDrawEngine(GLVIEW_ENGINE_OPENGL, dc.get()));
        ASSERT_TRUE(device->Initialize(nullptr, dc.get()));
        const RECT viewport{0, 0, W - 1, H - 1};
        device->FitView(&viewport);
        Engine()->SetTransparency(FALSE);
        UseIdentityCamera();
        // No axis gizmo and no caption: the tests look at the buffers' pixels.
        tagGLVIEW_SCREEN_SETTINGS settings{};
        Screen()->GetSettings(&settings);
        settings.gizmoMode = 0;
        settings.caption[0] = '\0';
        Screen()->SetSettings(&settings);
    }
    void TearDown() override {
        if (context) {
            context->MakeCurrent();
        }
        device.reset();
    }

    CGLViewOpenGLDrawEngine* Engine() {
        return static_cast<CGLViewOpenGLDrawEngine*>(device->GetEngine());
    }
    IGLViewScreen* Screen() { return device->GetScreenCtrl()->GetScreen(0); }
    IGLViewVertexBufferCtrl* Buffers() { return device->GetVertexBufferCtrl(); }

    void UseIdentityCamera() {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        Screen()->SetViewMatrix(identity);
        Screen()->SetProjectionMatrix(identity);
    }

    // A buffer of the type with the given vertices, and polygons of the given corner counts
    // taking the vertices in order.
    IGLViewVertexBuffer* AddBuffer(int type, const std::vector<float>& xyz,
                                   const std::vector<int>& cornerCounts, COLORREF colour) {
        const int n = static_cast<int>(xyz.size() / 3);
        IGLViewVertexBuffer* b =
            Buffers()->CreateBuffer(type, n, static_cast<int>(cornerCounts.size()));
        for (int i = 0; i < n; ++i) {
            b->SetVertex(i, &xyz[3 * static_cast<size_t>(i)], nullptr);
        }
        int first = 0;
        for (size_t p = 0; p < cornerCounts.size(); ++p) {
            std::vector<int> corners;
            for (int k = 0; k < cornerCounts[p]; ++k) {
                corners.push_back(first + k);
            }
            b->SetIndex(static_cast<int>(p), corners.data(), cornerCounts[p], TRUE, nullptr);
            first += cornerCounts[p];
        }
        b->SetColour(colour, 1.0f);
        Buffers()->Insert(b, nullptr);
        return b;
    }

    // A material that shows exactly its colour under lighting.
    static void Emissive(IGLViewVertexBuffer* b, float r, float g, float bl) {
        tagGLVIEW_MATERIAL m{};
        b->GetMaterial(&m);
        const float zero[4] = {0, 0, 0, 1};
        for (int k = 0; k < 4; ++k) {
            m.diffuse[k] = m.ambient[k] = m.specular[k] = zero[k];
        }
        m.emission[0] = r;
        m.emission[1] = g;
        m.emission[2] = bl;
        m.emission[3] = 1;
        b->SetMaterial(&m);
    }

    void SetRenderMode(int mode) { Screen()->SetRenderMode(mode); }

    // Prepares the buffers and draws one paint with plain grey background.
    void Paint(COLORREF top = GREY, COLORREF bottom = GREY) {
        view.top = top;
        view.bottom = bottom;
        device->PrepareBuffers();
        device->Present(dc.get(), &view, nullptr);
        ReadBack();
    }

    void ReadBack() {
        pixels.assign(static_cast<size_t>(W * H * 3), 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        if (const char* dump = std::getenv("GLTEST_DUMP")) {
            FILE* f = std::fopen(dump, "wb");
            std::fprintf(f, "P6 %d %d 255\n", W, H);
            for (int y = 0; y < H; ++y) {
                std::fwrite(&pixels[static_cast<size_t>(H - 1 - y) * W * 3], 1, W * 3, f);
            }
            std::fclose(f);
        }
    }

    // Pixel at column x, window row y (0 at the top).
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(H - 1 - y) * W + static_cast<size_t>(x)) * 3;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    // Pixels of the region that differ from the colour.
    int CountDiffering(int x0, int y0, int x1, int y1, Rgb colour) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                n += At(x, y) == colour ? 0 : 1;
            }
        }
        return n;
    }

    static Rgb RgbOf(COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; }

    std::unique_ptr<CGLContext> context;
    std::unique_ptr<CGLViewOpenGLDC> dc;
    std::unique_ptr<CGLViewDevice> device;
    std::vector<unsigned char> pixels;
    CBackgroundView view;
};
