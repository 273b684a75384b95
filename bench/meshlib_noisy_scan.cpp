// Meshing a large noisy scan as the program does it: the points go through a
// point exchange file and the library's Load, then GetPolyMesh runs the
// whole pipeline with the program's default parameters (open sides 0x30,
// gap 8, detail 5). The scenes are a tilted plane scan and a sphere, with
// 0.05 mm of normally distributed noise along the surface normal (a real
// scanner's noise), at 1M and 4M points, once in scan order and once
// shuffled.
//
// Reported beside the time: the stage times (wall-clock and processor), the
// peak resident memory, the worker threads besides the caller, the faces,
// and the quality of the result: its area over the true area, its pieces,
// its border edges and Euler characteristic (V - E + F: 2 for a closed
// sphere, 1 for a sheet with one border loop) and the RMS distance of its
// vertices from the true (noise-free) surface.
// SKAVO_MESH_WORKERS sets the worker count (default: one fewer than the
// processors the process may run on); SKAVO_BENCH_POINT_DIR keeps the point
// files, for a peer program to mesh the same points.

#include "bench/MeasuredMeshStages.h"
#include "bench/ProcessTempPath.h"
#include "contracts/exchange/PointExchangeRecord.h"
#include "meshlib/pipeline/HeadlessProgress.h"
#include "meshlib/pipeline/MeshEngine.h"
#include "meshlib/tests/ExchangeFileTestUtil.h"
#include "meshlib/tests/MeshShape.h"
#include "meshlib/tests/ScanScenes.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using measured_stages::CMeasuredStages;

constexpr double NOISE_MM = 0.05;

// A noisy scan: the points, their true surface's area, and the distance of
// a point from that surface.
struct tagNOISY_SCAN {
    tagSCAN_SCENE scene;
    double (*distance)(double, double, double);
};

tagNOISY_SCAN NoisyPlane(int nPoints) {
    return {scan_scenes::NoisyTiltedPlane(nPoints, NOISE_MM), scan_scenes::TiltedPlaneDistance};
}

tagNOISY_SCAN NoisySphere(int nPoints) {
    return {scan_scenes::NoisySphere(nPoints, NOISE_MM), scan_scenes::SphereDistance};
}

// Writes the points as the program hands them over: one block.
void WritePointFile(const std::vector<tagMESH_POINT>& aPoints,
                    const std::vector<std::uint32_t>& aOrder, const std::filesystem::path& path) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << std::int32_t{1} << static_cast<std::int32_t>(aOrder.size());
    for (const std::uint32_t n : aOrder) {
        tagPOINT_EXCHANGE_RECORD record;
        record.x = aPoints[n].x;
        record.y = aPoints[n].y;
        record.z = aPoints[n].z;
        WritePointExchangeRecord(ar, record);
    }
    ar.Close();
    file.Close();
}

double RmsDistance(const std::vector<double>& aCoords, double (*distance)(double, double, double)) {
    double dSum = 0.0;
    const std::size_t nVertices = aCoords.size() / 3;
    for (std::size_t v = 0; v < nVertices; ++v) {
        const double d = distance(aCoords[3 * v], aCoords[3 * v + 1], aCoords[3 * v + 2]);
        dSum += d * d;
    }
    return nVertices > 0 ? std::sqrt(dSum / static_cast<double>(nVertices)) : 0.0;
}

int WorkerCount() {
    const char* pszWorkers = std::getenv("SKAVO_MESH_WORKERS");
    return pszWorkers != nullptr ? std::atoi(pszWorkers) : CMeshingStages::DefaultWorkerCount();
}

