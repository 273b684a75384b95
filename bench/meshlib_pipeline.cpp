// Speed and memory of the whole meshing pipeline (GetPolyMesh: voxel grid,
// surface, refinement and detail adaptation, mesh file) with the program's
// default parameters (open sides 0x30, gap 8, detail 5): a plane scan of a
// relief at 10k, 100k and 1M points, a tilted flat plane scan and a sphere.
//
// Each run reports the time of every stage and the peak resident memory of
// the process during it (the kernel's high-water mark, reset before every
// stage); the stage times are given as wall-clock and as processor time, the
// latter being the one to compare on a shared machine. Beside them stand the
// shape of the result: its area over the true area, its pieces, its border
// loops and the share of its area facing down (an open scan seen from +z
// should have almost none).

#include "bench/MeasuredMeshStages.h"
#include "bench/ProcessTempPath.h"
#include "meshlib/pipeline/HeadlessProgress.h"
#include "meshlib/pipeline/MeshEngine.h"
#include "meshlib/pipeline/MeshingStages.h"
#include "meshlib/tests/ExchangeFileTestUtil.h"
#include "meshlib/tests/MeshShape.h"
#include "meshlib/tests/ScanScenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using measured_stages::CMeasuredStages;

// A plane scan: a relief over a square of 200 mm, sampled on a jittered grid.
double ReliefHeight(double x, double y) {
    return 15.0 * std::sin(x / 25.0) * std::cos(y / 30.0) + 3.0 * std::sin(x / 7.0 + y / 11.0);
}

tagSCAN_SCENE Relief(int nPoints) {
    const int nSide = static_cast<int>(std::sqrt(static_cast<double>(nPoints)));
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    tagSCAN_SCENE scene;
    scene.aPoints.reserve(static_cast<std::size_t>(nSide) * static_cast<std::size_t>(nSide));
    for (int j = 0; j < nSide; ++j)
        for (int i = 0; i < nSide; ++i) {
            const double x = 200.0 * (i + jitter(random)) / nSide;
            const double y = 200.0 * (j + jitter(random)) / nSide;
            scene.aPoints.push_back(scan_scenes::ScenePoint(x, y, ReliefHeight(x, y)));
        }
    scene.dTrueArea = scan_scenes::HeightFieldArea(200.0, ReliefHeight);
    scene.bOpen = true;
    return scene;
}

void BM_MeshPipeline(benchmark::State& state, const char* pszScene,
                     tagSCAN_SCENE (*makeScene)(int)) {
    const auto nPoints = static_cast<int>(state.range(0));
    const std::filesystem::path meshPath = ProcessTempPath("meshlib_pipeline.bin");
    for (auto _ : state) {
        state.PauseTiming();
        auto pStages = std::make_unique<CMeasuredStages>();
        CMeasuredStages& stages = *pStages;
        CMeshEngine engine(std::move(pStages),
                           [] { return std::make_unique<CHeadlessProgress>(); });
        tagSCAN_SCENE scene = makeScene(nPoints);
        engine.m_aPoints = std::move(scene.aPoints);
        state.ResumeTiming();
        const tagPT2MESH_PARAM param{0x30, 0, 8, 5};
        const int nResult = engine.GetPolyMesh(meshPath.string().c_str(), param);
        state.PauseTiming();
        double dPeak = 0.0;
        for (const auto& stage : stages.m_aStages) {
            state.counters[std::string("t_") + stage.pszName + "_ms"] = stage.dMillis;
            state.counters[std::string("cpu_") + stage.pszName + "_ms"] = stage.dCpuMillis;
            state.counters[std::string("peak_") + stage.pszName + "_MB"] = stage.dPeakMB;
            dPeak = std::max(dPeak, stage.dPeakMB);
        }
        state.counters["peak_MB"] = dPeak;
        state.counters["result"] = nResult;
        state.counters["faces_k"] = engine.m_mesh.m_nFaces / 1e3;
        const ReadMesh mesh = ReadMeshExchange(meshPath);
        const tagMESH_SHAPE shape = MeasureMeshShape(mesh.aCoords, mesh.aFaces);
        state.counters["area_ratio"] = shape.dArea / scene.dTrueArea;
        state.counters["down_area_pct"] =
            shape.dArea > 0 ? 100.0 * shape.dAreaFacingDown / shape.dArea : 0.0;
        state.counters["components"] = shape.nComponents;
        state.counters["smallest_faces"] = shape.nSmallestComponent;
        state.counters["border_loops"] = shape.nBorderLoops;
        // SKAVO_BENCH_MESH_DIR keeps the mesh files, to compare the results
        // of two builds.
        if (const char* pszKeep = std::getenv("SKAVO_BENCH_MESH_DIR"))
            std::filesystem::copy_file(
                meshPath,
                std::filesystem::path(pszKeep) /
                    (std::string("mesh_") + pszScene + "_" + std::to_string(nPoints) + ".bin"),
                std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(meshPath);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_MeshPipeline, relief, "relief", Relief)
    ->ArgName("points")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MeshPipeline, plane, "plane", scan_scenes::TiltedPlane)
    ->ArgName("points")
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MeshPipeline, sphere, "sphere", scan_scenes::Sphere)
    ->ArgName("points")
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
