// Remove Noise through the document, median and mean, on a surface opened
// from a small old-format stream whose long gap-filled row lies beside a row
// of one point: that point is a corner of every facet of the fan meshing
// makes, and is smoothed once per facet. The time should grow about linearly
// with the row's points.
//
// Reports the time per command and the facets smoothed.
#include "bench/OldStreamFan.h"
#include "bench/ProcessTempPath.h"
#include "document/SkavoDoc.h"
#include "document/testing/TestDocumentHost.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/ScriptedMessageBox.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// The document's noise filter types.
constexpr int NOISE_MEDIAN = 1;
constexpr int NOISE_MEAN = 2;

// Opens the fan of n points afresh for each iteration and times the filter of
// the given type on it.
void RemoveNoiseOnFan(benchmark::State& state, int type) {
    const int n = static_cast<int>(state.range(0));
    const std::filesystem::path path = ProcessTempPath("noise_fan.txt");
    std::ofstream(path, std::ios::binary) << FanStream(n, 1);
    CTestDocumentHost host;
    ScriptedMessageBox boxes; // the old format's notice is answered at once
    INT_PTR facets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CSkavoDoc>();
        doc->OnNewDocument();
        if (!doc->OnOpenDocument(path.c_str()))
            state.SkipWithError("the stream did not open");
        const auto* surface = doc->m_pObjects->GetSize() > 0
                                  ? dynamic_cast<const C3DRectObject*>(doc->m_pObjects->GetAt(0))
                                  : nullptr;
        facets = surface != nullptr ? surface->m_facets.GetSize() : 0;
        state.ResumeTiming();
        if (!doc->RemoveNoise(TRUE, type))
            state.SkipWithError("the filter failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    state.counters["facets"] = static_cast<double>(facets);
}

void BM_RemoveNoiseMedianOnFan(benchmark::State& state) {
    RemoveNoiseOnFan(state, NOISE_MEDIAN);
}

void BM_RemoveNoiseMeanOnFan(benchmark::State& state) {
    RemoveNoiseOnFan(state, NOISE_MEAN);
}

} // namespace

BENCHMARK(BM_RemoveNoiseMedianOnFan)
    ->ArgName("points")
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(65530)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveNoiseMeanOnFan)
    ->ArgName("points")
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(65530)
    ->Unit(benchmark::kMillisecond);
