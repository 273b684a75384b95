// A plane scan drawn by each engine in a real window (an X display; the test
// is registered once more under xvfb-run and skipped elsewhere). The window's
// pixels are read back from its GL surface, checked, and saved as a bitmap in
// the test artifacts folder.
#include "platform/core/threads/Thread.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/gdi/BitmapInfo.h"
#include "platform/ui/gl/GlContext.h"
#include "platform/ui/windows/GuiThread.h"
#include "platform/ui/windows/Styles.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/3DGLView.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/engine/EngineFactory.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/engine/IDrawEngine.h"
#include "viewengine/opengl/OpenGLDC.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kGrid = 40; // quads per side of the plane scan

// A view showing a wavy plane scan with the engine of its choice.
class CScanView : public C3DGLView {
public:
    int engineType = GLVIEW_ENGINE_OPENGL;
    int paints = 0;
    void GetEngineType(int* out) override { *out = engineType; }
    void BuildBuffers(IGLViewVertexBufferCtrl* buffers) override {
        const int n = kGrid + 1;
        IGLViewVertexBuffer* b = buffers->CreateBuffer(GLVIEW_PRIM_SURFACE, n * n, kGrid * kGrid);
        for (int row = 0; row < n; ++row) {
            for (int col = 0; col < n; ++col) {
                const float x = col * 5.0f;
                const float y = row * 5.0f;
                const float xyz[3] = {x, y, 8.0f * std::sin(x * 0.05f) * std::cos(y * 0.05f)};
                b->SetVertex(row * n + col, xyz, nullptr);
            }
        }
        for (int row = 0; row < kGrid; ++row) {
            for (int col = 0; col < kGrid; ++col) {
                const int first = row * n + col;
                const int corners[4] = {first, first + 1, first + n + 1, first + n};
                b->SetIndex(row * kGrid + col, corners, 4, TRUE, nullptr);
            }
        }
        tagGLVIEW_MATERIAL m{};
        b->GetMaterial(&m);
        const float diffuse[4] = {0.3f, 0.6f, 1.0f, 1.0f};
        std::memcpy(m.diffuse, diffuse, sizeof diffuse);
        std::memcpy(m.colour, diffuse, sizeof diffuse);
        b->SetMaterial(&m);
        buffers->Insert(b, nullptr);
    }

    // Paints that started no drawing and met none running: they show the
    // last finished image.
    int settledPaints = 0;

protected:
    void OnPaint() override {
        const BOOL drawingBefore = IsDrawing();
        C3DGLView::OnPaint();
        ++paints;
        if (!drawingBefore && !IsDrawing()) {
            ++settledPaints;
        }
    }
};

struct Pixel {
    int r, g, b;
};

class GLViewWindow : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const char* enabled = std::getenv("SKAVO_WINDOW_TESTS");
        if (enabled == nullptr || std::string(enabled) != "1") {
            GTEST_SKIP() << "needs an X display: runs under xvfb-run";
        }
        ui::EnsureQtApplication();
    }

    // Paints until the drawing is shown and the window has painted after it
    // without drawing anew (a late resize of the window starts a new drawing,
    // whose end asks for one more paint).
    void ShowScene(CScanView& view) {
        view.OnInitialUpdate();
        ASSERT_NE(view.GetDevice(), nullptr);
        view.GetDevice()->GetScreenCtrl()->GetScreen(0)->SetRenderMode(GLVIEW_RENDER_SHADED);
        view.OnUpdate(nullptr, GLVIEW_UPDATE_BUFFERS, nullptr);
        view.UpdateWindow();
        ASSERT_TRUE(PumpMessagesUntil([&] { return view.paints > 0 && !view.IsDrawing(); }, 10000));
        const int seen = view.settledPaints;
        view.Invalidate(FALSE);
        ASSERT_TRUE(PumpMessagesUntil([&] { return view.settledPaints > seen; }, 10000));
    }

    // The window's pixels, top row first.
    std::vector<Pixel> ReadWindow(CScanView& view) {
        CGLContext* context = view.GetClientDC()->GetGLContext();
        EXPECT_TRUE(context != nullptr && context->MakeCurrent());
        std::vector<unsigned char> rgb(static_cast<size_t>(kWidth * kHeight * 3));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        std::vector<Pixel> out(static_cast<size_t>(kWidth * kHeight));
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* p =
                    &rgb[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 3];
                out[static_cast<size_t>(y * kWidth + x)] = {p[0], p[1], p[2]};
            }
        }
        return out;
    }

    // Saves the pixels as a 24-bit bitmap in the artifacts folder.
    static void SaveArtifact(const std::vector<Pixel>& pixels, const std::string& name) {
        const char* folder = std::getenv("SKAVO_ARTIFACT_DIR");
        if (folder == nullptr) {
            return;
        }
        const DWORD stride = DibStride(kWidth, 24);
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;
        file.bfOffBits = 54;
        file.bfSize = 54 + stride * kHeight;
        BITMAPINFOHEADER info{};
        info.biSize = 40;
        info.biWidth = kWidth;
        info.biHeight = kHeight;
        info.biPlanes = 1;
        info.biBitCount = 24;
        std::vector<unsigned char> rows(stride * kHeight, 0);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Pixel& p = pixels[static_cast<size_t>(y * kWidth + x)];
                unsigned char* d = &rows[(kHeight - 1 - y) * stride + x * 3];
                d[0] = static_cast<unsigned char>(p.b);
                d[1] = static_cast<unsigned char>(p.g);
                d[2] = static_cast<unsigned char>(p.r);
            }
        }
        const std::string path = std::string(folder) + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(&file, sizeof file, 1, f);
        std::fwrite(&info, sizeof info, 1, f);
        std::fwrite(rows.data(), 1, rows.size(), f);
        std::fclose(f);
    }
};

