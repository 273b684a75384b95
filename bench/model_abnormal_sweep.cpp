// Speed of the deletion of abnormal facets on a plane scan that loses few
// facets, as most real scans do: gentle triangle waves with a spike every
// 97th point, so that only the facets around the spikes go.
//
// Reports the time per grid vertex (target: under 100 ns on one core).

#include "bench/MeshedPlaneSurface.h"
#include "model/AbnormalFaces.h"

namespace {

int32_t GentleHeight(int i, int r) {
    const int32_t wave = std::abs((i * 7 + r * 13) % 100 - 50);
    return (i * 31 + r * 17) % 97 == 0 ? wave + 4000 : wave;
}

void BM_DeleteAbnormalFacesGentle(benchmark::State& state) {
    const tagDEL_ABNORMAL_OPT options{1, 45, 1, 3, 0};
    for (auto _ : state) {
        state.PauseTiming();
        auto surface = MeshedPlane(GentleHeight);
        state.ResumeTiming();
        benchmark::DoNotOptimize(surface->DeleteAbnormalFaces(&options, nullptr));
        state.PauseTiming();
        surface.reset();
        state.ResumeTiming();
    }
    ReportPerGridVertex(state);
}

} // namespace

BENCHMARK(BM_DeleteAbnormalFacesGentle)->Unit(benchmark::kMillisecond)->Iterations(3);
