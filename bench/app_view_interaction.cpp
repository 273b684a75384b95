// The main view's interaction on a meshed 1000 x 1000 plane scan shown by the
// software engine at 1280 x 1024: one frame of a rotate drag (the camera turn
// of a 4-pixel drag, then the quick drawing the drag asks for) and a polygon
// selection tested over every vertex. Targets: a drag frame under 30 ms, a
// polygon selection under 50 ms.
#include "app/selection/CameraAngles.h"
#include "bench/MeshedPlaneSurface.h"
#include "bench/SoftFrameSetup.h"
#include "model/mesh/Vertex.h"
#include "model/mesh/VertexArray.h"
#include "model/objects/ObjComplex.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/gdi/Dc.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/Device.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"
#include "viewengine/soft/SoftDrawEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

UINT DrawBody(LPVOID param) {
    auto* ctrl = static_cast<CDrawThreadCtrl*>(param);
    const int result = ctrl->GetEngine()->Draw3D(ctrl);
    ctrl->Done(result == 0 ? TRUE : FALSE);
    return 0;
}

void NoCompletion(BOOL, const tagGLVIEW_DRAW_REQUEST*) {}

int WavingHeight(int i, int r) {
    return static_cast<int>(2000.0 * std::sin(i * 0.01) * std::cos(r * 0.01));
}

struct InteractionScene {
    CDC reference;
    CGLViewDevice device;
    CDrawThreadCtrl ctrl;
    tagGLVIEW_DRAW_REQUEST request{};
    C3DObjComplex objects;

    InteractionScene() {
        ui::EnsureQtApplication();
        GLViewRegisterSoftEngine();
        device.Initialize(nullptr, &reference);
        objects.Add(MeshedPlane<C3DRectObject>(WavingHeight).release());
        objects.BuildDisplay(device.GetVertexBufferCtrl(), FALSE, FALSE, FALSE);
        PrepareSoftFrame(device, &reference, request);
        Screen()->SetRenderMode(GLVIEW_RENDER_WIREFRAME);
        request.quick = TRUE;
        static_cast<CGLViewSoftDrawEngine*>(device.GetEngine())->ResizeBuffers(&reference);
    }
    IGLViewScreen* Screen() { return device.GetScreenCtrl()->GetActiveScreen(); }
    void DrawQuick() {
        ctrl.SetRequest(&request);
        ctrl.SetEngine(device.GetEngine());
        ctrl.Start(DrawBody, NoCompletion);
    }
};

InteractionScene& Scene() {
    static InteractionScene scene;
    return scene;
}

void BM_RotateDragFrame(benchmark::State& state) {
    InteractionScene& s = Scene();
    for (auto _ : state) {
        float angles[3];
        s.Screen()->GetRotation(angles);
        TurnByDrag(angles, 4, 2, FALSE, EGuideAxis::NONE);
        s.Screen()->SetRotation(angles);
        s.DrawQuick();
    }
    int vertices = 0;
    IGLViewVertexBufferCtrl* buffers = s.device.GetVertexBufferCtrl();
    for (IGLViewVertexBuffer** b = buffers->Begin(); b != buffers->End(); ++b) {
        vertices += (*b)->GetVertexArray()->GetCount();
    }
    state.counters["vertices"] = vertices; // what each frame draws
}
BENCHMARK(BM_RotateDragFrame)->Unit(benchmark::kMillisecond);

void BM_PolygonSelection(benchmark::State& state) {
    InteractionScene& s = Scene();
    s.device.GetScreenCtrl()->ProjectBuffers(s.device.GetVertexBufferCtrl(), TRUE);
    const POINT polygon[] = {{200, 150}, {1100, 200}, {1000, 900}, {400, 950}, {150, 500}};
    for (auto _ : state) {
        s.objects.SelectInPolygon(polygon, 5, TRUE, 0);
    }
    ReportPerGridVertex(state);
    int selected = 0;
    const C3DObject* plane = s.objects.GetAt(0);
    for (INT_PTR r = 0; r < plane->m_grid.GetSize(); ++r) {
        for (INT_PTR i = 0; i < plane->m_grid[r]->GetSize(); ++i) {
            selected += plane->m_grid[r]->GetAt(i).IsSelected() ? 1 : 0;
        }
    }
    state.counters["selected"] = selected; // a real share of the plane, not none or all
}
BENCHMARK(BM_PolygonSelection)->Unit(benchmark::kMillisecond);

} // namespace