TEST_P(GLViewWindow, DrawsAPlaneScanInAWindow) {
    CScanView view; // makes the engines known to the factory
    const std::unique_ptr<IGLViewDrawEngine> probe(GLViewCreateEngine(GetParam()));
    if (!probe) {
        GTEST_SKIP() << "no engine of type " << GetParam() << " in this build";
    }
    view.engineType = GetParam();
    ASSERT_TRUE(view.Create("scan", WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr));
    ShowScene(view);
    const std::vector<Pixel> pixels = ReadWindow(view);
    SaveArtifact(pixels, GetParam() == GLVIEW_ENGINE_OPENGL ? "glview-window-opengl.bmp"
                                                            : "glview-window-software.bmp");
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * kWidth + x)]; };
    // The background gradient: 0xA0A0A0 at the top, 0xF0F0F0 at the bottom.
    EXPECT_NEAR(at(2, 0).r, 0xA0, 3);
    EXPECT_NEAR(at(2, kHeight - 1).r, 0xF0, 3);
    // The scan fills the middle and shows its blue-dominant lit material.
    int scanPixels = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Pixel p = at(x, y);
            scanPixels += (p.b > p.r + 30) ? 1 : 0;
        }
    }
    const Pixel centre = at(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.b, centre.r + 30);
    EXPECT_GT(scanPixels, kWidth * kHeight / 5);
    view.DestroyWindow();
    PumpPendingMessages();
}

// A paint while the view may not draw (it is busy: a command runs, a pop-up
// menu of it is open over the view) draws nothing: the window keeps showing
// the scene instead of going black.
TEST_P(GLViewWindow, APaintThatDrawsNothingKeepsTheScene) {
    CScanView view;
    const std::unique_ptr<IGLViewDrawEngine> probe(GLViewCreateEngine(GetParam()));
    if (!probe) {
        GTEST_SKIP() << "no engine of type " << GetParam() << " in this build";
    }
    view.engineType = GetParam();
    ASSERT_TRUE(view.Create("scan", WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr));
    ShowScene(view);
    auto centre = [&](const std::vector<Pixel>& pixels) {
        return pixels[static_cast<size_t>(kHeight / 2 * kWidth + kWidth / 2)];
    };
    const Pixel before = centre(ReadWindow(view));
    ASSERT_GT(before.b, before.r + 30);
    view.SetReady(FALSE);
    const int seen = view.paints;
    view.OnUpdate(nullptr, GLVIEW_UPDATE_REDRAW, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([&] { return view.paints > seen; }, 10000));
    const Pixel after = centre(ReadWindow(view));
    EXPECT_EQ(after.r, before.r);
    EXPECT_EQ(after.g, before.g);
    EXPECT_EQ(after.b, before.b);
    view.SetReady(TRUE);
    view.DestroyWindow();
    PumpPendingMessages();
}

INSTANTIATE_TEST_SUITE_P(Engines, GLViewWindow,
                         ::testing::Values(GLVIEW_ENGINE_OPENGL, GLVIEW_ENGINE_SOFT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == GLVIEW_ENGINE_OPENGL ? std::string("OpenGL")
                                                                       : std::string("Software");
                         });

} // namespace
