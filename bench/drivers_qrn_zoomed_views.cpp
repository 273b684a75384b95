// Redraws of the family-QRN scan-area views (rotary and planar dialog, front
// and top view, millimetres) fitted and zoomed in by 40 clicks about the
// turntable's axis, where the sensor line starts. Target: a redraw of the
// zoomed view takes no longer than a few fitted ones and visits at most 16
// views' pixels (counter "views"), whatever the zoom.
#include "ZoomedViewBench.h"

#include "drivers/qrn/ScanParamQRN.h"
#include "drivers/qrn/tests/ModeRecords.h"
#include "drivers/qrn/view/ViewScreen3DPlanar.h"
#include "drivers/qrn/view/ViewScreen3DRotary.h"
#include "platform/geometry/3DTransform.h"

namespace {

// Arguments: planar (1) or rotary (0), top view (1) or front view (0),
// zoom clicks.
void BM_QRNViewRedraw(benchmark::State& state) {
    auto run = [&](auto& bench) {
        auto& view = bench.screen;
        view.SetTopView(static_cast<BOOL>(state.range(1)));
        const float axis[3] = {0, 0, 0};
        float ndc[3];
        view.GetTransform()->WorldToNDC(axis, ndc, nullptr);
        POINT at;
        view.GetTransform()->NDCToPixel(ndc, &at);
        view.SetMouseMode(VIEW3D_ZOOM);
        ZoomClicks(view, at, static_cast<int>(state.range(2)));
        TimeRedraws(state, view);
    };
    if (state.range(0) != 0) {
        CBenchView<CViewScreen3DPlanar, CScanParamPlanar> bench(PlanarRecord(), "QRN-520", 1);
        run(bench);
    } else {
        CBenchView<CViewScreen3DRotary, CScanParamRotary> bench(RotaryRecord(), "QRN-520", 1);
        run(bench);
    }
}

} // namespace

BENCHMARK(BM_QRNViewRedraw)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, kBenchZoomClicks}})
    ->ArgNames({"planar", "top", "clicks"})
    ->Unit(benchmark::kMillisecond);
