// Redraws of the family-VEK scan-area views (the table view of the
// rectangle dialog, the rotary and planar previews in the front and the top
// view, millimetres) fitted and zoomed in by 40 clicks about the view's
// middle. Target: a redraw of the zoomed view takes no longer than a few
// fitted ones and visits at most 16 views' pixels (counter "views"),
// whatever the zoom.
#include "ZoomedViewBench.h"

#include "drivers/framework/ScanParamKinds.h"
#include "drivers/vek/ViewScreen3DPlanarH.h"
#include "drivers/vek/ViewScreen3DRotaryH.h"
#include "drivers/vek/ViewScreenRect.h"

#include <cstring>

namespace {

// A machine's mode: resolutions and hard clip in steps.
tagSCANMODEINFO Mode(const int res[3], const int clip[6], bool turntable, bool rotary) {
    tagSCANMODEINFO mode{};
    mode.ScanMode = RECTSCAN;
    mode.CoordSys[1] = rotary ? ROTARY : RECTANGULAR;
    std::memcpy(mode.Resolution, res, sizeof mode.Resolution);
    std::memcpy(mode.HardClip, clip, sizeof mode.HardClip);
    mode.MinPitch[0] = mode.MinPitch[1] = 2;
    if (turntable) {
        mode.AxisRotReso = 1800;
        mode.RotMaxPitch = 300;
        mode.RotateAxis = rotary ? 0 : 1;
    }
    return mode;
}

// Arguments: the view (0 table, 1 rotary front, 2 rotary top, 3 planar
// front, 4 planar top), zoom clicks.
void BM_VEKViewRedraw(benchmark::State& state) {
    const int clicks = static_cast<int>(state.range(1));
    const int kind = static_cast<int>(state.range(0));
    auto run3D = [&](auto& bench) {
        auto& view = bench.screen;
        view.SetTopView(kind % 2 == 0);
        view.SetMouseMode(VIEW3D_ZOOM);
        ZoomClicks(view, view.ViewCentre(), clicks);
        TimeRedraws(state, view);
    };
    static const int kTableRes[3] = {1016, 1016, 1016};
    static const int kTableClip[6] = {0, 0, 400, 12192, 8128, 5200};
    static const int kRotaryRes[3] = {1016, 1800, 1016};
    static const int kRotaryClip[6] = {0, 0, -800, 8000, 1800, 800};
    static const int kPlanarClip[6] = {0, -800, -800, 8000, 800, 800};
    if (kind == 0) {
        CBenchView<CViewScreenRect, CScanParamRect> bench(Mode(kTableRes, kTableClip, false, false),
                                                          "VEK-0", 1);
        auto& view = bench.screen;
        view.SetMouseMode(CViewScreenRect::MODE_ZOOM);
        ZoomClicks(view, POINT{view.GetViewRect().Width() / 2, view.GetViewRect().Height() / 2},
                   clicks);
        TimeRedraws(state, view);
    } else if (kind <= 2) {
        CBenchView<CViewScreen3DRotaryH, CScanParamRotaryH> bench(
            Mode(kRotaryRes, kRotaryClip, true, true), "VEK-0R", 1);
        run3D(bench);
    } else {
        CBenchView<CViewScreen3DPlanarH, CScanParamPlanarH> bench(
            Mode(kTableRes, kPlanarClip, true, false), "VEK-0R", 1);
        run3D(bench);
    }
}

} // namespace

BENCHMARK(BM_VEKViewRedraw)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, kBenchZoomClicks}})
    ->ArgNames({"view", "clicks"})
    ->Unit(benchmark::kMillisecond);
