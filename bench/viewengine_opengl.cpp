// Frames of the OpenGL engine (Mesa, off screen) at 1280 x 1024 on plane scans
// of 500 x 500 and 1000 x 1000 vertices in each render mode, and the
// preparation of the buffers after a change of the objects; the same for
// the 1000 rows of a plane scan before it is meshed. Targets: a preparation
// within twice the software engine's first frame after a change
// (bench_viewengine_soft), a wire frame no slower than the software
// engine's.
#include "PlaneScanScene.h"

#include "platform/ui/QtApplication.h"
#include "platform/ui/gl/GlContext.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/Device.h"
#include "viewengine/opengl/OpenGLDC.h"
#include "viewengine/opengl/OpenGLDrawEngine.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 1024;

// The plane as one buffer of quads, or as its rows, one polyline buffer each.
enum class Plane { Quads, Rows };

struct GLScene {
    std::unique_ptr<CGLContext> context;
    std::unique_ptr<CGLViewOpenGLDC> dc;
    CGLViewDevice device;

    GLScene(int side, Plane plane) {
        ui::EnsureQtApplication();
        context = CreateOffscreenGLContext(WIDTH, HEIGHT);
        if (!context || !context->MakeCurrent()) {
            return;
        }
        dc = std::make_unique<CGLViewOpenGLDC>(context.get());
        GLViewRegisterOpenGLEngine();
        device.SelectDrawEngine(GLVIEW_ENGINE_OPENGL, dc.get());
        device.Initialize(nullptr, dc.get());
        if (plane == Plane::Quads) {
            AddPlaneScan(device.GetVertexBufferCtrl(), side);
        } else {
            AddPlaneRows(device.GetVertexBufferCtrl(), side);
        }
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

GLScene& Scene(int side, Plane plane = Plane::Quads) {
    static std::unique_ptr<GLScene> scenes[2][2];
    std::unique_ptr<GLScene>& scene = scenes[plane == Plane::Rows ? 1 : 0][side >= 1000 ? 1 : 0];
    if (!scene) {
        scene = std::make_unique<GLScene>(side, plane);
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

// The buffers of the plane prepared again, as after a change of the objects.
// Arguments: side of the plane, 1 for its rows.
void BM_OpenGLPrepareBuffers(benchmark::State& state) {
    GLScene& s =
        Scene(static_cast<int>(state.range(0)), state.range(1) != 0 ? Plane::Rows : Plane::Quads);
    if (!s.Usable()) {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    for (auto _ : state) {
        s.device.PrepareBuffers();
        glFinish();
    }
}
BENCHMARK(BM_OpenGLPrepareBuffers)
    ->Args({500, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

// A wire frame of the plane's rows.
void BM_OpenGLRowsFrame(benchmark::State& state) {
    GLScene& s = Scene(static_cast<int>(state.range(0)), Plane::Rows);
    if (!s.Usable()) {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    for (auto _ : state) {
        s.Frame(GLVIEW_RENDER_WIREFRAME);
    }
}
BENCHMARK(BM_OpenGLRowsFrame)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
