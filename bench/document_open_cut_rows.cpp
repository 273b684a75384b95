// Opening a small old-format stream of long gap-filled rows with one small
// rescan, through the document as File > Open does: each row is given by two
// points 65,530 pitches apart and filled to 65,531 points, and the 2 x 2
// rescan in its corner is cut out of the surface's facets once meshed. The
// cut takes the surface's facets through one pass whatever their number,
// so the time grows with the rows' points alone.
//
// Reports the time per open, the facets made and the resident memory the
// open adds (BenchDocument.h).
#include "bench/BenchDocument.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int PITCH = 40;
constexpr int ROW_POINTS = 65531;

// The old-format stream of `rows` rows, each by its two end points, and a
// sub-scan of 2 x 2 points at the area's start.
std::string RowsWithARescan(int rows) {
    const std::string pitch = std::to_string(PITCH);
    const std::string parameters =
        "X\r\n" + pitch + "\r\nY\r\n" + pitch + "\r\nT\r\n0\r\n-\r\nL\r\n0\r\n";
    std::string text = "VERSION=1\r\n" + parameters;
    const std::string far = std::to_string((ROW_POINTS - 1) * PITCH);
    for (int r = 0; r < rows; ++r) {
        const std::string y = std::to_string(r * PITCH);
        text += "0," + y + ",9\r\n" + far + "," + y + ",9\r\n";
    }
    text += "E\r\nSub\r\n1\r\n" + parameters;
    text += "0,0,9\r\n" + pitch + ",0,9\r\n0," + pitch + ",9\r\n" + pitch + "," + pitch + ",9\r\n";
    return text + "E\r\nE\r\n";
}

class CRowsWithARescanFile : public CBenchFile {
public:
    explicit CRowsWithARescanFile(int rows)
        : CBenchFile("cut-rows-" + std::to_string(rows) + ".vek") {
        std::ofstream(Path(), std::ios::binary) << RowsWithARescan(rows);
    }
};

void BM_OpenRowsWithARescan(benchmark::State& state) {
    const CRowsWithARescanFile file(static_cast<int>(state.range(0)));
    RunDocumentOpen(state, file.Path());
}
BENCHMARK(BM_OpenRowsWithARescan)
    ->ArgName("rows")
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond);

} // namespace
