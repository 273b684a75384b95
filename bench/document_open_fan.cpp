// Opening a small old-format stream whose long gap-filled rows lie beside
// rows of one point, through the document as File > Open does: each long row
// is filled to n points at its pitch, and meshing joins every one of them to
// the single point of a row beside it, a fan of n - 1 triangles around one
// vertex.
//
// The streams of 16 and of 256 pairs of rows of 65,530 points are the fuzz
// targets' seeds old-rows-beside-single-points (538 bytes, a million points
// to fill and mesh) and old-rows-beyond-the-format (more points than the
// format's files hold, refused): the targets open them with a smaller fill
// limit (document/fuzz/FuzzFillLimit.h), here they are opened at full size.
//
// Reports the time per open, the facets made, whether the file opened (a
// file filling more than the old format's limit is refused before any row is
// filled) and the peak resident memory the open adds.
#include "bench/FanDocument.h"
#include "bench/ResidentMemory.h"
#include "document/stream/OldFormatFillLimit.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"

#include <benchmark/benchmark.h>

namespace {

void BM_OpenOldStreamFan(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int pairs = static_cast<int>(state.range(1));
    const CFanStreamFile file(n, pairs);
    // Each long row fills to n points, each row beside it holds one.
    const bool fits = int64_t{pairs} * (n + 1) <= OLD_FORMAT_FILL_LIMIT;
    tagBENCH_DOCUMENT_HOST host;
    long peakKb = 0;
    INT_PTR facets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CSkavoDoc>();
        doc->OnNewDocument();
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        state.ResumeTiming();
        if ((doc->OnOpenDocument(file.Path()) != FALSE) != fits)
            state.SkipWithError(fits ? "the stream did not open" : "the stream was not refused");
        state.PauseTiming();
        peakKb = StatusKb("VmHWM:") - before;
        const auto* surface = doc->m_pObjects->GetSize() > 0
                                  ? dynamic_cast<const C3DRectObject*>(doc->m_pObjects->GetAt(0))
                                  : nullptr;
        facets = surface != nullptr ? surface->m_facets.GetSize() : 0;
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["facets"] = static_cast<double>(facets);
    state.counters["opened"] = fits ? 1 : 0;
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_OpenOldStreamFan)
    ->ArgNames({"points", "pairs"})
    ->Args({4096, 1})
    ->Args({16384, 1})
    ->Args({65530, 1})
    ->Args({65530, 16})
    ->Args({65530, 32})
    ->Args({65530, 256})
    ->Unit(benchmark::kMillisecond);

} // namespace
