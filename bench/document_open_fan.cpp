// Opening a small old-format stream whose long gap-filled rows lie beside
// rows of one point, through the document as File > Open does: each long row
// is filled to n points at its pitch, and meshing joins every one of them to
// the single point of a row beside it, a fan of n - 1 triangles around one
// vertex.
//
// Reports the time per open, the facets made and the peak resident memory
// the open adds.
#include "bench/OldStreamFan.h"
#include "bench/ProcessTempPath.h"
#include "bench/ResidentMemory.h"
#include "document/SkavoDoc.h"
#include "document/testing/TestDocumentHost.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/ScriptedMessageBox.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

void BM_OpenOldStreamFan(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int pairs = static_cast<int>(state.range(1));
    const std::filesystem::path path = ProcessTempPath("fan.txt");
    std::ofstream(path, std::ios::binary) << FanStream(n, pairs);
    CTestDocumentHost host;
    ScriptedMessageBox boxes; // the old format's notice is answered at once
    long peakKb = 0;
    INT_PTR facets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CSkavoDoc>();
        doc->OnNewDocument();
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        state.ResumeTiming();
        if (!doc->OnOpenDocument(path.c_str()))
            state.SkipWithError("the stream did not open");
        state.PauseTiming();
        peakKb = StatusKb("VmHWM:") - before;
        const auto* surface = doc->m_pObjects->GetSize() > 0
                                  ? dynamic_cast<const C3DRectObject*>(doc->m_pObjects->GetAt(0))
                                  : nullptr;
        facets = surface != nullptr ? surface->m_facets.GetSize() : 0;
        doc.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    state.counters["facets"] = static_cast<double>(facets);
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_OpenOldStreamFan)
    ->ArgNames({"points", "pairs"})
    ->Args({4096, 1})
    ->Args({16384, 1})
    ->Args({65530, 1})
    ->Args({65530, 32})
    ->Unit(benchmark::kMillisecond);

} // namespace
