// Frames of the OpenGL engine (Mesa, off screen) at 1280 x 1024 on plane scans
// of 500 x 500 and 1000 x 1000 vertices in each render mode, and the
// compilation of the display lists when the buffers are prepared.
#include "PlaneScanScene.h"

#include "platform/ui/GlContext.h"
#include "platform/ui/QtApplication.h"
#include "viewengine/GLViewConst.h"
#include "viewengine/GLViewDevice.h"
#include "viewengine/GLViewOpenGLDC.h"
#include "viewengine/GLViewOpenGLDrawEngine.h"
#include "viewengine/IGLViewScreen.h"
#include "viewengine/IGLViewScreenCtrl.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 1024;

struct GLScene {
    std::unique_ptr<CGLContext> context;
    std::unique_ptr<CGLViewOpenGLDC> dc;
    CGLViewDevice device;

    explicit GLScene(int side) {
        ui::EnsureQtApplication();
        context = CreateOffscreenGLContext(WIDTH, HEIGHT);
        if (!context || !context->MakeCurrent()) {
            return;
        }
        dc = std::make_unique<CGLViewOpenGLDC>(context.get());
        GLViewRegisterOpenGLEngine();
        device.SelectDrawEngine(GLVIEW_ENGINE_OPENGL, dc.get());
        device.Initialize(nullptr, dc.get());
        AddPlaneScan(device.GetVertexBufferCtrl(), side);
        const RECT rect{0, 0, WIDTH - 1, HEIGHT - 1};
        device.FitView(&rect);
        device.Resize(&rect);
        device.PrepareBuffers();
        // A frame in each render mode first: the driver compiles its shaders
        // for a kind of drawing when it first meets it, once per process.
        for (int mode = GLVIEW_RENDER_POINTS; mode <= GLVIEW_RENDER_SHADED_CULL; ++mode) {
            Frame(mode);
        }
    }
    bool Usable() const { return dc != nullptr; }
    void Frame(int mode) {
        device.GetScreenCtrl()->GetScreen(0)->SetRenderMode(mode);
        device.Present(dc.get(), nullptr, nullptr);
        glFinish();
    }
};

GLScene& Scene(int side) {
    static std::unique_ptr<GLScene> scenes[2];
    std::unique_ptr<GLScene>& scene = scenes[side >= 1000 ? 1 : 0];
    if (!scene) {
        scene = std::make_unique<GLScene>(side);
    }
    return *scene;
}

// Arguments: side of the plane, render mode.
void BM_OpenGLFrame(benchmark::State& state) {
    GLScene& s = Scene(static_cast<int>(state.range(0)));
    if (!s.Usable()) {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    for (auto _ : state) {
        s.Frame(static_cast<int>(state.range(1)));
    }
}
BENCHMARK(BM_OpenGLFrame)
    ->ArgsProduct({{500, 1000}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

// Display lists of the plane compiled again, as after a change of the objects.
void BM_OpenGLPrepareBuffers(benchmark::State& state) {
    GLScene& s = Scene(static_cast<int>(state.range(0)));
    if (!s.Usable()) {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    for (auto _ : state) {
        s.device.PrepareBuffers();
        glFinish();
    }
}
BENCHMARK(BM_OpenGLPrepareBuffers)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