void BM_NoisyScan(benchmark::State& state, const char* pszShape, tagNOISY_SCAN (*makeScan)(int),
                  bool bShuffled) {
    const tagNOISY_SCAN scan = makeScan(static_cast<int>(state.range(0)));
    std::vector<std::uint32_t> aOrder(scan.scene.aPoints.size());
    for (std::size_t n = 0; n < aOrder.size(); ++n)
        aOrder[n] = static_cast<std::uint32_t>(n);
    if (bShuffled)
        std::shuffle(aOrder.begin(), aOrder.end(), std::mt19937(99));
    const std::string name = std::string(pszShape) + (bShuffled ? "_shuffled_" : "_scan_") +
                             std::to_string(state.range(0));
    const std::filesystem::path pointPath = ProcessTempPath("noisy_" + name + ".pts");
    const std::filesystem::path meshPath = ProcessTempPath("noisy_" + name + ".bin");
    WritePointFile(scan.scene.aPoints, aOrder, pointPath);
    const int nWorkers = WorkerCount();
    for (auto _ : state) {
        state.PauseTiming();
        auto pStages = std::make_unique<CMeasuredStages>(nWorkers);
        CMeasuredStages& stages = *pStages;
        CMeshEngine engine(std::move(pStages),
                           [] { return std::make_unique<CHeadlessProgress>(); });
        state.ResumeTiming();
        const int nLoaded = engine.Load(pointPath.c_str());
        const tagPT2MESH_PARAM param{0x30, 0, 8, 5};
        const int nResult = nLoaded ? engine.GetPolyMesh(meshPath.c_str(), param) : 0;
        state.PauseTiming();
        double dPeak = 0.0;
        for (const auto& stage : stages.m_aStages) {
            state.counters[std::string("t_") + stage.pszName + "_ms"] = stage.dMillis;
            state.counters[std::string("cpu_") + stage.pszName + "_ms"] = stage.dCpuMillis;
            dPeak = std::max(dPeak, stage.dPeakMB);
        }
        state.counters["peak_MB"] = dPeak;
        state.counters["threads"] = nWorkers + 1;
        state.counters["result"] = nResult;
        const ReadMesh mesh = ReadMeshExchange(meshPath);
        const tagMESH_SHAPE shape = MeasureMeshShape(mesh.aCoords, mesh.aFaces);
        state.counters["faces_k"] = static_cast<double>(mesh.aFaces.size()) / 1e3;
        state.counters["area_ratio"] = shape.dArea / scan.scene.dTrueArea;
        state.counters["components"] = shape.nComponents;
        state.counters["border_edges"] = shape.nBorderEdges;
        state.counters["euler"] = static_cast<double>(mesh.aCoords.size() / 3) - shape.nEdges +
                                  static_cast<double>(mesh.aFaces.size());
        state.counters["rms_um"] = 1000.0 * RmsDistance(mesh.aCoords, scan.distance);
        // SKAVO_BENCH_MESH_DIR keeps the mesh files, to compare the results
        // of two builds or two worker counts.
        if (const char* pszKeep = std::getenv("SKAVO_BENCH_MESH_DIR"))
            std::filesystem::copy_file(meshPath,
                                       std::filesystem::path(pszKeep) / ("mesh_" + name + ".bin"),
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(meshPath);
        state.ResumeTiming();
    }
    if (const char* pszKeep = std::getenv("SKAVO_BENCH_POINT_DIR"))
        std::filesystem::copy_file(pointPath,
                                   std::filesystem::path(pszKeep) / ("points_" + name + ".pts"),
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(pointPath);
}

} // namespace

#define NOISY_SCAN_CASE(shape, make, order, shuffled)                                              \
    BENCHMARK_CAPTURE(BM_NoisyScan, shape##_##order, #shape, make, shuffled)                       \
        ->ArgName("points")                                                                        \
        ->Arg(1000000)                                                                             \
        ->Arg(4000000)                                                                             \
        ->Iterations(1)                                                                            \
        ->Unit(benchmark::kMillisecond)

NOISY_SCAN_CASE(plane, NoisyPlane, scan, false);
NOISY_SCAN_CASE(plane, NoisyPlane, shuffled, true);
NOISY_SCAN_CASE(sphere, NoisySphere, scan, false);
NOISY_SCAN_CASE(sphere, NoisySphere, shuffled, true);
