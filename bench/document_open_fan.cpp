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
// filled) and the resident memory the open adds (BenchDocument.h).
#include "bench/FanDocument.h"
#include "document/stream/OldFormatFillLimit.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_OpenOldStreamFan(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int pairs = static_cast<int>(state.range(1));
    const CFanStreamFile file(n, pairs);
    // Each long row fills to n points, each row beside it holds one.
    const bool fits = int64_t{pairs} * (n + 1) <= OLD_FORMAT_FILL_LIMIT;
    RunDocumentOpen(state, file.Path(), fits);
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
