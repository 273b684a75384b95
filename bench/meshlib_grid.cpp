// Speed and memory of the meshing library's surface stages (voxel grid and
// classification, cube lattice, polygonizing, welding, hole closing) on
// synthetic scan-like point sets: a plane scan as a height field, a rotary
// scan of a cylinder, four overlapping weighted plane blocks and a noisy
// sphere, at 10k, 100k and 1M points and gap sizes 4, 8, 16 and 32.
//
// Each run reports the time of every stage and the peak heap in use (all
// allocations of the program are counted, the point store included).

#include "meshlib/pipeline/MeshProgress.h"
#include "meshlib/polymesh/MeshBuilder.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/voxels/CubeLattice.h"
#include "meshlib/voxels/VoxelGrid.h"
#include "meshlib/voxels/Voxelizer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

// ---- heap counting ---------------------------------------------------------

namespace {
std::atomic<std::size_t> g_nHeapInUse{0};
std::atomic<std::size_t> g_nHeapPeak{0};
constexpr std::size_t HEAP_HEADER = 16;

void* CountedAlloc(std::size_t nSize) {
    void* pBlock = std::malloc(nSize + HEAP_HEADER);
    if (pBlock == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(pBlock) = nSize;
    const std::size_t nNow = g_nHeapInUse.fetch_add(nSize) + nSize;
    std::size_t nPeak = g_nHeapPeak.load();
    while (nNow > nPeak && !g_nHeapPeak.compare_exchange_weak(nPeak, nNow)) {
    }
    return static_cast<char*>(pBlock) + HEAP_HEADER;
}

void CountedFree(void* p) noexcept {
    if (p == nullptr)
        return;
    char* pBlock = static_cast<char*>(p) - HEAP_HEADER;
    g_nHeapInUse.fetch_sub(*reinterpret_cast<std::size_t*>(pBlock));
    std::free(pBlock);
}

void ResetPeak() {
    g_nHeapPeak.store(g_nHeapInUse.load());
}
double PeakMegabytes() {
    return static_cast<double>(g_nHeapPeak.load()) / (1024.0 * 1024.0);
}
} // namespace

void* operator new(std::size_t nSize) {
    return CountedAlloc(nSize);
}
void* operator new[](std::size_t nSize) {
    return CountedAlloc(nSize);
}
void operator delete(void* p) noexcept {
    CountedFree(p);
}
void operator delete[](void* p) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    CountedFree(p);
}

// ---- synthetic scans -------------------------------------------------------

namespace {
enum eSHAPE { SHAPE_PLANE, SHAPE_CYLINDER, SHAPE_BLOCKS, SHAPE_SPHERE };

tagMESH_POINT Point(double x, double y, double z, int nBlock = 0, double dWeight = -1) {
    tagMESH_POINT point;
    point.nBlock = nBlock;
    point.x = static_cast<float>(x);
    point.y = static_cast<float>(y);
    point.z = static_cast<float>(z);
    point.bWeighted = dWeight >= 0;
    point.dWeight = dWeight >= 0 ? dWeight : 0.0;
    return point;
}

// A relief of 200 x 200 mm with 40 mm of height, scanned line by line.
double Relief(double x, double y) {
    return 20 + 12 * std::sin(x / 23.0) * std::cos(y / 31.0) + 8 * std::sin((x + y) / 57.0);
}

void AddHeightField(std::vector<tagMESH_POINT>& aPoints, int nPoints, double x0, double y0,
                    double fSize, int nBlock, double dWeight) {
    const int nSide = std::max(2, static_cast<int>(std::sqrt(static_cast<double>(nPoints))));
    for (int j = 0; j < nSide; ++j)
        for (int i = 0; i < nSide; ++i) {
            const double x = x0 + fSize * i / (nSide - 1);
            const double y = y0 + fSize * j / (nSide - 1);
            aPoints.push_back(Point(x, y, Relief(x, y), nBlock, dWeight));
        }
}

std::vector<tagMESH_POINT> MakeScan(eSHAPE nShape, int nPoints) {
    std::vector<tagMESH_POINT> aPoints;
    aPoints.reserve(static_cast<std::size_t>(nPoints) + 1024);
    std::mt19937 random(12345);
    std::normal_distribution<double> noise(0.0, 0.3);
    const double dPi = 3.14159265358979;
    switch (nShape) {
    case SHAPE_PLANE:
        AddHeightField(aPoints, nPoints, 0, 0, 200, 0, -1);
        break;
    case SHAPE_BLOCKS:
        // Four scans of 120 x 120 mm overlapping in the middle, each weighted.
        for (int b = 0; b < 4; ++b)
            AddHeightField(aPoints, nPoints / 4, (b % 2) * 80.0, (b / 2) * 80.0, 120, b,
                           0.5 + 0.1 * b);
        break;
    case SHAPE_CYLINDER: {
        // Rotary scan: one line along the axis per turntable step.
        const int nLines = std::max(8, static_cast<int>(std::sqrt(nPoints * 3.0)));
        const int nAlong = std::max(2, nPoints / nLines);
        for (int l = 0; l < nLines; ++l)
            for (int s = 0; s < nAlong; ++s) {
                const double a = 2 * dPi * l / nLines;
                const double r = 60 + 3 * std::sin(5 * a);
                aPoints.push_back(
                    Point(r * std::cos(a), r * std::sin(a), 150.0 * s / (nAlong - 1)));
            }
        break;
    }
    case SHAPE_SPHERE: {
        const double dGolden = dPi * (3.0 - std::sqrt(5.0));
        for (int n = 0; n < nPoints; ++n) {
            const double z = 1.0 - 2.0 * (n + 0.5) / nPoints;
            const double r = std::sqrt(1.0 - z * z);
            const double dRadius = 80 + noise(random);
            aPoints.push_back(Point(dRadius * r * std::cos(dGolden * n),
                                    dRadius * r * std::sin(dGolden * n), dRadius * z));
        }
        break;
    }
    }
    return aPoints;
}

// Marks the end of each stage with its time and the heap peak since the
// previous mark. The stages move the progress bar to 10 after the cell-size
// search and grid building, 20 after classification, 30 after polygonizing,
// welding and triangulation and 40 after hole closing and compaction; the
// benchmark marks the end of the lattice building itself.
class CStageClock : public IMeshProgress {
public:
    using Clock = std::chrono::steady_clock;

