// Speed of the two surface clean-up commands on a 1000 x 1000 plane scan:
// median noise removal over every facet corner, and the deletion of facets
// that face away from the sensor or span too far (with its boundary pass).
//
// Reports the time per grid vertex (target: under 100 ns on one core each).

#include "bench/MeshedPlaneSurface.h"
#include "model/edit/AbnormalFaces.h"

#include <cstdlib>

namespace {

// Sawtooth waves with a spike every 97th point: noise to remove, and facets
// steep enough for the angle test to delete; the waves' steep flanks tear the
// surface into many pieces.
int32_t TornHeight(int i, int r) {
    const int32_t wave = (i * 7 + r * 13) % 50;
    return (i * 31 + r * 17) % 97 == 0 ? wave + 4000 : wave;
}

// Gentle triangle waves with the same spikes: only the facets around the
// spikes go, as on most real scans.
int32_t GentleHeight(int i, int r) {
    const int32_t wave = std::abs((i * 7 + r * 13) % 100 - 50);
    return (i * 31 + r * 17) % 97 == 0 ? wave + 4000 : wave;
}

void BM_RemoveNoiseMedian(benchmark::State& state) {
    auto surface = MeshedPlane(TornHeight);
    for (auto _ : state) {
        int pos = 0;
        benchmark::DoNotOptimize(surface->m_facets.RemoveNoiseMedian(FALSE, nullptr, &pos));
    }
    ReportPerGridVertex(state);
}

// Deletes the abnormal facets of a fresh plane of the heights each iteration.
template <typename Height> void DeleteAbnormalFaces(benchmark::State& state, Height height) {
    const tagDEL_ABNORMAL_OPT options{1, 45, 1, 3, 0};
    for (auto _ : state) {
        state.PauseTiming();
        auto surface = MeshedPlane(height);
        state.ResumeTiming();
        benchmark::DoNotOptimize(surface->DeleteAbnormalFaces(&options, nullptr));
        state.PauseTiming();
        surface.reset();
        state.ResumeTiming();
    }
    ReportPerGridVertex(state);
}

void BM_DeleteAbnormalFaces(benchmark::State& state) {
    DeleteAbnormalFaces(state, TornHeight);
}

void BM_DeleteAbnormalFacesGentle(benchmark::State& state) {
    DeleteAbnormalFaces(state, GentleHeight);
}

} // namespace

BENCHMARK(BM_RemoveNoiseMedian)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteAbnormalFaces)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteAbnormalFacesGentle)->Unit(benchmark::kMillisecond)->Iterations(3);