    void Start() {
        m_aAt.assign(1, Clock::now());
        m_aPeak.assign(1, 0.0);
        ResetPeak();
    }
    void Mark() {
        m_aAt.push_back(Clock::now());
        m_aPeak.push_back(PeakMegabytes());
        ResetPeak();
    }
    void CheckCancel() override {}
    int GetPos() override { return m_nPos; }
    void SetPos(int nPos) override {
        m_nPos = nPos;
        Mark();
    }
    int StageCount() const { return static_cast<int>(m_aAt.size()) - 1; }
    double Millis(int nStage) const {
        return std::chrono::duration<double, std::milli>(m_aAt[nStage + 1] - m_aAt[nStage]).count();
    }
    double PeakMB(int nStage) const { return m_aPeak[nStage + 1]; }

private:
    int m_nPos = 0;
    std::vector<Clock::time_point> m_aAt;
    std::vector<double> m_aPeak;
};

void BM_SurfaceStages(benchmark::State& state) {
    const auto nShape = static_cast<eSHAPE>(state.range(0));
    const auto nPoints = static_cast<int>(state.range(1));
    const auto nGap = static_cast<int>(state.range(2));
    const BOOL bMakeSolid = nShape == SHAPE_SPHERE || nShape == SHAPE_CYLINDER;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<tagMESH_POINT> aPoints = MakeScan(nShape, nPoints);
        state.ResumeTiming();
        CStageClock clock;
        clock.Start();
        CVoxelGrid grid;
        CPolyMesh mesh;
        CVoxelizer(&clock).Voxelize(aPoints.data(), static_cast<int>(aPoints.size()), grid, nGap,
                                    0x30);
        CCubeLattice lattice;
        lattice.Build(grid);
        clock.Mark();
        CMeshBuilder(mesh, grid, &clock).BuildSurface(lattice, bMakeSolid);

        static const char* const STAGES[] = {"grid", "classify", "lattice", "polyweld", "holes"};
        double dPeak = 0;
        for (int n = 0; n < clock.StageCount() && n < 5; ++n) {
            state.counters[std::string("t_") + STAGES[n] + "_ms"] = clock.Millis(n);
            dPeak = std::max(dPeak, clock.PeakMB(n));
        }
        state.counters["peak_MB"] = dPeak;
        state.counters["peak_surface_MB"] = std::max(clock.PeakMB(3), clock.PeakMB(4));
        state.counters["cells_M"] = grid.GetCellCount() / 1e6;
        state.counters["occupied_k"] = grid.Points().GetOccupiedCount() / 1e3;
        state.counters["cubes_k"] = lattice.GetCubeCount() / 1e3;
        state.counters["faces_k"] = mesh.m_nFaces / 1e3;
    }
}

void SurfaceArguments(benchmark::internal::Benchmark* pBench) {
    for (int nShape = SHAPE_PLANE; nShape <= SHAPE_SPHERE; ++nShape)
        for (int nPoints : {10000, 100000, 1000000})
            for (int nGap : {4, 8, 16, 32})
                pBench->Args({nShape, nPoints, nGap});
}
} // namespace

BENCHMARK(BM_SurfaceStages)
    ->ArgNames({"shape", "points", "gap"})
    ->Apply(SurfaceArguments)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
